#pragma once

#include <QString>
#include <optional>

// Amounts of money in złoty with grosze. The columns hold binary floating
// point, in which most decimal amounts have no exact form (1.005 is held as
// 1.00499999...), so every amount is brought to whole grosze before it is
// stored, summed or compared; two amounts are equal when their rounded
// values are.
namespace Money {

// The largest amount whose grosze double precision still holds exactly
// (with room to sum a few of them).
constexpr double kLargest = 999999999999.99;

// To whole grosze, a half grosz away from zero (0.005 -> 0.01,
// -0.005 -> -0.01), judged on the decimal amount the value stands for.
double round(double amount);

// A typed decimal number as it is, not rounded: "." or "," before the
// fraction, blanks between digit groups allowed, an optional leading minus.
// Nothing for an empty or malformed text.
std::optional<double> parseNumber(const QString &text);

// A typed amount: "." or "," before the grosze, blanks between digit groups
// allowed, an optional leading minus. Nothing for an empty or malformed
// text. The result is rounded to grosze.
std::optional<double> parse(const QString &text);

// Two decimals with the workstation's decimal separator ("1234,50").
QString format(double amount);

// Whether two amounts are the same number of grosze.
bool equal(double a, double b);

}  // namespace Money
