#pragma once

#include "data/fb/FbClient.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TmyDataBase;
struct WriteStep;

// A private machine for one test: a temporary data directory (with its
// debug/ and database/ folders, as the installation lays them out) and
// configuration store, set through the environment the program reads.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString dataDir() const { return m_dir.path() + "/data"; }
    QString configFile() const { return m_dir.path() + "/etc/database.conf"; }
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    QString errorLog() const;
    QString readErrorLog() const;
    void clearErrorLog() const;

    // Creates a database from the program's own script; false on failure.
    // A location "host:path" creates it on that server.
    bool createDatabase(const QString &location, bool withDemoData, const QString &user = "SYSDBA",
                        const QString &password = "masterkey") const;
    // A database as earlier versions made it, with money columns in single
    // precision, and the demonstration data.
    bool createSinglePrecisionDatabase(const QString &file) const;

private:
    QTemporaryDir m_dir;
};

// A fresh database from the program's own script with a connected data
// module on top; both go away with the fixture. The database is an embedded
// file, or a file on the test server when the run asks for that
// (TestServer::databasesOnServer) or the test does.
class TestDatabase {
public:
    enum class Where { Default, Embedded, Server };
    explicit TestDatabase(bool withDemoData, Where where = Where::Default);
    ~TestDatabase();

    bool onServer() const { return m_onServer; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    bool isValid() const;
    TestEnvironment &env() { return m_env; }
    TmyDataBase &db() { return *m_db; }
    QString location() const { return m_location; }

private:
    TestEnvironment m_env;
    QString m_location;
    QString m_user = "SYSDBA";
    QString m_password = "masterkey";
    bool m_onServer = false;
    std::unique_ptr<TmyDataBase> m_db;
};

// Another workstation on the same database: its own attachment in this
// process, which can change rows, hold a row locked, or cut every other
// attachment off as an administrator or a server restart would.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const QString &location, const QString &user = "SYSDBA",
                              const QString &password = "masterkey");
    // On the fixture's database, embedded or on the server, as its user.
    explicit OtherWorkstation(const TestDatabase &database);
    ~OtherWorkstation();

    bool isAttached() const { return m_att.isAttached(); }
    // Runs the statement in its own committed transaction; the rows touched, -1 on failure.
    qint64 run(const QString &sql);
    // Runs the statement and keeps its transaction open, holding its locks until release().
    bool hold(const QString &sql);
    void release();
    // Shuts down every other attachment of the database ("connection shut down").
    bool cutOthers();

private:
    fb::Attachment m_att;
    fb::Transaction m_held{m_att, fb::TxMode::ServerDefault};
};

// Another workstation caught between its write and its commit: runs the
// steps of a write in db's write transaction as TmyDataBase::tryWriteAll
// runs them, and leaves it open for the test to commit or roll back
// (db.DBFTransaction). False when a step failed (rolled back).
bool holdWrite(TmyDataBase &db, const QList<WriteStep> &steps);

// Another program (Firebird's isql) holding an embedded database file open,
// as a second copy of the program started by another system user would.
class DatabaseHeldElsewhere {
public:
    explicit DatabaseHeldElsewhere(const QString &file);
    ~DatabaseHeldElsewhere();
    // True once the other program has the file open.
    bool isHolding() const { return m_holding; }

private:
    QProcess m_isql;
    bool m_holding = false;
};

// What a creation cut off before its procedure leaves behind: every table
// and generator of the creation script (with its rows), no GET_KEY. True
// when made.
bool createUnfinishedDatabase(const QString &location, const QString &user, const QString &password);
