/*
 * Test fixtures built on a temporary folder. TestEnvironment points the program's data directory
 * and configuration file there through environment variables. TestDatabase creates a database
 * there or on the test server and connects a data module to it. OtherWorkstation, holdWrite and
 * DatabaseHeldElsewhere play other clients of the same database: a second attachment with one held
 * transaction, db's own write transaction left open, and an isql process holding a file. Failures
 * are reported through return values and qWarning.
 */
#include "TestEnvironment.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorLog.h"
#include "data/TmyDataBase.h"
#include "TestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    // The folders are made before the variables naming them are set.
    QDir().mkpath(dataDir() + "/debug");
    QDir().mkpath(dataDir() + "/database");
    QDir().mkpath(m_dir.path() + "/etc");
    qputenv("TRENOVA_DATA_DIR", dataDir().toUtf8());
    qputenv("TRENOVA_CONFIG_FILE", configFile().toUtf8());
    // AppPaths is reset after the variables change, and again in the destructor, so it does not go
    // on with paths of another environment.
    AppPaths::resetForTests();
}

TestEnvironment::~TestEnvironment() { AppPaths::resetForTests(); }

// readErrorLog gives an empty text when this file cannot be opened, as after clearErrorLog.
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
    // If the script has no such text, the comparison below is false and nothing is created.
    script.replace("DOUBLE PRECISION NOT NULL", "FLOAT NOT NULL");
    DatabaseCreator creator;
    return script != DatabaseCreator::script(true) && creator.run(file, "SYSDBA", "masterkey", script);
}

TestDatabase::TestDatabase(bool withDemoData, Where where)
{
    const QString name = withDemoData ? "demo" : "empty";
    // Default follows the run's setting; Embedded stays local even when the run asks for the
    // server.
    m_onServer = where == Where::Server || (where == Where::Default && TestServer::databasesOnServer());
    if (m_onServer) {
        // Without a server m_db stays empty, so isValid() is false, and m_location stays empty, so
        // the destructor removes nothing.
        if (!TestServer::available())
            return;
        m_location = TestServer::newLocation(name);
        m_user = TestServer::user();
        m_password = TestServer::password();
    } else {
        // For example demo.fdb in the temporary folder, which goes away with m_env.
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
    // The data module is closed before its database file on the server is removed.
    m_db.reset();
    // The creator's connection is gone with createDatabase; the file on the
    // server is ours to remove (the temporary folder takes embedded ones).
    if (m_onServer && !m_location.isEmpty())
        QFile::remove(TestServer::filePath(m_location));
}

bool TestDatabase::isValid() const { return m_db && m_db->isConnected(); }

OtherWorkstation::OtherWorkstation(const TestDatabase &database)
    : OtherWorkstation(database.location(), database.user(), database.password())
{
}

OtherWorkstation::OtherWorkstation(const QString &location, const QString &user, const QString &password)
{
    try {
        // A failed attach is logged rather than thrown; isAttached() tells the test.
        m_att.attach(location, user, password);
    } catch (const fb::Error &e) {
        qWarning("second attachment failed: %s", qPrintable(e.message()));
    }
}

OtherWorkstation::~OtherWorkstation()
{
    // The held transaction is rolled back before the attachment it runs on is detached.
    release();
    m_att.detach();
}

qint64 OtherWorkstation::run(const QString &sql)
{
    try {
        // Each call gets its own transaction, committed only after the statement ran; an error
        // skips the commit and gives -1.
        fb::Transaction tra(m_att, fb::TxMode::ServerDefault);
        tra.start();
        fb::Statement stmt(m_att);
        stmt.prepare(tra, sql);
        const qint64 rows = stmt.execute();
        stmt.close();
        tra.commit();
        return rows;
    } catch (const fb::Error &e) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(e.message()));
        return -1;
    }
}

