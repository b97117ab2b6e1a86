/*
 * Keeps the date and decimal separators fixed for the run and converts between date numbers (year
 * * 10000 + month * 100 + day), ten-character date texts and QDate, plus small text helpers. The
 * separators are taken from the system locale on first use unless set before, and every date text
 * built here uses them. Date arithmetic goes through QDate and is clamped to the years 1000..9999
 * by numberOf, so a result always fits eight digits.
 */
#include "TVtUtilities.h"

#include "AppPaths.h"

#include <QDate>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>

namespace {

// Empty until the first read or an explicit set; after that the value holds for the rest of the
// run.
std::optional<QChar> chosenSeparator;
std::optional<QChar> chosenDecimalSeparator;

// The C and POSIX locales name no country: Trenova then writes as in Poland.
bool isNeutral(const QLocale &locale)
{
    return locale.language() == QLocale::C;
}

// Built once on first call and shared by every later call.
const QLocale &polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Pads with zeros but never cuts: 7 gives "07", while 123 stays "123".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

// A date number holds four digits of year: arithmetic that leaves the years
// 1000..9999 stops at their first or last day rather than overflowing the
// number (a period of millions of months, a shift of millions of days).
const QDate kFirstDay(1000, 1, 1);
const QDate kLastDay(9999, 12, 31);

// Clamps before composing, so a date before 1.1.1000 gives 10000101 and one after 31.12.9999 gives
// 99991231.
int numberOf(const QDate &date)
{
    const QDate day = date < kFirstDay ? kFirstDay : date > kLastDay ? kLastDay : date;
    return TVtUtilities::composeDateNumber(day.day(), day.month(), day.year());
}

// The day a date number names, or an invalid date.
QDate dateOfNumber(int dateNumber)
{
    // The form check runs first because QDate accepts years and parts outside what a date number
    // holds. A number such as 20240230 passes the form check, but the QDate it builds is invalid.
    const QString text = TVtUtilities::dateTextOfNumber(dateNumber, true);
    if (!TVtUtilities::isValidDateText(text))
        return {};
    return QDate(dateNumber / 10000, dateNumber / 100 % 100, dateNumber % 100);
}

}  // namespace

// Reading both separators here fixes them from the workstation's locale before any window asks for
// them.
TVtUtilities::TVtUtilities()
{
    dateSeparator();
    decimalSeparator();
    QLocale::setDefault(programLocale());
}

const QStringList &TVtUtilities::monthNames()
{
    static const QStringList names{
        QStringLiteral("Styczeń"),  QStringLiteral("Luty"),     QStringLiteral("Marzec"),
        QStringLiteral("Kwiecień"), QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
        QStringLiteral("Lipiec"),   QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
        QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień"),
    };
    return names;
}

const QStringList &TVtUtilities::digitWords()
{
    static const QStringList words{
        QStringLiteral("ZER"), QStringLiteral("JED"), QStringLiteral("DWA"), QStringLiteral("TRZ"),
        QStringLiteral("CZT"), QStringLiteral("PIĘ"), QStringLiteral("SZE"), QStringLiteral("SIE"),
        QStringLiteral("OSI"), QStringLiteral("DZI"),
    };
    return words;
}

QString TVtUtilities::emptyTimeText()
{
    return QStringLiteral("  :  ");
}

QString TVtUtilities::emptyDateText()
{
    const QChar sep = dateSeparator();
    // Two, one, two, one and four characters make ten, the width of a real date text.
    return QStringLiteral("  ") + sep + QStringLiteral("  ") + sep + QStringLiteral("    ");
}

QString TVtUtilities::dateFormat()
{
    const QChar sep = dateSeparator();
    return QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("YYYY");
}

QChar TVtUtilities::dateSeparator()
{
    if (!chosenSeparator)
        chosenSeparator = localeDateSeparator(QLocale::system());
    return *chosenSeparator;
}

void TVtUtilities::setDateSeparator(QChar separator)
{
    chosenSeparator = separator;
}

