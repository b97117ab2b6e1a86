/*
 * Turns a typed date into a date number of the form yyyymmdd, and words the refusal of one that
 * names no real day.
 */
#include "TypedDate.h"

#include "TVtUtilities.h"

#include <QDate>

namespace TypedDate {

std::optional<int> number(const QString &text)
{
    QString digits = text;
    digits.remove(TVtUtilities::dateSeparator());
    // With the separators removed and only blanks left, as in an empty mask, the field counts as
    // empty and gives 0.
    if (digits.trimmed().isEmpty())
        return 0;
    const QString trimmed = text.trimmed();
    QDate day;
    if (TVtUtilities::isValidDateText(trimmed)) {
        const int n = TVtUtilities::dateNumberOfText(trimmed, true);
        // The number splits as yyyymmdd; QDate refuses a day that does not exist, such as 30
        // February, which then returns nothing.
        day = QDate(n / 10000, n / 100 % 100, n % 100);
    } else if (trimmed.size() == 10) {
        day = QDate::fromString(trimmed, Qt::ISODate);
    }
    if (!day.isValid() || day.year() < 1000)
        return std::nullopt;
    return day.year() * 10000 + day.month() * 100 + day.day();
}

QString refusal(const QString &where, const QString &text)
{
    const QString s(TVtUtilities::dateSeparator());
    return QStringLiteral("%1: \"%2\" nie jest poprawną datą. Wpisz istniejący dzień w postaci dd%3mm%3rrrr.")
        .arg(where, text.trimmed(), s);
}

}  // namespace TypedDate
