// Amounts of money: rounding to grosze, typed amounts, their text, and what
// the database gives back after storing them.

#include "data/Money.h"
#include "data/SchemaUpgrade.h"
#include "data/TmyDataBase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// BUDZET.KWOTA of the rows the test wrote, in key order.
QList<double> budgetAmounts(TmyDataBase &db)
{
    QList<double> out;
    // Only keys above 100 are read, so rows the database already held are left out. The null check
    // in the loop condition turns a failed query into an empty list.
    auto rows = db.helperQuery("SELECT KWOTA FROM BUDZET WHERE IDBUDZET > 100 ORDER BY IDBUDZET", {}, 1);
    for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
        out << rows->floating(r, 0);
    return out;
}

// One budget per year and cost group: each key gets a year of its own.
bool insertBudget(TmyDataBase &db, int key, const QString &typed)
{
    // A text that Money::parse refuses writes nothing and gives false, because the && stops before
    // execWrite runs.
    const auto amount = Money::parse(typed);
    // The year is 1900 plus the key, so key 101 becomes year 2001. With CK fixed at 0, each key
    // therefore gets a year and cost-group pair of its own.
    return amount && db.execWrite(db.DBFUPodzialBudzetu.insertSql,
                                  {{"IDBUDZET", key}, {"CK", 0}, {"ROK", 1900 + key}, {"KWOTA", *amount}, {"INNE", ""}}, 1);
}

