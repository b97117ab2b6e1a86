// The data module against real embedded databases created by the program's
// own scripts.

#include "data/AppPaths.h"
#include "data/ConnectionStore.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorLog.h"
#include "data/IniFile.h"
#include "data/TVtUtilities.h"
#include "data/DbMessages.h"
#include "data/TmyDataBase.h"
#include "data/TrainingMatrix.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <ibase.h>
#include <malloc.h>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs a one-row query and returns its first column as an integer. A failed query, or one that
// returns no rows, gives -1, so a COUNT(*), which always returns one row, reads as -1 only when
// the read itself failed. Tests use that -1 to see a lost connection.
qint64 count(TmyDataBase &db, const QString &sql)
{
    auto rows = db.helperQuery(sql, {}, 1);
    // Both the null check and the row check are needed: a failed read gives no result object, and
    // an empty result would make integer(0, 0) read past the rows.
    return rows && rows->rowCount() > 0 ? rows->integer(0, 0) : -1;
}

// Collects the stored text of one column for each row, in the order the dataset holds them, so a
// test can compare sort orders. It reads rows().text and not displayText, so no display rule
// changes what is compared.
QStringList column(Dataset *ds, const QString &name)
{
    QStringList out;
    // The column is found once by name; the loop then reads by index.
    const int col = ds->columnIndex(name);
    for (qsizetype r = 0; r < ds->rowCount(); ++r)
        out << ds->rows().text(r, col);
    return out;
}

// What the user was shown, collected from the data module's message sink.
QStringList &shownMessages(TmyDataBase &db)
{
    // The list is static because the sink installed below is a lambda with no capture, and it can
    // only reach storage that outlives the call. Each call clears the list, so it holds only what
    // was shown since the latest call for any database.
    static QStringList shown;
    shown.clear();
    // Only the message text is kept; the title is dropped. That lets the tests compare the list
    // against the DbMessages texts directly.
    db.setMessageSink([](const QString &, const QString &text) { shown << text; });
    return shown;
}

using DbAction = std::function<bool(TmyDataBase &)>;

// Every data-module action, each reporting whether it succeeded.
const QList<QPair<const char *, DbAction>> &actions()
{
    // The table is built once and its order never changes, so the row index that
    // lostConnectionIsToldOnceAndMadeAgain_data stores finds the same action again in the test
    // itself.
    static const QList<QPair<const char *, DbAction>> list = {
        {"newKey", [](TmyDataBase &db) { return db.newKey(4) > 0; }},
        {"tryWrite",
         [](TmyDataBase &db) {
             // The caller reports what tryWrite returns.
             const auto error = db.tryWrite("UPDATE PRACOWNICY SET INNE=INNE", {});
             // tryWrite only hands back the error, so this action reports it itself. That way
             // every action shows the user exactly one message on failure, as the lost-connection
             // test expects.
             if (error)
                 db.reportFailure(*error, 1);
             // The action counts as succeeded exactly when tryWrite returned no error.
             return !error;
         }},
        {"execWrite", [](TmyDataBase &db) { return db.execWrite("UPDATE PRACOWNICY SET INNE=INNE", {}, 1); }},
        {"helperQuery", [](TmyDataBase &db) { return count(db, "SELECT COUNT(*) FROM PRACOWNICY") == 13; }},
        {"rowExists", [](TmyDataBase &db) { return !db.rowExists("nobody", "USERZY", "NAZWA"); }},
        {"reopen",
         [](TmyDataBase &db) {
             // reopen gives no result, so success is judged by whether the dictionary dataset is
             // active afterwards.
             db.reopen(db.DBFCK);
             return db.DBFCK->isActive();
         }},
        {"reopenBrowse", [](TmyDataBase &db) { return db.reopenBrowse(db.DBFEmployees, 61736); }},
        {"openDemand", [](TmyDataBase &db) { return db.openDemand({}, "P.NREW", TVtUtilities::todayNumber()); }},
        {"trainingMatrix",
         [](TmyDataBase &db) {
             // The page keeps the message in place of the matrix.
             QString error;
             // When no matrix comes back, the error text must be the lost-connection message.
             // qVerify records a test failure when it is not, and it returns false then, which
             // makes the lambda report success. The caller's QVERIFY(!act(...)) then fails as
             // well, so a wrong message fails the test twice over, never silently.
             const auto m = TrainingMatrix::read(db, {}, TVtUtilities::todayNumber(), 30, &error);
             if (!m)
                 return !QTest::qVerify(error == DbMessages::connectionLost(), "error == connectionLost()",
                                        qPrintable(error), __FILE__, __LINE__);
             // Success needs both an empty error text and at least one employee; the demonstration
             // database has 13 of them.
             return error.isEmpty() && !m->employees.isEmpty();
         }},
    };
    return list;
}

}  // namespace

// Each private slot is one test function that QTest runs in declaration order. A slot ending in
// _data adds the rows that the slot of the same name then reads with QFETCH. Most tests build
// their own TestDatabase or TestEnvironment, so no state carries from one test to the next.
class TestDatabaseModule : public QObject {
    Q_OBJECT

private slots:
    // The dotted separator is what the date texts parsed and compared below rely on, such as
    // "03.10.2011" and "01.07.2011".
    void initTestCase() { TVtUtilities::setDateSeparator('.'); }

    // Checks that both creation scripts end with the separator and split into a non-empty list of
    // statements. The list must begin by creating the SYSTEM table and end with the statement that
    // mentions GET_KEY.
    void scriptsEndWithSeparatorAndSplit()
    {
        // The same checks run for the plain script and for the demonstration script.
        for (bool demo : {false, true}) {
            const QString script = DatabaseCreator::script(demo);
            QVERIFY(script.trimmed().endsWith(DatabaseCreator::kSeparator));
            const QStringList statements = DatabaseCreator::statements(script);
            QVERIFY(!statements.isEmpty());
            QVERIFY(statements.first().startsWith("CREATE TABLE SYSTEM"));
            QVERIFY(statements.last().contains("GET_KEY"));
        }
        // A made-up text shows the splitting rules. Each statement keeps its own line ending, and
        // text after the last separator line is dropped as unfinished: "A\n" and "B\n" come back,
        // while "C never ends" does not.
        QCOMPARE(DatabaseCreator::statements("A\n/* x */\nB\n/* x */\nC never ends"), QStringList({"A\n", "B\n"}));
    }

    // The demonstration script is the creation script, statement for
    // statement, with each demonstration row right after the statements of
    // the table it fills and before the next table or trigger.
    void demoScriptIsTheCreationScriptWithRowsAfterTheirTables()
    {
        const QStringList creation = DatabaseCreator::statements(DatabaseCreator::script(false));
        const QStringList demo = DatabaseCreator::statements(DatabaseCreator::script(true));
        // next is the index of the creation statement expected next in the demonstration list.
        // rows counts the statements that match no creation statement, which are the demonstration
        // rows.
        qsizetype next = 0, rows = 0;
        QString table;  // the table whose group is being read
        for (const QString &sql : demo) {
            // A statement equal to the expected creation statement advances next. Any other
            // statement must be a row, so creation statements that are left out or out of order
            // show up as unmatched rows or as a short next.
            if (next < creation.size() && sql == creation.at(next)) {
                ++next;
                // CREATE TABLE opens a group: its third word is the table name that the rows which
                // follow must insert into. A trigger or procedure closes the group, so a row
                // placed after one fails the check below.
                if (sql.startsWith("CREATE TABLE "))
                    table = sql.section(' ', 2, 2);
                else if (sql.startsWith("CREATE TRIGGER") || sql.startsWith("CREATE PROCEDURE"))
                    table.clear();
                // Creation statements themselves are not counted as rows.
                continue;
            }
            // Each non-creation statement is one demonstration row.
            ++rows;
            // A row is accepted only while a table group is open, and only as an INSERT into that
            // exact table. The trailing space in the prefix keeps one table name from matching the
            // start of a longer one.
            QVERIFY2(!table.isEmpty() && sql.startsWith("INSERT INTO " + table + " "), qPrintable(sql));
        }
        // Every creation statement must have been met, in order.
        QCOMPARE(next, creation.size());
        // The demonstration script adds exactly 208 row statements.
        QCOMPARE(rows, 208);

        // Made up: rows of a table the script doesn't create are kept, last.
        const QString sep = DatabaseCreator::kSeparator + '\n';
        // Traced: the creation text has tables A and B, and the rows are an insert into Z and then
        // one into A. The A row goes right after CREATE TABLE A and before CREATE TABLE B. Z has
        // no CREATE TABLE, so its row is kept and moves to the very end.
        QCOMPARE(DatabaseCreator::composeDemoScript("CREATE TABLE A (X INT);\n" + sep + "CREATE TABLE B (X INT);\n" + sep,
                                                    "INSERT INTO Z VALUES (3);\n" + sep + "INSERT INTO A VALUES (1);\n" +
                                                        sep),
                 "CREATE TABLE A (X INT);\n" + sep + "INSERT INTO A VALUES (1);\n" + sep + "CREATE TABLE B (X INT);\n" +
                     sep + "INSERT INTO Z VALUES (3);\n" + sep);
    }

