// The data module when the database misbehaves: a row locked by another
// connection, and a server that dies and comes back while the program runs.

#include "data/DbMessages.h"
#include "data/TmyDataBase.h"
#include "data/fb/EndRequest.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <thread>

namespace {

using Where = TestDatabase::Where;

qint64 number(TmyDataBase &db, const QString &sql)
{
    const auto rows = db.helperQuery(sql, {}, 1);
    return rows && rows->rowCount() == 1 ? rows->integer(0, 0) : -1;
}

SqlParams dictionaryRow(int key, const QString &opis, const QString &extra)
{
    return {{"IDSLOWNIKI", key}, {"TYP", "LOKAL"}, {"OPIS", opis}, {"DODATKOWE", extra}};
}

// Two rows in one transaction; nullopt when written.
std::optional<fb::Error> writePair(TmyDataBase &db, int number, QPair<int, int> keys)
{
    const QString &insert = db.DBFUDictionary.insertSql;
    const QString pair = QString::number(number);
    return db.tryWriteAll({{insert, dictionaryRow(keys.first, "R-a", pair)},
                           {insert, dictionaryRow(keys.second, "R-b", pair)}});
}

QPair<int, int> twoKeys(TmyDataBase &db)
{
    const int first = db.newKey(4);
    return {first, db.newKey(4)};
}

// A writer process (fault_writer) and what it printed so far.
struct WriterProcess {
    QProcess process;
    QStringList lines;
    QByteArray pending;
    int savesSeen = 0;

    void read()
    {
        pending += process.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            lines << line;
            if (line.startsWith("saved "))
                ++savesSeen;
        }
    }
    QStringList starting(const QString &prefix) const
    {
        QStringList found;
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                found << l;
        return found;
    }
};

}  // namespace

class TestServerFaults : public QObject {
    Q_OBJECT

private slots:
    void lockedRowGivesTheConflictMessageWithinTheTimeOut_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void lockedRowGivesTheConflictMessageWithinTheTimeOut()
    {
        QFETCH(bool, onServer);
        if (onServer)
            SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(false, onServer ? Where::Server : Where::Embedded);
        QVERIFY(t.isValid());
        QStringList shown;
        t.db().setMessageSink([&](const QString &, const QString &text) { shown << text; });
        constexpr int kTimeOut = 2;
        t.db().setLockTimeout(kTimeOut);
        const qint64 id = number(t.db(), "SELECT MIN(IDSLOWNIKI) FROM SLOWNIKI");
        const QString update = "UPDATE SLOWNIKI SET OPIS = :OPIS WHERE IDSLOWNIKI = :ID";

        // Another workstation changes the row and keeps its transaction open.
        fb::Attachment other;
        other.attach(t.location(), t.user(), t.password());
        fb::Transaction holding(other, fb::TxMode::ReadCommitted);
        holding.start();
        fb::Statement change(other);
        change.prepare(holding, update);
        change.bind("OPIS", "zajęty");
        change.bind("ID", id);
        change.execute();

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!t.db().execWrite(update, {{"OPIS", "mój"}, {"ID", id}}, 1));
        const qint64 waited = clock.elapsed();
        qInfo("a locked row was refused after %lld ms (time-out %d s)", waited, kTimeOut);
        // The engine counts the time-out in whole seconds, so the wait can end up
        // to a second early; an instant refusal would mean no waiting at all.
        QVERIFY2(waited >= (kTimeOut - 1) * 1000 && waited < kTimeOut * 1000 + 3000, qPrintable(QString::number(waited)));
        QCOMPARE(shown, QStringList{DbMessages::lockConflict()});
        const auto error = t.db().tryWrite(update, {{"OPIS", "mój"}, {"ID", id}});
        QVERIFY(error && error->lockConflict());

