#include "TmyDataBase.h"

#include "fb/EndRequest.h"
#include "fb/Win1250.h"

#include "DatabaseCreator.h"
#include "ErrorLog.h"

#include <QTimer>
#include <ibase.h>

namespace {
TmyDataBase *g_instance = nullptr;
constexpr int kWriteTimeoutMs = 30000;
constexpr int kDefaultLockTimeoutSeconds = 10;
constexpr qint64 kReconnectCode = 571414;
constexpr qint64 kReconnectHoldMs = 1000;
constexpr qint64 kCallAbortedCode = 571415;
// Tries of a write whose lock another writer of the same rule took first.
constexpr int kLockAttempts = 5;

// The training matrix's summary (STANSZKOLEN, STANPRACOWNIKA) is kept by
// triggers that lock the run, the employee's training and the employee they
// recompute. A write that waited there for another workstation's write of
// the same run or employee, committed since, failed in that bookkeeping
// alone, not on the user's own rows: started again it sees the other write
// and keeps the summary right. A lock still held after the time-out is not
// waited for again.
bool summaryConflict(const fb::Error &e)
{
    if (e.hasIscCode(isc_lock_timeout) || !(e.hasIscCode(isc_update_conflict) || e.hasIscCode(isc_unique_key_violation)
                                            || e.hasIscCode(isc_no_dup)))
        return false;
    return e.message().contains(QLatin1String("STANSZKOLEN")) || e.message().contains(QLatin1String("STANPRACOWNIKA"));
}
const QString kErrorTitle = QStringLiteral("Błąd bazy danych");
const QString kErrorPrefix = QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ");
}  // namespace

