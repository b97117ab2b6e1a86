// The program coming up and going down, driven as a user would: stored
// connection or none, the setup window, the login, the first paint, the
// window size memory and the closing question.

#include "access/LoginState.h"
#include "app/AppWindows.h"
#include "app/ExceptionHook.h"
#include "ui/PlatformServices.h"
#include "app/SingleInstanceGuard.h"
#include "app/Startup.h"
#include "app/uMain.h"
#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/SchemaUpgrade.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"

#include "extras/uPoradaDnia.h"
#include "notes/NoteBook.h"
#include "notes/uNotatki.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QDir>
#include <ibase.h>
#include <QPlainTextEdit>
#include <functional>
#include <QStackedWidget>
#include <QTableView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QScreen>
#include <QGuiApplication>
#include <QToolButton>

namespace {

using Hook = MessageBoxTestHook::Kind;

using Start = ProgramStart;

// Calls back when the watched window is shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void()> shown) : m_shown(std::move(shown)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

// Fills the login window's "user" and "pwd" fields with simulated keystrokes, then clicks
// "SpeedButton4", which every test here uses to confirm the login. A failed QVERIFY records the
// failure but returns only from this helper, not from the calling test.
void typeLogin(QWidget *login, const QString &name, const QString &password)
{
    auto *user = login->findChild<QLineEdit *>("user");
    auto *pwd = login->findChild<QLineEdit *>("pwd");
    QVERIFY(user && pwd);
    // The fields are cleared first so that text left from an earlier attempt is not prefixed to
    // the new name or password.
    user->clear();
    pwd->clear();
    QTest::keyClicks(user, name);
    QTest::keyClicks(pwd, password);
    QTest::mouseClick(login->findChild<QToolButton *>("SpeedButton4"), Qt::LeftButton);
}

// Returns the whole file, or an empty array when the file cannot be opened. The closing test
// compares two such results to detect whether the settings file was rewritten. A file missing both
// times also compares equal.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each slot runs against a fresh TestEnvironment made in init() and dropped in cleanup(). Every
// ProgramStart is built inside one slot, so no program state outlives a test.
class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Only valid between init() and cleanup(), because env is empty outside that span.
    QString settingsFile() const { return env->dataDir() + "/Trenova.ini"; }

    // A demo database stored as the connection; the tip of the day off.
    void prepareDatabase(bool singlePrecisionMoney = false)
    {
        // The single precision variant is used only by the exact-amounts test. There, the narrow
        // money columns are what make the program ask about widening them.
        QVERIFY(singlePrecisionMoney ? env->createSinglePrecisionDatabase(env->path("demo.fdb"))
                                     : env->createDatabase(env->path("demo.fdb"), true));
        // The stored triple of path, user and password is what the program reads at start. Without
        // it, the start goes straight to the setup window.
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(settingsFile());
        // With the tip of the day off, the login is the only modal window at start. So the
        // onNextModalWindow handlers in startAndLogin reach the login and not the tip.
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
    }

    // Adds a user whose password is "tajne", plus one rights row per code. It does this over a
    // helper connection that closes before any Start is built. connectFromStore returning 0 is
    // taken as success.
    void addUser(const QString &name, const QString &description, const QList<int> &codes)
    {
        TmyDataBase db;
        QVERIFY(db.connectFromStore(true) == 0);
        QList<WriteStep> writes = {
            {db.DBFUUsers.insertSql, {{"NAZWA", name}, {"HASLO", "tajne"}, {"OPIS", description}}}};
        for (int code : codes)
            writes.append({db.DBFURights.insertSql, {{"NAZWA", name}, {"UPR", QString::number(code)}}});
        // tryWriteAll is negated, so a false result counts as every write done, as in the other
        // direct writes in these tests.
        QVERIFY(!db.tryWriteAll(writes));
    }

    // Starts and logs in as the given user; returns once the first paint ran.
    void startAndLogin(Start &s, const QString &name = "admin", const QString &password = "mrowa")
    {
        // The handler is armed before show() so that it is already waiting when startup raises the
        // login as a modal window.
        onNextModalWindow([&](QWidget *m) {
            QCOMPARE(m->objectName(), QString("fLogin"));
            typeLogin(m, name, password);
        });
        s.main.show();
        // The wait ends either when startup finishes or when the program ends. That way a refused
        // login fails at once instead of running into the timeout. The next line tells the two
        // outcomes apart.
        QTRY_VERIFY(!s.main.startupPending() || s.main.hasEnded());
        QVERIFY(!s.main.hasEnded());
    }

private slots:
    void init()
    {
        // Program-wide state is reset along with the folders, so settings or singletons left by
        // the previous test cannot change this one.
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
    }
    void cleanup()
    {
        // The hook is switched off before the environment goes, so queued answers and recorded
        // boxes do not carry into the next test.
        MessageBoxTestHook::disable();
        env.reset();
    }