bool OtherWorkstation::hold(const QString &sql)
{
    try {
        // The statement runs in m_held, which stays open after the return so its locks last until
        // release() or the destructor.
        m_held.start();
        fb::Statement stmt(m_att);
        stmt.prepare(m_held, sql);
        stmt.execute();
        return true;
    } catch (const fb::Error &e) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(e.message()));
        return false;
    }
}

void OtherWorkstation::release() { m_held.rollbackQuietly(); }

bool holdWrite(TmyDataBase &db, const QList<WriteStep> &steps)
{
    try {
        db.DBFTransaction.start();
        for (const WriteStep &step : steps) {
            // Closing before each prepare ends the previous step's statement.
            db.DBFWorkingSQL.close();
            db.DBFWorkingSQL.prepare(db.DBFTransaction, step.sql);
            // A parameter the statement does not name is skipped rather than bound.
            for (const auto &[name, value] : step.params)
                if (db.DBFWorkingSQL.hasParameter(name))
                    db.DBFWorkingSQL.bind(name, value);
            fb::ResultSet rows;
            // A locking or counted step is fetched like a query so its rows are read and its locks
            // taken; the rows are not examined.
            if (step.lock || step.maxCount >= 0)
                db.DBFWorkingSQL.fetchAll(rows);
            else
                db.DBFWorkingSQL.execute();
        }
        db.DBFWorkingSQL.close();
        return true;
    } catch (const fb::Error &e) {
        qWarning("held write: %s", qPrintable(e.message()));
        db.DBFWorkingSQL.close();
        // On failure the transaction is rolled back, so false leaves nothing open.
        db.DBFTransaction.rollbackQuietly();
        return false;
    }
}

bool OtherWorkstation::cutOthers()
{
    // True only when at least one other attachment was deleted; with none, the count is 0 and the
    // result false.
    return run("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION") > 0;
}

DatabaseHeldElsewhere::DatabaseHeldElsewhere(const QString &file)
{
    m_isql.setProcessChannelMode(QProcess::MergedChannels);
    // Merged channels put isql's error text into the stream read below, so it appears in the
    // warning.
    m_isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "masterkey", file});
    if (!m_isql.waitForStarted())
        return;
    // An answer to a query shows that isql has opened the database, not only that the process
    // started.
    m_isql.write("SELECT 'ready' FROM RDB$DATABASE;\n");
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    // Reads in 100 ms steps until 'ready' appears, 10 seconds pass or isql exits.
    while (!seen.contains("ready") && clock.elapsed() < 10000 && m_isql.state() == QProcess::Running) {
        m_isql.waitForReadyRead(100);
        seen += m_isql.readAll();
    }
    m_holding = seen.contains("ready");
    if (!m_holding)
        qWarning("isql did not open %s: %s", qPrintable(file), seen.constData());
}

DatabaseHeldElsewhere::~DatabaseHeldElsewhere()
{
    if (m_isql.state() == QProcess::NotRunning)
        return;
    // Closing its input ends the isql session. A process still running after 10 seconds is killed
    // and given 2 more seconds.
    m_isql.closeWriteChannel();
    if (!m_isql.waitForFinished(10000))
        m_isql.kill();
    m_isql.waitForFinished(2000);
}

bool createUnfinishedDatabase(const QString &location, const QString &user, const QString &password)
{
    try {
        fb::Attachment att;
        att.createDatabase(location, user, password);
        // Runs the script's statements in order, each committed on its own, and stops at the first
        // that creates a procedure, so none after it run.
        for (const QString &sql : DatabaseCreator::statements(DatabaseCreator::script(false))) {
            if (sql.contains(QLatin1String("CREATE PROCEDURE")))
                break;
            fb::Transaction tra(att, fb::TxMode::ServerDefault);
            tra.start();
            fb::Statement stmt(att);
            stmt.prepare(tra, sql);
            stmt.execute();
            stmt.close();
            tra.commit();
        }
        return true;
    } catch (const fb::Error &e) {
        qWarning("unfinished database not made: %s", qPrintable(e.message()));
        return false;
    }
}