TmyDataBase::TmyDataBase(QObject *parent)
    : QObject(parent),
      FBTransaction(FBDataBase, fb::TxMode::ReadOnlyCommitted),
      DBFTransaction("DBFTransaction", FBDataBase, fb::TxMode::ServerDefault, kWriteTimeoutMs, this),
      DBFMySqlTransaction("DBFMySqlTransaction", FBDataBase, fb::TxMode::ReadCommitted, kWriteTimeoutMs, this),
      DBFGetKeyTransaction("DBFGetKeyTransaction", FBDataBase, fb::TxMode::ReadCommitted, kWriteTimeoutMs, this),
      DBFReadTogetherTransaction(FBDataBase, fb::TxMode::ReadOnlySnapshot),
      DBFWorkingSQL(FBDataBase),
      mySQL(FBDataBase),
      DBFGetKey(FBDataBase)
{
    setObjectName("myDataBase");
    setLockTimeout(kDefaultLockTimeoutSeconds);
    defineStatements();
    defineReportStatements();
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

void TmyDataBase::setLockTimeout(int seconds)
{
    DBFTransaction.setLockTimeout(seconds);
    DBFMySqlTransaction.setLockTimeout(seconds);
    DBFGetKeyTransaction.setLockTimeout(seconds);
}

void TmyDataBase::disconnect()
{
    for (auto it = m_datasets.rbegin(); it != m_datasets.rend(); ++it)
        (*it)->close();
    DBFWorkingSQL.close();
    mySQL.close();
    DBFGetKey.close();
    DBFGetKeyTransaction.rollbackQuietly();
    DBFReadTogetherTransaction.rollbackQuietly();
    DBFMySqlTransaction.rollbackQuietly();
    DBFTransaction.rollbackQuietly();
    FBTransaction.rollbackQuietly();
    FBDataBase.detach();
}

bool TmyDataBase::connect(const QString &newLocation, const QString &newUser, const QString &newPassword)
{
    int stage = 1;
    m_connectCause = DbMessages::ConnectCause::None;
    m_connectMessage.clear();
    try {
        if (FBDataBase.isAttached())
            disconnect();
        m_connectionLost = false;
        stage = 2;
        FBDataBase.attach(newLocation, newUser, newPassword);
        stage = 3;
        FBTransaction.start();
        // Any Firebird database would attach; without the program's tables
        // the login could only fail, over and over.
        stage = 4;
        if (!isTrenovaDatabase())
            throw DbMessages::notTrenovaError();
        catchUpGenerators();
        m_lossReported = false;
    } catch (const fb::Error &e) {
        disconnect();
        m_connectCause = DbMessages::classify(e);
        m_connectMessage = DbMessages::connectFailure(m_connectCause, newLocation, e.message());
        appendLog(ErrorLog::codedLine(571413, QStringLiteral("log:%1 %2").arg(stage).arg(e.message())));
    }
    return isConnected();
}

bool TmyDataBase::isTrenovaDatabase()
{
    // Every table, generator and procedure of the creation script: a
    // creation cut off half-way leaves a database with only some of them.
    const QStringList missing = DatabaseCreator::missingObjects(FBDataBase, FBTransaction);
    if (!missing.isEmpty())
        appendLog(ErrorLog::codedLine(571416, "not the program's database, it lacks: " + missing.join(' ')));
    return missing.isEmpty();
}

void TmyDataBase::catchUpGenerators()
{
    // The tables whose keys come from G_<table> through GET_KEY.
    static const char *const tables[] = {"BUDZET",    "HARMONOGRAM", "PLANSZKOLEN", "SLOWNIKI",
                                         "SZKOLENIA", "UCZESTNICY",  "WYMAGANIA"};
    fb::Transaction tra(FBDataBase, fb::TxMode::ReadCommitted);
    try {
        tra.start();
        for (const char *table : tables) {
            fb::Statement lag(FBDataBase);
            lag.prepare(tra, kGeneratorLagSql.arg(QLatin1String(table)));
            fb::ResultSet rows;
            lag.fetch(rows, 1);
            const qint64 behind = rows.rowCount() > 0 ? rows.integer(0, 0) : 0;
            if (behind <= 0)
                continue;
            // Only ever forward: a step computed from an older value can
            // overshoot, which leaves a gap and nothing worse.
            fb::Statement step(FBDataBase);
            step.prepare(tra, kGeneratorStepSql.arg(QLatin1String(table)));
            step.bind("STEP", behind);
            step.fetch(rows, 1);
            appendLog(ErrorLog::codedLine(
                571417, QStringLiteral("generator G_%1 was %2 behind its table's keys; moved on").arg(table).arg(behind)));
        }
        tra.commit();
    } catch (const fb::Error &e) {
        // The check is a safeguard: the connection stands without it.
        tra.rollbackQuietly();
        appendLog(ErrorLog::codedLine(571418, "generators not checked: " + e.message()));
    }
}

bool TmyDataBase::reconnect()
{
    if (!connect(location, user, password)) {
        // Still wanted: the next action tries again.
        m_connectionLost = true;
        return false;
    }
    emit reconnected();
    return true;
}

bool TmyDataBase::ensureConnected()
{
    // Without a lost connection (never connected, or closed on purpose) the
    // action goes on and fails with its own error and code.
    if (!m_connectionLost)
        return true;
    // The program is ending on a signal: no new wait for the server.
    if (fb::endRequested())
        return false;
    // One attempt per burst of actions: the calls that follow a failed
    // attempt in the same user action (until control returns to the event
    // loop, and for a second at most) fail quietly instead of waiting and
    // reporting again.
    if (m_reconnectHeld && m_heldSince.elapsed() < kReconnectHoldMs)
        return false;
    if (reconnect()) {
        m_reconnectHeld = false;
        return true;
    }
    m_reconnectHeld = true;
    m_heldSince.start();
    QTimer::singleShot(0, this, [this] { m_reconnectHeld = false; });
    if (m_sink) {
        try {
            m_sink(kErrorTitle, m_connectMessage);
        } catch (...) {
        }
    }
    appendLog(ErrorLog::codedLine(kReconnectCode, m_connectMessage));
    return false;
}

fb::Error TmyDataBase::unreachable() const
{
    // Carries the text already shown, so reportFailure() does not repeat it.
    return fb::Error(-901, m_connectMessage.isEmpty() ? QStringLiteral("Database is not connected") : m_connectMessage);
}

bool TmyDataBase::noteFailure(const fb::Error &error)
{
    if (!error.connectionLost())
        return false;
    if (!m_connectionLost) {
        m_connectionLost = true;
        if (FBDataBase.callWasAborted())
            appendLog(ErrorLog::codedLine(kCallAbortedCode,
                                          QStringLiteral("server call aborted: no answer within %1 ms or the program "
                                                         "was asked to end")
                                              .arg(FBDataBase.callTimeout())));
        // The handles belong to a dead attachment: forget them without
        // asking the server, which is gone.
        DBFGetKeyTransaction.forget();
        DBFMySqlTransaction.forget();
        DBFTransaction.forget();
        FBTransaction.forget();
        DBFReadTogetherTransaction.forget();
    }
    return true;
}

int TmyDataBase::connectFromStore(bool connectNow)
{
    if (!ConnectionStore::exists()) {
        m_connectCause = DbMessages::ConnectCause::None;
        m_connectMessage.clear();
        // A store that is there but unusable is no first start: it is named
        // in the log and to the user, not passed over in silence.
        const QString damage = ConnectionStore::damage();
        if (damage.isEmpty())
            return NoStoredConfiguration;
        appendLog(ErrorLog::codedLine(20180314, damage));
        m_connectMessage = damage;
        return Refused;
    }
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
    if (!ensureConnected())
        return key;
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
        noteFailure(e);
        DBFGetKeyTransaction.rollbackQuietly();
        reportFailure(e, 79001);
    }
    return key;
}

