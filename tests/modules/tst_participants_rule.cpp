// One employee once per organised training, kept by the database: two
// workstations adding him at the same moment, and databases made before
// the rule existed.

#include "data/SchemaUpgrade.h"
#include "data/TmyDataBase.h"
#include "modules/ParticipantsList.h"
#include "modules/uUczestnik.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// What the participant window writes for a new participant.
std::optional<fb::Error> addParticipant(TmyDataBase &db, int key, qint64 training, const QString &nrew)
{
    ParticipantCard card;
    card.nrew = nrew;
    card.inne = "r";
    return db.tryWriteAll(ParticipantsList::insertSteps(db, card, key, training));
}

}  // namespace

class TestParticipantsRule : public QObject {
    Q_OBJECT

    qint64 count(TmyDataBase &db, const QString &sql)
    {
        const auto rows = db.helperQuery(sql, {}, 1);
        return rows && rows->rowCount() ? rows->integer(0, 0) : -1;
    }

    // A database without the unique index: made by an earlier version and
    // still holding an employee twice in a run, it keeps only the program's
    // own check (SchemaUpgrade::ensureParticipantRule).
    static void dropIndex(const TestDatabase &t)
    {
        OtherWorkstation older(t);
        QCOMPARE(older.run("DROP INDEX UQ_UCZESTNICY_NREW"), qint64(0));
    }

    static void addRuns(const TestDatabase &t, int first, int count)
    {
        OtherWorkstation office(t);
        for (int id = first; id < first + count; ++id)
            QCOMPARE(office.run(QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, "
                                               "CENA, ORGANIZATOR, TRENER, OCENA, STATUS) VALUES (%1, 1, 20240101, "
                                               "20240102, 0, 0, 0, 0, 'N')")
                                    .arg(id)),
                     qint64(1));
    }

    static void where_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("embedded, unique index") << false << true;
        QTest::newRow("embedded, no index") << false << false;
        QTest::newRow("server, no index") << true << false;
    }

