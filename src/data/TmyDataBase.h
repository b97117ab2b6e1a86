#pragma once

#include "ConnectionStore.h"
#include "Dataset.h"
#include "DbMessages.h"
#include "TimedTransaction.h"
#include "fb/FbClient.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <functional>
#include <optional>

// The insert, update and delete texts of one table, copied into the working
// statement when a module writes.
struct StatementHolder {
    QString name;
    QString insertSql;
    QString updateSql;
    QString deleteSql;
};

using SqlParams = QList<QPair<QString, fb::Value>>;

// One statement of a write transaction. An update or delete by key that must
// find its row sets mustTouchRow: touching none means another workstation
// deleted or renumbered the row meanwhile, and the whole write fails.
struct WriteStep {
    QString sql;
    SqlParams params;
    bool mustTouchRow = false;
    // A check instead of a write when 0 or more: the statement counts rows
    // (SELECT COUNT(*) ...) and a count above maxCount fails the whole
    // write with a duplicate-key error (SQLCODE -803). The count sees only
    // what was committed before this transaction began, so against another
    // workstation writing at the same moment it needs a lock step (below)
    // or a unique index.
    int maxCount = -1;
    // A lock instead of a write: the statement selects a parent row WITH
    // LOCK, and every writer under the same rule takes that lock first, so
    // two of them write one after the other. The one that had to wait
    // cannot see the other's rows in its snapshot (a count would miss
    // them, and without a unique index nothing else would refuse the
    // second row), and the engine refuses its lock with an update conflict
    // once the other has committed: the whole write then starts again in a
    // fresh transaction, whose checks count the other's rows.
    bool lock = false;
};

// What the demand report is asked for; 0 or an empty number filters nothing.
struct DemandFilter {
    qint64 ck = 0;
    qint64 stanowisko = 0;
    qint64 kategoria = 0;
    QString nrew;
};

// The data module: the one database connection, its four transactions,
// every dataset and statement text, keys, and the one way database errors
// are reported and logged. Windows borrow its datasets.
class TmyDataBase : public QObject {
    Q_OBJECT
public:
    // How the standard error report shows its box; the window layer sets it.
    using MessageSink = std::function<void(const QString &title, const QString &message)>;

    explicit TmyDataBase(QObject *parent = nullptr);
    ~TmyDataBase() override;