    // Embedded creation takes any password; none of it may become part of
    // the creation statement.
    void creationTakesThePasswordAsData_data()
    {
        // Each row gives a password to create the database with.
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "masterkey";
        // If this text were pasted into the creation statement, its quotes would close the
        // password and the words that follow would set a page size. The page-size check below
        // would then read 16384 instead of 8192.
        QTest::newRow("page size smuggled in") << "x\" PAGE_SIZE 16384 \"";
        // Both a single and a double quote, so neither kind of quoting can be what keeps the
        // password intact.
        QTest::newRow("quotes of both kinds") << "it's \"ok\"";
    }
    // Creates a database with the row's password and then connects with the same password. It also
    // reads back the page size, the dialect and the seeded user.
    void creationTakesThePasswordAsData()
    {
        QFETCH(QString, password);
        TestEnvironment env;
        // The file goes into the test environment, so it is removed with that environment.
        const QString file = env.path("haslo.fdb");
        DatabaseCreator creator;
        // On failure, the creator's own message is printed with the test failure.
        QVERIFY2(creator.run(file, "SYSDBA", password, DatabaseCreator::script(false)), qPrintable(creator.lastError()));
        TmyDataBase db;
        // A connection with the exact same text shows that the password was kept as given.
        QVERIFY(db.connect(file, "SYSDBA", password));
        // The page size stays at its default even for the row that carries a page-size clause in
        // its password.
        QCOMPARE(count(db, "SELECT MON$PAGE_SIZE FROM MON$DATABASE"), 8192);  // Firebird 3's default
        // The creation script makes a dialect 1 database; several other tests rely on dialect 1
        // rules.
        QCOMPARE(count(db, "SELECT MON$SQL_DIALECT FROM MON$DATABASE"), 1);
        // A new database holds exactly one user.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM USERZY"), 1);
    }

    // Whatever stops a creation, neither the log nor the message quotes
    // any part of the password.
    void failedCreationLogsNoPassword()
    {
        // Tries two creations that fail in different ways, then searches the log and the error
        // text for each word of the password.
        TestEnvironment env;
        const QString password = QStringLiteral("tajne\"zdanie PAGE_SIZE 16384 \"koniec");
        // A file that already exists at the location, holding one byte, makes the first creation
        // fail.
        const QString taken = env.path("zajeta.fdb");
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        file.close();
        QString broken = DatabaseCreator::script(false);
        // Repeating the table name makes that one CREATE statement fail partway through the
        // script, so the second creation fails while the script runs and not at the start.
        broken.replace("CREATE TABLE NOTATKI (", "CREATE TABLE NOTATKI NOTATKI (");

        // Each pair is a location and the script to run there.
        const QList<QPair<QString, QString>> failures = {{taken, DatabaseCreator::script(false)},
                                                         {env.path("nowa.fdb"), broken}};
        for (const auto &[location, script] : failures) {
            DatabaseCreator creator;
            QVERIFY(!creator.run(location, "SYSDBA", password, script));
            const QString log = env.readErrorLog();
            // Each failure leaves a log entry under the creator's code.
            QVERIFY(log.contains("[0000972118]  log:"));
            // The password is split at quotes and spaces into its words: tajne, zdanie, PAGE_SIZE,
            // 16384 and koniec. None of them may appear.
            for (const QString &part : password.split(QRegularExpression("[\" ]+"), Qt::SkipEmptyParts)) {
                QVERIFY2(!log.contains(part), qPrintable(log));
                QVERIFY2(!creator.lastError().contains(part), qPrintable(creator.lastError()));
            }
        }
        // The creation that failed at the occupied location left the existing file at its single
        // byte.
        QCOMPARE(file.size(), 1);
    }

    // A script that stops half-way leaves nothing behind that would block
    // the next attempt, and the location only ever holds a whole database.
    void interruptedCreationLeavesNoFile()
    {
        // A failed creation must leave the folder empty. A second run into the same folder must
        // then succeed and leave exactly one file.
        TestEnvironment env;
        const QString folder = env.path("bazy");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/nowa.fdb";
        QString broken = DatabaseCreator::script(true);
        // The doubled table name makes the script stop partway, after some tables already exist.
        broken.replace("CREATE TABLE UCZESTNICY (", "CREATE TABLE UCZESTNICY UCZESTNICY (");
        DatabaseCreator creator;
        QVERIFY(!creator.run(file, "SYSDBA", "masterkey", broken));
        // The failure is logged under the creator's code, with "log:6 " right after it.
        QVERIFY(env.readErrorLog().contains("[0000972118]  log:6 "));
        // The folder must be empty, hidden files included, so no partly built database or helper
        // file is left to block the next run.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The same location is used again with the whole demonstration script.
        QVERIFY2(creator.run(file, "SYSDBA", "masterkey", DatabaseCreator::script(true)), qPrintable(creator.lastError()));
        // The finished folder holds only the database itself.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"nowa.fdb"}));
        TmyDataBase db;
        QVERIFY(db.connect(file, "SYSDBA", "masterkey"));
        // 67 participants is also the count that demoDataCounts expects, so the rerun built the
        // full demonstration data.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UCZESTNICY"), 67);
    }

    // Checks that each of generator types 1 to 10 first hands out 101 and that the next call on
    // type 1 gives 102, in both kinds of database. Types 0 and 11 are refused with -1. No key
    // request may leave its transaction active.
    void firstKeysAre101()
    {
        for (bool demo : {false, true}) {
            TestDatabase t(demo);
            QVERIFY(t.isValid());
            for (int type = 1; type <= 10; ++type)
                QCOMPARE(t.db().newKey(type), 101);
            QCOMPARE(t.db().newKey(1), 102);
            // Type 11 lies beyond the range 1 to 10 and gives -1, as type 0 does on the next line.
            QCOMPARE(t.db().newKey(11), -1);
            QCOMPARE(t.db().newKey(0), -1);
            QVERIFY(!t.db().DBFGetKeyTransaction.isActive());
        }
    }

