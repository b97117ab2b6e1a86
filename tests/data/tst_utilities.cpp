/*
 * Tests the date, text, locale and path helpers as data-driven QtTest cases: each *_data slot
 * fills a table of rows, and the slot of the same name fetches one row at a time and compares the
 * helper's result with it. Dates travel as yyyymmdd integers. The dotted dd.MM.yyyy texts hold
 * because initTestCase sets '.' as the separator before any case runs, and the one case that
 * switches it puts it back through a scope guard. Rows that expect today are computed with
 * QDate::currentDate when the table is built. The fuzz case takes its rows from files in a fixture
 * folder named by a build macro.
 */
#include "data/AppPaths.h"
#include "data/TVtUtilities.h"
#include "data/TypedDate.h"

#include <QSet>
#include <cstring>
#include <limits>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Written out by hand rather than through the helpers under test.
int numberOfDay(const QDate &date)
{
    // Packs a day into the yyyymmdd integer the helpers use: 1 July 2011 gives 2011*10000 + 7*100
    // + 1 = 20110701.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// The screen form with '.' between the parts, matching the separator initTestCase sets.
QString textOfDay(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

class TstUtilities : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any case; every dotted expected text below depends on this separator.
    void initTestCase() { TVtUtilities::setDateSeparator(QLatin1Char('.')); }

    // The rows expect the number to be split by arithmetic, with no calendar or range check:
    // 20111399 yields day 99 and month 13. Seven digits (year 999) and nine digits are both
    // treated as no date. With emptyWhenInvalid false, a number that forms no text, zero or
    // negative, gives today's text instead of an empty string.
    void dateTextOfNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("emptyWhenInvalid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary day") << 20110701 << true << "01.07.2011";
        QTest::newRow("no calendar check") << 20110230 << true << "30.02.2011";
        QTest::newRow("parts out of range") << 20111399 << true << "99.13.2011";
        QTest::newRow("no date") << 0 << true << "";
        QTest::newRow("no date, today wanted") << 0 << false << textOfDay(QDate::currentDate());
        QTest::newRow("seven digits") << 9991231 << true << "";
        QTest::newRow("nine digits") << 100000101 << true << "";
        QTest::newRow("negative") << -20110701 << false << textOfDay(QDate::currentDate());
    }
    void dateTextOfNumber()
    {
        QFETCH(int, number);
        QFETCH(bool, emptyWhenInvalid);
        QFETCH(QString, expected);
        QCOMPARE(TVtUtilities::dateTextOfNumber(number, emptyWhenInvalid), expected);
    }

    // Validity here is a shape and range check: ten characters, digits only in each part, day
    // 1..31, month 1..12 and year from 1000, with the separator positions not inspected. Days a
    // month lacks, such as 30 February, still pass; TypedDate below is the reader that refuses
    // them.
    void isValidDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << "01.07.2011" << true;
        QTest::newRow("30 February") << "30.02.2011" << true;
        QTest::newRow("31 April") << "31.04.2011" << true;
        QTest::newRow("earliest year") << "01.01.1000" << true;
        QTest::newRow("year too small") << "31.12.0999" << false;
        QTest::newRow("day 0") << "00.07.2011" << false;
        QTest::newRow("day 32") << "32.07.2011" << false;
        QTest::newRow("month 0") << "01.00.2011" << false;
        QTest::newRow("month 13") << "01.13.2011" << false;
        QTest::newRow("separators not checked") << "01/07/2011" << true;
        QTest::newRow("empty field") << "  .  .    " << false;
        QTest::newRow("blank in day") << " 1.07.2011" << false;
        QTest::newRow("sign in day") << "+1.07.2011" << false;
        QTest::newRow("letter in year") << "01.07.2O11" << false;
        QTest::newRow("too short") << "1.07.2011" << false;
        QTest::newRow("too long") << "01.07.20111" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isValidDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TVtUtilities::isValidDateText(text), valid);
    }

    // Text of the right shape is packed without range checks: "99.13.0042" gives 42*10000 + 13*100
    // + 99 = 421399. Unreadable text gives 0, or today's number when zeroWhenInvalid is false.
    void dateNumberOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zeroWhenInvalid");
        QTest::addColumn<int>("expected");
        QTest::newRow("ordinary") << "01.07.2011" << true << 20110701;
        QTest::newRow("parts not range-checked") << "99.13.0042" << true << 421399;
        QTest::newRow("empty field") << "  .  .    " << true << 0;
        QTest::newRow("empty field, today wanted") << "  .  .    " << false << numberOfDay(QDate::currentDate());
        QTest::newRow("too short") << "1.7.2011" << true << 0;
        QTest::newRow("letters") << "ab.cd.efgh" << false << numberOfDay(QDate::currentDate());
    }
    void dateNumberOfText()
    {
        QFETCH(QString, text);
        QFETCH(bool, zeroWhenInvalid);
        QFETCH(int, expected);
        QCOMPARE(TVtUtilities::dateNumberOfText(text, zeroWhenInvalid), expected);
    }

    // The one reading of a typed date: a real day, nothing typed (an open
    // bound), or refused.
    void typedDate_data()
    {
        // Unlike isValidDateText, each day is checked against the calendar, both the screen form
        // and ISO yyyy-MM-dd are read, and a mask with no digits, with or without blanks, yields
        // 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1: refused
        QTest::newRow("screen form") << "01.07.2011" << 20110701;
        QTest::newRow("ISO form") << "2011-07-01" << 20110701;
        QTest::newRow("29 February of a leap year") << "29.02.2012" << 20120229;
        QTest::newRow("empty mask") << "  .  .    " << 0;
        QTest::newRow("mask text without blanks") << ".." << 0;
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("30 February") << "30.02.2011" << -1;
        QTest::newRow("29 February of a common year") << "29.02.2011" << -1;
        QTest::newRow("31 April") << "31.04.2011" << -1;
        QTest::newRow("day 00") << "00.01.2011" << -1;
        QTest::newRow("month 13") << "01.13.2011" << -1;
        QTest::newRow("ISO 30 February") << "2011-02-30" << -1;
        QTest::newRow("year part typed") << "30.01.20" << -1;
        QTest::newRow("blank inside") << "3 .01.2011" << -1;
        QTest::newRow("year 0999") << "01.01.0999" << -1;
    }
    void typedDate()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // An empty optional becomes -1, so a refusal and the open bound 0 stay apart in one int
        // column.
        const std::optional<int> got = TypedDate::number(text);
        QCOMPARE(got.value_or(-1), expected);
    }

    void dateTimeConversions()
    {
        // The time of day is dropped on the way to text, and text read back gives midnight.
        QCOMPARE(TVtUtilities::dateTextOfDateTime(QDateTime(QDate(2011, 7, 1), QTime(23, 59, 59))),
                 QStringLiteral("01.07.2011"));
        QCOMPARE(TVtUtilities::dateTimeOfText(QStringLiteral("01.07.2011")),
                 QDateTime(QDate(2011, 7, 1), QTime(0, 0)));
        // Text that names no day falls back to now.
        for (const QString &text : {QStringLiteral("  .  .    "), QStringLiteral("30.02.2011")}) {
            // The current time cannot be matched exactly, so the result must fall between two
            // clock reads taken around the call.
            const QDateTime before = QDateTime::currentDateTime();
            const QDateTime got = TVtUtilities::dateTimeOfText(text);
            QVERIFY2(got >= before && got <= QDateTime::currentDateTime(), qPrintable(text));
        }
    }

    // The rows expect all three parts to fall back to 1 together for any number that fails the
    // checks: zero, month 13, day 0 or a seven-digit year. 30 February passes, since no calendar
    // check is made here.
    void partsOfDateNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::newRow("ordinary") << 20110701 << 1 << 7 << 2011;
        QTest::newRow("30 February") << 20110230 << 30 << 2 << 2011;
        QTest::newRow("no date") << 0 << 1 << 1 << 1;
        QTest::newRow("month 13") << 20111301 << 1 << 1 << 1;
        QTest::newRow("day 0") << 20110700 << 1 << 1 << 1;
        QTest::newRow("year 999") << 9991231 << 1 << 1 << 1;
    }
    void partsOfDateNumber()
    {
        QFETCH(int, number);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QCOMPARE(TVtUtilities::dayOf(number), day);
        QCOMPARE(TVtUtilities::monthOf(number), month);
        QCOMPARE(TVtUtilities::yearOf(number), year);
    }

    // Months move the month and year, and the day is cut to the target month's length: 20111130
    // plus 3 months is February 2012, whose 29 days cap day 30 at 29. 20110815 plus 29 months is
    // two years and five months on, 20140115.
    void addMonths_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("expected");
        QTest::newRow("a year on") << 20111215 << 12 << 20121215;
        QTest::newRow("end of January, leap year") << 20120131 << 1 << 20120229;
        QTest::newRow("end of January") << 20110131 << 1 << 20110228;
        QTest::newRow("into next year") << 20111130 << 3 << 20120229;
        QTest::newRow("31 to 30") << 20110531 << 1 << 20110630;
        QTest::newRow("none") << 20110131 << 0 << 20110131;
        QTest::newRow("several years") << 20110815 << 29 << 20140115;
        QTest::newRow("December stays December") << 20111231 << 24 << 20131231;
        QTest::newRow("backwards") << 20120331 << -1 << 20120229;
        QTest::newRow("backwards across a year") << 20120115 << -13 << 20101215;
        // A date number holds the years 1000..9999: further on is their last
        // day, further back their first, never an overflowed number.
        QTest::newRow("a period of 3000000 months") << 20230615 << 3000000 << 99991231;
        // The extremes of int must still land on the clamp bounds.
        QTest::newRow("the largest count") << 20230615 << std::numeric_limits<int>::max() << 99991231;
        QTest::newRow("the smallest count") << 20230615 << std::numeric_limits<int>::min() << 10000101;
        QTest::newRow("to the last month") << 99990131 << 11 << 99991231;
        QTest::newRow("past the last month") << 99991231 << 1 << 99991231;
        QTest::newRow("before the first month") << 10000131 << -1 << 10000101;
    }
    void addMonths()
    {
        QFETCH(int, number);
        QFETCH(int, months);
        QFETCH(int, expected);
        QCOMPARE(TVtUtilities::addMonths(number, months), expected);
    }

    // A plain day count through the calendar: 20110301 plus 366 days crosses 29 February 2012 and
    // lands on 20120301. A number that is no real day, zero or 30 February, is shifted from today
    // instead, and the int extremes stop at 99991231 and 10000101.
    void addDays_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("expected");
        const QDate today = QDate::currentDate();
        QTest::newRow("end of month") << 20110131 << 1 << 20110201;
        QTest::newRow("end of year") << 20111231 << 1 << 20120101;
        QTest::newRow("leap day") << 20120228 << 1 << 20120229;
        QTest::newRow("back to leap day") << 20120301 << -1 << 20120229;
        QTest::newRow("back across a year") << 20110101 << -1 << 20101231;
        QTest::newRow("a year of days") << 20110301 << 366 << 20120301;
        QTest::newRow("no date counts as today") << 0 << 10 << numberOfDay(today.addDays(10));
        QTest::newRow("no real day counts as today") << 20110230 << -3 << numberOfDay(today.addDays(-3));
        QTest::newRow("the largest shift") << 20110101 << std::numeric_limits<int>::max() << 99991231;
        QTest::newRow("the smallest shift") << 20110101 << std::numeric_limits<int>::min() << 10000101;
    }

    // Inputs of the date fuzz harness that once overflowed the arithmetic:
    // four bytes of a month count, then a typed date.
    void monthArithmeticOfFuzzInputs_data()
    {
        QTest::addColumn<QString>("path");
        // One row per file in the fixture folder. The macro must expand to a string literal, as
        // QStringLiteral requires, and an empty folder fails the table at once.
        const QDir fixtures(QStringLiteral(TRENOVA_DATE_FIXTURES));
        const QStringList names = fixtures.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << fixtures.filePath(name);
    }
    // QtTest pairs this slot with its table by name, so its place between addDays_data and addDays
    // changes nothing.
    void monthArithmeticOfFuzzInputs()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // At least one byte must follow the four count bytes, or there is no date text to read.
        QVERIFY(bytes.size() > 4);
        qint32 months = 0;
        // The first four bytes are taken as a qint32 in host byte order.
        std::memcpy(&months, bytes.constData(), 4);
        const std::optional<int> day = TypedDate::number(QString::fromUtf8(bytes.mid(4)));
        // The fixture must hold a real day, neither the open bound 0 nor a refusal.
        QVERIFY(day && *day > 0);
        // The same four-byte count goes to both addMonths and addDays.
        for (const int number : {TVtUtilities::addMonths(*day, months), TVtUtilities::addDays(*day, months)}) {
            // The result is split back into its parts; QDate rejects an impossible day, so a
            // wrapped number fails here as well as one outside the years 1000..9999.
            const QDate date(number / 10000, number / 100 % 100, number % 100);
            QVERIFY2(date.isValid() && date.year() >= 1000 && date.year() <= 9999, qPrintable(QString::number(number)));
        }
    }
    void addDays()
    {
        QFETCH(int, number);
        QFETCH(int, days);
        QFETCH(int, expected);
        QCOMPARE(TVtUtilities::addDays(number, days), expected);
    }

    // Gregorian leap rules: 1900 divides by 100 but not by 400, so 28 days; 2000 divides by 400,
    // so 29.
    void daysInMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("February") << 2 << 2011 << 28;
        QTest::newRow("leap February") << 2 << 2012 << 29;
        QTest::newRow("century") << 2 << 1900 << 28;
        QTest::newRow("fourth century") << 2 << 2000 << 29;
        QTest::newRow("April") << 4 << 2011 << 30;
        QTest::newRow("December") << 12 << 2011 << 31;
    }
    void daysInMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(TVtUtilities::daysInMonth(month, year), days);
    }

    // Month names are Polish and counted from 1; numbers outside 1..12 give an empty string.
    void monthNames()
    {
        QCOMPARE(TVtUtilities::monthName(1), QStringLiteral("Styczeń"));
        QCOMPARE(TVtUtilities::monthName(10), QStringLiteral("Październik"));
        QCOMPARE(TVtUtilities::monthName(12), QStringLiteral("Grudzień"));
        QVERIFY(TVtUtilities::monthName(0).isEmpty());
        QVERIFY(TVtUtilities::monthName(13).isEmpty());
    }

    void otherSeparator()
    {
        TVtUtilities::setDateSeparator(QLatin1Char('-'));
        // The guard restores '.' even when a QCOMPARE below fails and returns early, so later
        // cases keep the dotted form.
        auto restore = qScopeGuard([] { TVtUtilities::setDateSeparator(QLatin1Char('.')); });
        QCOMPARE(TVtUtilities::dateTextOfNumber(20110701, true), QStringLiteral("01-07-2011"));
        QCOMPARE(TVtUtilities::dateNumberOfText(QStringLiteral("01-07-2011"), true), 20110701);
        QCOMPARE(TVtUtilities::emptyDateText(), QStringLiteral("  -  -    "));
        // The format text follows the separator too.
        QCOMPARE(TVtUtilities::dateFormat(), QStringLiteral("dd-mm-YYYY"));
        // The empty field must never pass for a date.
        QCOMPARE(TVtUtilities::dateNumberOfText(TVtUtilities::emptyDateText(), true), 0);
    }

    // Each locale maps to one separator character; for the C locale, labelled blank-separated, the
    // row expects '.' rather than a blank.
    void separatorOfLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << QChar('.');
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('/');
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden) << QChar('-');
        QTest::newRow("C, blank-separated") << QLocale::c() << QChar('.');
    }
    // The C locale is expected to give ',' rather than its own '.'.
    void decimalSeparatorOfLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << QChar(',');
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('.');
        QTest::newRow("C writes as in Poland") << QLocale::c() << QChar(',');
    }

    void decimalSeparatorOfLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QChar, separator);
        QCOMPARE(TVtUtilities::localeDecimalSeparator(locale), separator);
    }

    void separatorOfLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QChar, separator);
        QCOMPARE(TVtUtilities::localeDateSeparator(locale), separator);
    }

    // Blanks are added up to the given length and longer text is never cut. Lengths count QChar
    // units, and each Polish letter in the last row is one unit.
    void padding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << "ab" << 5 << "ab   ";
        QTest::newRow("as long") << "ab" << 2 << "ab";
        QTest::newRow("longer stays whole") << "abcdef" << 3 << "abcdef";
        QTest::newRow("empty") << "" << 3 << "   ";
        QTest::newRow("Polish letters") << "Łódź" << 6 << "Łódź  ";
    }
    void padding()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(TVtUtilities::padRight(text, length), expected);
    }

    // No blanks come back for a zero or negative count. trimmedLength drops blanks at both ends
    // only, so "  a b " leaves "a b" of length 3, and the empty time mask keeps one non-blank
    // character.
    void blanksAndTrimmedLength()
    {
        QCOMPARE(TVtUtilities::blanks(4), QStringLiteral("    "));
        QCOMPARE(TVtUtilities::blanks(0), QString());
        QCOMPARE(TVtUtilities::blanks(-2), QString());
        QCOMPARE(TVtUtilities::trimmedLength(QStringLiteral("   ")), 0);
        QCOMPARE(TVtUtilities::trimmedLength(QStringLiteral("  a b ")), 3);
        QCOMPARE(TVtUtilities::trimmedLength(TVtUtilities::emptyTimeText()), 1);
    }

    // Each text must be 20 characters from 32..126, every code in that range must turn up across
    // all the draws, and all 500 texts must differ.
    void randomTextCoversPrintableCodes()
    {
        QSet<char16_t> seen;
        QSet<QString> texts;
        for (int i = 0; i < 500; ++i) {
            const QString text = TVtUtilities::randomText();
            QCOMPARE(text.size(), 20);
            for (const QChar c : text) {
                QVERIFY2(c.unicode() >= 32 && c.unicode() <= 126, qPrintable(text));
                seen.insert(c.unicode());
            }
            texts.insert(text);
        }
        // 10 000 draws leave none of the 95 codes out except by a freak.
        QCOMPARE(seen.size(), 95);
        QCOMPARE(texts.size(), 500);
    }

    // The variable is set with a trailing slash, and both the static call and an instance must
    // give the path without it.
    void dataDirectoryFollowsTheMachineSetting()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("TRENOVA_DATA_DIR", (dir.path() + QStringLiteral("/")).toUtf8());
        // Reset after the variable changes and before the first lookup in this case, so the new
        // value is what gets read.
        AppPaths::resetForTests();
        QCOMPARE(TVtUtilities::dataDirectory(), dir.path());
        TVtUtilities utilities;  // the program's one instance serves the same
        QCOMPARE(utilities.dataDirectory(), dir.path());
    }
};

// Builds a QCoreApplication and no GUI application, since no case here needs widgets.
QTEST_GUILESS_MAIN(TstUtilities)
#include "tst_utilities.moc"
