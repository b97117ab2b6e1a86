#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// Shared helpers for the data folder, dates and short texts.
//
// Dates are kept in INTEGER columns as date numbers, year * 10000 +
// month * 100 + day (0: no date), and shown as date texts "dd.mm.yyyy" with
// the locale's date separator in place of the dots. None of the helpers
// fails on bad input: each falls back to an empty text, 0, 1 or today, so
// that a damaged row never stops a grid or a form.
//
// Everything is static; the main window still owns one instance for the
// run, and creating it fixes the separators from the workstation's locale
// and makes Polish the default locale of every window (Trenova speaks
// Polish whatever the system says: month and day names in calendars).
class TVtUtilities {
public:
    TVtUtilities();

    // --- constants --------------------------------------------------------
    static const QStringList &monthNames();  // "Styczeń" .. "Grudzień"
    static const QStringList &digitWords();  // "ZER" .. "DZI" for 0..9
    static QString emptyTimeText();           // "  :  "
    static QString emptyDateText();           // "  .  .    " with the separator
    static QString dateFormat();              // "dd.mm.YYYY" with the separator

    // The separator between day, month and year of a date text. Taken from
    // the system locale on first use; tests and the start-up may set it.
    static QChar dateSeparator();
    static void setDateSeparator(QChar separator);
    // First character of the locale's short date format that is not a letter,
    // "." if there is none or the locale is C / POSIX.
    static QChar localeDateSeparator(const QLocale &locale);

    // The decimal separator of amounts, from the system locale on first use
    // ("," where the system locale is C or POSIX); tests may set it.
    static QChar decimalSeparator();
    static void setDecimalSeparator(QChar separator);
    static QChar localeDecimalSeparator(const QLocale &locale);

    // Polish month and day names with the workstation's separators: the
    // locale of every calendar and date field.
    static QLocale programLocale();
    // "dd.MM.yyyy" with the date separator, as date fields show a date.
    static QString dateDisplayFormat();

    // --- texts ------------------------------------------------------------
    static QString dataDirectory();  // without a trailing separator
    static QString blanks(int count);
    static QString padRight(const QString &text, int length);
    static QString randomText();  // 20 characters of codes 32..126
    // Fields count as empty when they hold only blanks.
    static int trimmedLength(const QString &text);

    // --- dates ------------------------------------------------------------
    static QString dateTextOfDateTime(const QDateTime &dateTime);  // empty when invalid
    // Midnight of the date; now when the text is not a valid date text or
    // names no real day (30 February).
    static QDateTime dateTimeOfText(const QString &text);
    // Form only: ten characters, numeric day, month and year in their places,
    // year >= 1000, month 1..12, day 1..31. Does not know month lengths.
    static bool isValidDateText(const QString &text);

    // A number of other than eight digits gives an empty text, or today's
    // text when emptyWhenInvalid is false. The parts are not checked.
    static QString dateTextOfNumber(int dateNumber, bool emptyWhenInvalid);
    // A text of other than ten characters or with non-numeric parts gives 0,
    // or today's number when zeroWhenInvalid is false. The parts are not checked.
    static int dateNumberOfText(const QString &text, bool zeroWhenInvalid);

    // The parts of a date number; 1 when the number does not make a valid
    // date text.
    static int dayOf(int dateNumber);
    static int monthOf(int dateNumber);
    static int yearOf(int dateNumber);
    static int composeDateNumber(int day, int month, int year);
    static int todayNumber();

    static QString monthName(int month);  // empty outside 1..12
    static int daysInMonth(int month, int year);  // 0 outside 1..12

    // Calendar arithmetic; a number that is not a real day counts as today.
    // A result beyond the years 1000..9999 a date number holds is their
    // first or last day (31.12.9999), whatever the count.
    static int addDays(int dateNumber, int days);
    // Keeps the day where the target month has it, else takes its last day
    // (31 January + 1 month = end of February). Bounded as addDays.
    static int addMonths(int dateNumber, int months);
};
