// Dates as typed into date fields and on the command line: a day read,
// shown and read again is the same day; and the calendar arithmetic on it
// (a validity period of any number of months) stays a date.

#include "FuzzSupport.h"
#include "data/TVtUtilities.h"
#include "data/TypedDate.h"

#include <QDate>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first four bytes: a month count for the arithmetic; the rest: the text.
    qint32 months = 0;
    if (size >= 4) {
        std::memcpy(&months, data, 4);
        data += 4;
        size -= 4;
    }
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const std::optional<int> number = TypedDate::number(text);
    if (!number)
        return 0;
    if (*number == 0)
        return 0;
    const QString shown = TVtUtilities::dateTextOfNumber(*number, true);
    Fuzz::check(TypedDate::number(shown) == number, "the shown date reads as another day", shown);
    const QDate day(*number / 10000, *number / 100 % 100, *number % 100);
    Fuzz::check(day.isValid(), "a day that does not exist", shown);

    const int later = TVtUtilities::addMonths(*number, months);
    const QDate laterDay(later / 10000, later / 100 % 100, later % 100);
    Fuzz::check(laterDay.isValid() && laterDay.year() >= 1000 && laterDay.year() <= 9999,
                "month arithmetic left the calendar", QString::number(later));
    TVtUtilities::addDays(*number, months);
    return 0;
}