void TmyDataBase::bindAll(fb::Statement &stmt, const SqlParams &params)
{
    for (const auto &[name, value] : params)
        if (stmt.hasParameter(name))
            stmt.bind(name, value);
}

void TmyDataBase::fetchAll(fb::Attachment &att, fb::Transaction &tra, const QString &sql, const SqlParams &params,
                           fb::ResultSet &into)
{
    fb::Statement stmt(att);
    stmt.prepare(tra, sql);
    bindAll(stmt, params);
    stmt.fetchAll(into);
}

std::optional<fb::Error> TmyDataBase::tryWriteAll(const QList<WriteStep> &statements)
{
    // The connection's character set would put question marks in place of
    // what it has no form for; such a text is refused before anything is
    // written, whoever writes it.
    for (const WriteStep &step : statements)
        for (const auto &[name, value] : step.params)
            if (value.isText() && !fb::win1250::holds(value.toText()))
                return DbMessages::unstorableTextError(name);
    if (!ensureConnected())
        return unreachable();
    for (int attempt = 1;; ++attempt) {
        bool locking = false;
        try {
            DBFTransaction.start();
            nameWriter(DBFTransaction, DBFWorkingSQL);
            for (const WriteStep &step : statements) {
                DBFWorkingSQL.close();
                DBFWorkingSQL.prepare(DBFTransaction, step.sql);
                bindAll(DBFWorkingSQL, step.params);
                if (step.lock) {
                    locking = true;
                    fb::ResultSet rows;
                    DBFWorkingSQL.fetchAll(rows);
                    locking = false;
                    continue;
                }
                if (step.maxCount >= 0) {
                    fb::ResultSet rows;
                    DBFWorkingSQL.fetch(rows, 1);
                    if (rows.rowCount() > 0 && rows.integer(0, 0) > step.maxCount)
                        throw fb::Error(-803, QStringLiteral("refused by the check: %1").arg(step.sql.simplified()));
                    continue;
                }
                if (DBFWorkingSQL.execute() == 0 && step.mustTouchRow)
                    throw DbMessages::rowGoneError();
            }
            DBFWorkingSQL.close();
            DBFTransaction.commit();
            emit written();
            return std::nullopt;
        } catch (const fb::Error &e) {
            DBFWorkingSQL.close();
            noteFailure(e);
            DBFTransaction.rollbackQuietly();
            // Another writer of the same rule committed while this one
            // waited for the lock: start again, now seeing its rows. A lock
            // still held after the time-out is not waited for again.
            if (locking && attempt < kLockAttempts && e.hasIscCode(isc_update_conflict)
                && !e.hasIscCode(isc_lock_timeout))
                continue;
            if (attempt < kLockAttempts && summaryConflict(e))
                continue;
            return e;
        }
    }
}

