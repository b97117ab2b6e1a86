#pragma once

#include <QString>

// The private Firebird server the test command starts (scripts/test-server.sh)
// and names through TRENOVA_TEST_SERVER, TRENOVA_TEST_SERVER_DIR,
// TRENOVA_TEST_SERVER_USER, TRENOVA_TEST_SERVER_PASSWORD and
// TRENOVA_TEST_SERVER_CONTROL. Tests that need it skip when it is absent,
// so a plain `ctest` in a build folder still runs.
namespace TestServer {

bool available();
inline const char *skipReason()
{
    return "no Firebird test server (TRENOVA_TEST_SERVER is not set; scripts/trenova-dev.sh test starts one)";
}
QString user();
QString password();
// A location on the server for a new database file: "127.0.0.1/3051:/dir/NAME-unique.fdb".
QString newLocation(const QString &name);
// The file part of a server location, as the machine sees it.
QString filePath(const QString &location);

// Runs the server's control script: "stop", "kill" (-9, as a crash) or
// "start" (returns once the server answers). False when it failed.
bool control(const QString &command);

// True when this run puts the fixture databases on the server
// (TRENOVA_TEST_DATABASES=server).
bool databasesOnServer();

}  // namespace TestServer

#define SKIP_WITHOUT_TEST_SERVER()                  \
    do {                                            \
        if (!TestServer::available())               \
            QSKIP(TestServer::skipReason());        \
    } while (false)