// kTyped and kExact pair up index by index. Entry i is written under key 101 + i, so the rows come
// back in this order.
const QStringList kTyped = {"12 345 678,91", "123456,78", "0.07", "99999.99", "49 999 999 999,99", "999999999999,99"};
const QList<double> kExact = {12345678.91, 123456.78, 0.07, 99999.99, 49999999999.99, 999999999999.99};

}  // namespace

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    // Every test runs with the Polish default locale, where the comma is the decimal separator, as
    // in the expected texts.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void rounding_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rounded");
        // Halves go away from zero, so -0.005 becomes -0.01 rather than 0.
        QTest::newRow("half grosz up") << 0.005 << 0.01;
        QTest::newRow("half grosz away from zero") << -0.005 << -0.01;
        // As a double, 1.005 lies just below the half, yet the expected value is 1.01. Rounding
        // must therefore follow the decimal as typed, not the binary value.
        QTest::newRow("typed 1.005 is a half") << 1.005 << 1.01;
        QTest::newRow("typed 2.675 is a half") << 2.675 << 2.68;
        QTest::newRow("below the half") << 1.0049 << 1.0;
        // 123456.78125 is what 123456,78 reads back as from a single-precision column. Rounding
        // must recover 123456.78 from it.
        QTest::newRow("single precision left-over") << 123456.78125 << 123456.78;
        QTest::newRow("large amount") << 12345678.905 << 12345678.91;
        QTest::newRow("whole") << 100.0 << 100.0;
        QTest::newRow("fifty milliards less a grosz") << 49999999999.99 << 49999999999.99;
        QTest::newRow("largest") << 999999999999.99 << 999999999999.99;
        // The half at this size carries across every digit, giving 100000000000.0.
        QTest::newRow("large half") << 99999999999.995 << 100000000000.0;
        QTest::newRow("large below the half") << 99999999999.994 << 99999999999.99;
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and it must round to exactly 0.3.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << 0.3;
    }
    void rounding()
    {
        QFETCH(double, amount);
        QFETCH(double, rounded);
        // The comparison is exact ==, not fuzzy. The message prints 17 significant digits so that
        // the binary value that failed can be seen.
        QVERIFY2(Money::round(amount) == rounded, qPrintable(QString::number(Money::round(amount), 'g', 17)));
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("amount");
        QTest::newRow("comma") << "123456,78" << true << 123456.78;
        QTest::newRow("point") << "123456.78" << true << 123456.78;
        QTest::newRow("grouped") << " 12 345 678,91 " << true << 12345678.91;
        QTest::newRow("no-break grouping") << QString("1\u00A0234,5") << true << 1234.5;
        QTest::newRow("three decimals round") << "10,005" << true << 10.01;
        QTest::newRow("no grosze") << "15" << true << 15.0;
        QTest::newRow("trailing separator") << "15," << true << 15.0;
        QTest::newRow("leading separator") << ",5" << true << 0.5;
        QTest::newRow("negative") << "-2,50" << true << -2.5;
        QTest::newRow("empty") << "" << false << 0.0;
        // A point used for grouping alongside a comma is refused, so only spaces group digits.
        QTest::newRow("two separators") << "1.234,56" << false << 0.0;
        QTest::newRow("letters") << "12zł" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("separator alone") << "," << false << 0.0;
        // Thirteen integer digits are accepted and fourteen are refused.
        QTest::newRow("thirteen digits") << "9999999999999,99" << true << 9999999999999.99;
        QTest::newRow("fourteen digits") << "10000000000000" << false << 0.0;
        QTest::newRow("fifteen digits and a part of a grosz") << "200000000000000,345" << false << 0.0;
        // ,995 rounds up to 10000000000000,00, which has fourteen digits and is refused. ,994
        // stays within thirteen.
        QTest::newRow("rounded up to fourteen digits") << "9999999999999,995" << false << 0.0;
        QTest::newRow("rounded within thirteen digits") << "9999999999999,994" << true << 9999999999999.99;
    }

    // Inputs of the amount fuzz harness that once broke the promise that a
    // value shown reads back as the same value.
    void parsedShownAndParsedAgain_data()
    {
        QTest::addColumn<QString>("path");
        const QDir fixtures(QStringLiteral(TRENOVA_AMOUNT_FIXTURES));
        const QStringList names = fixtures.entryList(QDir::Files);
        // QVERIFY in a _data function makes an empty fixture directory fail, rather than pass with
        // zero rows.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << fixtures.filePath(name);
    }
    void parsedShownAndParsedAgain()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Refused, or shown as an amount that parses as the same value.
        const std::optional<double> value = Money::parse(text);
        // format runs only on an accepted value, so a refused text passes with an empty shown
        // string.
        const QString shown = value ? Money::format(*value) : QString();
        const std::optional<double> again = value ? Money::parse(shown) : std::nullopt;
        // The check holds when the text is refused, or when the shown text parses again to the
        // identical double.
        QVERIFY2(!value || (again && *again == *value), qPrintable(text + " -> " + shown));
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, amount);
        const auto parsed = Money::parse(text);
        // The value is dereferenced only when valid, since a refused parse holds no value to
        // compare.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QVERIFY2(*parsed == amount, qPrintable(QString::number(*parsed, 'g', 17)));
    }

    // Typed text read digit by digit: what grosze cannot hold exactly is
    // told apart, never rounded into another number.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("grosze");
        // The enum values are stored as int, so the status column can be compared with
        // int(typed.status).
        const int amount = Money::Typed::Amount;
        const int notNumber = Money::Typed::NotNumber;
        const int beyond = Money::Typed::BeyondGrosze;
        const int tooLarge = Money::Typed::TooLarge;
        QTest::newRow("fifty milliards less a grosz") << "49999999999,99" << amount << Q_INT64_C(4999999999999);
        // Grouped text of the largest amount reads as kLargestGrosze, which is 99999999999999
        // grosze.
        QTest::newRow("largest") << "999 999 999 999,99" << amount << Money::kLargestGrosze;
        QTest::newRow("largest negative") << "-999999999999,99" << amount << -Money::kLargestGrosze;
        QTest::newRow("one grosz") << "0,01" << amount << Q_INT64_C(1);
        QTest::newRow("negative") << "-5" << amount << Q_INT64_C(-500);
        // Zeros beyond the grosze are accepted because they change nothing: 12,3400 is 1234
        // grosze.
        QTest::newRow("zeros after the grosze") << "12,3400" << amount << Q_INT64_C(1234);
        QTest::newRow("leading zeros") << "000000000000000012,5" << amount << Q_INT64_C(1250);
        // The digit-by-digit reader refuses 1000000000000, a thirteen-digit amount that
        // Money::parse accepts.
        QTest::newRow("a bilion") << "1000000000000" << tooLarge << Q_INT64_C(0);
        QTest::newRow("sixteen digits") << "1000000000000001" << tooLarge << Q_INT64_C(0);
        QTest::newRow("twenty digits") << "12345678901234567890,12" << tooLarge << Q_INT64_C(0);
        // A part of a grosz is reported as BeyondGrosze and never rounded, unlike in parse.
        QTest::newRow("part of a grosz") << "12,345" << beyond << Q_INT64_C(0);
        QTest::newRow("half a grosz") << "0,005" << beyond << Q_INT64_C(0);
        QTest::newRow("exponent") << "1e15" << notNumber << Q_INT64_C(0);
        QTest::newRow("exponent with grosze") << "1,0000000000001e+15" << notNumber << Q_INT64_C(0);
        QTest::newRow("empty") << "" << notNumber << Q_INT64_C(0);
        QTest::newRow("minus alone") << "-" << notNumber << Q_INT64_C(0);
        QTest::newRow("two marks") << "1,2,3" << notNumber << Q_INT64_C(0);
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(qint64, grosze);
        const Money::Typed typed = Money::read(text);
        QCOMPARE(int(typed.status), status);
        if (status == Money::Typed::Amount) {
            QCOMPARE(typed.grosze, grosze);
            // Each amount that is read must also survive the trip from grosze to a double and
            // back.
            QCOMPARE(Money::toGrosze(Money::fromGrosze(typed.grosze)), grosze);
        }
    }

    // Every amount of grosze up to the largest goes through a double and
    // its text and back unchanged; checked at both ends of the range and
    // around the powers of ten.
    void everyGroszKeptOverTheRange()
    {
        // The windows start at 0, 20000 grosze below the largest amount, and 10000 below
        // 4999999999999.
        QList<qint64> starts{0, Money::kLargestGrosze - 20000, Q_INT64_C(4999999999999) - 10000};
        // p runs over 100, 1000, up to 10^13, and the next step, 10^14, passes the largest amount.
        // Each window starts 500 grosze below a power of ten, so it crosses the change in digit
        // count.
        for (qint64 p = 100; p <= Money::kLargestGrosze; p *= 10)
            starts << p - 500;
        for (qint64 start : starts)
            for (qint64 g = start; g < start + 20000 && g <= Money::kLargestGrosze; ++g) {
                const double value = Money::fromGrosze(g);
                // Three checks run for each g: the double converts back to g, the text of g reads
                // back as g, and formatting the double gives the same text as formatting g.
                if (Money::toGrosze(value) != g || Money::read(Money::formatGrosze(g)).grosze != g
                    || Money::format(value) != Money::formatGrosze(g))
                    QFAIL(qPrintable(QString::number(g)));
            }
    }

    void formatting_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("grosze") << 1234.5 << "1234,50";
        QTest::newRow("half grosz") << 1.005 << "1,01";
        QTest::newRow("single precision left-over") << 123456.78125 << "123456,78";
        // -0.001 rounds to negative zero, and it must still show without a minus sign.
        QTest::newRow("no negative zero") << -0.001 << "0,00";
        QTest::newRow("negative") << -7.0 << "-7,00";
        QTest::newRow("fifty milliards less a grosz") << 49999999999.99 << "49999999999,99";
        QTest::newRow("largest") << 999999999999.99 << "999999999999,99";
    }
    void formatting()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(Money::format(amount), text);
        // The expected text is assumed to parse, and it must give back the amount within
        // Money::equal.
        QVERIFY(Money::equal(amount, *Money::parse(text)));
    }

    void storedAmountsKeepTheirGrosze()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        for (int i = 0; i < kTyped.size(); ++i)
            QVERIFY(insertBudget(t.db(), 101 + i, kTyped[i]));
        const QList<double> back = budgetAmounts(t.db());
        QCOMPARE(back.size(), kExact.size());
        for (int i = 0; i < back.size(); ++i)
            QVERIFY2(Money::round(back[i]) == kExact[i], qPrintable(QString::number(back[i], 'g', 17)));
        // A freshly created database must report no narrow money columns.
        QVERIFY(SchemaUpgrade::narrowMoneyColumns(t.db()).isEmpty());
    }

    // The demonstration amounts read the same to the grosz as they did in
    // single precision.
    void demonstrationAmountsAreUnchanged()
    {
        TestEnvironment env;
        QVERIFY(env.createSinglePrecisionDatabase(env.path("stara.fdb")));
        QVERIFY(env.createDatabase(env.path("nowa.fdb"), true));
        TmyDataBase before, now;
        QVERIFY(before.connect(env.path("stara.fdb"), "SYSDBA", "masterkey"));
        QVERIFY(now.connect(env.path("nowa.fdb"), "SYSDBA", "masterkey"));
        // The names come as TABLE.COLUMN strings, and the single-precision database has six of
        // them.
        const QStringList columns = SchemaUpgrade::narrowMoneyColumns(before);
        QCOMPARE(columns.size(), 6);
        for (const QString &column : columns) {
            // The text before the dot fills %1 as the table, and the rest fills %2 as the column.
            // Both queries sort by the amount itself, so rows pair up by their order.
            const QString sql = QStringLiteral("SELECT %2 FROM %1 ORDER BY 1").arg(column.section('.', 0, 0),
                                                                                  column.section('.', 1));
            const auto old = before.helperQuery(sql, {}, 1);
            const auto fresh = now.helperQuery(sql, {}, 1);
            QVERIFY(old && fresh);
            QCOMPARE(fresh->rowCount(), old->rowCount());
            for (qsizetype r = 0; r < old->rowCount(); ++r)
                QVERIFY2(Money::round(old->floating(r, 0)) == Money::round(fresh->floating(r, 0)),
                         qPrintable(column + ": " + old->text(r, 0) + " / " + fresh->text(r, 0)));
        }
    }

    void olderDatabaseIsWidenedWithoutLoss()
    {
        TestEnvironment env;
        const QString file = env.path("stara.fdb");
        QVERIFY(env.createSinglePrecisionDatabase(file));
        TmyDataBase db;
        QVERIFY(db.connect(file, "SYSDBA", "masterkey"));
        QVERIFY(insertBudget(db, 101, "123456,78"));
        const double before = budgetAmounts(db).value(0);
        // 123456,78 stored in single precision comes back as the nearest float, 123456.78125.
        QVERIFY2(before == 123456.78125, qPrintable(QString::number(before, 'g', 17)));  // single precision

        const QStringList narrow = SchemaUpgrade::narrowMoneyColumns(db);
        QCOMPARE(narrow, QStringList({"BUDZET.KWOTA", "HARMONOGRAM.CENA", "PLANSZKOLEN.CENA", "SZKOLENIA.CENA",
                              "SZKOLENIA.KWOTAZOBOW", "UCZESTNICY.KWOTAZOBOWIAZANIA"}));
        // A dataset on the budget table is left open while the columns are widened.
        db.reopen(db.DBFPodzialBudzetu);  // a grid reading the table meanwhile
        // A false-like result from widenMoneyColumns stands for success here.
        QVERIFY(!SchemaUpgrade::widenMoneyColumns(db, narrow));
        QVERIFY(SchemaUpgrade::narrowMoneyColumns(db).isEmpty());

        // The old value is kept bit for bit; new ones keep their grosze.
        QVERIFY(budgetAmounts(db).value(0) == before);
        QVERIFY(insertBudget(db, 102, "12 345 678,91"));
        // Once widened, 12345678.91 reads back exactly, with no float left-over.
        QVERIFY(budgetAmounts(db).value(1) == 12345678.91);
        QVERIFY(SchemaUpgrade::widenMoneyColumns(db, {"BUDZET.KWOTA; DROP TABLE BUDZET"}));
    }
};

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
