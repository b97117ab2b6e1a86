#include "TestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace {

QString env(const char *name) { return qEnvironmentVariable(name); }

}  // namespace

namespace TestServer {

bool available() { return !env("TRENOVA_TEST_SERVER").isEmpty() && !env("TRENOVA_TEST_SERVER_DIR").isEmpty(); }

QString user() { return env("TRENOVA_TEST_SERVER_USER"); }
QString password() { return env("TRENOVA_TEST_SERVER_PASSWORD"); }

QString newLocation(const QString &name)
{
    // Many test processes share the server folder: the process id and a
    // counter keep the files apart.
    static QAtomicInt counter;
    return QStringLiteral("%1:%2/%3-%4-%5.fdb")
        .arg(env("TRENOVA_TEST_SERVER"), env("TRENOVA_TEST_SERVER_DIR"), name)
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddOrdered(1));
}

QString filePath(const QString &location)
{
    // "host/port:/path" - the path starts after the first colon that
    // follows the server name.
    const int colon = location.indexOf(':');
    return colon > 0 ? location.mid(colon + 1) : location;
}

bool control(const QString &command)
{
    // "/path/test-server.sh %1 DIR PORT"
    QStringList words = env("TRENOVA_TEST_SERVER_CONTROL").split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return false;
    for (QString &w : words)
        w.replace("%1", command);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(words.takeFirst(), words);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool databasesOnServer() { return env("TRENOVA_TEST_DATABASES") == "server"; }

}  // namespace TestServer
