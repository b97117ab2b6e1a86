#include "TmyDataBase.h"

#include "ErrorLog.h"

namespace {
TmyDataBase *g_instance = nullptr;
constexpr int kWriteTimeoutMs = 30000;
const QString kErrorTitle = QStringLiteral("Błąd bazy danych");
const QString kErrorPrefix = QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ");
}  // namespace

TmyDataBase::TmyDataBase(QObject *parent)
    : QObject(parent),
      FBTransaction(FBDataBase, fb::TxMode::ReadOnlyCommitted),
      DBFTransaction("DBFTransaction", FBDataBase, fb::TxMode::ServerDefault, kWriteTimeoutMs, this),
      DBFMySqlTransaction("DBFMySqlTransaction", FBDataBase, fb::TxMode::ReadCommitted, kWriteTimeoutMs, this),
      DBFGetKeyTransaction("DBFGetKeyTransaction", FBDataBase, fb::TxMode::ReadCommitted, kWriteTimeoutMs, this),
      DBFWorkingSQL(FBDataBase),
      mySQL(FBDataBase),
      DBFGetKey(FBDataBase)
{
    setObjectName("myDataBase");
    defineStatements();
    g_instance = this;
}

TmyDataBase::~TmyDataBase()
{
    disconnect();
    if (g_instance == this)
        g_instance = nullptr;
}

TmyDataBase *TmyDataBase::instance() { return g_instance; }

Dataset *TmyDataBase::makeDataset(const QString &name, const QString &sql)
{
    auto *ds = new Dataset(name, FBDataBase, FBTransaction, this);
    ds->setSql(sql);
    m_datasets << ds;
    return ds;
}

Dataset *TmyDataBase::makeBrowse(const QString &name, const BrowseTemplate &tpl, const QString &sortColumn)
{
    Dataset *ds = makeDataset(name);
    ds->setBrowseTemplate(tpl, sortColumn);
    m_browse << ds;
    return ds;
}

// --- connection -------------------------------------------------------------

void TmyDataBase::disconnect()
{
    for (auto it = m_datasets.rbegin(); it != m_datasets.rend(); ++it)
        (*it)->close();
    DBFWorkingSQL.close();
    mySQL.close();
    DBFGetKey.close();
    DBFGetKeyTransaction.rollbackQuietly();
    DBFMySqlTransaction.rollbackQuietly();
    DBFTransaction.rollbackQuietly();
    FBTransaction.rollbackQuietly();
    FBDataBase.detach();
}

bool TmyDataBase::connect(const QString &newLocation, const QString &newUser, const QString &newPassword)
{
    int stage = 1;
    try {
        if (isConnected())
            disconnect();
        stage = 2;
        FBDataBase.attach(newLocation, newUser, newPassword);
        stage = 3;
        FBTransaction.start();
    } catch (const fb::Error &e) {
        appendLog(ErrorLog::codedLine(571413, QStringLiteral("log:%1 %2").arg(stage).arg(e.message())));
    }
    return isConnected();
}

int TmyDataBase::connectFromStore(bool connectNow)
{
    if (!ConnectionStore::exists())
        return NoStoredConfiguration;
    if (!connectNow)
        return StoredNotConnected;
    ConnectionStore::Parameters params{location, user, password};
    QString error;
    if (!ConnectionStore::read(params, &error))
        appendLog(ErrorLog::codedLine(20180314, error));
    location = params.location;
    user = params.user;
    password = params.password;
    return connect(location, user, password) ? Connected : Refused;
}

bool TmyDataBase::saveToStore() { return ConnectionStore::write({location, user, password}); }

bool TmyDataBase::rememberConnection(const QString &newLocation, const QString &newUser, const QString &newPassword)
{
    location = newLocation;
    user = newUser;
    password = newPassword;
    return saveToStore();
}

// --- keys and writes ----------------------------------------------------------

int TmyDataBase::newKey(int generatorType)
{
    int key = -1;
    try {
        DBFGetKey.close();
        DBFGetKeyTransaction.start();
        DBFGetKey.prepare(DBFGetKeyTransaction, kGetKeySql);
        DBFGetKey.bind("GENTYPE", generatorType);
        fb::ResultSet rows;
        DBFGetKey.fetch(rows, 1);
        if (rows.rowCount() > 0)
            key = int(rows.integer(0, 0));
        DBFGetKey.close();
        DBFGetKeyTransaction.commit();
    } catch (const fb::Error &e) {
        DBFGetKey.close();
        DBFGetKeyTransaction.rollbackQuietly();
        reportError(e.message(), true, 79001);
    }
    return key;
}