void TmyDataBase::nameWriter(fb::Transaction &transaction, fb::Statement &statement)
{
    statement.close();
    if (m_writerLogin.isEmpty())
        return;
    statement.prepare(transaction, kNameWriterSql);
    statement.bind("LOGIN", m_writerLogin);
    statement.execute();
    statement.close();
}

std::optional<fb::Error> TmyDataBase::tryWriteWith(
    const std::function<void(fb::Transaction &, fb::Statement &)> &work)
{
    if (!ensureConnected())
        return unreachable();
    try {
        DBFTransaction.start();
        nameWriter(DBFTransaction, DBFWorkingSQL);
        work(DBFTransaction, DBFWorkingSQL);
        DBFWorkingSQL.close();
        DBFTransaction.commit();
        emit written();
        return std::nullopt;
    } catch (const fb::Error &e) {
        DBFWorkingSQL.close();
        noteFailure(e);
        DBFTransaction.rollbackQuietly();
        return e;
    }
}

std::optional<fb::Error> TmyDataBase::tryWrite(const QString &sql, const SqlParams &params, bool mustTouchRow)
{
    return tryWriteAll({{sql, params, mustTouchRow}});
}

bool TmyDataBase::execWrite(const QString &sql, const SqlParams &params, int errorCode, bool mustTouchRow)
{
    if (auto error = tryWrite(sql, params, mustTouchRow)) {
        reportFailure(*error, errorCode);
        return false;
    }
    return true;
}

std::optional<fb::ResultSet> TmyDataBase::helperQuery(const QString &sql, const SqlParams &params, int errorCode)
{
    DBFMySqlTransaction.rollbackQuietly();
    if (!ensureConnected())
        return std::nullopt;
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
        noteFailure(e);
        DBFMySqlTransaction.rollbackQuietly();
        reportFailure(e, errorCode);
    }
    return std::nullopt;
}

std::optional<fb::Error> TmyDataBase::readSnapshot(const std::function<void(fb::Transaction &)> &work)
{
    if (!ensureConnected())
        return unreachable();
    fb::Transaction snapshot(FBDataBase, fb::TxMode::ReadOnlySnapshot);
    try {
        snapshot.start();
        work(snapshot);
        snapshot.commit();
    } catch (const fb::Error &e) {
        if (noteFailure(e))
            snapshot.forget();
        else
            snapshot.rollbackQuietly();
        return e;
    }
    return std::nullopt;
}

Dataset *TmyDataBase::makeReadTogether(const QString &name, const QString &sql)
{
    auto *ds = new Dataset(name, FBDataBase, DBFReadTogetherTransaction, this);
    ds->setSql(sql);
    m_datasets << ds;
    return ds;
}

std::optional<fb::Error> TmyDataBase::readTogether(const QList<Dataset *> &datasets)
{
    DBFReadTogetherTransaction.rollbackQuietly();
    if (!ensureConnected())
        return unreachable();
    try {
        DBFReadTogetherTransaction.start();
        for (Dataset *ds : datasets)
            ds->open();
        DBFReadTogetherTransaction.commit();
        return std::nullopt;
    } catch (const fb::Error &e) {
        noteFailure(e);
        DBFReadTogetherTransaction.rollbackQuietly();
        // Rows of a reading that failed halfway would mix with older ones.
        for (Dataset *ds : datasets)
            ds->close();
        return e;
    }
}

bool TmyDataBase::rowExists(const QString &value, const QString &table, const QString &column)
{
    // A failed check must never let a duplicate through.
    const std::optional<fb::Error> error = checkUnique(value, table, column);
    if (error && error->connectionLost())
        reportFailure(*error, 1030, table);
    return error.has_value();
}

