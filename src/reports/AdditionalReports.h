#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;

// Additional report programs: the list read from raporty.cfg in the data
// directory and the login hand-over they read from the running program.
namespace AdditionalReports {

constexpr int kMaxEntries = 100;

struct Entry {
    QString fileName;  // program in the data directory's include folder
    QString title;
};

// Lines "file name, title"; a line without a comma is a title without a
// program. The list ends before the first entry without a program, and at
// 100 entries. A missing file gives an empty list; so does anything but a
// regular file of at most kListLimit bytes, with the reason in *refusal.
QList<Entry> readList(const QString &path, QString *refusal = nullptr);
// A hundred lines of a name and a title take a few KiB.
constexpr qint64 kListLimit = qint64(1) << 20;
QString listPath();     // data directory, "raporty.cfg"
QString programPath(const QString &fileName);  // data directory, "include", the name

// The 60 bytes handed over: the 20-character key, then the user name and
// the password, each padded with blanks to 20 characters (longer ones are
// cut) and scrambled with the key.
QByteArray handOverText(const QString &user, const QString &password, const QByteArray &key);
QByteArray randomKey();

// The hand-over item on the local socket "TrenovaDDEServer" in the user's
// runtime folder ($XDG_RUNTIME_DIR/TrenovaDDEServer): a client that sends
// "TrenovaDDEServerItem" and a newline receives the published text.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    static const QString kServerName;
    static const QByteArray kItemName;
    // Where the socket is: the runtime folder, or the temporary folder
    // where the system gives none.
    static QString socketPath();

    explicit HandOverServer(QObject *parent = nullptr);
    ~HandOverServer() override;
    // Publishes the text, listening first if need be; false (with a reason)
    // when the socket cannot be opened.
    bool publish(const QByteArray &text, QString *error = nullptr);
    const QByteArray &text() const { return m_text; }

private:
    void answer();

    QLocalServer *m_server;
    QByteArray m_text;
};

}  // namespace AdditionalReports
