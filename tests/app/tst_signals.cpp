// SIGTERM, SIGINT and SIGHUP: the program closes as on a normal close and
// keeps what was typed, in the test process and as a real running program.

#include "access/LoginState.h"
#include "app/AppWindows.h"
#include "app/SignalHandling.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "notes/NoteBook.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

using Start = ProgramStart;

// Whether the process has the file open (the program attaches its
// embedded database before the login window comes up).
bool hasOpen(qint64 pid, const QString &file)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QString target = QFileInfo(file).canonicalFilePath();
    for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

void addSignalRows()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

}  // namespace

class TestSignals : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString database() const { return env->path("demo.fdb"); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        QVERIFY(env->createDatabase(database(), true));
        QVERIFY(ConnectionStore::write({database(), "SYSDBA", "x"}));
        IniFile ini(env->dataDir() + "/Trenova.ini");
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        ini.writeBool("OPTIONS", "pytajPrzedZamknieciem", true);
        QVERIFY(ini.save());
    }
    void cleanup()
    {
        MessageBoxTestHook::disable();
        env.reset();
    }

    void signalClosesLikeTheUserWithoutTheQuestion_data() { addSignalRows(); }
    void signalClosesLikeTheUserWithoutTheQuestion()
    {
        QFETCH(int, signalNumber);
        Start s;
        SignalHandling handling(s.main);
        QVERIFY(handling.isInstalled());
        onNextModalWindow([&](QWidget *login) {
            QTest::keyClicks(login->findChild<QLineEdit *>("user"), "admin");
            QTest::keyClicks(login->findChild<QLineEdit *>("pwd"), "mrowa");
            QTest::mouseClick(login->findChild<QToolButton *>("SpeedButton4"), Qt::LeftButton);
        });
        s.main.show();
        QTRY_VERIFY(!s.main.startupPending() || s.main.hasEnded());
        QVERIFY(!s.main.hasEnded());
        QVERIFY(TSettings::current().pytajPrzedZamknieciem);

        // The signal comes while the notebook is open with a note typed in.
        onModalWindowNamed("fNotatki", [&](QWidget *notes) {
            typeText(child<QPlainTextEdit>(notes, "notatka"), "Przerwana sygnałem");
            ::raise(signalNumber);
        });
        s.main.menuShowNotes->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(s.main.hasEnded(), 5000);
        QCOMPARE(handling.receivedSignal(), signalNumber);
        QVERIFY(!s.main.isVisible());
        QCOMPARE(s.exitCode, 0);
        // No question was asked (the hook fails the test on one) and the
        // connection was never shut down under the window.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        QVERIFY(s.windows.db->isConnected());
        NoteBook stored;
        QVERIFY(stored.load(*s.windows.db));
        QCOMPARE(stored.slot(1).text, QString("Przerwana sygnałem"));
    }

    // A signal while the shown note holds what the database cannot store:
    // nobody is there to correct it, so the window closes anyway, the other
    // notes are written, and the shown one's text is kept in the error log.
    void signalKeepsTheOtherNotesWhenTheShownOneCannotBeStored()
    {
        Start s;
        SignalHandling handling(s.main);
        onNextModalWindow([&](QWidget *login) {
            QTest::keyClicks(login->findChild<QLineEdit *>("user"), "admin");
            QTest::keyClicks(login->findChild<QLineEdit *>("pwd"), "mrowa");
            QTest::mouseClick(login->findChild<QToolButton *>("SpeedButton4"), Qt::LeftButton);
        });
        s.main.show();
        QTRY_VERIFY(!s.main.startupPending() || s.main.hasEnded());
        QVERIFY(!s.main.hasEnded());

        onModalWindowNamed("fNotatki", [&](QWidget *notes) {
            typeText(child<QPlainTextEdit>(notes, "notatka"), "Pierwsza zostaje");
            QTest::mouseClick(child<QPushButton>(notes, "next"), Qt::LeftButton);
            typeText(child<QPlainTextEdit>(notes, "notatka"), "Kurs Курс ✓");
            ::raise(SIGTERM);
        });
        s.main.menuShowNotes->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(s.main.hasEnded(), 3000);
        QCOMPARE(s.exitCode, 0);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        NoteBook stored;
        QVERIFY(stored.load(*s.windows.db));
        QCOMPARE(stored.slot(1).text, QString("Pierwsza zostaje"));
        QVERIFY(NoteBook::isBlank(stored.slot(2).text));
        QVERIFY2(env->readErrorLog().contains("Kurs Курс ✓"), qPrintable(env->readErrorLog()));
    }

    // The server froze (SIGSTOP) while the user switched to a tab: the
    // reading waits for an answer that never comes. SIGTERM aborts it at
    // once instead of after the call's bound, and the program closes.
    void signalWhileACallWaitsForAFrozenServer()
    {
        SKIP_WITHOUT_TEST_SERVER();
        const QString location = TestServer::newLocation("sygnal");
        QVERIFY(env->createDatabase(location, true, TestServer::user(), TestServer::password()));
        QVERIFY(ConnectionStore::write({location, TestServer::user(), TestServer::password()}));
        Start s;
        SignalHandling handling(s.main);
        QVERIFY(handling.isInstalled());
        QVERIFY(s.logIn());
        QVERIFY(s.windows.db->isConnected());

        QVERIFY(TestServer::control("freeze"));
        auto thaw = qScopeGuard([] { TestServer::control("thaw"); });
        static constexpr int kSignalAfterMs = 1000;
        std::thread sender([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSignalAfterMs));
            ::kill(::getpid(), SIGTERM);
        });
        QElapsedTimer clock;
        clock.start();
        s.main.host().action("menuKatalog")->trigger();
        const qint64 returned = clock.elapsed();
        sender.join();
        QTRY_VERIFY_WITH_TIMEOUT(s.main.hasEnded(), 10000);
        qInfo("the tab's reading returned %lld ms after the click; the program ended after %lld ms", returned,
              clock.elapsed());
        QVERIFY2(returned < kSignalAfterMs + 2000, qPrintable(QString::number(returned)));
        QCOMPARE(handling.receivedSignal(), SIGTERM);
        QCOMPARE(s.exitCode, 0);
        QVERIFY2(env->readErrorLog().contains("server call aborted"), qPrintable(env->readErrorLog()));
    }

    void runningProgramExitsWithinSeconds_data() { addSignalRows(); }
    void runningProgramExitsWithinSeconds()
    {
        QFETCH(int, signalNumber);
        QProcess program;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(e);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TRENOVA_EXECUTABLE, {"ENABLEMULTIRUN"});
        QVERIFY(program.waitForStarted());
        auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished(5000);
        });
        // Connected, the login window waiting for a user.
        QTRY_VERIFY_WITH_TIMEOUT(hasOpen(program.processId(), database()), 30000);
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY2(program.waitForFinished(5000), "the program is still running 5 s after the signal");
        qInfo("signal %d: the program exited after %lld ms", signalNumber, clock.elapsed());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestSignals)
#include "tst_signals.moc"
