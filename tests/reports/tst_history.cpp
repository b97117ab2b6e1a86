// The change history: every kind of write records its rows in its own
// transaction and a rolled-back one none; nothing in the program can change
// them; an older database gets the history at login and keeps its rows; the
// window shows a grid row's history (Ctrl+H), a renumbered row's under its
// earlier numbers too, and the filtered listing, and a user without rights 0
// only what he may read.

#include "access/Rights.h"
#include "data/ChangeHistory.h"
#include "data/ConnectionStore.h"
#include "data/DatabaseCreator.h"
#include "data/EmployeeImportData.h"
#include "data/IniFile.h"
#include "data/ParticipantFiles.h"
#include "data/SchemaUpgrade.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "data/fb/Win1250.h"
#include "reports/uDMRaporty.h"
#include "reports/uHistoriaZmian.h"
#include "support/MessageBoxTestSupport.h"
#include "support/PdfText.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace UserSteps;

namespace {

// HISTORIA as "LOGIN|TABELA|KLUCZ|OPERACJA|KOLUMNA|STARA|NOWA", oldest first.
QStringList history(TmyDataBase &db, const QString &where = QStringLiteral("1=1"))
{
    QStringList lines;
    // The `where` text is pasted into the statement as it stands, so callers pass only fixed
    // conditions written in the test, never user text.
    const auto rows = db.helperQuery("SELECT LOGIN, TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA FROM HISTORIA WHERE "
                                         + where + " ORDER BY IDHISTORIA",
                                     {}, 1);
    // A failed read gives a one-line marker instead of an empty list, so a check that expects no
    // history fails on a read error instead of passing.
    if (!rows)
        return {QStringLiteral("(not read)")};
    for (qsizetype r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows->columnCount(); ++c)
            cells << rows->text(r, c);
        lines << cells.join('|');
    }
    return lines;
}

qint64 count(TmyDataBase &db, const QString &sql)
{
    const auto rows = db.helperQuery(sql, {}, 1);
    // Gives -1 when the query fails or returns no row, so a read error never matches an expected
    // count of 0.
    return rows && rows->rowCount() ? rows->integer(0, 0) : -1;
}

// The rows of a grid as "cell|cell|...".
QStringList gridRows(QTableView *grid)
{
    QStringList lines;
    const QAbstractItemModel *m = grid->model();
    // Reads each cell's display data, so the lines hold the texts the window shows, with dates and
    // amounts already formatted.
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        lines << cells.join('|');
    }
    return lines;
}

QString amount(const char *whole, const char *cents)
{
    // Joins with the program's own decimal separator, so amount("1234", "50") is "1234,50" or
    // "1234.50" as the grids would show it.
    return QLatin1String(whole) + TVtUtilities::decimalSeparator() + QLatin1String(cents);
}

// The employee as EmployeesModule writes him.
SqlParams employee(const QString &nrew, const QString &imie, const QString &haslo)
{
    // Only NREW, IMIE and HASLO vary between calls; the other columns are fixed, so an update
    // built from this list changes only the columns whose arguments differ.
    return {{"NREW", nrew},       {"NAZWISKO", "Nowak"}, {"IMIE", imie}, {"CK", 5},     {"STANOWISKO", 0},
            {"KATEGORIA", 0},     {"LOGIN", ""},         {"HASLO", haslo}, {"INNE", ""}, {"STATUS", " "}};
}

}  // namespace

// Each test gets a fresh TestEnvironment in init() and loses it in cleanup(), so files, options
// and databases never carry over from one test to the next.
class TestHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // The program's connection store and options over a database file, the
    // tip of the day and the expiry list kept out of the way.
    bool useDatabase(const QString &file)
    {
        // The same user and password as the direct connects below, so the program's login and the
        // test's own connections open the same file.
        if (!ConnectionStore::write({file, "SYSDBA", "x"}))
            return false;
        IniFile ini(TSettings::fileName());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        ini.writeInteger("OPTIONS", "ostrzegajDni", 0);
        // Fails when the options file cannot be saved, so a test stops before logging in with
        // stale options.
        return ini.save();
    }

    // A new demonstration database, used as above.
    bool useDemoDatabase()
    {
        const QString file = env->dataDir() + "/database/demo.fdb";
        return env->createDatabase(file, true) && useDatabase(file);
    }

    // The employees' grid, shown as the menu shows it.
    QTableView *showEmployees(ProgramStart &s)
    {
        s.main.host().action("menuOsobowa")->trigger();
        auto *grid = s.main.findChild<QTableView *>("osobowaGrid");
        // Gives nullptr when the grid is missing or never becomes visible, so each caller checks
        // the result before using it.
        return grid && QTest::qWaitFor([grid] { return grid->isVisible(); }) ? grid : nullptr;
    }

