// The program coming up and going down, driven as a user would: stored
// connection or none, the setup window, the login, the first paint, the
// window size memory and the closing question.

#include "access/LoginState.h"
#include "app/AppWindows.h"
#include "app/ExceptionHook.h"
#include "app/PlatformServices.h"
#include "app/SingleInstanceGuard.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "support/TestEnvironment.h"
#include "support/MessageBoxTestSupport.h"
#include "support/UserSteps.h"

#include "extras/uPoradaDnia.h"

#include <QAction>
#include <ibase.h>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using Hook = MessageBoxTestHook::Kind;

// One start of the program in a private environment.
struct Start {
    TfMain main{{"trenova", "ENABLEMULTIRUN"}};
    AppWindows windows{main};
    int exitCode = -1;

    Start()
    {
        TfMain::setExitHandler([this](int code) { exitCode = code; });
        main.setWindows(&windows);
    }
    ~Start() { TfMain::setExitHandler([](int) {}); }
};

void typeLogin(QWidget *login, const QString &name, const QString &password)
{
    auto *user = login->findChild<QLineEdit *>("user");
    auto *pwd = login->findChild<QLineEdit *>("pwd");
    QVERIFY(user && pwd);
    user->clear();
    pwd->clear();
    QTest::keyClicks(user, name);
    QTest::keyClicks(pwd, password);
    QTest::mouseClick(login->findChild<QToolButton *>("SpeedButton4"), Qt::LeftButton);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString settingsFile() const { return env->dataDir() + "/Trenova.ini"; }

    // A demo database stored as the connection; the tip of the day off.
    void prepareDatabase()
    {
        QVERIFY(env->createDatabase(env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(settingsFile());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
    }

    // Starts and logs in as the given user; returns once the first paint ran.
    void startAndLogin(Start &s, const QString &name = "admin", const QString &password = "mrowa")
    {
        onNextModalWindow([&](QWidget *m) {
            QCOMPARE(m->objectName(), QString("fLogin"));
            typeLogin(m, name, password);
        });
        s.main.show();
        QTRY_VERIFY(!s.main.startupPending() || s.main.hasEnded());
        QVERIFY(!s.main.hasEnded());
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        TinfoForm::setQuitting(false);
        MessageBoxTestHook::enable();
        MessageBoxTestHook::setFailureHandler([](const QString &why) { QFAIL(qPrintable(why)); });
        TSettings::current() = TSettings();
        LoginState::current() = LoginState();
    }
    void cleanup()
    {
        MessageBoxTestHook::disable();
        env.reset();
    }

    void noStoredConnectionGoesStraightToSetupAndEnds()
    {
        Start s;
        int boxesBeforeSetup = -1;
        onNextModalWindow([&](QWidget *m) {
            QCOMPARE(m->objectName(), QString("fManageDB"));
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

    void refusedConnectionWarnsFirst()
    {
        QVERIFY(ConnectionStore::write({env->path("missing.fdb"), "SYSDBA", "x"}));
        Start s;
        int boxesBeforeSetup = -1;
        onNextModalWindow([&](QWidget *m) {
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

    void databaseInUseElsewhereEndsWithoutOfferingANewOne()
    {
        prepareDatabase();
        DatabaseHeldElsewhere other(env->path("demo.fdb"));
        QVERIFY(other.isHolding());
        Start s;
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

    void setupThatCreatesADatabaseLetsTheStartGoOn()
    {
        Start s;
        onNextModalWindow([&](QWidget *m) {
            m->findChild<QAbstractButton *>("cbAddDemoData1")->click();
            // The login follows the setup window.
            onModalWindowNamed("fLogin", [&](QWidget *login) { typeLogin(login, "admin", "mrowa"); }, 30000);
            QTest::mouseClick(m->findChild<QAbstractButton *>("SpeedButton3"), Qt::LeftButton);
        });
        // The tip of the day comes up at the first paint of a new machine.
        bool tipShown = false;
        onModalWindowNamed("fPoradaDnia", [&](QWidget *tip) {
            tipShown = true;
            tip->close();
        }, 60000);
        s.main.show();
        QTRY_VERIFY_WITH_TIMEOUT(!s.main.startupPending(), 60000);
        QVERIFY(tipShown);
        QVERIFY(!s.main.hasEnded());
        QCOMPARE(s.main.statusText(1), QString("admin, Administrator"));
    }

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

    void loginBringsUpTheMainWindow()
    {
        prepareDatabase();
        {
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
        QCOMPARE(s.main.filtrPlanSzkolenRok->text(), QString::number(QDate::currentDate().year()));
        // The seeded period "Kwartał" is three months again.
        auto rows = s.windows.db->helperQuery("SELECT DODATKOWE FROM SLOWNIKI WHERE IDSLOWNIKI=3", {}, 1);
        QVERIFY(rows && rows->rowCount() == 1);
        QCOMPARE(rows->text(0, 0), QString("3"));
        // The first paint wrote the options, the hints are done with.
        IniFile ini(settingsFile());
        QCOMPARE(ini.readString("OPTIONS", "cbFirstLog"), QString("0"));
        QCOMPARE(ini.readString("VERSION", "main"), QString("2.3"));
    }

    void reconnectCommandSaysWhetherItWorked_data()
    {
        QTest::addColumn<bool>("fileGone");
        QTest::newRow("database back") << false;
        QTest::newRow("database file gone") << true;
    }

    void reconnectCommandSaysWhetherItWorked()
    {
        QFETCH(bool, fileGone);
        prepareDatabase();
        Start s;
        startAndLogin(s);
        QTest::mouseClick(s.main.SBSlowniki, Qt::LeftButton);
        QTest::mouseClick(s.main.SBOsobowa, Qt::LeftButton);
        QCOMPARE(s.main.osobowaGrid->model()->rowCount(), 13);
        QVERIFY(OtherWorkstation(env->path("demo.fdb")).cutOthers());
        if (fileGone)
            QVERIFY(QFile::rename(env->path("demo.fdb"), env->path("moved.fdb")));
        MessageBoxTestHook::clearRecords();

        s.main.menuReconnect->trigger();
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].text, fileGone ? DbMessages::connectFailure(DbMessages::ConnectCause::FileMissing,
                                                                        env->path("demo.fdb"))
                                           : DbMessages::reconnected());
        QCOMPARE(s.windows.db->isConnected(), !fileGone);
        // The visible register is read again over the new connection.
        QCOMPARE(s.main.osobowaGrid->model()->rowCount(), fileGone ? 0 : 13);
        if (fileGone) {
            // With the file back, the next ordinary action connects by itself.
            QVERIFY(QFile::rename(env->path("moved.fdb"), env->path("demo.fdb")));
            QCoreApplication::processEvents();
            QTest::mouseClick(s.main.SBOsobowa, Qt::LeftButton);
            QVERIFY(s.windows.db->isConnected());
            QCOMPARE(s.main.osobowaGrid->model()->rowCount(), 13);
            QCOMPARE(MessageBoxTestHook::records().size(), 1);
        }
    }

    void hintsStopAfterTheFirstLogin()
    {
        prepareDatabase();
        for (bool expectHints : {true, false}) {
            Start s;
            bool hintsShown = !expectHints;
            onNextModalWindow([&](QWidget *m) {
                hintsShown = m->findChild<QLabel *>("info1")->isVisible();
                typeLogin(m, "admin", "mrowa");
            });
            s.main.show();
            QTRY_VERIFY(!s.main.startupPending());
            QCOMPARE(hintsShown, expectHints);
        }
    }

    void rightsDecideTheModuleButtons()
    {
        prepareDatabase();
        {
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            QVERIFY(!db.tryWriteAll({{db.DBFUUsers.insertSql, {{"NAZWA", "ola"}, {"HASLO", "tajne"}, {"OPIS", "Ola"}}},
                                     {db.DBFURights.insertSql, {{"NAZWA", "ola"}, {"UPR", "11"}}},
                                     {db.DBFURights.insertSql, {{"NAZWA", "ola"}, {"UPR", "12"}}}}));
        }
        Start s;
        startAndLogin(s, "ola", "tajne");
        QCOMPARE(s.main.statusText(1), QString("ola, Ola"));
        for (QToolButton *b : {s.main.SBKatalog, s.main.SBBudzet, s.main.SBWymagania, s.main.SBOrganizacja})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (QToolButton *b : {s.main.SBStart, s.main.SBSlowniki, s.main.SBRaporty})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!s.main.menuUsers->isEnabled());
        QVERIFY(!s.main.SBOsobowa->isEnabled());
        QVERIFY(s.main.menuShowNotes->isEnabled());
    }

    void noteDueTodayIsShownAtStart()
    {
        prepareDatabase();
        {
            TmyDataBase db;
            QVERIFY(db.connectFromStore(true) == 0);
            const QString today = QDate::currentDate().toString("dd.MM.yyyy");
            QVERIFY(db.execWrite("INSERT INTO NOTATKI (IDNOTATKI, DATA, OPIS, RESERVED) VALUES (5, :D, 'Przegląd BHP', '')",
                                 {{"D", today}}, 1));
        }
        Start s;
        QString reminder;
        onNextModalWindow([&](QWidget *m) {
            onModalWindowNamed("fShowNotatka", [&](QWidget *note) {
                reminder = note->findChild<QPlainTextEdit *>("notatka")
                               ? note->findChild<QPlainTextEdit *>("notatka")->toPlainText()
                               : note->objectName();
                note->close();
            });
            typeLogin(m, "admin", "mrowa");
        });
        s.main.show();
        QTRY_VERIFY(!s.main.startupPending());
        QTRY_COMPARE(reminder, QString("Przegląd BHP"));
    }

    void windowSizeIsRememberedOnlyInNormalState()
    {
        prepareDatabase();
        Start s;
        startAndLogin(s);
        s.main.showNormal();
        s.main.resize(1001, 701);
        QTRY_COMPARE(IniFile(settingsFile()).readInteger("OPTIONS", "mainWinWidth", -1), 1001);
        s.main.showMaximized();
        QTRY_VERIFY(s.main.isMaximized());
        QTRY_VERIFY(s.main.width() != 1001);
        QCOMPARE(TSettings::current().mainWinWidth, 1001);
        QCOMPARE(IniFile(settingsFile()).readInteger("OPTIONS", "mainWinHeight", -1), 701);
    }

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
        TSettings::current().mainWinWidth = 1234;  // would show up if written
        MessageBoxTestHook::clearRecords();
        s.main.close();
        QVERIFY(!s.main.isVisible());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        QCOMPARE(fileBytes(settingsFile()), before);
    }

    void secondCopyIsRefusedUnlessAllowed()
    {
        // A private runtime folder: a Trenova running on this machine must
        // not decide the test.
        QTemporaryDir runtime;
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", previous); });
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
        TmyDataBase db;
        installDatabaseMessageSink(db);
        ExceptionHook::handle("coś poszło nie tak", "QPushButton", 2);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Błąd bazy danych"));
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QString("Wystąpił nieoczekiwany błąd. Orginalny komunikat: coś poszło nie tak (QPushButton; 2)"));
        QVERIFY(env->readErrorLog().contains("[0000000000]  coś poszło nie tak (QPushButton; 2)"));

        MessageBoxTestHook::queueAnswer(false);
        ExceptionHook::handle("Transaction is not active", "TfMain", 0);
        QVERIFY(env->readErrorLog().contains("[0000731233]  Transaction is not active (TfMain; 0)"));
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().endsWith("Czy chcesz teraz zamknąć program?"));

        // A connection found gone is told once, with no offer to stop.
        MessageBoxTestHook::clearRecords();
        const fb::Error lost(-902, "connection shutdown", {isc_att_shutdown});
        ExceptionHook::handleDatabaseError(lost, "TfMain", 0);
        ExceptionHook::handleDatabaseError(lost, "TfMain", 0);
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        QCOMPARE(MessageBoxTestHook::lastText(), DbMessages::connectionLost());
        QVERIFY(env->readErrorLog().contains("[0000731233]  connection shutdown TfMain"));
    }

    void errorLogCommandWritesThreeLinesAndOpensTheLog()
    {
        Start s;
        QList<QUrl> opened;
        PlatformServices::setHooksForTests({[&](const QUrl &u) { opened << u; }, {}});
        s.main.Otwrzlogbdwerrorlog1->trigger();
        PlatformServices::setHooksForTests({});
        const QString log = env->readErrorLog();
        QVERIFY(log.contains("[9999999999]  db location="));
        QVERIFY(log.contains("[9999999999]  AllUsert dir=" + env->dataDir()));
        QVERIFY(log.contains("[9999999999]  Install dir="));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(env->errorLog())});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