void TmyDataBase::bindAll(fb::Statement &stmt, const SqlParams &params)
{
    for (const auto &[name, value] : params)
        if (stmt.hasParameter(name))
            stmt.bind(name, value);
}

std::optional<fb::Error> TmyDataBase::tryWriteAll(const QList<QPair<QString, SqlParams>> &statements)
{
    try {
        DBFTransaction.start();
        for (const auto &[sql, params] : statements) {
            DBFWorkingSQL.close();
            DBFWorkingSQL.prepare(DBFTransaction, sql);
            bindAll(DBFWorkingSQL, params);
            DBFWorkingSQL.execute();
        }
        DBFWorkingSQL.close();
        DBFTransaction.commit();
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        DBFTransaction.rollbackQuietly();
        return e;
    }
    return std::nullopt;
}

std::optional<fb::Error> TmyDataBase::tryWrite(const QString &sql, const SqlParams &params)
{
    return tryWriteAll({{sql, params}});
}

bool TmyDataBase::execWrite(const QString &sql, const SqlParams &params, int errorCode)
{
    if (auto error = tryWrite(sql, params)) {
        reportError(error->message(), true, errorCode);
        return false;
    }
    return true;
}

std::optional<fb::ResultSet> TmyDataBase::helperQuery(const QString &sql, const SqlParams &params, int errorCode)
{
    DBFMySqlTransaction.rollbackQuietly();
    try {
        DBFMySqlTransaction.start();
        mySQL.close();
        mySQL.prepare(DBFMySqlTransaction, sql);
        bindAll(mySQL, params);
        fb::ResultSet rows;
        mySQL.fetchAll(rows);
        mySQL.close();
        DBFMySqlTransaction.commit();
        return rows;
    } catch (const fb::Error &e) {
        mySQL.close();
        DBFMySqlTransaction.rollbackQuietly();
        reportError(e.message(), true, errorCode);
    }
    return std::nullopt;
}

bool TmyDataBase::rowExists(const QString &value, const QString &table, const QString &column)
{
    DBFMySqlTransaction.rollbackQuietly();
    try {
        DBFMySqlTransaction.start();
        mySQL.close();
        mySQL.prepare(DBFMySqlTransaction, kRowExistsSql.arg(table, column));
        mySQL.bind("KEY", value);
        fb::ResultSet rows;
        mySQL.fetch(rows, 1);
        const bool found = rows.rowCount() > 0;
        mySQL.close();
        DBFMySqlTransaction.commit();
        return found;
    } catch (const fb::Error &) {
        // A failed check must never let a duplicate through.
        mySQL.close();
        DBFMySqlTransaction.rollbackQuietly();
        return true;
    }
}

// --- datasets -----------------------------------------------------------------

void TmyDataBase::reopen(Dataset *ds)
{
    try {
        ds->close();
        ds->open();
    } catch (const fb::Error &e) {
        reportError(e.message() + " " + ds->name(), true, 702011);
    }
}

bool TmyDataBase::reopenBrowse(Dataset *ds, int errorCode)
{
    try {
        ds->close();
        ds->open();
        return true;
    } catch (const fb::Error &e) {
        reportError(e.message(), true, errorCode);
        return false;
    }
}

void TmyDataBase::gotoRow(Dataset *ds, const QString &column, qint64 value) { ds->locate(column, value); }

void TmyDataBase::gotoRow(Dataset *ds, const QString &column, const QString &value) { ds->locate(column, value); }

void TmyDataBase::resetBrowseState()
{
    for (Dataset *ds : std::as_const(m_browse))
        ds->queryParam().reset();
}

// --- errors -------------------------------------------------------------------

void TmyDataBase::reportError(const QString &message, bool withPrefix, qint64 code)
{
    if (m_sink) {
        try {
            m_sink(kErrorTitle, withPrefix ? kErrorPrefix + message : message);
        } catch (...) {
        }
    }
    appendLog(ErrorLog::codedLine(code, message));
}

void TmyDataBase::appendLog(const QString &text) { ErrorLog::append(text); }
