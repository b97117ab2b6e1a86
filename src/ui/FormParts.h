#pragma once

#include <QList>
#include <QString>
#include <utility>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The pieces every window of the program is built from, so that hints,
// names, limits and the look of buttons and titles are the same everywhere.
namespace FormParts {

// Hint in both forms: the tooltip and the long hint of the status bar.
void setHint(QWidget *widget, const QString &hint);

// A flat text button (the program's speed buttons).
QToolButton *flatButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = {},
                        int minimumWidth = 0);
// A push button that never becomes the default button and never takes the
// focus, so Enter in a field never presses it and a refused field keeps the
// focus.
QPushButton *speedButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = {});
// A push button of a dialog's own button row: it keeps the focus it gets,
// but never becomes the default button, so Enter in a field never presses
// it. The hint is the tooltip only.
QPushButton *dialogButton(QWidget *parent, const QString &name, const QString &text, const QString &toolTip = {});
// The bold heading of a window, named "tytul" unless named otherwise.
QLabel *titleLabel(QWidget *parent, const QString &text, const QString &name = QStringLiteral("tytul"));
// A grey explanatory label.
QLabel *noteLabel(QWidget *parent, const QString &name, const QString &text);
// A text field with its limit (0: none); masked fields show "*".
QLineEdit *edit(QWidget *parent, const QString &name, int maxLength, const QString &hint = {}, bool masked = false);

// A drop-down list of dictionary entries (see LookupCombo).
QComboBox *lookupList(QWidget *parent, const QString &name, const QString &hint = {}, int minimumWidth = 260);

// Makes the field exactly as wide as it must be to show `widestText` in its
// font, so a field for a few digits is neither squeezed nor stretched.
void fitWidth(QLineEdit *edit, const QString &widestText);

// A date field with its calendar drop-down, on today: Polish month and day
// names, the date shown in the program's date form.
QDateEdit *datePicker(QWidget *parent, const QString &name, const QString &hint = {});

// The closing row of an edit window added to its layout: "&Zapisz"
// (SBZapisz, "Zapisz zmiany") and "&Anuluj" (SBAnuluj, "Anuluj zmiany") at
// the right; Anuluj rejects the window, Zapisz is the window's to connect.
std::pair<QToolButton *, QToolButton *> saveCancelRow(QDialog *window, QBoxLayout *layout);

// A refused field: the information box titled "Uwaga" with the text, then
// the focus on the field (none: the focus stays where it is).
void warn(const QString &text, QWidget *field);

// Enter in any of the fields presses the save button, in a list only while
// it is closed (an open list takes its keys itself); not while the button
// is hidden, as in the read-only preview.
void saveOnEnter(const QList<QWidget *> &fields, QAbstractButton *save);

// A read-only field whose value is chosen in another window through a
// button that takes no focus (the training of a requirement, a plan row, an
// organised training): F4, Alt+Down or Space in the field act as a click on
// the button, as the keys of a drop-down list do, so the value can be
// chosen without the mouse. Not while the button is hidden (read-only view).
void openPickerByKey(QWidget *field, QAbstractButton *picker);

}  // namespace FormParts