std::optional<fb::Error> TmyDataBase::checkUnique(const QString &value, const QString &table, const QString &column,
                                                  const QString &except)
{
    DBFMySqlTransaction.rollbackQuietly();
    if (!ensureConnected())
        return unreachable();
    try {
        DBFMySqlTransaction.start();
        mySQL.close();
        if (except.isNull()) {
            mySQL.prepare(DBFMySqlTransaction, kRowExistsSql.arg(table, column));
        } else {
            mySQL.prepare(DBFMySqlTransaction, kRowExistsExceptSql.arg(table, column));
            mySQL.bind("EXCEPT", except);
        }
        mySQL.bind("KEY", value);
        fb::ResultSet rows;
        mySQL.fetch(rows, 1);
        const bool found = rows.rowCount() > 0;
        mySQL.close();
        DBFMySqlTransaction.commit();
        if (found)
            return fb::Error(-803, QStringLiteral("%1 %2 is taken").arg(table, value));
        return std::nullopt;
    } catch (const fb::Error &e) {
        mySQL.close();
        noteFailure(e);
        DBFMySqlTransaction.rollbackQuietly();
        return e;
    }
}

// --- datasets -----------------------------------------------------------------

void TmyDataBase::reopen(Dataset *ds)
{
    if (!ensureConnected())
        return;
    try {
        ds->close();
        ds->open();
    } catch (const fb::Error &e) {
        noteFailure(e);
        reportFailure(e, 702011, ds->name());
    }
}

bool TmyDataBase::reopenBrowse(Dataset *ds, int errorCode)
{
    if (!ensureConnected())
        return false;
    try {
        // Not closed first: the rows read before give their memory to the
        // new ones, and a large table read again takes no fresh memory.
        ds->open();
        return true;
    } catch (const fb::Error &e) {
        noteFailure(e);
        reportFailure(e, errorCode);
        return false;
    }
}

void TmyDataBase::gotoRow(Dataset *ds, const QString &column, qint64 value) { ds->locate(column, value); }

void TmyDataBase::gotoRow(Dataset *ds, const QString &column, const QString &value) { ds->locate(column, value); }

void TmyDataBase::resetBrowseState()
{
    for (Dataset *ds : std::as_const(m_browse))
        ds->queryParam().reset();
    emit browseStateReset();
}

// --- errors -------------------------------------------------------------------

void TmyDataBase::reportError(const QString &message, bool withPrefix, qint64 code)
{
    ++m_reportedErrors;
    if (m_sink) {
        try {
            m_sink(kErrorTitle, withPrefix ? kErrorPrefix + message : message);
        } catch (...) {
        }
    }
    appendLog(ErrorLog::codedLine(code, message));
}

void TmyDataBase::reportFailure(const fb::Error &error, qint64 code, const QString &logNote)
{
    ++m_reportedErrors;
    const QString logged = logNote.isEmpty() ? error.message() : error.message() + " " + logNote;
    QString shown;
    if (error.connectionLost()) {
        noteFailure(error);
        if (!m_lossReported) {
            m_lossReported = true;
            shown = DbMessages::connectionLost();
        }
    } else if (error.lockConflict()) {
        shown = DbMessages::lockConflict();
    } else if (DbMessages::isRowGone(error)) {
        shown = DbMessages::rowGone();
    } else if (DbMessages::isUnstorableText(error)) {
        shown = DbMessages::unstorableText();
    } else if (error.iscCode() == 0 && (error.message() == m_connectMessage || (m_connectionLost && fb::endRequested()))) {
        // A reconnect that failed has been reported already; while the
        // program ends on a signal the lost connection was told once.
    } else {
        shown = kErrorPrefix + logged;
    }
    if (!shown.isEmpty() && m_sink) {
        try {
            m_sink(kErrorTitle, shown);
        } catch (...) {
        }
    }
    appendLog(ErrorLog::codedLine(code, logged));
}

void TmyDataBase::appendLog(const QString &text) { ErrorLog::append(text); }