    // With no stored connection, the setup window "fManageDB" is the first thing shown, with no
    // box before it. Closing it ends the program with exit code 0 and exactly one information box
    // saying the program will close.
    void noStoredConnectionGoesStraightToSetupAndEnds()
    {
        Start s;
        // Starting at -1 makes a handler that never ran fail the comparison with 0 below.
        int boxesBeforeSetup = -1;
        onNextModalWindow([&](QWidget *m) {
            QCOMPARE(m->objectName(), QString("fManageDB"));
            // Counting the records at the moment the setup window appears proves that nothing was
            // shown before it.
            boxesBeforeSetup = int(MessageBoxTestHook::records().size());
            m->close();
        });
        s.main.show();
        QTRY_VERIFY(s.main.hasEnded());
        QCOMPARE(boxesBeforeSetup, 0);
        QCOMPARE(s.exitCode, 0);
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, QString("Informacja"));
        QVERIFY(records[0].text.contains("Program zostanie zamknięty."));
    }

    // A stored connection to a file that does not exist gets one warning before the setup window
    // is offered. The warning is the connect-failure text followed by the hint that the
    // configuration can now be changed, and an entry is written to the error log.
    void refusedConnectionWarnsFirst()
    {
        QVERIFY(ConnectionStore::write({env->path("missing.fdb"), "SYSDBA", "x"}));
        Start s;
        int boxesBeforeSetup = -1;
        onNextModalWindow([&](QWidget *m) {
            // Here the count is expected to be 1: the warning box comes before the setup window.
            boxesBeforeSetup = int(MessageBoxTestHook::records().size());
            m->close();
        });
        s.main.show();
        QTRY_VERIFY(s.main.hasEnded());
        QCOMPARE(boxesBeforeSetup, 1);
        QCOMPARE(MessageBoxTestHook::records()[0].text,
                 DbMessages::connectFailure(DbMessages::ConnectCause::FileMissing, env->path("missing.fdb"))
                     + " Możesz teraz zmienić konfigurację bazy danych.");
        QVERIFY(env->readErrorLog().contains("[0000571413]  log:2 "));
    }

    // When another holder has the database, the start ends with exit code 0 and no setup window.
    // There is one box that names the path, mentions the Firebird server and ends with the closing
    // sentence.
    void databaseInUseElsewhereEndsWithoutOfferingANewOne()
    {
        prepareDatabase();
        // The database is held for as long as "other" lives, which covers the whole start below.
        DatabaseHeldElsewhere other(env->path("demo.fdb"));
        QVERIFY(other.isHolding());
        Start s;
        // opensModal runs the start and reports whether any modal window opened. False here means
        // no new database was offered.
        const bool modal = UserSteps::opensModal([&] {
            s.main.show();
            QTRY_VERIFY(s.main.hasEnded());
        });
        QVERIFY(!modal);
        QCOMPARE(s.exitCode, 0);
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QVERIFY(records[0].text.contains(env->path("demo.fdb") + " jest już używana"));
        QVERIFY(records[0].text.contains("serwer Firebird"));
        QVERIFY(records[0].text.endsWith("Program zostanie zamknięty."));
    }

    // The setup window is used to create a demo database. The login handler is registered inside
    // the setup handler, so it is armed only once setup is up. Its 30 second timeout allows for
    // the database being built.
    void setupThatCreatesADatabaseLetsTheStartGoOn()
    {
        Start s;
        onNextModalWindow([&](QWidget *m) {
            // The demo data box is ticked before SpeedButton3 confirms the setup; in the reverse
            // order the database would be made without it.
            m->findChild<QAbstractButton *>("cbAddDemoData1")->click();
            // The login follows the setup window.
            onModalWindowNamed("fLogin", [&](QWidget *login) { typeLogin(login, "admin", "mrowa"); }, 30000);
            QTest::mouseClick(m->findChild<QAbstractButton *>("SpeedButton3"), Qt::LeftButton);
        });
        // The tip of the day comes up at the first paint of a new machine.
        bool tipShown = false;
        // This start skips prepareDatabase, so no settings file switches the tip off. That is why
        // the tip is expected here.
        onModalWindowNamed("fPoradaDnia", [&](QWidget *tip) {
            tipShown = true;
            tip->close();
        }, 60000);
        // The demonstration is dated from today, so its first login warns of
        // validities and commitments ending soon.
        bool warned = false;
        onModalWindowNamed("fKoniecWaznosci", [&](QWidget *warnings) {
            warned = true;
            warnings->close();
        }, 60000);
        s.main.show();
        // The long timeout covers creating the database, filling the demo data and the two modal
        // windows above.
        QTRY_VERIFY_WITH_TIMEOUT(!s.main.startupPending(), 60000);
        QVERIFY(tipShown);
        QVERIFY(warned);
        QVERIFY(!s.main.hasEnded());
        QCOMPARE(s.main.statusText(1), QString("admin, Administrator"));
    }

    // The splash is held while the connection is made. The main window appears only after the
    // splash, and the login follows with the splash already gone.
    void loginComesOnlyAfterTheSplash()
    {
        prepareDatabase();
        Start s;
        // The connection is made while the splash is held, so the login
        // follows the main window at once.
        bool connectedWhenShown = false;
        // The watcher records whether the database was connected at the moment the main window got
        // its Show event.
        ShowWatcher watcher([&] { connectedWhenShown = s.windows.db->isConnected(); });
        s.main.installEventFilter(&watcher);
        QStringList onScreenAtLogin;
        onNextModalWindow([&](QWidget *m) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    onScreenAtLogin << w->objectName();
            typeLogin(m, "admin", "mrowa");
        });
        // Just after showMainAfterSplash returns, the splash is up and the main window hidden. The
        // main window is shown later, from the event loop, and the login comes after that.
        QPointer<QWidget> splash = showSplash();
        showMainAfterSplash(splash, s.main, 300);
        QVERIFY(splash->isVisible());
        QVERIFY(!s.main.isVisible());
        QTRY_VERIFY(!s.main.startupPending() || s.main.hasEnded());
        QVERIFY(!s.main.hasEnded());
        // The names of the visible top-level windows at login time are joined into the failure
        // message, so a wrong window order can be read from the output.
        QVERIFY2(onScreenAtLogin.contains("fLogin"), qPrintable(onScreenAtLogin.join(",")));
        QVERIFY2(!onScreenAtLogin.contains("fSplash"), qPrintable(onScreenAtLogin.join(",")));
        // The splash must be deleted eventually; the QPointer turns null when that happens.
        QTRY_VERIFY(splash.isNull());
        // The filter is removed before the checks end, so later Show events do not call the
        // lambda.
        s.main.removeEventFilter(&watcher);
        QVERIFY(connectedWhenShown);
    }

    // Pressing Escape in the user field gives up the login. The program ends with exit code 0 and
    // shows no box.
    void cancelledLoginEndsTheProgram()
    {
        prepareDatabase();
        Start s;
        onNextModalWindow([&](QWidget *m) {
            QTest::keyClick(m->findChild<QLineEdit *>("user"), Qt::Key_Escape);
        });
        s.main.show();
        QTRY_VERIFY(s.main.hasEnded());
        QCOMPARE(s.exitCode, 0);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        // A database error on the way out shows no box.
        s.windows.db->reportError("late", true, 1);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    // Before the start, the seeded row 3 of SLOWNIKI is set to '7'. After login, the test expects
    // it back at "3", along with the title, the status bar, the start tab, the current year in the
    // plan filter and the settings written at first paint.
    void loginBringsUpTheMainWindow()
    {
        prepareDatabase();
        {
            // The scope closes this helper connection before the program opens its own.
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            QVERIFY(db.execWrite("UPDATE SLOWNIKI SET DODATKOWE='7' WHERE IDSLOWNIKI=3", {}, 1));
        }
        Start s;
        startAndLogin(s);
        QCOMPARE(s.main.windowTitle(), QString("Trenova 2.3"));
        QCOMPARE(s.main.statusText(1), QString("admin, Administrator"));
        QVERIFY(!s.main.statusText(0).isEmpty());
        QVERIFY(s.main.zakladki->currentWidget() == s.main.startTab);
        QVERIFY(!s.main.SBDodaj->isEnabled());
        QCOMPARE(child<QLineEdit>(&s.main, "filtrPlanSzkolenRok")->text(), QString::number(QDate::currentDate().year()));
        // The seeded period "Kwartał" is three months again.
        auto rows = s.windows.db->helperQuery("SELECT DODATKOWE FROM SLOWNIKI WHERE IDSLOWNIKI=3", {}, 1);
        QVERIFY(rows && rows->rowCount() == 1);
        QCOMPARE(rows->text(0, 0), QString("3"));
        // The first paint wrote the options, the hints are done with.
        IniFile ini(settingsFile());
        // cbFirstLog at "0" is what makes the later starts skip the login hints; see
        // hintsStopAfterTheFirstLogin.
        QCOMPARE(ini.readString("OPTIONS", "cbFirstLog"), QString("0"));
        QCOMPARE(ini.readString("VERSION", "main"), QString("2.3"));
    }

    // A database made before the register and the catalogue had their
    // reading order indexes gets them at the login, and keeps its rows.
    void olderDatabaseGetsTheReadingOrderIndexes()
    {
        // The database is made to look older by dropping both indexes. The employee count is kept
        // so the test can show the upgrade at login loses no rows.
        prepareDatabase();
        // ORDER BY 1 fixes the row order, so the names can be compared by position below.
        const QString indexes = "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                "('IX_PRACOWNICY_NAZWISKO', 'IX_SZKOLENIA_NAZWA') ORDER BY 1";
        qint64 employees = 0;
        {
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            QVERIFY(db.execWrite("DROP INDEX IX_PRACOWNICY_NAZWISKO", {}, 1));
            QVERIFY(db.execWrite("DROP INDEX IX_SZKOLENIA_NAZWA", {}, 1));
            auto rows = db.helperQuery(indexes, {}, 1);
            QVERIFY(rows && rows->rowCount() == 0);
            rows = db.helperQuery("SELECT COUNT(*) FROM PRACOWNICY", {}, 1);
            QVERIFY(rows && rows->rowCount() == 1);
            employees = rows->integer(0, 0);
            QVERIFY(employees > 0);
        }
        Start s;
        startAndLogin(s);
        auto rows = s.windows.db->helperQuery(indexes, {}, 1);
        // Two rows mean the login recreated both indexes, and the count comparison that follows
        // shows the table kept its rows.
        QVERIFY(rows && rows->rowCount() == 2);
        QCOMPARE(rows->text(0, 0), QString("IX_PRACOWNICY_NAZWISKO"));
        QCOMPARE(rows->text(1, 0), QString("IX_SZKOLENIA_NAZWA"));
        rows = s.windows.db->helperQuery("SELECT COUNT(*) FROM PRACOWNICY", {}, 1);
        QVERIFY(rows && rows->rowCount() == 1);
        QCOMPARE(rows->integer(0, 0), employees);
        // Both there: a second check makes nothing and reports nothing.
        QVERIFY(!SchemaUpgrade::ensureReadingOrderIndexes(*s.windows.db));
    }

    void reconnectCommandSaysWhetherItWorked_data()
    {
        // A single flag chooses whether the database file is moved away before the reconnect
        // command runs.
        QTest::addColumn<bool>("fileGone");
        QTest::newRow("database back") << false;
        QTest::newRow("database file gone") << true;
    }

    // The reconnect command is tried after the program's connection has been cut from outside.
    // With the file in place it reconnects and says so. With the file moved it reports the missing
    // file and the register shows no rows.
    void reconnectCommandSaysWhetherItWorked()
    {
        QFETCH(bool, fileGone);
        prepareDatabase();
        Start s;
        startAndLogin(s);
        QTest::mouseClick(child<QToolButton>(&s.main, "SBSlowniki"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(&s.main, "SBOsobowa"), Qt::LeftButton);
        // The demo register holds 13 people. This count is compared again after the reconnect to
        // show the grid was read anew.
        QCOMPARE(child<QTableView>(&s.main, "osobowaGrid")->model()->rowCount(), 13);
        QVERIFY(OtherWorkstation(env->path("demo.fdb")).cutOthers());
        if (fileGone)
            QVERIFY(QFile::rename(env->path("demo.fdb"), env->path("moved.fdb")));
        // Earlier boxes are dropped so the single expected box is the reconnect's own.
        MessageBoxTestHook::clearRecords();

        s.main.menuReconnect->trigger();
        // The engine closes a database shortly after its last attachment
        // ends; until then the moved file still answers to its old name and
        // the command really connects, to the moved file. Cut again until
        // the engine has let go.
        for (int tries = 0; fileGone && s.windows.db->isConnected() && tries < 20; ++tries) {
            QVERIFY(OtherWorkstation(env->path("moved.fdb")).cutOthers());
            QTest::qWait(250);
            MessageBoxTestHook::clearRecords();
            s.main.menuReconnect->trigger();
        }
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].text, fileGone ? DbMessages::connectFailure(DbMessages::ConnectCause::FileMissing,
                                                                        env->path("demo.fdb"))
                                           : DbMessages::reconnected());
        // The connection state must match the outcome: connected when the file stayed, not
        // connected when it moved.
        QCOMPARE(s.windows.db->isConnected(), !fileGone);
        // The visible register is read again over the new connection.
        QCOMPARE(child<QTableView>(&s.main, "osobowaGrid")->model()->rowCount(), fileGone ? 0 : 13);
        if (fileGone) {
            // With the file back, the next ordinary action connects by itself.
            QVERIFY(QFile::rename(env->path("moved.fdb"), env->path("demo.fdb")));
            // Pending events run before the click, so the click meets the program in a settled
            // state.
            QCoreApplication::processEvents();
            QTest::mouseClick(child<QToolButton>(&s.main, "SBOsobowa"), Qt::LeftButton);
            QVERIFY(s.windows.db->isConnected());
            QCOMPARE(child<QTableView>(&s.main, "osobowaGrid")->model()->rowCount(), 13);
            // Still one record: the automatic connection on the ordinary click adds no box.
            QCOMPARE(MessageBoxTestHook::records().size(), 1);
        }
    }

    // The same database is started twice. The hint label "info1" is visible at the first login and
    // hidden at the second, because the first paint writes cbFirstLog to the settings file.
    void hintsStopAfterTheFirstLogin()
    {
        prepareDatabase();
        for (bool expectHints : {true, false}) {
            Start s;
            // Starting from the opposite of the expected value makes the comparison fail if the
            // login handler never ran.
            bool hintsShown = !expectHints;
            onNextModalWindow([&](QWidget *m) {
                hintsShown = m->findChild<QLabel *>("info1")->isVisible();
                typeLogin(m, "admin", "mrowa");
            });
            s.main.show();
            // Each Start is destroyed at the end of its iteration, so the second start reads the
            // settings the first one wrote.
            QTRY_VERIFY(!s.main.startupPending());
            QCOMPARE(hintsShown, expectHints);
        }
    }

    void rightsDecideTheCommands_data()
    {
        // Each row gives the rights codes granted to the new user, the module buttons expected to
        // be enabled, and whether the employee edit commands are on. SBStart and SBSlowniki are
        // expected enabled in every row.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<bool>("editEmployees");

        const QStringList always = {"SBStart", "SBSlowniki"};
        QTest::newRow("reports and notes") << QList<int>{11, 12} << always + QStringList{"SBRaporty"} << false;
        QTest::newRow("reading employees") << QList<int>{9} << always + QStringList{"SBOsobowa", "SBBiblioteka"}
                                           << false;
        QTest::newRow("writing employees")
            << QList<int>{1, 9, 10} << always + QStringList{"SBKatalog", "SBOsobowa", "SBBiblioteka"} << true;
    }

    // What a user of limited rights sees: the module buttons, greyed where
    // they are off, and the edit commands of the employees tab.
    void rightsDecideTheCommands()
    {
        // A user holding only the row's codes logs in. Each module button's enabled state must
        // match the row, and the users and notes menus follow codes 0 and 12.
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, enabled);
        QFETCH(bool, editEmployees);

        prepareDatabase();
        addUser("ola", "Ola", codes);
        Start s;
        startAndLogin(s, "ola", "tajne");
        QCOMPARE(s.main.statusText(1), QString("ola, Ola"));
        // SBAnkiety is expected hidden and disabled whatever the codes.
        QVERIFY(!child<QToolButton>(&s.main, "SBAnkiety")->isVisible() && !child<QToolButton>(&s.main, "SBAnkiety")->isEnabled());
        QCOMPARE(s.main.menuUsers->isEnabled(), codes.contains(0));
        QCOMPARE(s.main.menuShowNotes->isEnabled(), codes.contains(12));

        const QList<QToolButton *> buttons = {s.main.SBStart,     child<QToolButton>(&s.main, "SBKatalog"), child<QToolButton>(&s.main, "SBBudzet"),
                                              child<QToolButton>(&s.main, "SBWymagania"), child<QToolButton>(&s.main, "SBOrganizacja"), child<QToolButton>(&s.main, "SBRaporty"),
                                              child<QToolButton>(&s.main, "SBSlowniki"),  child<QToolButton>(&s.main, "SBOsobowa"), child<QToolButton>(&s.main, "SBBiblioteka")};
        child<QToolButton>(&s.main, "SBSlowniki")->click();
        for (QToolButton *b : buttons) {
            QCOMPARE(b->isEnabled(), enabled.contains(b->objectName()));
            // A switched-off button never looks like a usable one.
            const bool on = b->isEnabled();
            // The button is grabbed in its current state and again with its enabled state flipped.
            // Different images prove that the disabled look differs from the enabled one. The
            // state is restored before the next check.
            const QImage asIs = b->grab().toImage();
            b->setEnabled(!on);
            const QImage switched = b->grab().toImage();
            b->setEnabled(on);
            QVERIFY2(asIs != switched, qPrintable(b->objectName()));
        }

        // Rows without SBOsobowa enabled have no employee tab to check and stop here.
        if (!child<QToolButton>(&s.main, "SBOsobowa")->isEnabled())
            return;
        QTest::mouseClick(child<QToolButton>(&s.main, "SBOsobowa"), Qt::LeftButton);
        QVERIFY(s.main.bottomEditPanel->isVisible());
        QVERIFY(s.main.SBPodglad->isEnabled() && s.main.SBSzukaj->isEnabled());
        // Preview and search are on for any user who reaches the tab. Add, edit, delete and copy
        // follow the row's editEmployees flag.
        for (QToolButton *b : {s.main.SBDodaj, s.main.SBEdytuj, s.main.SBUsun, s.main.SBKopiuj})
            QCOMPARE(b->isEnabled(), editEmployees);
    }

    // A user holding code 0 changes their own description through the users window. The status bar
    // must show the new description at once, without a fresh login.
    void statusBarFollowsTheUsersOwnDescription()
    {
        prepareDatabase();
        addUser("ola", "Ola", {0});
        Start s;
        startAndLogin(s, "ola", "tajne");
        QCOMPARE(s.main.statusText(1), QString("ola, Ola"));

        // The script answers each modal window by its object name, and finish() must report
        // success for the test to pass.
        ModalScript script;
        script.on("fUserzy", [&](QWidget *w) {
            auto *grid = child<QTableView>(w, "UserzyGRID");
            // Row 1 of the users grid is expected to be "ola". The name is checked before it is
            // clicked, so a different order fails here.
            const QModelIndex ola = grid->model()->index(1, 0);
            QCOMPARE(ola.data().toString(), QString("ola"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ola).center());
            click(w, "SBEdytuj");
            // Escape on the grid closes the users window once the edit window started by SBEdytuj
            // has returned.
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *w) {
            typeInto(child<QLineEdit>(w, "fOPIS"), "Ola Nowak");
            click(w, "SpeedButton4");
        });
        script.start();
        s.main.menuUsers->trigger();
        QVERIFY(script.finish());
        QCOMPARE(s.main.statusText(1), QString("ola, Ola Nowak"));
    }

    // "Zaloguj ponownie" in the Program menu: the open windows of the
    // session close, the login comes, and rights, filters and the start
    // page are the new user's; a login given up ends the program.
    void logInAgainHandsTheProgramToAnotherUser()
    {
        // The administrator's session leaves the scratch pad open and the plan year filter at
        // 1999. Logging in again as "ola" must close the pad, reset the filter to the current year
        // and apply ola's rights.
        prepareDatabase();
        addUser("ola", "Ola", {9});
        Start s;
        startAndLogin(s);
        auto *program = child<QMenu>(&s.main, "Program1");
        QVERIFY(program && program->actions().contains(s.main.menuRelogin));
        QCOMPARE(s.main.menuRelogin->text(), QString("Zaloguj ponownie"));

        // The administrator leaves the scratch pad open and a filter set.
        s.main.menuFiszka->trigger();
        // The scratch pad is a top-level window, so it is found by name among them. The pointer is
        // kept to check later that it was hidden.
        QWidget *pad = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "fFiszka")
                pad = w;
        QVERIFY(pad && pad->isVisible());
        QTest::mouseClick(child<QToolButton>(&s.main, "SBBudzet"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(&s.main, "SBPlanSzkolen"), Qt::LeftButton);
        typeInto(child<QLineEdit>(&s.main, "filtrPlanSzkolenRok"), "1999");

        bool fieldsEmpty = false;
        // The handler inspects the main window while the login is up: the users menu is already
        // off and the start tab shown.
        onModalWindowNamed("fLogin", [&](QWidget *login) {
            fieldsEmpty = child<QLineEdit>(login, "user")->text().isEmpty()
                          && child<QLineEdit>(login, "pwd")->text().isEmpty();
            // Behind the login nothing of the previous session is usable.
            QVERIFY(!s.main.menuUsers->isEnabled());
            QVERIFY(s.main.zakladki->currentWidget() == s.main.startTab);
            typeLogin(login, "ola", "tajne");
        });
        // The login runs inside trigger(), so fieldsEmpty and the session state can be checked
        // right after it returns.
        s.main.menuRelogin->trigger();
        QVERIFY(fieldsEmpty);
        QVERIFY(!s.main.hasEnded());
        QVERIFY(!pad->isVisible());
        QCOMPARE(s.main.statusText(1), QString("ola, Ola"));
        QVERIFY(s.main.zakladki->currentWidget() == s.main.startTab);
        QVERIFY(!s.main.menuUsers->isEnabled());
        QVERIFY(!child<QToolButton>(&s.main, "SBBudzet")->isEnabled());
        QVERIFY(child<QToolButton>(&s.main, "SBOsobowa")->isEnabled());
        QVERIFY(!s.main.SBDodaj->isEnabled());
        QCOMPARE(child<QLineEdit>(&s.main, "filtrPlanSzkolenRok")->text(), QString::number(QDate::currentDate().year()));

        // Given up, the login ends the program as at start.
        onModalWindowNamed("fLogin", [](QWidget *login) {
            // Escape here gives up the second login, which must end the program with exit code 0
            // as at start.
            QTest::keyClick(child<QLineEdit>(login, "user"), Qt::Key_Escape);
        });
        s.main.menuRelogin->trigger();
        QTRY_VERIFY(s.main.hasEnded());
        QCOMPARE(s.exitCode, 0);
    }

    void administratorIsOfferedExactAmounts_data()
    {
        // Each row gives who logs in, whether a question is expected, the answer queued for it,
        // and whether the money columns end up widened.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("widened");
        QTest::newRow("administrator agrees") << "admin" << true << true << true;
        QTest::newRow("administrator declines") << "admin" << true << false << false;
        QTest::newRow("other user is not asked") << "ola" << false << false << false;
    }
    void administratorIsOfferedExactAmounts()
    {
        QFETCH(QString, login);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, widened);
        // The database has narrow money columns. Only the administrator is asked about widening
        // them; agreeing widens them and adds one information box, while declining or another user
        // leaves them narrow.
        prepareDatabase(true);
        {
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            QVERIFY(!db.tryWriteAll({{db.DBFUUsers.insertSql, {{"NAZWA", "ola"}, {"HASLO", "tajne"}, {"OPIS", "Ola"}}},
                                     {db.DBFURights.insertSql, {{"NAZWA", "ola"}, {"UPR", "4"}}}}));
        }
        // An answer is queued only when a question is expected; pendingAnswers at 0 after login
        // shows it was used.
        if (asked)
            MessageBoxTestHook::queueAnswer(answer);
        Start s;
        startAndLogin(s, login, login == "admin" ? "mrowa" : "tajne");
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);

        QStringList questions, informations;
        for (const auto &r : MessageBoxTestHook::records())
            (r.kind == Hook::Question ? questions : informations) << r.title + ": " + r.text;
        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(questions[0].startsWith("Pytanie: "));
            QVERIFY2(questions[0].contains("12 345 679"), qPrintable(questions[0]));
        }
        QCOMPARE(informations.size(), widened ? 1 : 0);
        // An empty list of narrow columns is exactly the widened case.
        const QStringList narrow = SchemaUpgrade::narrowMoneyColumns(*s.windows.db);
        QCOMPARE(narrow.isEmpty(), widened);
        QVERIFY(s.windows.db->isConnected());
    }

    void noteDueTodayIsShownAtStart()
    {
        // A note dated today is written before the start. Its reminder must appear after login,
        // and its text is compared.
        prepareDatabase();
        {
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            // The date goes in as a dd.MM.yyyy string through the :D parameter.
            const QString today = QDate::currentDate().toString("dd.MM.yyyy");
            QVERIFY(db.execWrite("INSERT INTO NOTATKI (IDNOTATKI, DATA, OPIS, RESERVED) VALUES (5, :D, 'Przegląd BHP', '')",
                                 {{"D", today}}, 1));
        }
        Start s;
        QString reminder;
        // The reminder handler is armed inside the login handler, so it is waiting before the
        // login is confirmed.
        onNextModalWindow([&](QWidget *m) {
            onModalWindowNamed("fShowNotatka", [&](QWidget *note) {
                // If the text field is missing, the window name is stored instead, so the
                // comparison below fails with the name visible.
                reminder = note->findChild<QPlainTextEdit *>("notatka")
                               ? note->findChild<QPlainTextEdit *>("notatka")->toPlainText()
                               : note->objectName();
                note->close();
            });
            typeLogin(m, "admin", "mrowa");
        });
        s.main.show();
        QTRY_VERIFY(!s.main.startupPending());
        // QTRY_COMPARE is used because the reminder may come after startupPending has already
        // cleared.
        QTRY_COMPARE(reminder, QString("Przegląd BHP"));
    }

    void calendarsSpeakPolish_data()
    {
        // Each row names a window and the date field in it: a bare widget given a picker by
        // FormParts, or the notebook window.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("picker");
        // The date filter's calendar, as the organised trainings' page makes it.
        QTest::newRow("date filter") << "filtrData" << "DTPFiltrOd";
        QTest::newRow("notebook") << "fNotatki" << "DateTimePicker1";
    }

    // The tests run in the C locale, where Qt alone would say "December".
    void calendarsSpeakPolish()
    {
        QFETCH(QString, window);
        QFETCH(QString, picker);
        // Both windows are built in every row and only the chosen one is shown, so each row drives
        // one field.
        QWidget filter;
        filter.setObjectName("filtrData");
        FormParts::datePicker(&filter, "DTPFiltrOd");
        TfNotatki notes(NoteBook::current());
        QWidget *w = window == "filtrData" ? &filter : static_cast<QWidget *>(&notes);
        w->show();
        auto *field = child<QDateEdit>(w, picker);
        // The set date must read day.month.year with leading zeros before the calendar is opened.
        field->setDate(QDate(2026, 12, 7));
        QCOMPARE(field->text(), QString("07.12.2026"));

        // The drop-down arrow at the right end of the field opens the calendar.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
        QCalendarWidget *calendar = field->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        // The month button must show the Polish month name, even though the tests run in the C
        // locale.
        QCOMPARE(child<QToolButton>(calendar, "qt_calendar_monthbutton")->text(), QString("grudzień"));
        auto *days = child<QTableView>(calendar, "qt_calendar_calendarview");
        QStringList header;
        // Row 0 of the calendar view's model holds the day headers, and they are expected to start
        // with Monday.
        for (int c = 0; c < days->model()->columnCount(); ++c)
            header << days->model()->index(0, c).data().toString();
        QCOMPARE(header.join(' '), QString("pon. wt. śr. czw. pt. sob. niedz."));
    }

    void storedSizeIsUsedOnlyWhenWhole_data()
    {
        // The width is always written, and -1 is written as a plain value. The height is skipped
        // entirely for -2.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");  // -2: not stored at all
        QTest::addColumn<QSize>("shown");
        // When either value is missing or zero, the fallback size 850×567 is expected instead of
        // the stored one.
        QTest::newRow("width and height") << 900 << 640 << QSize(900, 640);
        QTest::newRow("width without height") << 1000 << -2 << QSize(850, 567);
        QTest::newRow("height of zero") << 1000 << 0 << QSize(850, 567);
        QTest::newRow("height without width") << -1 << 640 << QSize(850, 567);
    }

    void storedSizeIsUsedOnlyWhenWhole()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, shown);
        prepareDatabase();
        {
            IniFile ini(settingsFile());
            ini.writeInteger("OPTIONS", "mainWinWidth", width);
            // The -2 case leaves mainWinHeight out of the file.
            if (height != -2)
                ini.writeInteger("OPTIONS", "mainWinHeight", height);
            QVERIFY(ini.save());
        }
        Start s;
        startAndLogin(s);
        QCOMPARE(s.main.size(), shown);
    }

    // Whatever size was stored, the window with its frame opens wholly on
    // its screen.
    void windowOpensWhollyOnTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The sizes come from the primary screen's available area at data time: twice that area,
        // or 4 pixels short of it.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QTest::newRow("larger than the screen") << 2 * screen.width() << 2 * screen.height();
        QTest::newRow("nearly the screen") << screen.width() - 4 << screen.height() - 4;
    }

    void windowOpensWhollyOnTheScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        prepareDatabase();
        {
            IniFile ini(settingsFile());
            ini.writeInteger("OPTIONS", "mainWinWidth", width);
            ini.writeInteger("OPTIONS", "mainWinHeight", height);
            QVERIFY(ini.save());
        }
        Start s;
        startAndLogin(s);
        // frameGeometry includes the window frame, so the whole window, title bar included, must
        // fit the available area. The failure message prints its position and size.
        const QRect available = s.main.screen()->availableGeometry();
        QVERIFY2(available.contains(s.main.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(s.main.frameGeometry().x()).arg(s.main.frameGeometry().y())
                                .arg(s.main.frameGeometry().width()).arg(s.main.frameGeometry().height())));
    }

    // A size set in the normal state is written to the settings file. Maximizing afterwards leaves
    // both the in-memory width and the stored height as they were.
    void windowSizeIsRememberedOnlyInNormalState()
    {
        prepareDatabase();
        Start s;
        startAndLogin(s);
        s.main.showNormal();
        s.main.resize(1001, 701);
        // QTRY is used because the size reaches the file some time after the resize, not within
        // it.
        QTRY_COMPARE(IniFile(settingsFile()).readInteger("OPTIONS", "mainWinWidth", -1), 1001);
        s.main.showMaximized();
        QTRY_VERIFY(s.main.isMaximized());
        QTRY_VERIFY(s.main.width() != 1001);
        // The maximized width is different, yet the settings still hold 1001.
        QCOMPARE(TSettings::current().mainWinWidth, 1001);
        QCOMPARE(IniFile(settingsFile()).readInteger("OPTIONS", "mainWinHeight", -1), 701);
    }

    // With the default option, closing asks a question, and the answer "no" keeps the window open.
    // With the option off, closing asks nothing and leaves the settings file byte for byte the
    // same.
    void closingAsksOnlyWhenTheOptionSaysSo()
    {
        prepareDatabase();
        Start s;
        startAndLogin(s);
        MessageBoxTestHook::clearRecords();

        MessageBoxTestHook::queueAnswer(false);
        s.main.close();
        QVERIFY(s.main.isVisible());
        QCOMPARE(MessageBoxTestHook::lastText(), QString("Czy zakończyć pracę i zamknąć program?"));
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Pytanie"));

        TSettings::current().pytajPrzedZamknieciem = false;
        const QByteArray before = fileBytes(settingsFile());
        // 1234 serves as a marker: if the close wrote the settings, this width would change the
        // file's bytes.
        TSettings::current().mainWinWidth = 1234;  // would show up if written
        MessageBoxTestHook::clearRecords();
        s.main.close();
        QVERIFY(!s.main.isVisible());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        QCOMPARE(fileBytes(settingsFile()), before);
    }

    // One guard holds the instance lock, so a second guard cannot get it. TfMain then refuses to
    // start with no extra argument or with "OTHER", and starts only with "ENABLEMULTIRUN".
    void secondCopyIsRefusedUnlessAllowed()
    {
        // A private runtime folder: a Trenova running on this machine must
        // not decide the test.
        QTemporaryDir runtime;
        // The previous value is kept, and the scope guard puts it back even when a QVERIFY returns
        // early.
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", previous); });
        // The first guard holds the lock until the function returns, so every later attempt meets
        // it.
        SingleInstanceGuard first;
        QVERIFY(first.acquire());
        SingleInstanceGuard second;
        QVERIFY(!second.acquire());
        TfMain refused({"trenova"});
        QVERIFY(!refused.createdOk());
        TfMain other({"trenova", "OTHER"});
        QVERIFY(!other.createdOk());
        TfMain allowed({"trenova", "ENABLEMULTIRUN"});
        QVERIFY(allowed.createdOk());
    }

    void exceptionHookBranches()
    {
        // Three paths through the hook: an ordinary message, an inactive transaction that asks
        // whether to close, and a lost connection that is told only once. Each path also writes
        // its own error log line.
        TmyDataBase db;
        installDatabaseMessageSink(db);
        ExceptionHook::handle("coś poszło nie tak", "QPushButton", 2);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Błąd bazy danych"));
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QString("Wystąpił nieoczekiwany błąd. Orginalny komunikat: coś poszło nie tak (QPushButton; 2)"));
        QVERIFY(env->readErrorLog().contains("[0000000000]  coś poszło nie tak (QPushButton; 2)"));

        // The queued "no" answers the question about closing, so the program keeps running.
        MessageBoxTestHook::queueAnswer(false);
        ExceptionHook::handle("Transaction is not active", "TfMain", 0);
        QVERIFY(env->readErrorLog().contains("[0000731233]  Transaction is not active (TfMain; 0)"));
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().endsWith("Czy chcesz teraz zamknąć program?"));

        // A connection found gone is told once, with no offer to stop.
        MessageBoxTestHook::clearRecords();
        // The error carries code -902 and the isc_att_shutdown status from ibase.h. It is passed
        // twice, but only one box may result.
        const fb::Error lost(-902, "connection shutdown", {isc_att_shutdown});
        ExceptionHook::handleDatabaseError(lost, "TfMain", 0);
        ExceptionHook::handleDatabaseError(lost, "TfMain", 0);
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        QCOMPARE(MessageBoxTestHook::lastText(), DbMessages::connectionLost());
        QVERIFY(env->readErrorLog().contains("[0000731233]  connection shutdown TfMain"));
    }

    void errorLogKeyWritesThreeLinesAndOpensTheLog_data()
    {
        QTest::addColumn<bool>("systemOpensIt");
        QTest::newRow("opened") << true;
        QTest::newRow("nothing to open it with") << false;
    }

    // F12 writes three log lines, about the database location, the data folder and the install
    // folder, then asks the platform to open the log. If that fails, one information box gives the
    // log's path.
    void errorLogKeyWritesThreeLinesAndOpensTheLog()
    {
        QFETCH(bool, systemOpensIt);
        prepareDatabase();
        Start s;
        startAndLogin(s);
        MessageBoxTestHook::clearRecords();
        QList<QUrl> opened;
        // The first hook records each URL and reports success as the row says; the second hook is
        // left empty.
        PlatformServices::setHooksForTests({[&](const QUrl &u) {
                                                opened << u;
                                                return systemOpensIt;
                                            },
                                            {}});
        // The scope guard puts the default hooks back even if a check fails.
        auto restore = qScopeGuard([] { PlatformServices::setHooksForTests({}); });
        // The main window is made active so that the F12 key event reaches it.
        QApplication::setActiveWindow(&s.main);
        QTest::keyClick(&s.main, Qt::Key_F12);
        const QString log = env->readErrorLog();
        QVERIFY(log.contains("[9999999999]  db location=" + env->path("demo.fdb")));
        QVERIFY(log.contains("[9999999999]  AllUsert dir=" + env->dataDir()));
        QVERIFY(log.contains("[9999999999]  Install dir="));
        // Exactly one URL is expected: the error log as a local file.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(env->errorLog())});
        // When it cannot be opened, the user learns where it is.
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), systemOpensIt ? 0 : 1);
        if (!systemOpensIt) {
            QCOMPARE(records[0].title, QString("Informacja"));
            QCOMPARE(records[0].text, "Nie udało się otworzyć logu błędów. Log znajduje się w pliku:\n"
                                          + QDir::toNativeSeparators(env->errorLog()));
        }
    }
};

// The window placement is checked on a screen of the size the program is
// used on (the plain offscreen screen is smaller than the main window).
int main(int argc, char **argv)
{
    // On the offscreen platform a screen configuration is added, joined as a string literal with
    // TRENOVA_TEST_SCREEN. This must happen before QApplication is built, because the platform is
    // read then.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TRENOVA_TEST_SCREEN);
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps font-based sizes independent of the host's settings.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartup test;
    // This sets the source path that QFINDTESTDATA uses to find test files.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
