#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;
class QWidget;

// Behaviours of the typed fields of edit windows: amounts of money and
// masked date fields with their calendars.
namespace FormFields {

// An amount field: "." and "," typed become the workstation's decimal
// separator; on leaving, a number is shown with two decimals. A text that
// is not a number is left as typed, so saving can point at it instead of
// quietly turning it into 0.
void makeAmountField(QLineEdit *edit);
// The typed amount (either decimal mark), rounded to grosze; nothing when
// the text is not a number.
std::optional<double> amount(const QLineEdit *edit);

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
// The date number of the field, 0 when it holds no real day.
int dateNumber(const QLineEdit *edit);
void setDateNumber(QLineEdit *edit, int dateNumber);

// Ties a calendar to its field: a date picked there is written into the
// field. `picked` (optional) runs after that.
void linkCalendar(QDateEdit *calendar, QLineEdit *field, const std::function<void()> &picked = {});
// The calendar takes the field's date, today when it holds none; nothing is
// written back.
void syncCalendar(QDateEdit *calendar, const QLineEdit *field);
// Moves the calendar to the date without writing it anywhere.
void showOnCalendar(QDateEdit *calendar, const QDate &date);

}  // namespace FormFields
