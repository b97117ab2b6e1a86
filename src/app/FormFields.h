#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

class QDateEdit;
class QLineEdit;
class QWidget;

// Behaviours of the typed fields of edit windows: amounts of money and
// masked date fields with their calendars.
namespace FormFields {

enum class NumberKind { Whole, Amount };
// What leaving the field does with a text that is not a number: it becomes
// 0 (0,00 for an amount), or it stays as typed so saving can point at it
// instead of quietly saving 0.
enum class NonNumber { BecomesZero, StaysAsTyped };

// A field for a whole number (a year, a count) or an amount of money: "."
// and "," typed become the workstation's decimal separator, and leaving the
// field shows a number in its form ("12", "12,50"), so what the user sees is
// what will be saved. An amount the field cannot hold as typed (beyond
// `largest`, or with a part of a grosz) stays as typed for saving to name;
// a whole number beyond an INTEGER column counts as no number.
// Losing the focus to another window (a message box) is not leaving.
// An amount field never goes beyond Money::kLargest.
void makeNumberField(QLineEdit *edit, NumberKind kind, NonNumber nonNumber,
                     double largest = std::numeric_limits<double>::infinity());
// An amount field that keeps a non-number as typed.
void makeAmountField(QLineEdit *edit);

// How saving judges an amount field, with the form's messages ("Uwaga").
struct AmountRule {
    // Not a number, or a number with a part of a grosz (12,345): either
    // would be saved as another number than the one typed.
    QString notNumber{};
    // More than `largest` (at most Money::kLargest).
    QString tooLarge{};
    // Below zero; empty when the amount may be negative.
    QString negative{};
    // With grosze when the column keeps whole złoty; empty when it keeps
    // grosze.
    QString notWhole{};
    double largest = Money::kLargest;
    // Text that is not a number counts as 0, as leaving the field shows it.
    bool nonNumberIsZero = false;
};
// The amount typed in the field, exactly as typed, written back in its
// form ("1234,50"); or nothing, with the rule's message in `refusal` and
// the field as the user left it.
std::optional<double> takeAmount(QLineEdit *edit, const AmountRule &rule, QString &refusal);

// A typed number rounded to whole, half away from zero (2011,6 is 2012);
// nothing for an empty or malformed text or one beyond an INTEGER column.
std::optional<qint64> parseWhole(const QString &text);
// Rewrites the field in its form and returns its value; anything that is
// not a number becomes 0.
qint64 rewriteWhole(QLineEdit *edit);

// The input mask of a date field: two digits, separator, two digits,
// separator, four digits, each of them optional.
QString dateMask();
// A date field in the screen form, dd.mm.yyyy with the workstation's
// separator, ten characters.
QLineEdit *dateField(QWidget *parent, const QString &name, const QString &hint = {});
// Whether the field holds no date at all (the mask with blanks only).
bool isEmptyDate(const QLineEdit *edit);
// Whether the text names a real day (30 February does not).
bool isRealDate(const QString &text);
// The date typed into the field as its date number, 0 when nothing is
// typed (a filter's open bound). A date that names no real day or is typed
// in part gives nothing and `refusal` naming the field by `caption`; the
// caller then applies nothing.
std::optional<int> takeDate(const QLineEdit *edit, const QString &caption, QString &refusal);
// The date number of the field, 0 when it holds no real day.
int dateNumber(const QLineEdit *edit);
void setDateNumber(QLineEdit *edit, int dateNumber);

// Ties a calendar to its field: a date picked there is written into the
// field, a real date typed there shows on the calendar, and Tab goes from
// the field to its calendar. `picked` (optional) runs after a pick.
void linkCalendar(QDateEdit *calendar, QLineEdit *field, const std::function<void()> &picked = {});
// The calendar takes the field's date, today when it holds none; nothing is
// written back.
void syncCalendar(QDateEdit *calendar, const QLineEdit *field);
// Moves the calendar to the date without writing it anywhere.
void showOnCalendar(QDateEdit *calendar, const QDate &date);

}  // namespace FormFields
