// The data module on a real Firebird server: several programs taking keys
// at once, and a server that dies in the middle of writes.

#include "data/TmyDataBase.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kDictionaryKeys = 4;  // GET_KEY's generator of SLOWNIKI

// The values of one dictionary row with a key from GET_KEY, as the
// dictionary window writes it (DBFUDictionary.insertSql).
SqlParams dictionaryRow(int key, const QString &opis, const QString &extra)
{
    return {{"IDSLOWNIKI", key}, {"TYP", "LOKAL"}, {"OPIS", opis}, {"DODATKOWE", extra}};
}

// The second program of the tests: this executable started with
//   --writer keys|pairs LOCATION USER PASSWORD COUNT TAG
// "keys" writes COUNT rows, each with its own key, and says how many failed;
// "pairs" writes up to COUNT transactions of two rows, printing the number
// of each one committed, and stops at the first failure or after a minute.
int runWriter(const QStringList &args)
{
    const QString mode = args.value(2), location = args.value(3), user = args.value(4), password = args.value(5);
    const int count = args.value(6).toInt();
    const QString tag = args.value(7);
    TmyDataBase db;
    if (!db.connect(location, user, password)) {
        std::printf("not connected\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    if (mode == "keys") {
        int failed = 0;
        for (int i = 0; i < count; ++i) {
            const int key = db.newKey(kDictionaryKeys);
            const SqlParams row = dictionaryRow(key, QStringLiteral("%1-%2").arg(tag).arg(i), tag);
            failed += key < 0 || db.tryWrite(db.DBFUDictionary.insertSql, row).has_value();
        }
        std::printf("failed %d ms %lld\n", failed, clock.elapsed());
        return 0;
    }
    for (int i = 0; i < count && clock.elapsed() < 60000; ++i) {
        const int first = db.newKey(kDictionaryKeys), second = db.newKey(kDictionaryKeys);
        if (first < 0 || second < 0)
            break;
        const QString pair = QString::number(i);
        const QString &insert = db.DBFUDictionary.insertSql;
        if (db.tryWriteAll({{insert, dictionaryRow(first, tag + "-a", pair)},
                            {insert, dictionaryRow(second, tag + "-b", pair)}}))
            break;
        std::printf("committed %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

qint64 number(TmyDataBase &db, const QString &sql)
{
    const auto rows = db.helperQuery(sql, {}, 1);
    return rows && rows->rowCount() == 1 ? rows->integer(0, 0) : -1;
}

}  // namespace

class TestServerWrites : public QObject {
    Q_OBJECT

    QProcess *startWriter(const QString &mode, const TestDatabase &t, int count, const QString &tag)
    {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setReadChannel(QProcess::StandardOutput);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--writer", mode, t.location(), t.user(), t.password(), QString::number(count), tag});
        return p->waitForStarted() ? p : nullptr;
    }

private slots:
    void init() { SKIP_WITHOUT_TEST_SERVER(); }

    void twoProgramsTakeKeysWithoutLossOrDuplicates()
    {
        TestDatabase t(false, TestDatabase::Where::Server);
        QVERIFY(t.isValid());
        constexpr int kRows = 1000;
        const qint64 before = number(t.db(), "SELECT COUNT(*) FROM SLOWNIKI");
        QElapsedTimer clock;
        clock.start();
        QList<QProcess *> writers = {startWriter("keys", t, kRows, "A"), startWriter("keys", t, kRows, "B")};
        for (QProcess *w : writers) {
            QVERIFY(w);
            QVERIFY(w->waitForFinished(300000));
            QCOMPARE(w->exitCode(), 0);
            const QByteArray out = w->readAllStandardOutput().trimmed();
            qInfo("writer: %s", out.constData());
            QVERIFY2(out.startsWith("failed 0 "), out.constData());
        }
        qInfo("%d rows through GET_KEY from two programs in %lld ms", 2 * kRows, clock.elapsed());

        QCOMPARE(number(t.db(), "SELECT COUNT(*) FROM SLOWNIKI"), before + 2 * kRows);
        for (const char *tag : {"A", "B"})
            QCOMPARE(number(t.db(), QStringLiteral("SELECT COUNT(DISTINCT OPIS) FROM SLOWNIKI WHERE DODATKOWE='%1'")
                                        .arg(tag)),
                     qint64(kRows));
        QCOMPARE(number(t.db(), "SELECT COUNT(DISTINCT IDSLOWNIKI) FROM SLOWNIKI WHERE DODATKOWE IN ('A', 'B')"),
                 qint64(2 * kRows));
        // The keys handed out are exactly the next 2,000 of the generator.
        QCOMPARE(number(t.db(), "SELECT MAX(IDSLOWNIKI) - MIN(IDSLOWNIKI) FROM SLOWNIKI WHERE DODATKOWE IN ('A', 'B')"),
                 qint64(2 * kRows - 1));
    }

    void killedServerKeepsEveryCommittedPairWhole()
    {
        TestDatabase t(false, TestDatabase::Where::Server);
        QVERIFY(t.isValid());
        QProcess *writer = startWriter("pairs", t, 100000, "P");
        QVERIFY(writer);
        // Kill the server once the writer is well under way.
        QString out;
        QElapsedTimer clock;
        clock.start();
        while (out.count("committed") < 200 && clock.elapsed() < 60000 && writer->state() == QProcess::Running) {
            writer->waitForReadyRead(1000);
            out += QString::fromLatin1(writer->readAllStandardOutput());
        }
        QVERIFY2(out.count("committed") >= 200, qPrintable(out.right(200)));
        QVERIFY(TestServer::control("kill"));
        QVERIFY(writer->waitForFinished(60000));
        out += QString::fromLatin1(writer->readAllStandardOutput());
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        const int committed = int(lines.size());
        QCOMPARE(lines.last(), QStringLiteral("committed %1").arg(committed - 1));

        clock.restart();
        QVERIFY(TestServer::control("start"));
        TmyDataBase after;
        QVERIFY(after.connect(t.location(), t.user(), t.password()));
        qInfo("%d pairs committed before the kill; server back and connected in %lld ms", committed,
              clock.elapsed());
        // Every pair the writer saw committed is there, and no pair is half
        // written (the one in flight at the kill is whole or absent).
        const qint64 pairs = number(after, "SELECT COUNT(DISTINCT DODATKOWE) FROM SLOWNIKI WHERE OPIS STARTING WITH 'P-'");
        QVERIFY2(pairs == committed || pairs == committed + 1, qPrintable(QString::number(pairs)));
        QCOMPARE(number(after, "SELECT COUNT(*) FROM SLOWNIKI WHERE OPIS STARTING WITH 'P-'"), 2 * pairs);
        QCOMPARE(number(after, "SELECT COUNT(*) FROM (SELECT DODATKOWE FROM SLOWNIKI WHERE OPIS STARTING WITH 'P-' "
                               "GROUP BY DODATKOWE HAVING COUNT(*) <> 2 OR MIN(OPIS) <> 'P-a' OR MAX(OPIS) <> 'P-b')"),
                 qint64(0));
        QCOMPARE(number(after, "SELECT MAX(CAST(DODATKOWE AS INTEGER)) FROM SLOWNIKI WHERE OPIS STARTING WITH 'P-'"),
                 pairs - 1);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == "--writer")
        return runWriter(app.arguments());
    TestServerWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server.moc"