private slots:
    void twoWorkstationsAddingTheSameEmployeeEndWithOneRow_data() { where_data(); }
    void twoWorkstationsAddingTheSameEmployeeEndWithOneRow()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, indexed);
        if (onServer)
            SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(true, onServer ? TestDatabase::Where::Server : TestDatabase::Where::Embedded);
        QVERIFY(t.isValid());
        if (!indexed)
            dropIndex(t);
        // Each workstation has its own data module and connection, in its
        // own thread; both start each round together.
        constexpr int kRounds = 12;
        addRuns(t, 2000, kRounds);
        std::atomic<int> ready{0};
        std::atomic<int> round{-1};
        std::atomic<int> refused{0}, failed{0};
        auto workstation = [&](int id) {
            return QThread::create([&, id] {
                TmyDataBase db;
                if (!db.connect(t.location(), t.user(), t.password())) {
                    ++failed;
                    return;
                }
                for (int r = 0; r < kRounds; ++r) {
                    ++ready;
                    while (round.load() < r)
                        QThread::yieldCurrentThread();
                    const auto error = addParticipant(db, 5000 + r * 2 + id, 2000 + r, QStringLiteral("0010"));
                    if (error && error->sqlCode() == -803)
                        ++refused;
                    else if (error)
                        ++failed;
                }
            });
        };
        std::unique_ptr<QThread> a(workstation(0)), b(workstation(1));
        a->start();
        b->start();
        for (int r = 0; r < kRounds; ++r) {
            while (ready.load() < 2 * (r + 1) && !a->isFinished() && !b->isFinished())
                QThread::yieldCurrentThread();
            round = r;
        }
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QCOMPARE(failed.load(), 0);
        QCOMPARE(refused.load(), kRounds);
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM UCZESTNICY WHERE NREW='0010' AND IDUCZESTNICY >= 5000"),
                 qint64(kRounds));
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM (SELECT IDHARMONOGRAM FROM UCZESTNICY WHERE NREW='0010' "
                               "GROUP BY IDHARMONOGRAM HAVING COUNT(*) > 1)"),
                 qint64(0));
    }

    // The other workstation has added the employee and not yet committed
    // when this one adds him too: this one waits, and once the other has
    // committed it is told the employee is listed, in every order of events.
    void addingWhileAnotherWorkstationAddsTheSameEmployeeIsRefused_data() { where_data(); }
    void addingWhileAnotherWorkstationAddsTheSameEmployeeIsRefused()
    {
        QFETCH(bool, onServer);
        QFETCH(bool, indexed);
        if (onServer)
            SKIP_WITHOUT_TEST_SERVER();
        TestDatabase t(true, onServer ? TestDatabase::Where::Server : TestDatabase::Where::Embedded);
        QVERIFY(t.isValid());
        if (!indexed)
            dropIndex(t);
        addRuns(t, 3000, 1);
        TmyDataBase other;
        QVERIFY(other.connect(t.location(), t.user(), t.password()));
        ParticipantCard card;
        card.nrew = "0010";
        card.inne = "druga stacja";
        // The other workstation's write, held before its commit.
        QVERIFY(holdWrite(other, ParticipantsList::insertSteps(other, card, 6001, 3000)));
        std::thread commitLater([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other.DBFTransaction.transaction().commit();
        });
        QElapsedTimer clock;
        clock.start();
        const auto error = addParticipant(t.db(), 6002, 3000, "0010");
        commitLater.join();
        QVERIFY(error);
        QCOMPARE(error->sqlCode(), -803);
        QVERIFY2(clock.elapsed() >= 1000, "the write did not wait for the other workstation");
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM UCZESTNICY WHERE IDHARMONOGRAM=3000"), qint64(1));
        QCOMPARE(count(t.db(), "SELECT IDUCZESTNICY FROM UCZESTNICY WHERE IDHARMONOGRAM=3000"), qint64(6001));
    }

    void olderDatabaseGetsTheRuleOnceItsRowsAllowIt()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        {
            OtherWorkstation older(t);
            QCOMPARE(older.run("DROP INDEX UQ_UCZESTNICY_NREW"), qint64(0));
            // 0001 twice in training 1, 0002 twice in a training deleted since.
            QCOMPARE(older.run("INSERT INTO UCZESTNICY VALUES (900, '0001', 1, 0, 0, 0, 0, 0, 'x', 'T')"), qint64(1));
            QCOMPARE(older.run("INSERT INTO UCZESTNICY VALUES (901, '0002', 777, 0, 0, 0, 0, 0, 'x', 'T')"), qint64(1));
            QCOMPARE(older.run("INSERT INTO UCZESTNICY VALUES (902, '0002', 777, 0, 0, 0, 0, 0, 'x', 'T')"), qint64(1));
        }
        const qint64 rows = count(db, "SELECT COUNT(*) FROM UCZESTNICY");
        SchemaUpgrade::ParticipantRule rule = SchemaUpgrade::ensureParticipantRule(db);
        QVERIFY(!rule.failure);
        QVERIFY(!rule.indexed);
        QCOMPARE(rule.repeatedInTrainings, 2);
        QCOMPARE(rule.repeatedInDeleted, 1);
        // Nothing is removed on the user's behalf.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UCZESTNICY"), rows);

        QVERIFY(db.execWrite("DELETE FROM UCZESTNICY WHERE IDUCZESTNICY IN (900, 902)", {}, 1));
        rule = SchemaUpgrade::ensureParticipantRule(db);
        QVERIFY(!rule.failure);
        QVERIFY(rule.indexed);
        QCOMPARE(rule.repeatedInTrainings, 0);
        const auto again = db.tryWrite("INSERT INTO UCZESTNICY VALUES (903, '0001', 1, 0, 0, 0, 0, 0, 'x', 'T')", {});
        QVERIFY(again && again->sqlCode() == -803);
        // Made once: the next start finds it.
        rule = SchemaUpgrade::ensureParticipantRule(db);
        QVERIFY(rule.indexed && !rule.failure);
    }
};

QTEST_GUILESS_MAIN(TestParticipantsRule)
#include "tst_participants_rule.moc"
