#include "TestEnvironment.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorLog.h"
#include "data/TmyDataBase.h"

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

bool TestEnvironment::createDatabase(const QString &file, bool withDemoData) const
{
    DatabaseCreator creator;
    return creator.run(file, "SYSDBA", "masterkey", DatabaseCreator::script(withDemoData));
}

bool TestEnvironment::createSinglePrecisionDatabase(const QString &file) const
{
    QString script = DatabaseCreator::script(true);
    script.replace("DOUBLE PRECISION NOT NULL", "FLOAT NOT NULL");
    DatabaseCreator creator;
    return script != DatabaseCreator::script(true) && creator.run(file, "SYSDBA", "masterkey", script);
}

TestDatabase::TestDatabase(bool withDemoData)
{
    m_location = m_env.path(withDemoData ? "demo.fdb" : "empty.fdb");
    if (!m_env.createDatabase(m_location, withDemoData))
        return;
    m_db = std::make_unique<TmyDataBase>();
    m_db->location = m_location;
    m_db->user = "SYSDBA";
    m_db->password = "masterkey";
    m_db->connect(m_location, "SYSDBA", "masterkey");
}

TestDatabase::~TestDatabase() = default;

bool TestDatabase::isValid() const { return m_db && m_db->isConnected(); }