    // Starting the key transaction before newKey makes the request fail. The failure must be
    // logged, the transaction must be closed, and the next request must succeed.
    void failedKeyRequestLeavesNoTransactionOpen()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        // A transaction left active by someone else makes the request fail.
        t.db().DBFGetKeyTransaction.start();
        // With the transaction already active, newKey gives -1.
        QCOMPARE(t.db().newKey(4), -1);
        // The failed request closes even a transaction it did not start, which is why the next
        // request can work.
        QVERIFY(!t.db().DBFGetKeyTransaction.isActive());
        // The failure is logged under code 79001.
        QVERIFY(t.env().readErrorLog().contains("[0000079001]  "));
        // The retry still gets 101, the first key, so the failed request used up no value.
        QCOMPARE(t.db().newKey(4), 101);
    }

    // Checks the row counts and some rules about the rows in the demonstration database, one query
    // at a time.
    void demoDataCounts()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        // The dictionary counts per type add up to the total: 5+8+4+8+7+6+5+5+4 = 52.
        // Demonstration keys stay below 100, while generated keys start at 101 (see
        // firstKeysAre101), so the two never meet.
        const QList<QPair<QString, int>> expected = {
            {"SELECT COUNT(*) FROM SLOWNIKI", 52},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='CKNUM'", 5},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='STANO'", 8},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='ZASZE'", 4},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='RDSZK'", 8},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='ORGAN'", 7},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='TRENE'", 6},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='LOKAL'", 5},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='OCENA'", 5},
            {"SELECT COUNT(*) FROM SLOWNIKI WHERE TYP='OKRES'", 4},
            {"SELECT COUNT(*) FROM PRACOWNICY", 13},
            {"SELECT COUNT(*) FROM SZKOLENIA", 16},
            {"SELECT COUNT(*) FROM WYMAGANIA", 15},
            {"SELECT COUNT(*) FROM BUDZET WHERE ROK BETWEEN 2011 AND 2013", 15},
            {"SELECT COUNT(*) FROM PLANSZKOLEN", 19},
            {"SELECT COUNT(*) FROM HARMONOGRAM WHERE DATAOD BETWEEN 20110101 AND 20121231", 15},
            {"SELECT COUNT(*) FROM UCZESTNICY", 67},
            {"SELECT COUNT(*) FROM USERZY WHERE NAZWA='admin' AND HASLO='mrowa' AND SUPERVISOR='T'", 1},
            {"SELECT COUNT(*) FROM PRACOWNICY WHERE NREW BETWEEN '0001' AND '0013'", 13},
            // Every demonstration key lies below the generated ones.
            {"SELECT COUNT(*) FROM SZKOLENIA WHERE IDSZKOLENIA >= 100", 0},
            {"SELECT COUNT(*) FROM UCZESTNICY WHERE IDUCZESTNICY >= 100", 0},
            // Participants refer to existing rows, once per training.
            {"SELECT COUNT(*) FROM UCZESTNICY U WHERE NOT EXISTS (SELECT 1 FROM PRACOWNICY P WHERE P.NREW=U.NREW)", 0},
            {"SELECT COUNT(*) FROM UCZESTNICY U JOIN HARMONOGRAM H ON H.IDHARMONOGRAM=U.IDHARMONOGRAM "
             "WHERE (U.WAZNEDO <> 0 AND U.WAZNEDO < H.DATADO)", 0},
            {"SELECT COUNT(*) FROM (SELECT IDHARMONOGRAM, NREW FROM UCZESTNICY GROUP BY 1, 2 HAVING COUNT(*) > 1)", 0},
        };
        // On a mismatch, QVERIFY2 prints the SQL of the failing check.
        for (const auto &[sql, n] : expected)
            QVERIFY2(count(t.db(), sql) == n, qPrintable(sql));
        // One exact dictionary row is checked by its key, its description and its extra field.
        QVERIFY(count(t.db(), "SELECT COUNT(*) FROM SLOWNIKI WHERE IDSLOWNIKI=3 AND OPIS='Kwartał' AND DODATKOWE='3'") == 1);
    }

    // A database created without demonstration data holds only the four seeded dictionary rows,
    // the one user and no employees, and it uses dialect 1.
    void freshDatabaseHasOnlySeededRows()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM SLOWNIKI"), 4);
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM USERZY"), 1);
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM PRACOWNICY"), 0);
        QCOMPARE(count(t.db(), "SELECT MON$SQL_DIALECT FROM MON$DATABASE"), 1);
    }

    // Checks that double quotes mark a text literal in dialect 1 and that date numbers compare as
    // plain integers over a half-open range.
    void dialectOneLiteralsAndDateRanges()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        // In dialect 1, "T" is a text literal and not a column name, so this query runs at all and
        // finds the training rows with STATUS T.
        QVERIFY(count(t.db(), "SELECT COUNT(*) FROM SZKOLENIA WHERE 1=1 AND STATUS=\"T\"") > 0);
        // A range of date numbers as the program computes them (a typed date
        // text, day arithmetic across the year's end), compared as integers:
        // the lower bound is included, the upper one is not.
        const int from = TVtUtilities::dateNumberOfText("03.10.2011", true);
        // 31.12.2011 plus 16 days crosses the end of the year and gives 16 January 2012, as the
        // number 20120116.
        const int to = TVtUtilities::addDays(TVtUtilities::dateNumberOfText("31.12.2011", true), 16);
        QCOMPARE(from, 20111003);
        QCOMPARE(to, 20120116);
        // DATAOD >= from and DATAOD < to include the lower bound and leave out the upper one.
        auto rows = t.db().helperQuery("SELECT IDHARMONOGRAM FROM HARMONOGRAM WHERE DATAOD >= :OD AND DATAOD < :DO "
                                       "ORDER BY IDHARMONOGRAM",
                                       {{"OD", from}, {"DO", to}}, 1);
        QVERIFY(rows);
        QList<qint64> keys;
        for (qsizetype r = 0; r < rows->rowCount(); ++r)
            keys << rows->integer(r, 0);
        // Only schedule rows 8, 9 and 10 start within the range.
        QCOMPARE(keys, (QList<qint64>{8, 9, 10}));
    }

    // Checks that the localities come back in Polish alphabetical order, and that key and name
    // lookups compare texts exactly, letter case included.
    void polishOrderAndExactEquality()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        // The dictionary insert statement of the data module is used for the rows below.
        const QString ins = t.db().DBFUDictionary.insertSql;
        int key = 1000;
        // Seven localities get keys 1000 to 1006, with letters that sort only by Polish rules.
        for (const char *opis : {"Zabrze", "Łódź", "Lublin", "Ćmielów", "Cieszyn", "Śrem", "Sopot"})
            QVERIFY(t.db().execWrite(ins, {{"IDSLOWNIKI", key++}, {"TYP", "LOKAL"}, {"OPIS", opis}, {"DODATKOWE", ""}}, 1));
        // Reopening reads the localities again in the dataset's own order.
        t.db().reopen(t.db().DBFLokalizacje);
        // C comes before Ć, L before Ł and S before Ś. A plain code-point order would put every
        // accented letter after Z.
        QCOMPARE(column(t.db().DBFLokalizacje, "OPIS"),
                 QStringList({"Cieszyn", "Ćmielów", "Lublin", "Łódź", "Sopot", "Śrem", "Zabrze"}));

        // The employee insert statement of the data module.
        const QString emp = t.db().DBFUEmployees.insertSql;
        // "a1" and "A1" both go in without error, so the key column treats them as two different
        // values.
        for (const char *nrew : {"a1", "A1"})
            QVERIFY(!t.db().tryWrite(emp, {{"NREW", nrew}, {"NAZWISKO", "Żak"}, {"IMIE", "Łucja"}, {"CK", 0},
                                           {"STANOWISKO", 0}, {"KATEGORIA", 0}, {"LOGIN", ""}, {"HASLO", ""},
                                           {"INNE", ""}, {"STATUS", " "}}));
        // The uppercase key is found as written.
        QVERIFY(t.db().rowExists("A1", "PRACOWNICY", "NREW"));
        // "a2" matches nothing: a near key does not count.
        QVERIFY(!t.db().rowExists("a2", "PRACOWNICY", "NREW"));
        // The seeded user is 'admin', so 'Admin' finds no row.
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM USERZY WHERE NAZWA='Admin'"), 0);
    }

    // A twenty-character text made only of Polish letters must be stored and read back whole in
    // the user columns.
    void polishTextsFillTheirColumns()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        // The Polish letters are single QChars, so the text is 20 characters long, which the next
        // line checks.
        const QString twenty = QString("ŻÓŁĆĘŚĄŹŃżółćęśąźńŁł");
        QCOMPARE(twenty.size(), 20);
        // tryWrite gives no error when the write succeeds.
        QVERIFY(!t.db().tryWrite(t.db().DBFUUsers.insertSql, {{"NAZWA", twenty}, {"HASLO", "x"}, {"OPIS", twenty}}));
        // The user dataset reads by its NAZWA parameter, so the long name selects the row just
        // written.
        t.db().DBFUser->setParam("NAZWA", twenty);
        t.db().reopen(t.db().DBFUser);
        QCOMPARE(t.db().DBFUser->rowCount(), 1);
        // The description comes back character for character, with no letter lost or replaced.
        QCOMPARE(t.db().DBFUser->text("OPIS"), twenty);
        // SUPERVISOR was not given in the insert, and it reads back as N.
        QCOMPARE(t.db().DBFUser->text("SUPERVISOR"), QString("N"));
    }

    // One prepared statement run again and again with values of differing
    // kinds and lengths (as the import runs its insert) stores each row as
    // given; a text longer than its column is refused, and the next row
    // goes in as it stands. A whole number goes as the column's own type
    // only when it fits: one beyond the INTEGER column is refused, never
    // cut to fit.
    void statementRunAgainStoresEachRowAsGiven()
    {
        // Runs one prepared employee insert for each row below. Rows that the database refuses are
        // caught one by one, and the rows that went in are then read back.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        const QString twenty = QString("ŻÓŁĆĘŚĄŹŃżółćęśąźńŁł");
        // One input row and whether it should be stored.
        struct Row {
            // The employee key; a text longer than the column is refused.
            QString nrew;
            // The INNE value, which may be null or a text of any length.
            fb::Value inne;
            // CK as a 64-bit value, so numbers outside the INTEGER range can be tried.
            qint64 ck;
            // Whether the insert is expected to succeed.
            bool stored;
        };
        // Refused as expected: a 21-character key, a 256-character INNE (255 still goes in), CK
        // 2147483653 and CK -2147483649. The INTEGER limits -1 and 2147483647 are stored.
        const QList<Row> rows = {{"A", fb::Value(QString("krótki")), 1, true},
                                 {twenty, fb::Value(QString(255, 'x')), 2, true},
                                 {"B", fb::Value(), 3, true},
                                 {twenty + "X", fb::Value(QString("za długi numer")), 4, false},
                                 {"C", fb::Value(QString()), 5, true},
                                 {"D", fb::Value(QString(256, 'y')), 6, false},
                                 {"E", fb::Value(QString("ostatni")), 7, true},
                                 {"F", fb::Value(QString("ujemny")), -1, true},
                                 {"G", fb::Value(QString("największy")), 2147483647, true},
                                 {"H", fb::Value(QString("za duży")), 2147483648LL + 5, false},
                                 {"I", fb::Value(QString("za mały")), -2147483649LL, false}};
        QStringList refused;
        // tryWriteWith hands over one transaction and one statement, so every row runs through the
        // same prepared statement.
        const auto error = t.db().tryWriteWith([&](fb::Transaction &tra, fb::Statement &stmt) {
            // The statement is prepared once, before the loop.
            stmt.prepare(tra, t.db().DBFUEmployees.insertSql);
            for (const Row &r : rows) {
                // Every parameter is given again for each row, so no value from an earlier row is
                // reused.
                const SqlParams params = {{"NREW", r.nrew}, {"NAZWISKO", "N"}, {"IMIE", "I"}, {"CK", r.ck},
                                          {"STANOWISKO", 0}, {"KATEGORIA", 0}, {"LOGIN", ""}, {"HASLO", ""},
                                          {"INNE", r.inne}, {"STATUS", " "}};
                // Parameters are bound by name.
                for (const auto &[name, value] : params)
                    stmt.bind(name, value);
                // A refused row only throws here. Catching it lets the loop carry on with the next
                // row in the same transaction.
                try {
                    stmt.execute();
                } catch (const fb::Error &) {
                    // The key of each refused row is recorded in order.
                    refused << r.nrew;
                }
            }
        });
        // The refusals caught inside did not fail the write as a whole, so the stored rows were
        // committed.
        QVERIFY(!error);
        // Exactly the four rows expected to fail are refused, in input order.
        QCOMPARE(refused, QStringList({twenty + "X", "D", "H", "I"}));
        for (const Row &r : rows) {
            // Refused rows are not looked up.
            if (!r.stored)
                continue;
            // Each stored row is read back by its key.
            auto back = t.db().helperQuery("SELECT INNE, CK FROM PRACOWNICY WHERE NREW=:NREW", {{"NREW", r.nrew}}, 1);
            QVERIFY(back && back->rowCount() == 1);
            // A null INNE comes back as null and a non-null one as non-null.
            QCOMPARE(back->isNull(0, 0), r.inne.isNull());
            // The text comes back unchanged, including the 255-character value after the refused
            // longer key.
            QCOMPARE(back->text(0, 0), r.inne.isNull() ? QString() : r.inne.toText());
            // CK comes back as given, including -1 and 2147483647.
            QCOMPARE(back->integer(0, 1), r.ck);
        }
    }

    // A text with characters Windows-1250 has no form for is refused by the
    // write itself, whoever writes it: nothing of the write is stored, and
    // no question marks stand in for the characters.
    void textsTheCharacterSetCannotHoldAreRefused()
    {
        // Checks that a text the database character set cannot hold fails the whole write, and
        // that the user is then told in Polish through the standard report.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        const QString users = t.db().DBFUUsers.insertSql;
        // The first row fits the character set. The second holds Cyrillic letters and a check
        // mark.
        const auto error = t.db().tryWriteAll({{users, {{"NAZWA", "pierwszy"}, {"HASLO", "x"}, {"OPIS", "Łódź"}}},
                                               {users, {{"NAZWA", "drugi"}, {"HASLO", "x"}, {"OPIS", "Курс ✓"}}}});
        // The write as a whole fails.
        QVERIFY(error);
        // DbMessages recognises the error as text that cannot be stored.
        QVERIFY(DbMessages::isUnstorableText(*error));
        // The error message ends with the column name, OPIS.
        QVERIFY(error->message().endsWith("OPIS"));
        // The failed write leaves no transaction open.
        QVERIFY(!t.db().DBFTransaction.isActive());
        // Even the row that fitted is not stored, so the two statements succeed or fail together.
        QVERIFY(!t.db().rowExists("pierwszy", "USERZY", "NAZWA"));
        QVERIFY(!t.db().rowExists("drugi", "USERZY", "NAZWA"));
        // Told in Polish through the standard report.
        QStringList shown;
        // Here the title is kept as well, to check the whole report.
        t.db().setMessageSink([&](const QString &title, const QString &text) { shown << title + ": " + text; });
        // execWrite reports the failure itself, under the code given.
        QVERIFY(!t.db().execWrite(users, {{"NAZWA", "trzeci"}, {"HASLO", "✓"}, {"OPIS", ""}}, 121737));
        QCOMPARE(shown, QStringList{"Błąd bazy danych: Pole zawiera znaki, których nie można zapisać w bazie danych. "
                                    "Popraw pole"});
        // execWrite stored nothing either.
        QVERIFY(!t.db().rowExists("trzeci", "USERZY", "NAZWA"));
    }

    // Checks that each failed write leaves no row and no open transaction, for a duplicate key, a
    // failing later statement, a failing check step and a forbidden NULL. It then checks that
    // execWrite logs the failure under its code.
    void writesAreAllOrNothing()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        const QString ins = t.db().DBFUEmployees.insertSql;
        // Key 0001 already exists in the demonstration data.
        SqlParams row = {{"NREW", "0001"}, {"NAZWISKO", "Nowy"}, {"IMIE", ""}, {"CK", 0}, {"STANOWISKO", 0},
                         {"KATEGORIA", 0}, {"LOGIN", ""}, {"HASLO", ""}, {"INNE", ""}, {"STATUS", " "}};
        // The duplicate insert fails with SQL code -803.
        auto error = t.db().tryWrite(ins, row);
        QVERIFY(error);
        QCOMPARE(error->sqlCode(), -803);
        QVERIFY(!t.db().DBFTransaction.isActive());

        // fresh differs from row only in its key, 9999.
        SqlParams fresh = row;
        fresh[0].second = "9999";
        // The first statement would succeed, but the second repeats 0001. Both are undone.
        error = t.db().tryWriteAll({{ins, fresh}, {ins, row}});
        QVERIFY(error);
        QVERIFY(!t.db().rowExists("9999", "PRACOWNICY", "NREW"));

        // A check after the insert sees it and refuses the whole write; one
        // that the count passes lets it through.
        const WriteStep twice{"SELECT COUNT(*) FROM PRACOWNICY WHERE NAZWISKO=:NAZWISKO", fresh, false, 0};
        // The check step counts employees named Nowy with fresh's parameters, and its fourth value
        // is 0. Once the insert is in, the count is 1, which is above 0, so the whole write is
        // refused with -803 and the insert is undone.
        error = t.db().tryWriteAll({{ins, fresh}, twice});
        QVERIFY(error);
        QCOMPARE(error->sqlCode(), -803);
        QVERIFY(!t.db().rowExists("9999", "PRACOWNICY", "NREW"));
        // The same check with a limit of 1 lets a count of 1 through.
        WriteStep once = twice;
        once.maxCount = 1;
        QVERIFY(!t.db().tryWriteAll({{ins, fresh}, once}));
        QVERIFY(t.db().rowExists("9999", "PRACOWNICY", "NREW"));
        // A successful write also closes its transaction.
        QVERIFY(!t.db().DBFTransaction.isActive());
        // 9999 is now stored, so the next insert uses 9998 and cannot fail on its key instead.
        fresh[0].second = "9998";

        // A NULL where the column forbids it.
        SqlParams missing = fresh;
        // NAZWISKO is the second parameter and may not be NULL.
        missing[1].second = fb::Value::null();
        error = t.db().tryWrite(ins, missing);
        QVERIFY(error);
        // A NULL in a NOT NULL column gives SQL code -625.
        QCOMPARE(error->sqlCode(), -625);

        // The log is cleared so that only the next failure is searched for.
        t.env().clearErrorLog();
        // execWrite returns false and logs the failure under the code it was given, 61819.
        QVERIFY(!t.db().execWrite(ins, row, 61819));
        QVERIFY(t.env().readErrorLog().contains("[0000061819]  "));
    }

    // rowExists gives true for a present row and false for a missing one. It also gives true when
    // its query cannot run, as with an unknown table, and it leaves its transaction closed.
    void rowExistsFailsSafe()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        QVERIFY(t.db().rowExists("admin", "USERZY", "NAZWA"));
        QVERIFY(!t.db().rowExists("nobody", "USERZY", "NAZWA"));
        // The table does not exist, and the answer is still true.
        QVERIFY(t.db().rowExists("x", "NO_SUCH_TABLE", "NAZWA"));
        // Its transaction is closed afterwards, even after the failed query.
        QVERIFY(!t.db().DBFMySqlTransaction.isActive());
    }

    // Checks the default browse query and sort for employees, a changed sort and filter, and the
    // reset of both. It then checks the display rules that apply to money, date numbers, months,
    // years and dismissed employees.
    void browseTemplateSortAndDisplayRules()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        Dataset *emp = t.db().DBFEmployees;
        // The browse settings go back to their defaults before the first reading.
        t.db().resetBrowseState();
        // Opens the employee browse; 61736 is the code a failure would be reported under.
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        QCOMPARE(emp->rowCount(), 13);
        // The default query sorts by NAZWISKO, ascending, with each part on its own line.
        QVERIFY(emp->effectiveSql().endsWith("\nORDER BY\nNAZWISKO\nASC"));
        // Both Kowalski rows are there, and Ł, Ś and Ż sort after their plain letters.
        QCOMPARE(column(emp, "NAZWISKO"),
                 (QStringList{"Adamczyk", "Dąbrowska", "Kamiński", "Kowalski", "Kowalski", "Łukaszewicz", "Nowak",
                              "Śliwińska", "Ślusarczyk", "Wiśniewska", "Wójcik", "Zielińska", "Żak"}));

        emp->queryParam().sortColumn = "NREW";
        emp->queryParam().ascending = false;
        // Filter slot 0 keeps only employees with STATUS T. Sorted by NREW descending, that leaves
        // 0013 and then 0011.
        emp->queryParam().filters[0] = "AND P.STATUS=\"T\"";
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        QCOMPARE(column(emp, "NREW"), (QStringList{"0013", "0011"}));

        // The reset restores the defaults on every browse dataset, not only the one that was
        // changed.
        t.db().resetBrowseState();
        QCOMPARE(emp->queryParam().sortColumn, QString("NAZWISKO"));
        QVERIFY(emp->queryParam().ascending);
        QVERIFY(emp->queryParam().filters[0].isEmpty());
        QCOMPARE(t.db().DBFHarmonogram->queryParam().sortColumn, QString("DATAOD"));
        QCOMPARE(t.db().DBFWymagania->queryParam().sortColumn, QString("O_IDSZKOLENIA"));

        // Display rules: money, date numbers, month names, dismissed marker.
        Dataset rules("rules", t.db().FBDataBase, t.db().FBTransaction);
        // The values come as literals, so the results depend only on the display rules.
        rules.setSql("SELECT CAST(1250.5 AS FLOAT) AS CENA, 20110701 AS DATAOD, 0 AS DATADO, 123 AS WAZNEDO, "
                     "3 AS MIESIAC, 0 AS ROK FROM RDB$DATABASE");
        rules.open();
        // The amount shows a comma and two decimals: 1250.5 becomes 1250,50.
        QCOMPARE(rules.displayText(0, 0), QString("1250,50"));  // the C locale writes amounts as in Poland
        // A date number such as 20110701 shows as day.month.year.
        QCOMPARE(rules.displayText(0, 1), QString("01.07.2011"));
        // A zero date shows as empty; so does 123 under WAZNEDO on the next line.
        QCOMPARE(rules.displayText(0, 2), QString());
        QCOMPARE(rules.displayText(0, 3), QString());
        // Month 3 shows as its Polish name, Marzec.
        QCOMPARE(rules.displayText(0, 4), QString("Marzec"));
        // The same 0 that shows as empty under DATADO shows as 0 under ROK, so the rule is chosen
        // by column and not by value.
        QCOMPARE(rules.displayText(0, 5), QString("0"));

        // The employee selection list is read in full.
        t.db().reopen(t.db().DBFPracownicyPrompt);
        Dataset *pick = t.db().DBFPracownicyPrompt;
        const int prac = pick->columnIndex("PRACOWNIK"), status = pick->columnIndex("STATUS");
        int dismissed = 0;
        for (qsizetype r = 0; r < pick->rowCount(); ++r) {
            // A row counts as dismissed when its stored STATUS is T.
            const bool gone = pick->rows().text(r, status) == "T";
            dismissed += gone;
            // The displayed employee ends with " ZWOLNIONY" exactly on the dismissed rows.
            QCOMPARE(pick->displayText(r, prac).endsWith(" ZWOLNIONY"), gone);
        }
        // At least one dismissed employee is needed, or the loop would test only one side.
        QVERIFY(dismissed > 0);
    }

    // Checks that gotoRow moves the current row exactly once and finds the row with the key, that
    // a missing key leaves the dataset at its end, and that the last key lands on the last row.
    void gotoRowMovesOnceAndStopsAtEnd()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        Dataset *emp = t.db().DBFEmployees;
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        // Counts the changes of the current row that gotoRow causes.
        QSignalSpy moves(emp, &Dataset::currentRowChanged);
        // One signal shows that gotoRow jumps straight to the row and does not step through the
        // rows before it.
        t.db().gotoRow(emp, "NREW", QString("0007"));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(emp->text("NREW"), QString("0007"));
        // A key no row has leaves the dataset at eof.
        t.db().gotoRow(emp, "NREW", QString("nope"));
        QVERIFY(emp->eof());
        t.db().reopen(t.db().DBFCK);
        // The key in the last row of the dictionary dataset.
        const qint64 lastKey = t.db().DBFCK->rows().integer(t.db().DBFCK->rowCount() - 1, 0);
        t.db().gotoRow(t.db().DBFCK, "IDSLOWNIKI", lastKey);
        // The search stops on the last row and not past it.
        QCOMPARE(t.db().DBFCK->currentRow(), t.db().DBFCK->rowCount() - 1);
    }

    // Reading a table again reuses the memory of the rows read before, but
    // never under a copy of them still in use; a failed reading leaves no
    // rows behind.
    void readingAgainKeepsCopiesIntact()
    {
        // Checks that a copy of the rows keeps its values after the dataset is read again, and
        // that the dataset then shows the new values. A failed reading must leave zero rows.
        TestDatabase t(true);
        QVERIFY(t.isValid());
        Dataset *emp = t.db().DBFEmployees;
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        // A copy of the rows as they were first read.
        const fb::ResultSet copy = emp->rows();
        const QString before = copy.text(0, emp->columnIndex("INNE"));
        // The change goes to every employee row.
        QVERIFY(t.db().execWrite("UPDATE PRACOWNICY SET INNE='nowe'", {}, 61820));
        // This reading cannot reuse the memory under the copy, because the copy still uses it.
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        QCOMPARE(emp->rowCount(), copy.rowCount());
        QCOMPARE(emp->rows().text(0, emp->columnIndex("INNE")), QString("nowe"));
        // The copy still shows the value from before the update.
        QCOMPARE(copy.text(0, emp->columnIndex("INNE")), before);
        // A third reading may reuse the rows the second one left, since no copy holds them.
        QVERIFY(t.db().reopenBrowse(emp, 61736));  // its own rows, reused
        // The last row also shows the new value, so the reused rows were filled completely.
        QCOMPARE(emp->rows().text(emp->rowCount() - 1, emp->columnIndex("INNE")), QString("nowe"));

        // An unknown sort column makes the browse query fail.
        emp->queryParam().sortColumn = "NO_SUCH_COLUMN";
        QVERIFY(!t.db().reopenBrowse(emp, 61736));
        // After the failed reading, neither the dataset nor its rows hold anything.
        QCOMPARE(emp->rowCount(), 0);
        QCOMPARE(emp->rows().rowCount(), 0);
        // The query settings go back to their defaults.
        emp->queryParam().reset();
    }

    // Every kind of value reads back as fetched, whichever way its row keeps
    // it: small and large numbers of both signs, NULLs, texts short and long,
    // texts met again (kept once) and never again, texts that only start
    // repeating after many rows, blank-padded CHAR.
    void resultRowsReadBackAsFetched()
    {
        // Reads 10000 generated rows and checks every value, whatever way the row stores it.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        const int n = 10000;
        // Messages are collected so that a failed query prints why it failed.
        QStringList &shown = shownMessages(t.db());
        auto rows = t.db().helperQuery(
            "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 99), "
            "N AS (SELECT CAST(A.X * 100 + B.X AS INTEGER) AS I FROM H A CROSS JOIN H B) "
            "SELECT I, -I * 214748, CAST(MOD(I, 300) - 150 AS SMALLINT), I / 4, "
            "IIF(MOD(I, 3) = 0, NULL, 'Opis ' || MOD(I, 11)), 'Pozycja numer ' || I, "
            "LPAD('x', 300 + MOD(I, 5), 'ą'), IIF(I < 6000, 'Różny ' || I, 'Powtarzany'), "
            "CAST(IIF(MOD(I, 2) = 0, 'T', '') AS CHAR(3)), LPAD(I, 250 + MOD(I, 4), 'e'), "
            "IIF(MOD(I, 7) = 0, NULL, MOD(I, 7) * 1000000000.0) "
            "FROM N ORDER BY I",
            {}, 1);
        // If the query fails, the messages shown are printed with the failure.
        QVERIFY2(rows, qPrintable(shown.join(" | ")));
        // All 10000 rows arrive.
        QCOMPARE(rows->rowCount(), qsizetype(n));
        for (int i = 0; i < n; ++i) {
            QCOMPARE(rows->integer(i, 0), qint64(i));
            // Large negative numbers: at 9999 this is -2147264652, still within 64 bits.
            QCOMPARE(rows->integer(i, 1), -qint64(i) * 214748);
            // SMALLINT values run from -150 to 149.
            QCOMPARE(rows->value(i, 2).toInteger(), qint64(i % 300 - 150));
            // I / 4 gives a fraction in dialect 1: 7/4 reads as 1.75.
            QCOMPARE(rows->floating(i, 3), i / 4.0);
            // Its text has up to 15 significant digits, so 1.75 stays "1.75" and 2.0 reads as "2".
            QCOMPARE(rows->text(i, 3), QString::number(i / 4.0, 'g', 15));
            QCOMPARE(rows->isNull(i, 4), i % 3 == 0);
            // Every third row is NULL, and its text is empty. The other texts repeat with a period
            // of 11.
            QCOMPARE(rows->text(i, 4), i % 3 == 0 ? QString() : QString("Opis %1").arg(i % 11));
            QCOMPARE(rows->text(i, 5), QString("Pozycja numer %1").arg(i));
            // LPAD pads 'x' to 300 to 304 characters with ą, giving 299 + I%5 letters ą and then
            // the x.
            QCOMPARE(rows->text(i, 6), QString(299 + i % 5, QChar(u'ą')) + "x");
            // The first 6000 texts differ; after that one text repeats for the remaining 4000
            // rows.
            QCOMPARE(rows->text(i, 7), i < 6000 ? QString("Różny %1").arg(i) : QString("Powtarzany"));
            // rawText shows the CHAR(3) blank padding, so 'T' reads "T  " and the empty text reads
            // as three blanks.
            QCOMPARE(rows->rawText(i, 8), std::string_view(i % 2 == 0 ? "T  " : "   "));
            const QString digits = QString::number(i);
            // The digits are padded with e to 250 to 253 characters: for I = 7 that is 250 - 1 =
            // 249 letters e and then 7.
            QCOMPARE(rows->text(i, 9), QString(250 + i % 4 - digits.size(), 'e') + digits);
            QCOMPARE(rows->isNull(i, 10), i % 7 == 0);
            // Every seventh row is NULL, and integer() gives 0 there, which is also what i%7 *
            // 1000000000 gives. The other rows reach 6000000000, beyond 32 bits.
            QCOMPARE(rows->integer(i, 10), qint64(i % 7) * 1000000000);
        }
    }

    // The employee register as the module reads it keeps each row in some
    // 100 bytes: the descriptions the joins bring and the repeated first
    // names are kept once. Kept as fetched, the rows took twice as much.
    void aLargeRegisterIsHeldCompactly()
    {
        // Adds 30000 employees to the demonstration data, measures what the rows of one browse
        // reading take from the heap, and reads back the last of them.
        TestDatabase t(true);
        QVERIFY(t.isValid());
        const int n = 30000;
        // H runs from 0 to 999 and T from 0 to 29, so I = H*30+T covers 0 to 29999 once each.
        // First names repeat every 97 rows, and every 50th employee gets STATUS T.
        QVERIFY(t.db().execWrite(
            "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS) "
            "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 999), "
            "T AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM T WHERE X < 29), "
            "N AS (SELECT CAST(H.X * 30 + T.X AS INTEGER) AS I FROM H CROSS JOIN T) "
            "SELECT 'B' || LPAD(I, 7, '0'), 'Imię' || MOD(I, 97), 'Nazwisko' || MOD(I * 7919, 30000), "
            "5 + MOD(I, 5), 10 + MOD(I, 8), 18 + MOD(I, 4), '', '', 'Uwagi pracownika ' || I, "
            "IIF(MOD(I, 50) = 0, 'T', ' ') FROM N",
            {}, 1));
        Dataset *emp = t.db().DBFEmployees;
        // Read once first: what the connection itself keeps is not counted.
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        // The dataset is closed after the first reading, so the measured reading starts without
        // rows.
        emp->close();
        // The sum of uordblks and hblkhd counts the bytes in use, from the heap and from mapped
        // blocks alike.
        const struct mallinfo2 before = ::mallinfo2();
        QVERIFY(t.db().reopenBrowse(emp, 61736));
        const struct mallinfo2 after = ::mallinfo2();
        // 30000 new employees plus the 13 demonstration ones make 30013 rows.
        QCOMPARE(emp->rowCount(), qsizetype(n + 13));
        // Heap growth divided by the row count gives the bytes per row.
        const qint64 perRow = (qint64(after.uordblks + after.hblkhd) - qint64(before.uordblks + before.hblkhd))
                              / emp->rowCount();
        // On failure, the measured bytes per row are printed.
        QVERIFY2(perRow < 130, qPrintable(QString::number(perRow)));
        // B0029999 is the last inserted key, for I = 29999.
        QVERIFY(emp->locate("NREW", QString("B0029999")));
        // The name reads surname first. 29999*7919 % 30000 is 22081, since 29999 is -1 modulo
        // 30000, and 29999 % 97 is 26, which gives "Nazwisko22081 Imię26". 29999 % 50 is 49, so
        // there is no dismissed marker.
        QCOMPARE(emp->displayText(emp->currentRow(), emp->columnIndex("PRACOWNIK")),
                 QString("Nazwisko%1 Imię%2").arg(29999 * 7919 % 30000).arg(29999 % 97));
    }

    // A browse query that fails must show one message with the original text and log its code. A
    // plain reopen of the same dataset must log the dataset's name.
    void datasetErrorsAreReportedWithTheirCodes()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        QStringList shown;
        // The title and the text are kept, joined by a bar.
        t.db().setMessageSink([&](const QString &title, const QString &text) { shown << title + "|" + text; });
        Dataset *bad = t.db().DBFKatalogSzkolen;  // its template arrives with its module
        // The template selects a column that does not exist and sorts by NAZWA.
        bad->setBrowseTemplate({{"SELECT NO_SUCH FROM SZKOLENIA WHERE 1=1"}, 5}, "NAZWA");
        // The reading fails and reports under 71739.
        QVERIFY(!t.db().reopenBrowse(bad, 71739));
        // Exactly one message for one failed reading.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("Błąd bazy danych|Wystąpił nieoczekiwany błąd. Orginalny komunikat: "));
        QVERIFY(t.env().readErrorLog().contains("[0000071739]  "));
        // A plain reopen of the broken dataset logs under 702011, together with the dataset's
        // name.
        t.db().reopen(bad);
        QVERIFY(t.env().readErrorLog().contains(" DBFKatalogSzkolen"));
        QVERIFY(t.env().readErrorLog().contains("[0000702011]  "));
    }

    // Checks one error log line: the date and time, the ten-digit code in brackets and the
    // message, each separated by two spaces and ended by a newline.
    void errorLogLineFormat()
    {
        TestEnvironment env;
        TmyDataBase db;
        // Code 36 should appear as 0000000036.
        db.reportError("komunikat", false, 36);
        const QString log = env.readErrorLog();
        // The whole log must be this one line, from start to end.
        static const QRegularExpression line(
            R"(^\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}  \[0000000036\]  komunikat\n$)");
        QVERIFY2(line.match(log).hasMatch(), qPrintable(log));
        // Shorter codes are padded with zeros to ten digits.
        QCOMPARE(ErrorLog::codeText(79001), QString("0000079001"));
        // A code that already has ten digits is kept as it is.
        QCOMPARE(ErrorLog::codeText(2000001936), QString("2000001936"));
    }

    // Without the debug folder under the data directory, writing to the log must create neither
    // the folder nor the log file.
    void errorLogFolderIsNotCreated()
    {
        TestEnvironment env;
        QVERIFY(QDir(env.dataDir() + "/debug").removeRecursively());
        ErrorLog::append("nothing to see");
        QVERIFY(!QFile::exists(env.errorLog()));
    }

    // Texts of the kinds stored: empty, a local path, a server location and Polish letters.
    void scrambling_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("path") << QString("/var/lib/Veltrano/Trenova/database/Trenova.fdb");
        QTest::newRow("server") << QString("192.168.1.10:/srv/bazy/trenova.fdb");
        QTest::newRow("polish") << QString("hasło żółw");
    }
    // Scrambling keeps the length, changes any non-empty text and is undone exactly by unscramble.
    void scrambling()
    {
        QFETCH(QString, plain);
        const QByteArray bytes = plain.toUtf8();
        const QByteArray scrambled = ConnectionStore::scramble(bytes);
        QCOMPARE(scrambled.size(), bytes.size());
        // An empty input can only come back empty, so the check for a change is skipped.
        if (!bytes.isEmpty())
            QVERIFY(scrambled != bytes);
        QCOMPARE(ConnectionStore::unscramble(scrambled), bytes);
    }

    // Fixed inputs paired with the exact base64 of their scrambled bytes.
    void scramblingIsTheKnownSequence_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QByteArray>("base64");
        QTest::newRow("zero byte") << QString(QChar(0)) << QByteArray("Zg==");
        QTest::newRow("user") << QString("SYSDBA") << QByteArray("NUX/ViiL");
        QTest::newRow("password") << QString("masterkey") << QByteArray("C/OOeLNP1U3j");
        QTest::newRow("polish") << QString("hasło żółw") << QByteArray("Dpk8WPyye75c5oXJce4=");
    }
    // Pins the exact bytes scramble produces, so any change to its sequence fails here.
    void scramblingIsTheKnownSequence()
    {
        QFETCH(QString, plain);
        QFETCH(QByteArray, base64);
        QCOMPARE(ConnectionStore::scramble(plain.toUtf8()).toBase64(), base64);
    }

    // Checks the stored connection from end to end: nothing stored at first, saving, reading it
    // back with and without connecting, and a stored location that no longer exists.
    void storeRoundTripAndResults()
    {
        TestEnvironment env;
        QVERIFY(env.createDatabase(env.path("a.fdb"), false));
        {
            TmyDataBase db;
            env.clearErrorLog();
            // With no store file, the result is NoStoredConfiguration and nothing is logged.
            QCOMPARE(db.connectFromStore(true), int(TmyDataBase::NoStoredConfiguration));
            QVERIFY(!QFile::exists(env.errorLog()));
            db.location = env.path("a.fdb");
            db.user = "SYSDBA";
            db.password = "tarczowka";
            // The three fields set above are written to the store.
            QVERIFY(db.saveToStore());
        }
        IniFile ini(env.configFile());
        // param2s holds 6, and param2 below is not the user name in plain text.
        QCOMPARE(ini.readInteger("DataBase", "param2s", -1), 6);
        QVERIFY(ini.readString("DataBase", "param2") != QString("SYSDBA"));

        TmyDataBase db;
        // With false, the stored values are read but no connection is made.
        QCOMPARE(db.connectFromStore(false), int(TmyDataBase::StoredNotConnected));
        QVERIFY(!db.isConnected());
        // With true, the connection is made and all three fields are filled from the store.
        QCOMPARE(db.connectFromStore(true), int(TmyDataBase::Connected));
        QCOMPARE(db.location, env.path("a.fdb"));
        QCOMPARE(db.user, QString("SYSDBA"));
        QCOMPARE(db.password, QString("tarczowka"));
        // A successful connection leaves the main transaction active.
        QVERIFY(db.FBTransaction.isActive());

        // The store now names a file that does not exist.
        ConnectionStore::write({env.path("missing.fdb"), "SYSDBA", "x"});
        // The failed connection gives Refused and leaves the database disconnected, and it is
        // logged with log:2.
        QCOMPARE(db.connectFromStore(true), int(TmyDataBase::Refused));
        QVERIFY(!db.isConnected());
        QVERIFY(env.readErrorLog().contains("[0000571413]  log:2 "));
    }

    // Without the user entry, param2s, the connection is still made. The case is logged, and the
    // user and password set beforehand are used instead of the stored ones.
    void storeWithoutUserLogsAndStillConnects()
    {
        TestEnvironment env;
        QVERIFY(env.createDatabase(env.path("b.fdb"), false));
        ConnectionStore::write({env.path("b.fdb"), "SYSDBA", "pw"});
        IniFile ini(env.configFile());
        // The entry is removed and the file saved again, so the store lacks only this key.
        ini.removeKey("DataBase", "param2s");
        QVERIFY(ini.save());

        TmyDataBase db;
        db.user = "SYSDBA";
        db.password = "earlier";
        // Connects with the location from the store.
        QCOMPARE(db.connectFromStore(true), int(TmyDataBase::Connected));
        // The missing entry is logged under 20180314.
        QVERIFY(env.readErrorLog().contains("[0020180314]  "));
        QCOMPARE(db.location, env.path("b.fdb"));
        QCOMPARE(db.user, QString("SYSDBA"));
        // The stored password, pw, was not used; the one set beforehand stays.
        QCOMPARE(db.password, QString("earlier"));
    }

    // A store file that is there but cannot serve is no first start: the
    // log and the message of the start name it, and nothing connects.
    void damagedStoreIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: a folder at the name
        // Bytes that are not a configuration file at all.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
        // A valid file with only another group in it.
        QTest::newRow("other group only") << QByteArray("[Inne]\nparam1s=3\n");
        // A file that ends inside the group name.
        QTest::newRow("cut short") << QByteArray("[DataBa");
        QTest::newRow("folder") << QByteArray();
    }
    void damagedStoreIsNamed()
    {
        QFETCH(QByteArray, content);
        TestEnvironment env;
        QVERIFY(QDir().mkpath(QFileInfo(env.configFile()).absolutePath()));
        // An empty content puts a folder where the file should be.
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(env.configFile()));
        } else {
            QFile f(env.configFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
        }
        TmyDataBase db;
        // A damaged store gives Refused, not the first-start result.
        QCOMPARE(db.connectFromStore(true), int(TmyDataBase::Refused));
        QVERIFY(!db.isConnected());
        // The message names the store file by its path.
        QVERIFY2(db.lastConnectMessage().startsWith("Zapisane połączenie z bazą danych (plik " + env.configFile()),
                 qPrintable(db.lastConnectMessage()));
        // The log holds the same text under 20180314.
        QVERIFY2(env.readErrorLog().contains("[0020180314]  Zapisane połączenie z bazą danych (plik " + env.configFile()),
                 qPrintable(env.readErrorLog()));
    }

    // Connecting again closes the datasets of the earlier connection. A connection that fails
    // leaves the database disconnected and logs the cause.
    void reconnectClosesTheOldConnection()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QVERIFY(t.db().reopenBrowse(t.db().DBFEmployees, 61736));
        QVERIFY(t.db().connect(t.location(), t.user(), t.password()));
        // The employee browse opened before the new connection is no longer active.
        QVERIFY(!t.db().DBFEmployees->isActive());
        // A path in a folder that does not exist cannot connect.
        QVERIFY(!t.db().connect(t.env().path("nowhere/x.fdb"), "SYSDBA", "x"));
        // The failed attempt also dropped the connection made just before it.
        QVERIFY(!t.db().isConnected());
        QVERIFY(t.env().readErrorLog().contains("[0000571413]  log:2 "));
    }

    // A transaction given 50 ms ends by itself. QTRY_VERIFY_WITH_TIMEOUT keeps processing events
    // while it waits up to 2000 ms, so the ending is driven by the event loop.
    void timedTransactionRollsBackByItself()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        TimedTransaction tx("short", t.db().FBDataBase, fb::TxMode::ServerDefault, 50);
        tx.start();
        QVERIFY(tx.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!tx.isActive(), 2000);
    }

    void lostConnectionIsToldOnceAndMadeAgain_data()
    {
        // Each row stores an index into actions() and is named after its action.
        QTest::addColumn<int>("action");
        for (int i = 0; i < actions().size(); ++i)
            QTest::newRow(actions()[i].first) << i;
    }

    // For each action: other workstations are cut off, the action fails once with exactly one
    // lost-connection message, and the next call connects again by itself and succeeds.
    void lostConnectionIsToldOnceAndMadeAgain()
    {
        QFETCH(int, action);
        const DbAction &act = actions()[action].second;
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QStringList &shown = shownMessages(t.db());
        // Counts the reconnections.
        QSignalSpy reconnected(&t.db(), &TmyDataBase::reconnected);
        OtherWorkstation other(t);
        // Another connection cuts off this database's connection; the log then records the
        // shutdown.
        QVERIFY(other.cutOthers());

        // The first call finds the connection gone and fails.
        QVERIFY(!act(t.db()));
        QVERIFY(!t.db().isConnected());
        // The user is told exactly once, with the lost-connection text.
        QCOMPARE(shown, QStringList{DbMessages::connectionLost()});
        QVERIFY(t.env().readErrorLog().contains("shutdown"));

        // The next action connects again by itself and succeeds.
        QVERIFY(act(t.db()));
        QVERIFY(t.db().isConnected());
        // One reconnection for the successful call.
        QCOMPARE(reconnected.count(), 1);
        // Succeeding adds no message.
        QCOMPARE(shown.size(), 1);
    }

    // With the database file moved away, one user action gets the lost-connection message and one
    // failed reconnection, and nothing more. After the event loop runs, the next action connects.
    void failedReconnectIsToldOnceForOneUserAction()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QStringList &shown = shownMessages(t.db());
        QVERIFY(OtherWorkstation(t).cutOthers());
        // On a server, the file is renamed at its path on the server side.
        const QString file = t.onServer() ? TestServer::filePath(t.location()) : t.location();
        // With the file gone, no reconnection can succeed.
        QVERIFY(QFile::rename(file, file + ".away"));
        auto employees = [&t] { return count(t.db(), "SELECT COUNT(*) FROM PRACOWNICY"); };

        QCOMPARE(employees(), qint64(-1));  // finds the connection gone
        QCOMPARE(employees(), qint64(-1));  // cannot connect again
        QCOMPARE(employees(), qint64(-1));  // the same user action: no second attempt
        const QString missing = DbMessages::connectFailure(DbMessages::ConnectCause::FileMissing, t.location());
        // Two messages: the lost connection, and then the missing file named by its location.
        QCOMPARE(shown, (QStringList{DbMessages::connectionLost(), missing}));

        // The file is put back.
        QVERIFY(QFile::rename(file + ".away", file));
        QCoreApplication::processEvents();  // the next user action
        // All 13 employees are read, so the new action connected again.
        QCOMPARE(employees(), qint64(13));
        // Reconnecting adds no message.
        QCOMPARE(shown.size(), 2);
    }

    // A row held by another connection makes a write fail once the lock timeout passes. The user
    // is told of the lock, and once the row is free the same write succeeds.
    void lockedRowFailsAfterTheLockTimeout()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QStringList &shown = shownMessages(t.db());
        t.db().setLockTimeout(1);
        OtherWorkstation other(t);
        // The other connection keeps an uncommitted update of row 0001.
        QVERIFY(other.hold("UPDATE PRACOWNICY SET INNE='tam' WHERE NREW='0001'"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!t.db().execWrite("UPDATE PRACOWNICY SET INNE='tu' WHERE NREW='0001'", {}, 61820));
        // The failure comes well within five seconds, so the one-unit timeout set above applies
        // and the write does not wait for the lock without limit.
        QVERIFY(clock.elapsed() < 5000);
        // Exactly one message, the lock conflict text.
        QCOMPARE(shown, QStringList{DbMessages::lockConflict()});
        // The failed write leaves no transaction open.
        QVERIFY(!t.db().DBFTransaction.isActive());
        other.release();
        // Once the other transaction is released, the same update goes through.
        QVERIFY(t.db().execWrite("UPDATE PRACOWNICY SET INNE='tu' WHERE NREW='0001'", {}, 61820));
    }

    // A write step marked as needing its row fails when the row was deleted elsewhere and undoes
    // the whole write. An unmarked update that changes nothing succeeds.
    void writesByKeyMustFindTheirRow()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QStringList &shown = shownMessages(t.db());
        OtherWorkstation other(t);
        // The other connection updates all 13 employees, then deletes 0001.
        QCOMPARE(other.run("UPDATE PRACOWNICY SET INNE=INNE"), qint64(13));
        QCOMPARE(other.run("DELETE FROM PRACOWNICY WHERE NREW='0001'"), qint64(1));

        const QString update = "UPDATE PRACOWNICY SET INNE='x' WHERE NREW='0001'";
        // Without the row requirement, an update that finds no row is not an error.
        QVERIFY(!t.db().tryWrite(update, {}));  // no row is fine where none is required
        // The third value, true, requires the second step to change a row. It changes none, so the
        // update of every employee before it is undone as well.
        const auto error = t.db().tryWriteAll({{"UPDATE PRACOWNICY SET INNE='y'", {}}, {update, {}, true}});
        QVERIFY(error);
        // DbMessages recognises the error as a missing row.
        QVERIFY(DbMessages::isRowGone(*error));
        // No employee kept the value y.
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM PRACOWNICY WHERE INNE='y'"), qint64(0));
        // The same requirement through execWrite, with its fourth value set to true.
        QVERIFY(!t.db().execWrite(update, {}, 61820, true));
        // The user is told once that the row is gone.
        QCOMPARE(shown, QStringList{DbMessages::rowGone()});
    }

    void connectNamesTheCause_data()
    {
        // The file name to connect to; each name makes a different kind of file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cause");
        using C = DbMessages::ConnectCause;
        QTest::newRow("missing") << "missing.fdb" << int(C::FileMissing);
        // A short text file and a 64 KiB file of x are both not a database, and neither is a
        // folder.
        QTest::newRow("short junk") << "short.fdb" << int(C::NotADatabase);
        QTest::newRow("long junk") << "long.fdb" << int(C::NotADatabase);
        QTest::newRow("folder") << "folder" << int(C::NotADatabase);
        // A database created by a bare attachment has none of the program's tables.
        QTest::newRow("foreign database") << "foreign.fdb" << int(C::NotTrenova);
        // A creation cut off before its procedure: the users' table is there.
        QTest::newRow("unfinished creation") << "unfinished.fdb" << int(C::NotTrenova);
        // A valid database that another process holds.
        QTest::newRow("in use elsewhere") << "held.fdb" << int(C::InUse);
    }

    // Prepares the row's file, fails to connect to it and checks the cause, the location in the
    // message and the absence of the password.
    void connectNamesTheCause()
    {
        QFETCH(QString, file);
        QFETCH(int, cause);
        TestEnvironment env;
        const QString path = env.path(file);
        // The holder lives until the test ends, so the file stays held while the connection is
        // tried.
        std::unique_ptr<DatabaseHeldElsewhere> holder;
        auto writeFile = [&path](const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (file == "short.fdb")
            QVERIFY(writeFile("to nie jest baza"));
        if (file == "long.fdb")
            QVERIFY(writeFile(QByteArray(64 * 1024, 'x')));
        if (file == "folder")
            QVERIFY(QDir().mkpath(path));
        if (file == "foreign.fdb") {
            // The attachment creates an empty database at the path.
            fb::Attachment att;
            att.createDatabase(path, "SYSDBA", "masterkey");
        }
        if (file == "unfinished.fdb")
            QVERIFY(createUnfinishedDatabase(path, "SYSDBA", "masterkey"));
        if (file == "held.fdb") {
            QVERIFY(env.createDatabase(path, false));
            holder = std::make_unique<DatabaseHeldElsewhere>(path);
            QVERIFY(holder->isHolding());
        }
        TmyDataBase db;
        // The password is never correct for these files, and it serves as the text to search for
        // below.
        QVERIFY(!db.connect(path, "SYSDBA", "tajne-haslo-77"));
        QVERIFY(!db.isConnected());
        QCOMPARE(int(db.lastConnectCause()), cause);
        // The message names the location in the platform's own path form.
        QVERIFY2(db.lastConnectMessage().contains(QDir::toNativeSeparators(path)), qPrintable(db.lastConnectMessage()));
        // Neither the message nor the log quotes the password.
        QVERIFY(!db.lastConnectMessage().contains("tajne-haslo-77"));
        QVERIFY(!env.readErrorLog().contains("tajne-haslo-77"));
    }

    void causesOfServerErrors_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("osError");
        QTest::addColumn<int>("cause");
        using C = DbMessages::ConnectCause;
        // Each row pairs a server status code and a system error number with the cause expected
        // from them.
        QTest::newRow("wrong login") << qint64(isc_login) << 0 << int(C::WrongLogin);
        // The same EACCES means InUse on the lock folder but PermissionDenied on the file itself.
        QTest::newRow("lock folder of another user") << qint64(isc_lock_dir_access) << EACCES << int(C::InUse);
        QTest::newRow("permission") << qint64(isc_io_error) << EACCES << int(C::PermissionDenied);
        // An I/O error with EROFS gives ReadOnly, as the read-only database code does.
        QTest::newRow("read-only file system") << qint64(isc_io_error) << EROFS << int(C::ReadOnly);
        QTest::newRow("read-only database") << qint64(isc_read_only_database) << 0 << int(C::ReadOnly);
        QTest::newRow("no server") << qint64(isc_network_error) << 0 << int(C::ServerUnreachable);
        QTest::newRow("unknown") << qint64(isc_random) << 0 << int(C::Other);
    }

    // Builds an error from the row's codes, classifies it and checks the connection message built
    // from that cause.
    void causesOfServerErrors()
    {
        QFETCH(qint64, code);
        QFETCH(int, osError);
        QFETCH(int, cause);
        // SQL code -902, the server text, the status codes and the system error number.
        const fb::Error error(-902, "server text", {code}, osError);
        QCOMPARE(int(DbMessages::classify(error)), cause);
        const QString text = DbMessages::connectFailure(DbMessages::classify(error), "srv:/bazy/t.fdb", "server text");
        // Every message names the location.
        QVERIFY(text.contains("srv:/bazy/t.fdb"));
        // Only the Other cause quotes the server's own text.
        QCOMPARE(text.contains("server text"), cause == int(DbMessages::ConnectCause::Other));
    }

    // A parameter is bound by its name in any case and order, every place
    // it stands; a name the statement lacks is refused.
    void parametersBoundInAnyOrder()
    {
        // Binds the parameters in different orders and letter cases through three rounds on one
        // statement, and checks each result. An unknown name must throw.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        QList<qint64> got;
        bool unknownRefused = false;
        const auto error = t.db().tryWriteWith([&](fb::Transaction &tra, fb::Statement &stmt) {
            // :A stands in two places, and both get the same value.
            stmt.prepare(tra, "SELECT CAST(:A AS INTEGER) + 10 * CAST(:B AS INTEGER) + 100 * CAST(:A AS INTEGER), "
                              "CAST(:C AS VARCHAR(10)) FROM RDB$DATABASE");
            const QList<QList<std::pair<QString, qint64>>> rounds = {
                {{"A", 1}, {"B", 2}, {"C", 0}}, {{"c", 0}, {"b", 3}, {"a", 4}}, {{"B", 5}, {"B", 6}, {"a", 7}}};
            for (const auto &round : rounds) {
                for (const auto &[name, value] : round)
                    stmt.bind(name, value);
                fb::ResultSet rows;
                // One row is fetched into rows.
                stmt.fetch(rows, 1);
                // A missing row is recorded as -1, so it cannot pass as a result.
                got << (rows.rowCount() == 1 ? rows.integer(0, 0) : -1);
            }
            try {
                // D does not occur in the statement, and binding it throws fb::Error.
                stmt.bind("D", 1);
            } catch (const fb::Error &) {
                unknownRefused = true;
            }
        });
        // The caught throw did not fail the write as a whole.
        QVERIFY(!error);
        QCOMPARE(got, (QList<qint64>{121, 434, 767}));
        QVERIFY(unknownRefused);
    }

    void namedParameters()
    {
        // A name inside single or double quotes, or after --, is not a parameter.
        const fb::ParsedSql p = fb::parseNamedParameters(
            "SELECT ':NOT' , \"x:Y\" FROM T WHERE A=:A AND B = :b_2 AND C=:A -- :Z\n");
        // The names come in upper case, once per place they stand, so A appears twice.
        QCOMPARE(p.positions, QStringList({"A", "B_2", "A"}));
        // Each parameter becomes ?; the quoted texts and the comment stay as written.
        QCOMPARE(p.text, QString("SELECT ':NOT' , \"x:Y\" FROM T WHERE A=? AND B = ? AND C=? -- :Z\n"));
    }
};

// Runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDatabaseModule)
#include "tst_database.moc"
