#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failed database call: the server's SQLCODE (-803 duplicate key, -625
// missing value, ...) and its message as text.
class Error : public std::runtime_error {
public:
    Error(int sqlCode, const QString &message);

    int sqlCode() const { return m_sqlCode; }
    const QString &message() const { return m_message; }

private:
    int m_sqlCode;
    QString m_message;
};

}  // namespace fb
