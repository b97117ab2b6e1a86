// The data module when the database misbehaves: a row locked by another
// connection, and a server that dies and comes back while the program runs.

#include "data/DbMessages.h"
#include "data/TmyDataBase.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QElapsedTimer>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestServerFaults)
#include "tst_server_faults.moc"