private slots:
    void initTestCase() { TVtUtilities::setDateSeparator('.'); }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        // Set again after resetProgramState(), so every test's expected dates, written with dots
        // as in 01.03.2024, hold.
        TVtUtilities::setDateSeparator('.');
    }

    void cleanup()
    {
        // A modal-window step registered by a test but never run is still pending here, so a test
        // whose expected window never opened fails even if its own checks passed.
        QCOMPARE(UserSteps::cancelPending(), 0);
        MessageBoxTestHook::disable();
        // The environment is dropped last, after the message-box hook is off.
        env.reset();
    }

    // Insert, update and delete through the write step every module's
    // window uses: one row each, an update one per changed column, under
    // the writer's login; passwords are never copied.
    void writeFlowRecordsEachWrite()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        // The demonstration is where the history starts, not a change.
        QCOMPARE(history(db), QStringList());
        // The login set here is the one stored in LOGIN for every write that follows, until it is
        // set again.
        db.setWriterLogin("jan");
        // tryWriteAll returns an error value that is empty on success, hence the negation; the
        // failing batches in a later test are checked without it.
        QVERIFY(!db.tryWriteAll({{db.DBFUEmployees.insertSql, employee("0900", "Anna", "tajne")}}));
        SqlParams changed = employee("0900", "Anna Maria", "inne");
        // An update carries the row's old key as KEYNREW beside the new values.
        changed.append({QStringLiteral("KEYNREW"), fb::Value(QStringLiteral("0900"))});
        QVERIFY(!db.tryWriteAll({{db.DBFUEmployees.updateSql, changed, true}}));
        QVERIFY(!db.tryWriteAll({{db.DBFUEmployees.deleteSql, {{"KEYNREW", "0900"}}, true}}));
        // Amounts and dates are stored as they are, shown as the grids show them.
        QVERIFY(!db.tryWriteAll({{"UPDATE HARMONOGRAM SET CENA=:CENA, DATAOD=:DATAOD WHERE IDHARMONOGRAM=1",
                                  {{"CENA", 1234.5}, {"DATAOD", 20240301}},
                                  true}}));
        const QStringList recorded = history(db);
        // The insert gives one D row and the delete one U row, both without column or values; the
        // update gives Z rows only for IMIE and HASLO, the columns whose values changed, and the
        // password is masked on both sides.
        QCOMPARE(recorded.mid(0, 4), (QStringList{"jan|PRACOWNICY|0900|D|||", "jan|PRACOWNICY|0900|Z|IMIE|Anna|Anna Maria",
                                                  "jan|PRACOWNICY|0900|Z|HASLO|*****|*****",
                                                  "jan|PRACOWNICY|0900|U|||"}));
        // Six rows: the four above plus the HARMONOGRAM update's two, one each for CENA and
        // DATAOD.
        QCOMPARE(recorded.size(), 6);

        ChangeHistory::Filter filter;
        filter.tables = ChangeHistory::tables();
        filter.table = "HARMONOGRAM";
        filter.key = "1";
        // The filter names one table and one key, so only the two HARMONOGRAM rows come back.
        const auto listing = ChangeHistory::read(db, filter, 1);
        QVERIFY(listing);
        QCOMPARE(listing->entries.size(), 2);
        const ChangeHistory::Entry &date = listing->entries.at(0);
        const ChangeHistory::Entry &price = listing->entries.at(1);
        QCOMPARE(date.column, QStringLiteral("DATAOD"));
        QCOMPARE(date.newValue, QStringLiteral("01.03.2024"));
        // The old date comes from the demonstration data, so only its form is checked.
        QVERIFY(TVtUtilities::isValidDateText(date.oldValue));
        QCOMPARE(price.column, QStringLiteral("CENA"));
        QCOMPARE(price.newValue, amount("1234", "50"));
        QCOMPARE(price.operation, QStringLiteral("Zmiana"));
        // The listing shows the table's readable name and the operation's word, not HISTORIA's
        // codes HARMONOGRAM and Z.
        QCOMPARE(price.table, QStringLiteral("Szkolenia zorganizowane"));
        QCOMPARE(price.login, QStringLiteral("jan"));
        QCOMPARE(price.date, TVtUtilities::dateTextOfNumber(TVtUtilities::todayNumber(), true));

        // Rewriting a row as it was is no change.
        QVERIFY(!db.tryWrite(TmyDataBase::kDictionaryUpkeepSql, {}));
        // The upkeep statement writes rows back with their own values, and the count staying at
        // six shows that an unchanged write records nothing.
        QCOMPARE(history(db).size(), 6);
    }

    // The dictionary window's, the user management's and the import's
    // writes, each under the login that made them.
    void dictionaryUserAndImportWritesAreRecorded()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        db.setWriterLogin("admin");
        // An insert followed by an update of OPIS alone, so the update records one Z row for OPIS.
        QVERIFY(!db.tryWrite(db.DBFUDictionary.insertSql,
                             {{"IDSLOWNIKI", 900}, {"TYP", "CKNUM"}, {"OPIS", "Magazyn"}, {"DODATKOWE", ""}}));
        QVERIFY(!db.tryWrite(db.DBFUDictionary.updateSql,
                             {{"TYP", "CKNUM"}, {"OPIS", "Magazyn główny"}, {"DODATKOWE", ""}, {"KEYIDSLOWNIKI", 900}}));
        // The new user's statements run as one batch, recording the USERZY row and one UPRAWNIENIA
        // row per right.
        QVERIFY(!db.tryWriteAll(Rights::newUserStatements(db, "jan", "haslo", "Jan Nowak")));
        QVERIFY(!Rights::grant(db, "jan", Rights::Administrator));
        QVERIFY(!Rights::revoke(db, "jan", Rights::Raporty));
        // The import below runs under another login, so its row can be told apart from the
        // administrator's.
        db.setWriterLogin("jan");
        {
            // The import lives in its own block, so it is finished and destroyed before the
            // history is read.
            EmployeeImportData import(db);
            import.beginImport();
            import.insert({"0901", "Jan", "Kowal", " ", "900", "-1", "-1", ""});
            import.insert({"0902", "Ewa", "Kowal", " ", "900", "-1", "-1", ""});
            import.commitImport();
        }
        const QStringList recorded = history(db);
        QCOMPARE(recorded.mid(0, 3), (QStringList{"admin|SLOWNIKI|900|D|||",
                                                  "admin|SLOWNIKI|900|Z|OPIS|Magazyn|Magazyn główny",
                                                  "admin|USERZY|jan|D|||"}));
        // Relies on the codes from KatalogOdczyt to Notatnik being consecutive integers; each
        // right's key is the login and the code joined by a slash.
        for (int code = Rights::KatalogOdczyt; code <= Rights::Notatnik; ++code)
            QVERIFY(recorded.contains(QStringLiteral("admin|UPRAWNIENIA|jan/%1|D|||").arg(code)));
        // The import records its additions together, at its commit.
        QCOMPARE(recorded.mid(recorded.size() - 3),
                 (QStringList{"admin|UPRAWNIENIA|jan/0|D|||", "admin|UPRAWNIENIA|jan/11|U|||",
                              "jan|PRACOWNICY|*|I|||\n0901\n0902\n"}));
        ChangeHistory::Filter filter;
        filter.tables = ChangeHistory::tables();
        filter.table = "PRACOWNICY";
        const auto all = ChangeHistory::read(db, filter, 1);
        QVERIFY(all);
        QCOMPARE(all->entries.size(), 1);
        // One listing entry stands for the whole import, its keys joined as "0901, 0902".
        QCOMPARE(all->entries.at(0).key, QStringLiteral("0901, 0902"));
        QCOMPARE(all->entries.at(0).operation, QStringLiteral("Dodanie (import)"));
        // Each imported row's own history names it; a number that only
        // begins like one of them is another row.
        for (const QString &key : {QStringLiteral("0902"), QStringLiteral("090")}) {
            filter.key = key;
            const auto own = ChangeHistory::read(db, filter, 1);
            QVERIFY(own);
            // "0902" finds the import entry, while "090", a prefix of both imported keys, finds
            // none.
            QCOMPARE(own->entries.size(), key == "090" ? 0 : 1);
        }
    }

    // A write that fails is rolled back with its history; nothing the
    // program sends can change or remove a recorded row.
    void rolledBackWritesLeaveNoHistoryAndTheHistoryStays()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        db.setWriterLogin("jan");
        // The first statement changes a row, the second is refused (key 1 is taken).
        QVERIFY(db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Inne' WHERE NREW='0001'", {}, true},
                                {db.DBFUDictionary.insertSql,
                                 {{"IDSLOWNIKI", 1}, {"TYP", "OKRES"}, {"OPIS", "x"}, {"DODATKOWE", ""}}}}));
        // A row removed by key that another workstation had removed already.
        QVERIFY(db.tryWriteAll({{db.DBFUEmployees.deleteSql, {{"KEYNREW", "0001"}}, true},
                                {db.DBFUEmployees.deleteSql, {{"KEYNREW", "brak"}}, true}}));
        {
            EmployeeImportData import(db);
            import.beginImport();
            import.insert({"0903", "Jan", "Kowal", " ", "-1", "-1", "-1", ""});
            import.rollbackImport();
        }
        // None of the three failed writes left a row.
        QCOMPARE(history(db), QStringList());

        // One committed change of IMIE gives exactly one row.
        QVERIFY(!db.tryWrite("UPDATE PRACOWNICY SET IMIE='Inne' WHERE NREW='0001'", {}, true));
        const QStringList recorded = history(db);
        QCOMPARE(recorded.size(), 1);
        // Each statement against HISTORIA must come back with an error, whether it deletes rows or
        // changes LOGIN or STARA.
        for (const QString &sql : {QStringLiteral("DELETE FROM HISTORIA"), QStringLiteral("UPDATE HISTORIA SET LOGIN='x'"),
                                   QStringLiteral("UPDATE HISTORIA SET STARA=NULL")})
            QVERIFY2(db.tryWrite(sql, {}), qPrintable(sql));
        // Who and when are the database's own, whatever an insert says.
        QVERIFY(!db.tryWrite("INSERT INTO HISTORIA (IDHISTORIA, DATA, CZAS, LOGIN, TABELA, KLUCZ, OPERACJA) "
                             "VALUES (1, 20000101, 0, 'ktos', 'PRACOWNICY', '0001', 'U')",
                             {}));
        // The recorded row is still first and unchanged after the refused updates and delete.
        QCOMPARE(history(db).mid(0, 1), recorded);
        QCOMPARE(history(db, "LOGIN='ktos' OR DATA=20000101"), QStringList());
    }

    // A database made by the creation script of earlier versions gets the
    // history at the first login and keeps every row; the login after does
    // nothing more.
    void olderDatabaseGetsTheHistoryAtLogin()
    {
        const QString file = env->dataDir() + "/database/stara.fdb";
        const QStringList historyStatements = ChangeHistory::schemaStatements();
        // At least ten statements, so the filter checks below cannot pass on an empty or
        // near-empty list.
        QVERIFY(historyStatements.size() >= 10);
        // The demonstration's script makes the same history as the empty one's.
        QCOMPARE(DatabaseCreator::statements(DatabaseCreator::script(true)).filter("HISTORIA"), historyStatements);
        QString older;
        // The remaining statements are joined back into one script with the creator's separator.
        for (const QString &sql : DatabaseCreator::statements(DatabaseCreator::script(true)))
            if (!historyStatements.contains(sql))
                older += sql + DatabaseCreator::kSeparator + '\n';
        QVERIFY(!older.contains("HISTORIA"));
        {
            // The creator lives in its own block, so it is destroyed before the file is opened
            // again.
            DatabaseCreator creator;
            QVERIFY(creator.run(file, "SYSDBA", "masterkey", older));
        }
        QVERIFY(useDatabase(file));
        // Ten counts in one row, read from RDB$DATABASE, which always has one row; the text
        // compared is the same before and after login.
        const QString countAll = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM PRACOWNICY), (SELECT COUNT(*) FROM SLOWNIKI), (SELECT COUNT(*) FROM "
            "SZKOLENIA), (SELECT COUNT(*) FROM HARMONOGRAM), (SELECT COUNT(*) FROM UCZESTNICY), (SELECT COUNT(*) "
            "FROM BUDZET), (SELECT COUNT(*) FROM PLANSZKOLEN), (SELECT COUNT(*) FROM WYMAGANIA), (SELECT COUNT(*) "
            "FROM USERZY), (SELECT COUNT(*) FROM UPRAWNIENIA) FROM RDB$DATABASE");
        auto counts = [&countAll](TmyDataBase &db) {
            QStringList figures;
            const auto rows = db.helperQuery(countAll, {}, 1);
            // The counts are joined with spaces, and an empty string means the query failed.
            for (int c = 0; rows && rows->rowCount() && c < rows->columnCount(); ++c)
                figures << rows->text(0, c);
            return figures.join(' ');
        };
        QString before;
        {
            TmyDataBase db;
            QVERIFY(db.connect(file, "SYSDBA", "x"));
            before = counts(db);
            // Before the login the file has no HISTORIA table.
            QCOMPARE(count(db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='HISTORIA'"), qint64(0));
        }
        // The trailing space makes this check 13 employees and not, say, 130.
        QVERIFY(before.startsWith("13 "));
        // Two logins: the first must add the history, the second must add nothing and keep the
        // rows the first session recorded.
        for (int start = 0; start < 2; ++start) {
            ProgramStart s;
            QVERIFY(s.logIn());
            TmyDataBase &db = *s.windows.db;
            QCOMPARE(counts(db), before);
            QCOMPARE(count(db, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME LIKE '%HISTORIA%'"),
                     qint64(historyStatements.filter("CREATE TRIGGER").size()));
            QVERIFY(!db.tryWrite("UPDATE SZKOLENIA SET CENA=CENA+1 WHERE IDSZKOLENIA=1", {}, true));
            QCOMPARE(count(db, "SELECT COUNT(*) FROM HISTORIA WHERE LOGIN='admin' AND TABELA='SZKOLENIA'"),
                     qint64(start + 1));
            // A failed upgrade would show a message box whose title starts with "Błąd".
            QVERIFY(!MessageBoxTestHook::lastTitle().startsWith("Błąd"));
        }
    }

    // Ctrl+H on a module's grid: the history of the row it stands on.
    void ctrlHOnAGridShowsTheRowsHistory()
    {
        QVERIFY(useDemoDatabase());
        ProgramStart s;
        QVERIFY(s.logIn());
        TmyDataBase &db = *s.windows.db;
        // Two rows change, and only the one the grid stands on must appear in the window.
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Zofia' WHERE NREW='0002'", {}, true}}));
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Ola' WHERE NREW='0003'", {}, true}}));
        QTableView *grid = showEmployees(s);
        QVERIFY(grid);
        // Reopened so the grid's dataset sees the committed changes; gotoRow moves to the row that
        // Ctrl+H acts on.
        db.reopen(db.DBFEmployees);
        db.gotoRow(db.DBFEmployees, "NREW", QStringLiteral("0002"));
        grid->setFocus();
        QString title, caption;
        QStringList rows;
        // The handler is registered before the key press, because the window is modal and the key
        // press returns only after it closes.
        onModalWindowNamed("fHistoriaZmian", [&](QWidget *w) {
            title = w->windowTitle();
            caption = child<QLabel>(w, "opis")->text();
            rows = gridRows(child<QTableView>(w, "historiaGrid"));
            QVERIFY(!child<QWidget>(w, "panelFiltr")->isVisible());
            click(w, "btnZamknij");
        });
        QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
        // An empty title means the window never opened; the last message shown explains why.
        QVERIFY2(!title.isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        QCOMPARE(title, QStringLiteral("Historia zmian pozycji"));
        QCOMPARE(caption, QStringLiteral("Pracownicy, klucz 0002"));
        QCOMPARE(rows.size(), 1);
        // Only the end is compared, because the row's first cells change from run to run.
        QVERIFY2(rows.first().endsWith("|admin|Pracownicy|0002|Zmiana|IMIE|Anna|Zofia"), qPrintable(rows.first()));
    }

    // A database made by an earlier version gets the attachments' history
    // trigger at login, whether it had the history already or neither the
    // history nor the attachments' table.
    void olderDatabaseGetsTheAttachmentsTrigger_data()
    {
        QTest::addColumn<bool>("hadHistory");
        QTest::newRow("history without it") << true;
        QTest::newRow("neither attachments nor history") << false;
    }
    void olderDatabaseGetsTheAttachmentsTrigger()
    {
        QFETCH(bool, hadHistory);
        const QString file = env->dataDir() + "/database/stara.fdb";
        QString older;
        for (const QString &sql : DatabaseCreator::statements(DatabaseCreator::script(true))) {
            const bool attachments = sql.contains("ZALACZNIKI");
            const bool history = sql.contains("HISTORIA");
            // With the history present, only the statements naming both ZALACZNIKI and HISTORIA
            // are left out; without it, every statement naming either one.
            if (hadHistory ? (attachments && history) : (attachments || history))
                continue;
            older += sql + DatabaseCreator::kSeparator + '\n';
        }
        {
            DatabaseCreator creator;
            QVERIFY(creator.run(file, "SYSDBA", "masterkey", older));
        }
        QVERIFY(useDatabase(file));
        const QString trigger = "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='ZALACZNIKI_HISTORIA'";
        {
            TmyDataBase db;
            QVERIFY(db.connect(file, "SYSDBA", "x"));
            // Before the login neither case has the attachments' trigger; only the first case has
            // the HISTORIA table.
            QCOMPARE(count(db, trigger), qint64(0));
            QCOMPARE(count(db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='HISTORIA'"),
                     qint64(hadHistory ? 1 : 0));
        }
        ProgramStart s;
        QVERIFY(s.logIn());
        TmyDataBase &db = *s.windows.db;
        QCOMPARE(count(db, trigger), qint64(1));
        // After the login the history has all of the schema's triggers, whichever case the file
        // started from.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME LIKE '%HISTORIA%'"),
                 qint64(ChangeHistory::schemaStatements().filter("CREATE TRIGGER").size()));
        // The upgrade must run without showing any message.
        QVERIFY2(MessageBoxTestHook::records().isEmpty(), qPrintable(MessageBoxTestHook::lastText()));
        const QString source = env->path("po aktualizacji.txt");
        QFile f(source);
        // Exactly five bytes, the size the recorded ROZMIAR must show.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("tekst") == 5);
        f.close();
        // Any existing participant will do; the smallest id must be positive.
        const qint64 participant = count(db, "SELECT MIN(IDUCZESTNICY) FROM UCZESTNICY");
        QVERIFY(participant > 0);
        QVERIFY(ParticipantFiles::add(db, participant, source, "admin").ok());
        // One D row for each of NAZWA, ROZMIAR and TYP, keyed by the participant's id and the
        // attachment's number, with %1 replaced by that id.
        QCOMPARE(history(db, "TABELA='ZALACZNIKI'"),
                 (QStringList{"admin|ZALACZNIKI|%1/1|D|NAZWA||po aktualizacji.txt", "admin|ZALACZNIKI|%1/1|D|ROZMIAR||5",
                              "admin|ZALACZNIKI|%1/1|D|TYP||text/plain"})
                     .replaceInStrings("%1", QString::number(participant)));
    }

    // A renumbered employee keeps his history: Ctrl+H on him lists his
    // changes under each earlier number, each renumbering and what came
    // after. A number given to someone else afterwards starts anew.
    void renumberedRowKeepsItsHistory()
    {
        QVERIFY(useDemoDatabase());
        ProgramStart s;
        QVERIFY(s.logIn());
        TmyDataBase &db = *s.windows.db;
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Zofia' WHERE NREW='0002'", {}, true}}));
        QTableView *grid = showEmployees(s);
        QVERIFY(grid);
        // The user gives her a new number in her card, twice.
        auto renumber = [&](const QString &from, const QString &to) {
            db.reopen(db.DBFEmployees);
            db.gotoRow(db.DBFEmployees, "NREW", from);
            grid->setFocus();
            onModalWindowNamed("fOsobowa", [&](QWidget *w) {
                typeInto(child<QLineEdit>(w, "fNREW"), to);
                click(w, "SBZapisz");
            });
            QTest::mouseClick(s.main.SBEdytuj, Qt::LeftButton);
            // After saving, the current row holds the new number.
            QCOMPARE(db.DBFEmployees->text("NREW"), to);
        };
        renumber("0002", "0902");
        // Her old number goes to a newcomer.
        QVERIFY(!db.tryWriteAll({{db.DBFUEmployees.insertSql, employee("0002", "Nowy", "")}}));
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Adam' WHERE NREW='0002'", {}, true}}));
        renumber("0902", "0903");
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Zosia' WHERE NREW='0903'", {}, true}}));
        // None of the renumberings or writes showed a message.
        QVERIFY(MessageBoxTestHook::records().isEmpty());

        auto shownFor = [&](const QString &nrew) {
            QStringList rows;
            db.reopen(db.DBFEmployees);
            db.gotoRow(db.DBFEmployees, "NREW", nrew);
            grid->setFocus();
            onModalWindowNamed("fHistoriaZmian", [&](QWidget *w) {
                for (const QString &row : gridRows(child<QTableView>(w, "historiaGrid")))
                    rows << row.section('|', 2);
                click(w, "btnZamknij");
            });
            QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
            return rows;
        };
        // Her history follows her back through 0902 to 0002, with her name change under the old
        // number and each renumbering, but without the newcomer's rows under 0002.
        QCOMPARE(shownFor("0903"), (QStringList{"admin|Pracownicy|0002|Zmiana|IMIE|Anna|Zofia",
                                               "admin|Pracownicy|0902|Zmiana|NREW|0002|0902",
                                               "admin|Pracownicy|0903|Zmiana|NREW|0902|0903",
                                               "admin|Pracownicy|0903|Zmiana|IMIE|Zofia|Zosia"}));
        // The newcomer's history starts at his addition; her earlier change under 0002 is not his.
        QCOMPARE(shownFor("0002"), (QStringList{"admin|Pracownicy|0002|Dodanie|||",
                                               "admin|Pracownicy|0002|Zmiana|IMIE|Nowy|Adam"}));
    }

    // The administrator's listing: date range, user and table; printed and
    // saved as shown. A user without rights 0 gets only the tables he may
    // read, and no row history of others.
    void listingFiltersPrintsAndKeepsToTheReadersRights()
    {
        QVERIFY(useDemoDatabase());
        ProgramStart s;
        QVERIFY(s.logIn());
        TmyDataBase &db = *s.windows.db;
        db.setWriterLogin("jan");
        // Two changes under different logins and in different tables, so the user and table
        // filters each pick exactly one.
        QVERIFY(!db.tryWriteAll({{"UPDATE HARMONOGRAM SET CENA=1750 WHERE IDHARMONOGRAM=1", {}, true}}));
        db.setWriterLogin("admin");
        QVERIFY(!db.tryWriteAll({{"UPDATE PRACOWNICY SET IMIE='Zofia' WHERE NREW='0002'", {}, true}}));
        const QString pdf = env->path("historia.pdf");
        const QString csv = env->path("historia.csv");
        const QString today = TVtUtilities::dateTextOfNumber(TVtUtilities::todayNumber(), true);

        QStringList all, ofJan, ofTable, tomorrow;
        QStringList refusals;
        // Every step runs inside the window opened by the menu below, in this order; the filter
        // settings carry over from step to step.
        onModalWindowNamed("fHistoriaZmian", [&](QWidget *w) {
            auto *grid = child<QTableView>(w, "historiaGrid");
            all = gridRows(grid);
            chooseFromList(child<QComboBox>(w, "filtrUzytkownik"), "jan");
            click(w, "btnPokaz");
            ofJan = gridRows(grid);
            // The user filter goes back to everyone before the table filter is set, so only the
            // table decides the next result.
            chooseFromList(child<QComboBox>(w, "filtrUzytkownik"), "(wszyscy)");
            chooseFromList(child<QComboBox>(w, "filtrTabela"), "Pracownicy");
            click(w, "btnPokaz");
            ofTable = gridRows(grid);
            // A day that does not exist, and a range that ends before it begins.
            MessageBoxTestHook::clearRecords();
            // 31 February does not exist, so the From date is refused and the message names that
            // field.
            typeInto(child<QLineEdit>(w, "filtrOd"), "31.02.2024");
            click(w, "btnPokaz");
            refusals << MessageBoxTestHook::lastText();
            // From is tomorrow while To is still set to today, so the range is refused for ending
            // before it begins.
            typeInto(child<QLineEdit>(w, "filtrOd"), TVtUtilities::dateTextOfNumber(
                                                          TVtUtilities::addDays(TVtUtilities::todayNumber(), 1), true));
            click(w, "btnPokaz");
            refusals << MessageBoxTestHook::lastText();
            // With To cleared the range runs from tomorrow on and holds no rows.
            typeInto(child<QLineEdit>(w, "filtrDo"), "");
            click(w, "btnPokaz");
            tomorrow = gridRows(grid);
            // From today, no To, and the table filter still on employees: the print and the file
            // below get just the name change.
            typeInto(child<QLineEdit>(w, "filtrOd"), today);
            click(w, "btnPokaz");

            // The PDF target is set only for the print button and cleared at once, so later
            // printing is not sent to this file.
            s.windows.dmRaporty->setPdfTarget(pdf);
            click(w, "btnDrukuj");
            s.windows.dmRaporty->setPdfTarget(QString());
            UserSteps::on("CSVFileName", [&](QWidget *modal) {
                auto *dialog = static_cast<QFileDialog *>(modal);
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                // The file dialog is pointed at the test's folder and given only a file name, then
                // accepted as if the user had pressed Save.
                dialog->setDirectory(env->path(""));
                name->clear();
                QTest::keyClicks(name, "historia.csv");
                QMetaObject::invokeMethod(dialog, "accept");
            });
            click(w, "btnZapisz");
            click(w, "btnZamknij");
        });
        s.main.menuHistoriaZmian->trigger();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0), QStringLiteral("%1|%2|jan|Szkolenia zorganizowane|1|Zmiana|CENA|%3|%4")
                                .arg(today, all.at(0).section('|', 1, 1), amount("1350", "00"), amount("1750", "00")));
        QCOMPARE(ofJan, all.mid(0, 1));
        QCOMPARE(ofTable, all.mid(1, 1));
        QCOMPARE(refusals.size(), 2);
        QVERIFY2(refusals.at(0).contains("Od"), qPrintable(refusals.at(0)));
        QCOMPARE(refusals.at(1), QStringLiteral("Data początkowa jest późniejsza niż końcowa."));
        // A range starting tomorrow finds nothing.
        QCOMPARE(tomorrow, QStringList());
        const QString printed = pdfText(pdf);
        QVERIFY2(printed.contains("Historia zmian") && printed.contains("Zofia") && printed.contains("IMIE"),
                 qPrintable(printed));
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The CSV is read back as Windows-1250 text.
        const QString text = fb::win1250::decode(bytes.constData(), bytes.size());
        // Saved as shown: only the employees' row, so the price of 1750 is absent.
        QVERIFY2(text.contains("Zofia") && text.contains("Pracownicy") && !text.contains("1750"), qPrintable(text));

        // Employees and dictionaries only: no run's price, no user table.
        setRights({Rights::BibliotekaOdczyt});
        QStringList tables, shown;
        onModalWindowNamed("fHistoriaZmian", [&](QWidget *w) {
            auto *list = child<QComboBox>(w, "filtrTabela");
            for (int i = 0; i < list->count(); ++i)
                tables << list->itemText(i);
            shown = gridRows(child<QTableView>(w, "historiaGrid"));
            click(w, "btnZamknij");
        });
        s.main.menuHistoriaZmian->trigger();
        // The table list offers only the tables these rights may read.
        QCOMPARE(tables, (QStringList{"(wszystkie)", "Pracownicy", "Słowniki"}));
        // Of the two rows, only the employee's name change is shown.
        QCOMPARE(shown, all.mid(1, 1));
        MessageBoxTestHook::clearRecords();
        // Asking for a run's row history directly is refused with a message instead of showing the
        // window.
        s.windows.historiaZmian->showRow({"HARMONOGRAM", "1"});
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Nie masz uprawnień do odczytu historii tych danych."));
    }
};

// QTEST_MAIN makes the application object and runs each private slot as a test, calling init()
// before it and cleanup() after it.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
