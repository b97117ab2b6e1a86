#include "AdditionalReports.h"

#include "access/VtCrypt.h"
#include "data/AppPaths.h"
#include "data/SafeFile.h"
#include "data/TVtUtilities.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QStringEncoder>

namespace AdditionalReports {

QString listPath() { return AppPaths::dataDirectory() + QDir::separator() + QStringLiteral("raporty.cfg"); }

QString programPath(const QString &fileName)
{
    return AppPaths::dataDirectory() + QDir::separator() + QStringLiteral("include") + QDir::separator() + fileName;
}

QList<Entry> readList(const QString &path, QString *refusal)
{
    QList<Entry> entries;
    if (refusal)
        refusal->clear();
    // Anyone of the data folder's group can put something else under this
    // name; only a regular file of sensible size is read.
    const SafeFile::Content file = SafeFile::readRegular(path, kListLimit);
    if (!file.ok()) {
        if (refusal)
            *refusal = file.error;
        return entries;
    }
    // Written by hand on the machine: UTF-8 when it reads as such, else Windows-1250.
    const QString content = SafeFile::decodeText(file.bytes);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && entries.size() < kMaxEntries; ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        Entry e;
        if (comma < 0) {
            e.title = line.trimmed();
        } else {
            e.fileName = line.left(comma).trimmed();
            e.title = line.mid(comma + 1).trimmed();
        }
        if (e.fileName.isEmpty())
            break;
        entries << e;
    }
    return entries;
}

QByteArray randomKey() { return TVtUtilities::randomText().toLatin1(); }

QByteArray handOverText(const QString &user, const QString &password, const QByteArray &key)
{
    QStringEncoder win1250("windows-1250");
    auto field = [&](const QString &text) {
        QByteArray bytes = win1250(text.left(20));
        bytes = bytes.left(20).leftJustified(20, ' ');
        return TVtCrypt::scrambled(bytes, key);
    };
    return key.left(20).leftJustified(20, ' ') + field(user) + field(password);
}

const QString HandOverServer::kServerName = QStringLiteral("TrenovaDDEServer");
const QByteArray HandOverServer::kItemName = QByteArrayLiteral("TrenovaDDEServerItem");

HandOverServer::HandOverServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Only this system user's programs may read the login.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOverServer::answer);
}

HandOverServer::~HandOverServer() { m_server->close(); }

QString HandOverServer::socketPath()
{
    // The user's own runtime folder (XDG_RUNTIME_DIR, mode 0700): a fixed
    // name in the shared /tmp could be taken by any other local user, and
    // the hand-over would then fail for good.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + kServerName;
}

bool HandOverServer::publish(const QByteArray &text, QString *error)
{
    m_text = text;
    if (m_server->isListening())
        return true;
    const QString path = socketPath();
    if (m_server->listen(path))
        return true;
    // A socket left behind by a copy that crashed.
    QLocalServer::removeServer(path);
    if (m_server->listen(path))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

void HandOverServer::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                if (buffer->size() > 256)
                    socket->abort();
                return;
            }
            if (buffer->left(end).trimmed() == kItemName)
                socket->write(m_text);
            socket->disconnectFromServer();
        });
    }
}

}  // namespace AdditionalReports
