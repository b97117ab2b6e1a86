/*
 * Builds the account dialog and validates its fields before calling markSaved. The caller prepares
 * it with prepareForAdd or prepareForEdit before showing it. prepareShowing then puts the focus on
 * the name, or on the description when the name is fixed. Enter in any field and the Zapisz button
 * run the same checks. Each failed check shows a warning, focuses the field to correct and leaves
 * the dialog open.
 */
#include "uUserEdit.h"

#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/TVtUtilities.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Użytkownik");
const QString kWarning = QStringLiteral("Uwaga");

QLineEdit *field(QWidget *parent, const QString &name, int maxLength, const QString &hint, bool masked)
{
    return FormParts::edit(parent, name, maxLength, hint, masked);
}

QToolButton *button(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    return FormParts::flatButton(parent, name, text, hint, 90);
}

}  // namespace

TfUserEdit::TfUserEdit(QWidget *parent) : EditWindow(parent)
{
    setObjectName("fUserEdit");
    setWindowTitle(kCaption);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, kCaption);
    layout->addWidget(tytul);

    auto *form = new QFormLayout;
    fNAZWA = field(this, "fNAZWA", 20, "Nazwa użytkownika", false);
    fHASLO = field(this, "fHASLO", 20, "Hasło dostępu", true);
    fHASLO2 = field(this, "fHASLO2", 20, "Wprowadź ponownie hasło w celu sprawdzenia poprawności", true);
    fOPIS = field(this, "fOPIS", 100, "Opis użytkownika", false);
    fOPIS->setMinimumWidth(320);
    form->addRow("Nazwa", fNAZWA);
    form->addRow("Hasło", fHASLO);
    form->addRow("Powtórka hasła", fHASLO2);
    form->addRow("Opis", fOPIS);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SpeedButton4 = button(this, "SpeedButton4", "&Zapisz", "Zapisz zmiany");
    SpeedButton6 = button(this, "SpeedButton6", "&Anuluj", "Anuluj zmiany");
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton6);
    layout->addLayout(buttons);

    connect(SpeedButton4, &QToolButton::clicked, this, &TfUserEdit::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfUserEdit::SpeedButton6Click);
    for (QLineEdit *edit : {fNAZWA, fHASLO, fHASLO2, fOPIS})
        edit->installEventFilter(this);
}

// Re-enables the name field that an earlier edit disabled.
void TfUserEdit::prepareForAdd()
{
    fNAZWA->setEnabled(true);
    for (QLineEdit *edit : {fNAZWA, fHASLO, fHASLO2, fOPIS})
        edit->clear();
}

void TfUserEdit::prepareForEdit(const QString &name, const QString &password, const QString &description)
{
    fNAZWA->setEnabled(false);  // the name is the key of the account and its rights
    fNAZWA->setText(name);
    fHASLO->setText(password);
    // Filling the repeat field as well lets an untouched password pass the match check.
    fHASLO2->setText(password);
    fOPIS->setText(description);
}

QString TfUserEdit::name() const { return fNAZWA->text(); }
QString TfUserEdit::password() const { return fHASLO->text(); }
QString TfUserEdit::description() const { return fOPIS->text(); }

void TfUserEdit::prepareShowing()
{
    // The enabled state of fNAZWA tells adding from changing, so prepareForAdd or prepareForEdit
    // must run before showing.
    if (fNAZWA->isEnabled()) {
        fNAZWA->setFocus();
        fNAZWA->selectAll();
    } else {
        fOPIS->setFocus();
    }
}

bool TfUserEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in any of the four fields runs the save checks and is consumed; other keys pass on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton4Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfUserEdit::warn(const QString &text, QLineEdit *edit)
{
    // The message comes first, then the focus moves to the field to correct.
    TinfoForm::showInformation(kWarning, text);
    edit->setFocus();
}

void TfUserEdit::SpeedButton4Click()
{
    // The checks run in order and stop at the first failure; an empty name is reported before any
    // password check.
    if (TVtUtilities::trimmedLength(fNAZWA->text()) == 0)
        return warn("Nie wprowadzono nazwy użytkownika. Popraw pole", fNAZWA);
    const int passwordLength = TVtUtilities::trimmedLength(fHASLO->text());
    if (passwordLength == 0)
        return warn("Nie wprowadzono hasła. Popraw pole", fHASLO);
    // The same minimum of 3 the login window applies, so a shorter password could never log in.
    if (passwordLength < 3)
        return warn("Hasło zbyt krótkie. Powinno składać się conajmniej z trzech znaków. Popraw pole", fHASLO);
    // Compared as typed: "abc" and "abc " differ here.
    if (fHASLO->text() != fHASLO2->text())
        return warn("Wprowadzone hasło jest inne od ponownie wprowadzonego. Popraw pole", fHASLO);
    // Reached only when every check passed.
    markSaved();
}

// Closes without markSaved.
void TfUserEdit::SpeedButton6Click() { reject(); }
