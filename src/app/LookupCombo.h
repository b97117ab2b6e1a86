#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractButton;
class QComboBox;
class Dataset;
class TmyDataBase;

// The one way an edit window shows a dictionary reference: a drop-down list
// of a lookup dataset's OPIS texts keyed by IDSLOWNIKI. Key 0 is "none": no
// current item and an empty text. A key the list does not hold (an entry
// deleted meanwhile) is kept as well and shows as an empty text, so saving
// an untouched field writes back what was read.
namespace LookupCombo {

// Replaces the items by the rows of the list; the current key is set to 0.
void fill(QComboBox *combo, const Dataset *list);
// Replaces the items and keeps the current key.
void refill(QComboBox *combo, const Dataset *list);

// The cost groups, positions and grading categories read again from the
// database into the three boxes that choose an employee's groups, each
// keeping its choice.
void rereadEmployeeGroups(TmyDataBase &db, QComboBox *ck, QComboBox *position, QComboBox *category);

void setKey(QComboBox *combo, qint64 key);
qint64 key(const QComboBox *combo);
void clear(QComboBox *combo);

// The employee list (DBFPracownicyPrompt: NREW, PRACOWNIK) as a drop-down
// list keyed by the employee's number; the chosen employee stays chosen
// when still listed.
void fillEmployees(QComboBox *combo, const Dataset *list);
// The number of the chosen employee; empty when none.
QString employee(const QComboBox *combo);

// A companion button that empties the combo box ("Nie wskazuj żadnego
// elementu").
void bindClearButton(QAbstractButton *button, QComboBox *combo);

}  // namespace LookupCombo