QChar TVtUtilities::localeDateSeparator(const QLocale &locale)
{
    if (isNeutral(locale))
        return QLatin1Char('.');
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Example: "dd.MM.yyyy" gives '.', and "M/d/yy" gives '/'.
    for (const QChar c : format) {
        // Quotes open literal text in Qt's formats, they separate nothing;
        // a blank (the C locale's "d MMM yyyy") would make date fields
        // unreadable, so such locales get the dot.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return QLatin1Char('.');
}

QChar TVtUtilities::decimalSeparator()
{
    if (!chosenDecimalSeparator)
        chosenDecimalSeparator = localeDecimalSeparator(QLocale::system());
    return *chosenDecimalSeparator;
}

void TVtUtilities::setDecimalSeparator(QChar separator)
{
    chosenDecimalSeparator = separator;
}

QChar TVtUtilities::localeDecimalSeparator(const QLocale &locale)
{
    const QString point = (isNeutral(locale) ? polish() : locale).decimalPoint();
    // An empty decimal point falls back to the comma.
    return point.isEmpty() ? QLatin1Char(',') : point.front();
}

QLocale TVtUtilities::programLocale()
{
    // Separators come from the date format and the money texts the program
    // builds itself, so the names are all this locale has to give.
    return polish();
}

QString TVtUtilities::dateDisplayFormat()
{
    const QChar sep = dateSeparator();
    // Qt reads "mm" as minutes, so this format needs "MM" where dateFormat() shows "mm".
    return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

QString TVtUtilities::dataDirectory()
{
    return AppPaths::dataDirectory();
}

QString TVtUtilities::blanks(int count)
{
    // A negative count gives an empty text.
    return QString(std::max(count, 0), QLatin1Char(' '));
}

QString TVtUtilities::padRight(const QString &text, int length)
{
    // A text already longer than length is kept whole, not cut.
    return text.leftJustified(length, QLatin1Char(' '));
}

QString TVtUtilities::randomText()
{
    QString text;
    text.reserve(20);
    for (int i = 0; i < 20; ++i)
        text += QChar(char16_t(QRandomGenerator::global()->bounded(32, 127)));
    return text;
}

int TVtUtilities::trimmedLength(const QString &text)
{
    return int(text.trimmed().size());
}

QString TVtUtilities::dateTextOfDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    if (!date.isValid())
        return {};
    return dateTextOfNumber(numberOf(date), true);
}

QDateTime TVtUtilities::dateTimeOfText(const QString &text)
{
    if (isValidDateText(text)) {
        // The parts are read by position, so whatever character stands at positions 2 and 5 is
        // accepted as the separator.
        const QDate date(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
        // This catches a day the month does not have, such as 30.02.2024, which passes the form
        // check.
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return QDateTime::currentDateTime();
}

bool TVtUtilities::isValidDateText(const QString &text)
{
    if (text.size() != 10)
        return false;
    const QStringView view(text);
    const QStringView dayPart = view.mid(0, 2), monthPart = view.mid(3, 2), yearPart = view.mid(6, 4);
    if (!allDigits(dayPart) || !allDigits(monthPart) || !allDigits(yearPart))
        return false;
    const int day = dayPart.toInt(), month = monthPart.toInt(), year = yearPart.toInt();
    // Any characters may stand at positions 2 and 5; only the three numeric parts are checked.
    return year >= 1000 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QString TVtUtilities::dateTextOfNumber(int dateNumber, bool emptyWhenInvalid)
{
    // Anything that is not eight digits is rejected. With emptyWhenInvalid false the result is
    // today's text, built with true so this cannot recurse. Example: 20240315 gives "15.03.2024"
    // with a dot separator.
    if (dateNumber < 10000000 || dateNumber > 99999999)
        return emptyWhenInvalid ? QString() : dateTextOfNumber(todayNumber(), true);
    const QChar sep = dateSeparator();
    return twoDigits(dateNumber % 100) + sep + twoDigits(dateNumber / 100 % 100) + sep
        + fourDigits(dateNumber / 10000);
}

int TVtUtilities::dateNumberOfText(const QString &text, bool zeroWhenInvalid)
{
    const QStringView view(text);
    if (text.size() == 10) {
        const QStringView dayPart = view.mid(0, 2), monthPart = view.mid(3, 2), yearPart = view.mid(6, 4);
        if (allDigits(dayPart) && allDigits(monthPart) && allDigits(yearPart))
            return composeDateNumber(dayPart.toInt(), monthPart.toInt(), yearPart.toInt());
    }
    return zeroWhenInvalid ? 0 : todayNumber();
}

int TVtUtilities::dayOf(int dateNumber)
{
    // A number that does not form a valid date text gives 1 here and in monthOf and yearOf.
    return isValidDateText(dateTextOfNumber(dateNumber, true)) ? dateNumber % 100 : 1;
}

int TVtUtilities::monthOf(int dateNumber)
{
    return isValidDateText(dateTextOfNumber(dateNumber, true)) ? dateNumber / 100 % 100 : 1;
}

int TVtUtilities::yearOf(int dateNumber)
{
    return isValidDateText(dateTextOfNumber(dateNumber, true)) ? dateNumber / 10000 : 1;
}

int TVtUtilities::composeDateNumber(int day, int month, int year)
{
    return year * 10000 + month * 100 + day;
}

int TVtUtilities::todayNumber()
{
    return numberOf(QDate::currentDate());
}

QString TVtUtilities::monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return monthNames().at(month - 1);
}

int TVtUtilities::daysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    // The day is always 1, so the QDate is valid for any valid month and year.
    return QDate(year, month, 1).daysInMonth();
}

int TVtUtilities::addDays(int dateNumber, int days)
{
    QDate date = dateOfNumber(dateNumber);
    // An invalid number, including one such as 20240230, falls back to today before the shift.
    if (!date.isValid())
        date = QDate::currentDate();
    return numberOf(date.addDays(days));
}

int TVtUtilities::addMonths(int dateNumber, int months)
{
    // Example: 20240131 plus 1 month. The day is 31, and shifted = 2024 * 12 + 0 + 1 = 24289,
    // which gives year 2024 and month 2. February 2024 has 29 days, so the result is 20240229.
    const int day = dayOf(dateNumber);
    // Months since the start of year 0, in 64 bits, kept within the years a
    // date number holds.
    const qint64 first = qint64(kFirstDay.year()) * 12, last = qint64(kLastDay.year()) * 12 + 11;
    // Summed in 64 bits so that a count near the int limit cannot overflow before the bounds are
    // checked.
    const qint64 shifted = qint64(yearOf(dateNumber)) * 12 + monthOf(dateNumber) - 1 + months;
    if (shifted < first)
        return numberOf(kFirstDay);
    if (shifted > last)
        return numberOf(kLastDay);
    const int year = int(shifted / 12);
    const int month = int(shifted % 12) + 1;
    // The day is cut to the target month's length only; a day the target month has is kept as it
    // is.
    return composeDateNumber(std::min(day, daysInMonth(month, year)), month, year);
}
