#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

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

// Lists the user picks one entry from are read when the user first opens
// them, not when their tab or window opens: a list of every employee costs
// seconds on a large register. `fill` reads the list into the box; it runs
// the first time the box is clicked, gets a key or the wheel after
// fillWhenOpened() or markStale(). Until then the box keeps what it shows.
void fillWhenOpened(QComboBox *combo, std::function<void()> fill);
// The list is read again when the box is next opened.
void markStale(QComboBox *combo);
// Reads a list still waiting for its opening now, for code that needs its
// entries (showing a chosen entry).
void ensureFilled(QComboBox *combo);

// A companion button that empties the combo box ("Nie wskazuj żadnego
// elementu").
void bindClearButton(QAbstractButton *button, QComboBox *combo);

}  // namespace LookupCombo
