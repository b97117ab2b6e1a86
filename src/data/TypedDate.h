#pragma once

#include <QString>
#include <optional>

// A date as the user types it, in a date field or on the command line.
// Every place a date is typed reads it here, so that a date is the same day
// everywhere or refused everywhere with the same words.
namespace TypedDate {

// The screen form (dd.mm.yyyy, any separator in the two places) or ISO
// (yyyy-mm-dd). The date number of the day it names; 0 when nothing is
// typed (empty, or the date mask with blanks and separators only); nothing
// when the text names no real day (30.02.2011, 31.04, day or month 00,
// month 13, a year before 1000) or is filled in part.
std::optional<int> number(const QString &text);

// The refusal of a typed date that names no real day, naming where it was
// typed (a field's caption or a command-line option).
QString refusal(const QString &where, const QString &text);

}  // namespace TypedDate
