#include "TestEnvironment.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorLog.h"
#include "data/TmyDataBase.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    QDir().mkpath(dataDir() + "/debug");
    QDir().mkpath(dataDir() + "/database");
    QDir().mkpath(m_dir.path() + "/etc");
    qputenv("TRENOVA_DATA_DIR", dataDir().toUtf8());
    qputenv("TRENOVA_CONFIG_FILE", configFile().toUtf8());
    AppPaths::resetForTests();
}

TestEnvironment::~TestEnvironment() { AppPaths::resetForTests(); }

QString TestEnvironment::errorLog() const { return ErrorLog::filePath(); }

QString TestEnvironment::readErrorLog() const
{
    QFile f(errorLog());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TestEnvironment::clearErrorLog() const { QFile::remove(errorLog()); }

bool TestEnvironment::createDatabase(const QString &location, bool withDemoData, const QString &user,
                                     const QString &password) const
{
    DatabaseCreator creator;
    return creator.run(location, user, password, DatabaseCreator::script(withDemoData));
}

bool TestEnvironment::createSinglePrecisionDatabase(const QString &file) const
{
    QString script = DatabaseCreator::script(true);
    script.replace("DOUBLE PRECISION NOT NULL", "FLOAT NOT NULL");
    DatabaseCreator creator;
    return script != DatabaseCreator::script(true) && creator.run(file, "SYSDBA", "masterkey", script);
}

TestDatabase::TestDatabase(bool withDemoData, Where where)
{
    const QString name = withDemoData ? "demo" : "empty";
    m_onServer = where == Where::Server || (where == Where::Default && TestServer::databasesOnServer());
    if (m_onServer) {
        if (!TestServer::available())
            return;
        m_location = TestServer::newLocation(name);
        m_user = TestServer::user();
        m_password = TestServer::password();
    } else {
        m_location = m_env.path(name + ".fdb");
    }
    if (!m_env.createDatabase(m_location, withDemoData, m_user, m_password))
        return;
    m_db = std::make_unique<TmyDataBase>();
    m_db->location = m_location;
    m_db->user = m_user;
    m_db->password = m_password;
    m_db->connect(m_location, m_user, m_password);
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
    // The creator's connection is gone with createDatabase; the file on the
    // server is ours to remove (the temporary folder takes embedded ones).
    if (m_onServer && !m_location.isEmpty())
        QFile::remove(TestServer::filePath(m_location));
}

bool TestDatabase::isValid() const { return m_db && m_db->isConnected(); }