    // The one data module of the program (the last one created).
    static TmyDataBase *instance();

    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }

    // --- connection -----------------------------------------------------
    QString location, user, password;  // the current connection texts

    // False once a lost connection has been seen, until it is made again.
    bool isConnected() const { return FBDataBase.isAttached() && !m_connectionLost; }
    void disconnect();
    // Attaches and checks that the database is the program's; on failure
    // lastConnectCause() and lastConnectMessage() say why.
    bool connect(const QString &location, const QString &user, const QString &password);
    // Connects again with the current location, user and password; announces
    // reconnected() so the windows re-read what they show.
    bool reconnect();
    DbMessages::ConnectCause lastConnectCause() const { return m_connectCause; }
    QString lastConnectMessage() const { return m_connectMessage; }
    // Seconds a write waits for a row locked elsewhere (default 10).
    void setLockTimeout(int seconds);
    // How long one call to a server may go unanswered before it is aborted
    // and the connection counts as lost (default fb::kCallTimeoutSeconds).
    void setCallTimeout(int milliseconds) { FBDataBase.setCallTimeout(milliseconds); }
    enum StoreResult { Connected = 0, NoStoredConfiguration = 1, Refused = 2, StoredNotConnected = 3 };
    int connectFromStore(bool connectNow);
    bool saveToStore();  // false when the store could not be written
    // Makes the three texts the current connection and stores them.
    bool rememberConnection(const QString &location, const QString &user, const QString &password);

    // --- keys and rows --------------------------------------------------
    int newKey(int generatorType);
    bool rowExists(const QString &value, const QString &table, const QString &column);
    // Whether another row holds the value, leaving out the row whose column
    // holds `except` (the row being edited): nothing when none does, a
    // duplicate-key error (SQLCODE -803) when one does, and the failure when
    // the check could not be made. Nothing is reported.
    std::optional<fb::Error> checkUnique(const QString &value, const QString &table, const QString &column,
                                         const QString &except = QString());

    // One statement in its own write transaction: prepare, bind, execute,
    // commit. On failure rolls back and reports with the code.
    bool execWrite(const QString &sql, const SqlParams &params, int errorCode, bool mustTouchRow = false);
    // The same without the report: the failure goes to the caller, which
    // decides (a duplicate key, say, reopens the form).
    std::optional<fb::Error> tryWrite(const QString &sql, const SqlParams &params, bool mustTouchRow = false);
    // Several statements in one write transaction, all or none.
    std::optional<fb::Error> tryWriteAll(const QList<WriteStep> &statements);

    // A write whose statements depend on what it reads (a check, then a
    // write or none): `work` runs them on DBFWorkingSQL in DBFTransaction,
    // which is committed after it, or rolled back when anything fails. A
    // lost connection is made again first and noted when found, as for
    // every action. Nothing is reported: the failure goes to the caller.
    std::optional<fb::Error> tryWriteWith(const std::function<void(fb::Transaction &, fb::Statement &)> &work);

    // The login the change history records for every write transaction
    // (the database's own triggers write the history; see the creation
    // script). Set at login; while empty, the database user is recorded.
    void setWriterLogin(const QString &login) { m_writerLogin = login; }
    const QString &writerLogin() const { return m_writerLogin; }
    // Names the writer in a write transaction just started, on `statement`
    // (closed again), so the history rows of this transaction carry the
    // login. Every write transaction of the program calls it first. Throws
    // fb::Error.
    void nameWriter(fb::Transaction &transaction, fb::Statement &statement);

    // Binds the parameters the statement has; the others are not its own.
    static void bindAll(fb::Statement &stmt, const SqlParams &params);
    // All rows of `sql` with `params` bound, inside `tra`. Throws fb::Error.
    static void fetchAll(fb::Attachment &att, fb::Transaction &tra, const QString &sql, const SqlParams &params,
                         fb::ResultSet &into);

    // A helper query on DBFMySqlTransaction: all rows of the statement.
    std::optional<fb::ResultSet> helperQuery(const QString &sql, const SqlParams &params, int errorCode);
    // Several reads that must agree with each other: `work` prepares and
    // fetches its statements in one read-only snapshot transaction of its
    // own, so a write committed meanwhile shows in all of them or in none.
    // A lost connection is made again first, as for every action. Nothing
    // is reported: the failure goes to the caller.
    std::optional<fb::Error> readSnapshot(const std::function<void(fb::Transaction &)> &work);

    // Datasets whose figures belong together (a summary, a warning list)
    // read in one short read-only snapshot transaction of their own, so they
    // agree with each other, which is ended at once, so nothing stays open between readings. The failure goes to
    // the caller, unreported.
    Dataset *makeReadTogether(const QString &name, const QString &sql);
    std::optional<fb::Error> readTogether(const QList<Dataset *> &datasets);

    // --- datasets -------------------------------------------------------
    void reopen(Dataset *ds);                      // code 702011
    bool reopenBrowse(Dataset *ds, int errorCode);  // module code
    void gotoRow(Dataset *ds, const QString &column, qint64 value);        // code 2030
    void gotoRow(Dataset *ds, const QString &column, const QString &value);  // code 1030
    void resetBrowseState();                        // code 71700
    QList<Dataset *> browseDatasets() const { return m_browse; }
    QList<Dataset *> datasets() const { return m_datasets; }

    // --- errors ---------------------------------------------------------
    void reportError(const QString &message, bool withPrefix, qint64 code);
    // Reports a failed database call in the words its cause calls for: a lost
    // connection (once until it is made again), a locked or vanished row, or
    // the server's message.
    void reportFailure(const fb::Error &error, qint64 code, const QString &logNote = {});
    static void appendLog(const QString &text);
    // How many errors were reported so far: a caller that must not hand on
    // a half-read result (a report written to a file) compares it before
    // and after its reading.
    int reportedErrors() const { return m_reportedErrors; }

    // --- the connection and its transactions -----------------------------
    fb::Attachment FBDataBase;
    fb::Transaction FBTransaction;
    TimedTransaction DBFTransaction;
    TimedTransaction DBFMySqlTransaction;
    TimedTransaction DBFGetKeyTransaction;
    fb::Transaction DBFReadTogetherTransaction;

    // Browse datasets.
    Dataset *DBFEmployees;
    Dataset *DBFKatalogSzkolen;
    Dataset *DBFWymagania;
    Dataset *DBFPodzialBudzetu;
    Dataset *DBFPlanSzkolen;
    Dataset *DBFHarmonogram;
    Dataset *DBFUczestnicy;
    Dataset *DBFSzkoleniaPrompt;
    Dataset *DBFDictionary;
    Dataset *DBFUsers;
    Dataset *DBFPracownicyPrompt;
    // Dictionary lookup lists.
    Dataset *DBFRodzajSzkolenia;
    Dataset *DBFCK;
    Dataset *DBFStanowiska;
    Dataset *DBFKatZaszereg;
    Dataset *DBFOrganizatorzy;
    Dataset *DBFTrenerzy;
    Dataset *DBFLokalizacje;
    Dataset *DBFOcenaPrompt;
    Dataset *DBFOkres;
    // Report datasets: filter lines and the sort line are filled by the
    // report before it opens them (TmyDataBaseReports.cpp).
    Dataset *DBFZabotrzebowanie;
    Dataset *DBFSZkoleniaPrac;
    Dataset *DBFZobowPrac;
    Dataset *DBFCzyWolny;
    Dataset *DBFSzkolenieRaport;  // one catalogue training by :IDSZKOLENIA
    // Reads DBFZabotrzebowanie, the pairs of employee and training in need,
    // for the filters, sorted by the report's sort key, with the validities
    // judged on `today` (a date number). False when it could not be read
    // (reported).
    bool openDemand(const DemandFilter &filter, const QString &sortKey, int today);
    // Access datasets.
    Dataset *DBFLogin;
    Dataset *DBFUser;
    Dataset *DBFRights;
    Dataset *DBFFindRights;

    // Statement holders.
    StatementHolder DBFUDictionary;
    StatementHolder DBFUEmployees;
    StatementHolder DBFUKatalogSzkolen;
    StatementHolder DBFUWymagania;
    StatementHolder DBFUPodzialBudzetu;
    StatementHolder DBFUPlanSzkolen;
    StatementHolder DBFUHarmonogram;
    StatementHolder DBFUUczestnicy;
    StatementHolder DBFUUsers;
    StatementHolder DBFURights;
    StatementHolder DBFUAllRights;

    // Working objects.
    fb::Statement DBFWorkingSQL;
    fb::Statement mySQL;
    fb::Statement DBFGetKey;

    // Statement texts used outside datasets and holders.
    static const QString kGetKeySql;
    static const QString kRowExistsSql;       // "SELECT * FROM %1 WHERE %2 = :KEY"
    static const QString kDictionaryUpkeepSql;
    static const QString kRenumberParticipantsSql;  // UCZESTNICY.NREW from :KEYNREW to :NREW
    static const QString kRowExistsExceptSql;  // ... AND %2 <> :EXCEPT
    static const QString kCountExceptSql;      // COUNT(*) of %1 WHERE %2 = :KEY AND %2 <> :EXCEPT
    static const QString kParticipantRunSql;    // the run (IDHARMONOGRAM) of :IDUCZESTNICY
    static const QString kTrainingTitleSql;     // name and symbol of catalogue training :IDSZKOLENIA
    static const QString kOrganisedSumsSql;     // count and CENA of HARMONOGRAM, its list's filters to follow
    // The training summary's checks, by :IDHARMONOGRAM.
    static const QString kSummaryCostsSql;     // KOSZTY, ILE
    static const QString kSummaryAbsentSql;    // PRACOWNIK of each absent participant
    static const QString kCountParticipantSql;  // rows of :NREW in training :IDHARMONOGRAM
    static const QString kLockTrainingRunSql;   // the run :IDHARMONOGRAM, locked for its participants' writers
    static const QString kTrainingPeriodsSql;   // KWOTAZOBOW, NRWAZNOSC, NRILEZOBOW of :IDSZKOLENIA
    static const QString kCatalogueSumsSql;    // count and value of the catalogue, filter slots follow
    static const QString kNameWriterSql;       // the transaction's TRENOVA_LOGIN from :LOGIN
    // How far generator G_%1 is behind the highest key ID%1 of table %1
    // (0 when it is not), and the step that moves it on.
    static const QString kGeneratorLagSql;
    static const QString kGeneratorStepSql;  // GEN_ID(G_%1, :STEP)

