#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Amounts of money in złoty with grosze. The columns hold binary floating
// point, in which most decimal amounts have no exact form (1.005 is held as
// 1.00499999...), so every amount is worked in whole grosze: typed text is
// read digit by digit into grosze, a stored value is judged on the shortest
// decimal that stands for it, and two amounts are equal when their grosze
// are. Up to kLargest every amount of whole grosze goes through a double
// and back unchanged.
namespace Money {

// The largest amount an amount field accepts: fourteen digits, within the
// fifteen a double always gives back as they were.
constexpr double kLargest = 999999999999.99;
constexpr qint64 kLargestGrosze = 99999999999999;

// The grosze of a value, a half grosz away from zero (0.005 -> 1,
// -0.005 -> -1), judged on the shortest decimal that stands for the value
// (1.005 is 1.005, not 1.00499999...). A value beyond what qint64 grosze
// hold is cut to the nearest it holds.
qint64 toGrosze(double amount);
// The value nearest to that many grosze.
double fromGrosze(qint64 grosze);

// To whole grosze as toGrosze() rounds. Values that are not finite stay.
double round(double amount);

// A typed decimal number as it is, not rounded: "." or "," before the
// fraction, blanks between digit groups allowed, an optional leading minus.
// Nothing for an empty or malformed text.
std::optional<double> parseNumber(const QString &text);

// A typed amount read exactly.
struct Typed {
    enum Status {
        Amount,     // grosze hold it exactly
        NotNumber,  // empty or malformed
        BeyondGrosze,  // a part of a grosz: 12,345 (12,340 is 12,34)
        TooLarge    // more than kLargest either way
    };
    Status status = NotNumber;
    qint64 grosze = 0;  // with Amount only
};
// "." or "," before the grosze, blanks between digit groups allowed, an
// optional leading minus; read digit by digit, never through a double.
Typed read(const QString &text);

// A typed amount rounded to grosze a half away from zero, as a value.
// Nothing for an empty or malformed text, or one of more than thirteen
// digits before the grosze once rounded (what a double holds with its grosze,
// so that the value shown reads back as the same value).
std::optional<double> parse(const QString &text);

// Two decimals with the workstation's decimal separator ("1234,50").
QString format(double amount);
QString formatGrosze(qint64 grosze);

// Whether two amounts are the same number of grosze.
bool equal(double a, double b);

}  // namespace Money
