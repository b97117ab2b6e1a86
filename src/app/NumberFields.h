#pragma once

#include <QString>
#include <optional>

class QLineEdit;

// Fields that take a whole number (a year) or an amount of money: a typed
// "." or "," becomes the workstation's decimal separator, and leaving the
// field rewrites it in its form ("0" or "0.00"), so what the user sees is
// what will be saved.
namespace NumberFields {

enum class Kind { Whole, Amount };

void install(QLineEdit *edit, Kind kind);

// A typed number rounded to whole, half away from zero (2011,6 is 2012);
// nothing for an empty or malformed text or one beyond an INTEGER column.
std::optional<qint64> parseWhole(const QString &text);

// Rewrites the field and returns its value; anything that is not a number
// becomes 0 (0,00 for an amount).
qint64 rewriteWhole(QLineEdit *edit);
double rewriteAmount(QLineEdit *edit);

}  // namespace NumberFields