signals:
    // The connection was made again; what the windows show must be re-read.
    void reconnected();
    // Every browse filter was emptied (a new login); the controls showing
    // the filters must show that too.
    void browseStateReset();
    // A write of tryWriteAll (and so of tryWrite and execWrite) was
    // committed: figures derived from the tables may be out of date.
    void written();

private:
    Dataset *makeDataset(const QString &name, const QString &sql = {});
    Dataset *makeBrowse(const QString &name, const BrowseTemplate &tpl, const QString &sortColumn);
    void defineStatements();
    void defineReportStatements();
    // Called first by every action: reconnects after a lost connection.
    bool ensureConnected();
    // Notes a lost connection; true when the error was one.
    bool noteFailure(const fb::Error &error);
    // The failure of an action that found no connection to work on.
    fb::Error unreachable() const;
    bool isTrenovaDatabase();
    // A server killed at the wrong moment can come back with a generator
    // below keys it had handed out and that were committed: each is moved
    // past the highest key of its table, so no save gets a key in use.
    void catchUpGenerators();

    bool m_connectionLost = false;
    bool m_lossReported = false;
    bool m_reconnectHeld = false;
    QElapsedTimer m_heldSince;
    DbMessages::ConnectCause m_connectCause = DbMessages::ConnectCause::None;
    QString m_connectMessage;

    MessageSink m_sink;
    QString m_writerLogin;
    int m_reportedErrors = 0;
    QList<Dataset *> m_datasets;
    QList<Dataset *> m_browse;
};