        // Once the other side is done the write goes through.
        change.close();
        holding.rollback();
        QVERIFY(t.db().execWrite(update, {{"OPIS", "mój"}, {"ID", id}}, 1));
        QCOMPARE(number(t.db(), QStringLiteral("SELECT COUNT(*) FROM SLOWNIKI WHERE OPIS = 'mój'")), 1);
    }

    // A server killed at the wrong moment came back with a generator below
    // keys it had handed out (seen in the rounds below): the next connection
    // moves it past the table's keys, so a new participant's save is not
    // refused for a key in use.
    void generatorBehindItsKeysIsMovedOnAtConnect()
    {
        TestDatabase t(true, Where::Embedded);
        QVERIFY(t.isValid());
        const qint64 highest = number(t.db(), "SELECT MAX(IDUCZESTNICY) FROM UCZESTNICY");
        QVERIFY(highest > 10);
        {
            OtherWorkstation other(t);
            QVERIFY(other.run("SET GENERATOR G_UCZESTNICY TO 3") >= 0);
        }
        t.db().disconnect();
        QVERIFY(t.db().connect(t.location(), t.user(), t.password()));
        QVERIFY2(t.db().newKey(2) > highest, qPrintable(t.env().readErrorLog()));
        QVERIFY(t.env().readErrorLog().contains(
            QStringLiteral("generator G_UCZESTNICY was %1 behind").arg(highest - 3)));
        // A generator ahead of its keys stays where it is.
        const qint64 budget = number(t.db(), "SELECT GEN_ID(G_BUDZET, 0) FROM RDB$DATABASE");
        t.db().disconnect();
        QVERIFY(t.db().connect(t.location(), t.user(), t.password()));
        QCOMPARE(number(t.db(), "SELECT GEN_ID(G_BUDZET, 0) FROM RDB$DATABASE"), budget);
    }

    void restartedServerIsUsedAgainWithoutRestartingTheProgram()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(false, Where::Server);
        QVERIFY(t.isValid());
        QStringList shown;
        t.db().setMessageSink([&](const QString &, const QString &text) { shown << text; });
        for (int i = 0; i < 10; ++i)
            QVERIFY(!writePair(t.db(), i, twoKeys(t.db())));

        const QPair<int, int> keys = twoKeys(t.db());
        QVERIFY(TestServer::control("kill"));
        // The write during which the loss is found fails.
        const auto lost = writePair(t.db(), 10, keys);
        QVERIFY(lost);
        QVERIFY2(lost->connectionLost(), qPrintable(lost->message()));
        QVERIFY(!t.db().isConnected());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(TestServer::control("start"));
        const qint64 serverBack = clock.elapsed();
        // The next action (here taking a key) connects again by itself.
        clock.restart();
        const QPair<int, int> newKeys = twoKeys(t.db());
        QVERIFY(newKeys.first > 0 && newKeys.second > 0);
        QVERIFY(!writePair(t.db(), 11, newKeys));
        qInfo("server back in %lld ms; the next write reconnected and wrote in %lld ms", serverBack, clock.elapsed());
        QVERIFY(t.db().isConnected());
        QCOMPARE(number(t.db(), "SELECT COUNT(*) FROM SLOWNIKI WHERE OPIS STARTING WITH 'R-'"), 22);
        QCOMPARE(number(t.db(), "SELECT COUNT(*) FROM SLOWNIKI WHERE OPIS STARTING WITH 'R-' AND DODATKOWE = '10'"), 0);
        QVERIFY(shown.count(DbMessages::connectionLost()) <= 1);
    }

    // The rehearsal of a crashing server: two workstations (processes) keep
    // saving employees, participants and budgets through the data module
    // while the server is killed (-9) at a random moment and started again,
    // 20 times. Every save a writer saw committed is there, once and whole,
    // nothing else is, and each writer goes on by itself after each restart.
    void killedServerRoundsLoseNothing()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(true, Where::Server);
        QVERIFY(t.isValid());
        const qint64 run = number(t.db(), "SELECT MIN(IDHARMONOGRAM) FROM HARMONOGRAM");
        QVERIFY(run > 0);
        t.db().disconnect();

        constexpr int kWriters = 2;
        constexpr int kRounds = 20;
        WriterProcess writers[kWriters];
        auto stopAll = qScopeGuard([&] {
            for (WriterProcess &w : writers) {
                w.process.kill();
                w.process.waitForFinished(5000);
            }
        });
        for (int i = 0; i < kWriters; ++i) {
            writers[i].process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writers[i].process.start(FAULT_WRITER, {t.location(), t.user(), t.password(), QString::number(i + 1),
                                                    QString::number(run)});
            QVERIFY(writers[i].process.waitForStarted());
        }
        auto readAll = [&] {
            for (WriterProcess &w : writers)
                w.read();
        };
        // Each writer goes on saving (after a restart: reconnects) within the time.
        auto allSaving = [&](int since[kWriters], int timeoutMs) {
            return QTest::qWaitFor(
                [&] {
                    readAll();
                    for (int i = 0; i < kWriters; ++i)
                        if (writers[i].savesSeen <= since[i] || writers[i].process.state() != QProcess::Running)
                            return false;
                    return true;
                },
                timeoutMs);
        };
        int seen[kWriters] = {0, 0};
        QVERIFY2(allSaving(seen, 30000), "the writers did not start saving");

        // Per writer and round: from the server answering again to the
        // writer's first save after the loss (its "back" line).
        QList<qint64> reconnectMs;
        QElapsedTimer clock;
        for (int round = 1; round <= kRounds; ++round) {
            QTest::qWait(300 + QRandomGenerator::global()->bounded(1200));
            QVERIFY(TestServer::control("kill"));
            readAll();
            qsizetype backs[kWriters];
            for (int i = 0; i < kWriters; ++i)
                backs[i] = writers[i].starting("back ").size();
            QVERIFY(TestServer::control("start"));
            clock.start();
            qint64 backAt[kWriters] = {-1, -1};
            const bool allBack = QTest::qWaitFor(
                [&] {
                    readAll();
                    bool all = true;
                    for (int i = 0; i < kWriters; ++i) {
                        if (backAt[i] < 0 && writers[i].starting("back ").size() > backs[i])
                            backAt[i] = clock.elapsed();
                        all = all && backAt[i] >= 0 && writers[i].process.state() == QProcess::Running;
                    }
                    return all;
                },
                30000);
            QVERIFY2(allBack, qPrintable(QStringLiteral("round %1: a writer did not go on").arg(round)));
            for (qint64 ms : backAt)
                reconnectMs << ms;
        }
        QTest::qWait(300);
        for (WriterProcess &w : writers) {
            w.process.closeWriteChannel();
            QVERIFY(w.process.waitForFinished(30000));
            w.read();
            QCOMPARE(w.process.exitCode(), 0);
            QCOMPARE(w.lines.last(), QString("stopped"));
            QVERIFY2(w.starting("failed ").isEmpty(), qPrintable(w.starting("failed ").join('\n')));
        }
        stopAll.dismiss();

        // The database against what the writers saw committed.
        QVERIFY(t.db().connect(t.location(), t.user(), t.password()));
        int written = 0, lost = 0, duplicated = 0, halfWritten = 0;
        QStringList problems;
        QStringList employees;
        for (const WriterProcess &w : writers) {
            for (const QString &line : w.starting("saved ")) {
                const QStringList f = line.split(' ');
                ++written;
                qint64 count = -1;
                if (f[1] == "E") {
                    employees << f[2];
                    count = number(t.db(), QStringLiteral("SELECT COUNT(*) FROM PRACOWNICY WHERE NREW = '%1' AND "
                                                          "NAZWISKO = 'Zapisujący %1' AND INNE = '%1'")
                                               .arg(f[2]));
                } else if (f[1] == "P") {
                    count = number(t.db(), QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE IDUCZESTNICY = %1 AND "
                                                          "NREW = '%2' AND INNE = '%2' AND IDHARMONOGRAM = %3")
                                               .arg(f[2], f[3])
                                               .arg(run));
                } else {
                    count = number(t.db(), QStringLiteral("SELECT COUNT(*) FROM BUDZET WHERE ROK = %1 AND CK = %2")
                                               .arg(f[3], f[4]));
                }
                if (count == 0) {
                    ++lost;
                    problems << "lost: " + line;
                } else if (count > 1) {
                    ++duplicated;
                    problems << "twice: " + line;
                }
            }
        }
        // Rows of the writers beyond what they saw committed, or not whole:
        // a participant or budget without its employee, an employee or
        // participant twice.
        const qint64 rows = number(t.db(), "SELECT COUNT(*) FROM PRACOWNICY WHERE NREW STARTING WITH 'W'")
                            + number(t.db(), QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE IDHARMONOGRAM = %1 "
                                                            "AND NREW STARTING WITH 'W'")
                                                 .arg(run))
                            + number(t.db(), "SELECT COUNT(*) FROM BUDZET WHERE ROK > 3000");
        halfWritten += int(number(t.db(), QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY U WHERE U.NREW STARTING WITH "
                                                         "'W' AND NOT EXISTS (SELECT 1 FROM PRACOWNICY P WHERE P.NREW = "
                                                         "U.NREW)")))
                       + int(number(t.db(), "SELECT COUNT(*) FROM BUDZET B WHERE ROK > 3000 AND NOT EXISTS (SELECT 1 "
                                            "FROM PRACOWNICY P WHERE P.NREW = B.INNE)"));
        duplicated += int(number(t.db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT NREW FROM UCZESTNICY WHERE "
                                                        "IDHARMONOGRAM = %1 GROUP BY NREW HAVING COUNT(*) > 1)")
                                             .arg(run)));
        const qint64 extra = rows - written;
        std::sort(reconnectMs.begin(), reconnectMs.end());
        QList<qint64> outage;  // as each writer saw it: from the loss to its next save
        for (const WriterProcess &w : writers)
            for (const QString &line : w.starting("back "))
                outage << line.section(' ', 1).toLongLong();
        std::sort(outage.begin(), outage.end());
        qInfo("%d rounds, %d writers: rows written %d, lost %d, duplicated %d, half-written %d, rows nobody saw "
              "committed %lld; a writer saving again after the server answered: median %lld ms, longest %lld ms; "
              "the loss as a writer saw it (down, restart, reconnect): median %lld ms, longest %lld ms",
              kRounds, kWriters, written, lost, duplicated, halfWritten, extra, reconnectMs.at(reconnectMs.size() / 2),
              reconnectMs.last(), outage.at(outage.size() / 2), outage.last());
        QStringList reused;
        for (const WriterProcess &w : writers)
            reused << w.starting("reused ");
        qInfo("keys handed out again by the restarted server: %lld; generators G_UCZESTNICY %lld (highest key %lld), "
              "G_BUDZET %lld (highest key %lld)",
              qint64(reused.size()), number(t.db(), "SELECT GEN_ID(G_UCZESTNICY, 0) FROM RDB$DATABASE"),
              number(t.db(), "SELECT MAX(IDUCZESTNICY) FROM UCZESTNICY"),
              number(t.db(), "SELECT GEN_ID(G_BUDZET, 0) FROM RDB$DATABASE"),
              number(t.db(), "SELECT MAX(IDBUDZET) FROM BUDZET"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(lost, 0);
        QCOMPARE(duplicated, 0);
        QCOMPARE(halfWritten, 0);
        QCOMPARE(extra, 0);
        QVERIFY(written > kRounds * kWriters);
    }

    // A frozen server (SIGSTOP) answers nothing and closes nothing: the write
    // under way gives up once the call has gone unanswered for the bound (or
    // at once when the program is asked to end), with the lost-connection
    // message, and the next write after the server wakes reconnects.
    void frozenServerWriteGivesUpWithTheLostConnectionMessage_data()
    {
        QTest::addColumn<bool>("askedToEnd");
        QTest::newRow("bound") << false;
        QTest::newRow("asked to end") << true;
    }
    void frozenServerWriteGivesUpWithTheLostConnectionMessage()
    {
        QFETCH(bool, askedToEnd);
        SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(false, Where::Server);
        QVERIFY(t.isValid());
        QStringList shown;
        t.db().setMessageSink([&](const QString &, const QString &text) { shown << text; });
        constexpr int kBoundMs = 3000;
        static constexpr int kSignalAfterMs = 1000;
        t.db().setCallTimeout(askedToEnd ? 0 : kBoundMs);
        QCOMPARE(t.db().DBFTransaction.transaction().attachment().callTimeout(), askedToEnd ? 0 : kBoundMs);
        const QPair<int, int> keys = twoKeys(t.db());
        const QString &insert = t.db().DBFUDictionary.insertSql;

        QVERIFY(TestServer::control("freeze"));
        auto thaw = qScopeGuard([] { TestServer::control("thaw"); });
        std::thread signal;
        if (askedToEnd)
            signal = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kSignalAfterMs));
                // What the handler of SIGTERM, SIGINT and SIGHUP does.
                fb::Attachment::abortCallsInProgress();
            });
        QElapsedTimer clock;
        clock.start();
        const bool written = t.db().execWrite(insert, dictionaryRow(keys.first, "F-a", "frozen"), 1);
        const qint64 waited = clock.elapsed();
        if (signal.joinable())
            signal.join();
        qInfo("a write to the frozen server gave up after %lld ms", waited);
        QVERIFY(!written);
        const int expected = askedToEnd ? kSignalAfterMs : kBoundMs;
        QVERIFY2(waited >= expected - 100 && waited < expected + 1500, qPrintable(QString::number(waited)));
        QCOMPARE(shown, QStringList{DbMessages::connectionLost()});
        QVERIFY(!t.db().isConnected());

        QVERIFY(TestServer::control("thaw"));
        thaw.dismiss();
        if (askedToEnd) {
            // The program is ending: it does not connect again.
            QVERIFY(fb::endRequested());
            clock.restart();
            QVERIFY(!t.db().execWrite(insert, dictionaryRow(keys.second, "F-b", "ending"), 1));
            QVERIFY(clock.elapsed() < 500);
            QVERIFY(!t.db().isConnected());
            // As when the signal handling is taken down.
            fb::clearEndRequest();
        }
        clock.restart();
        QVERIFY(t.db().execWrite(insert, dictionaryRow(keys.second, "F-b", "thawed"), 1));
        qInfo("after the server woke the next write reconnected and wrote in %lld ms", clock.elapsed());
        QVERIFY(t.db().isConnected());
        QCOMPARE(number(t.db(), "SELECT COUNT(*) FROM SLOWNIKI WHERE OPIS STARTING WITH 'F-'"), 1);
        QCOMPARE(shown, QStringList{DbMessages::connectionLost()});
    }
};

QTEST_GUILESS_MAIN(TestServerFaults)
#include "tst_server_faults.moc"
