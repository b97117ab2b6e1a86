#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace fb {

// A failed database call: the server's SQLCODE (-803 duplicate key, -625
// missing value, ...), its message as text, and the Firebird status codes
// that say what really went wrong (lost connection, lock conflict, missing
// file, ...). Errors made by the program itself carry no status codes.
class Error : public std::runtime_error {
public:
    Error(int sqlCode, const QString &message, std::vector<qint64> iscCodes = {}, int osError = 0);

    int sqlCode() const { return m_sqlCode; }
    const QString &message() const { return m_message; }

    // First gds code of the status vector; 0 for errors made by the program.
    qint64 iscCode() const { return m_iscCodes.empty() ? 0 : m_iscCodes.front(); }
    // Every gds code of the status vector, in order.
    const std::vector<qint64> &iscCodes() const { return m_iscCodes; }
    bool hasIscCode(qint64 code) const;
    // The operating system's error number reported with the failure (errno), 0 for none.
    int osError() const { return m_osError; }

    // The attachment is gone: network error, connection or engine shut down,
    // attachment killed, connection rejected after a server restart.
    bool connectionLost() const;
    // Another transaction holds the row: lock or update conflict, deadlock,
    // lock time-out.
    bool lockConflict() const;

private:
    int m_sqlCode;
    QString m_message;
    std::vector<qint64> m_iscCodes;
    int m_osError;
};

}  // namespace fb
