/*
 * Edits one participant of an organised training in a modal dialog with an employee box, a
 * cost-group box, two amount fields, two dates with calendars, a presence box and free text. The
 * caller loads a ParticipantCard with setCard, sets the training's last day, shows the dialog and
 * reads card() back once it reports saved. SpeedButton4Click checks the fields in order and calls
 * markSaved only when all pass. The employee list is read lazily: rereadLists empties it and marks
 * it stale, and it is filled when the box opens or when setCard must match an employee. Choosing
 * an employee copies that employee's cost group into fCK through a second item role.
 */
#include "uUczestnik.h"

#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Each employee item keeps NREW under Qt::UserRole, as addItem's user data, and the employee's CK
// under this role, so that choosing an employee can preset the cost group.
constexpr int kCkRole = Qt::UserRole + 1;

// The cost goes into a whole-number column: whole złoty of its range, and
// never below zero, as no amount of the program is.
FormFields::AmountRule costRule()
{
    // The bound and the "too large" message are both built from qint32's maximum, so the limit
    // that is checked and the number the user is shown stay equal.
    return {.notNumber = "Niepoprawna cena szkolenia. Popraw pole",
            .tooLarge = "Koszt na pracownika nie może przekraczać "
                + QString::number(std::numeric_limits<qint32>::max()) + ". Popraw pole",
            .negative = "Koszt na pracownika nie może być ujemny. Popraw pole",
            .notWhole = "Koszt na pracownika zapisywany jest w pełnych złotych. Popraw pole",
            .largest = double(std::numeric_limits<qint32>::max())};
}

// Only the messages are set here, so the bound and the whole-number check keep AmountRule's
// default values, unlike costRule.
FormFields::AmountRule commitmentRule()
{
    return {.notNumber = "Niepoprawna kwota zobowiązania. Popraw pole",
            .tooLarge = "Kwota zobowiązania nie może przekraczać " + Money::format(Money::kLargest) + ". Popraw pole",
            .negative = "Kwota zobowiązania nie może być ujemna. Popraw pole"};
}

}  // namespace

// Only the database is kept; biblioteka is used just to bind the dictionary button and is not
// stored.
TfUczestnik::TfUczestnik(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent) : EditWindow(parent), m_db(db)
{
    setObjectName("fUczestnik");
    setWindowTitle("Uczestnik szkolenia");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    tytul = FormParts::titleLabel(this, "Uczestnik szkolenia");
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "Szczegóły", "Zobacz szczegóły szkolenia");
    head->addWidget(tytul);
    head->addStretch(1);
    head->addWidget(SBDetaleSzkolenia);
    layout->addLayout(head);

    fNREW = new QComboBox(this);
    fNREW->setObjectName("fNREW");
    FormParts::setHint(fNREW, "Wybierz uczestnika szkolenia");
    fNREW->setMinimumWidth(320);
    fCK = new QComboBox(this);
    fCK->setObjectName("fCK");
    FormParts::setHint(fCK, "Wybierz grupę kosztów");
    SpeedButton3 = FormParts::flatButton(this, "SpeedButton3", "X");
    OpenSlowniki2 = FormParts::flatButton(this, "OpenSlowniki2", "[...]");
    // "X" empties the cost group, and "[...]" opens the CKNUM dictionary over DBFCK to fill fCK.
    LookupCombo::bindClearButton(SpeedButton3, fCK);
    biblioteka.bindDictionaryButton(OpenSlowniki2, "CKNUM", db.DBFCK, fCK);
    fKOSZT = FormParts::edit(this, "fKOSZT", 20, "Koszt szkolenia na pracownika");
    fKWOTAZOBOWIAZANIA = FormParts::edit(this, "fKWOTAZOBOWIAZANIA", 20, "Kwota zobowiązania");
    FormFields::makeAmountField(fKOSZT);
    FormFields::makeAmountField(fKWOTAZOBOWIAZANIA);
    fWAZNEDO = FormFields::dateField(this, "fWAZNEDO", "Data do kiedy szkolenie jest ważne");
    fZOBOWIAZANIEDO =
        FormFields::dateField(this, "fZOBOWIAZANIEDO", "Data do kiedy zobowiązanie obowiązuje pracownika");
    DTPWAZNEDO = FormParts::datePicker(this, "DTPWAZNEDO", "Wybierz datę z kalendarza");
    DTPZOBOWIAZANIEDO = FormParts::datePicker(this, "DTPZOBOWIAZANIEDO", "Wybierz datę z kalendarza");
    FormFields::linkCalendar(DTPWAZNEDO, fWAZNEDO);
    FormFields::linkCalendar(DTPZOBOWIAZANIEDO, fZOBOWIAZANIEDO);
    fOBECNY = new QCheckBox("Obecny na szkoleniu?", this);
    fOBECNY->setObjectName("fOBECNY");
    FormParts::setHint(fOBECNY, "Zaznacz to pole jeśli pracownik był obecny na szkoleniu");
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field, QWidget *second = nullptr, QWidget *third = nullptr) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        if (second)
            grid->addWidget(second, row, 2);
        if (third)
            grid->addWidget(third, row, 3);
        ++row;
    };
    addRow("Pracownik", fNREW);
    addRow("Grupa kosztów", fCK, OpenSlowniki2, SpeedButton3);
    // The note is placed by hand under the cost group in column 1, so row is advanced here because
    // addRow is not used.
    grid->addWidget(FormParts::noteLabel(this, "Label9", "Jeśli brakuje elemntu dopisz go w słowniku"), row++, 1);
    // The cost is kept in whole złoty.
    addRow("Koszt na pracownika", fKOSZT, FormParts::noteLabel(this, "LabelKoszt", "w pełnych złotych"));
    addRow("Kwota zobowiązania", fKWOTAZOBOWIAZANIA);
    addRow("Szkolenie ważne do", fWAZNEDO, DTPWAZNEDO);
    addRow("Zobowiązanie obowiązuje do", fZOBOWIAZANIEDO, DTPZOBOWIAZANIEDO);
    grid->addWidget(fOBECNY, row++, 1);
    addRow("Inne", fINNE);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SpeedButton4 = FormParts::flatButton(this, "SpeedButton4", "&Zapisz", "Zapisz zmiany", 90);
    SpeedButton6 = FormParts::flatButton(this, "SpeedButton6", "&Anuluj", "Anuluj zmiany", 90);
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton6);
    layout->addLayout(buttons);

    // The helper buttons take no focus, so Tab moves only between fields.
    for (QToolButton *b : {SpeedButton3, OpenSlowniki2, SBDetaleSzkolenia})
        b->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfUczestnik::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    // The button does nothing until setDetailsHandler has been given a handler.
    connect(SBDetaleSzkolenia, &QToolButton::clicked, this, [this] {
        if (m_details)
            m_details();
    });
    connect(fNREW, &QComboBox::activated, this, &TfUczestnik::fNREWChosen);
    // The employee register is read only when the box is opened, not when the dialog is built.
    LookupCombo::fillWhenOpened(fNREW, [this] { readEmployees(); });
    // Enter in any of these fields acts as the save button, so it runs the same checks.
    FormParts::saveOnEnter({fNREW, fCK, fKOSZT, fKWOTAZOBOWIAZANIA, fWAZNEDO, fZOBOWIAZANIEDO, fINNE}, SpeedButton4);
}

// Cost groups are read again at once; the employee box is only emptied and marked stale, so the
// next opening or setCard reads it.
void TfUczestnik::rereadLists()
{
    m_db.reopen(m_db.DBFCK);
    LookupCombo::fill(fCK, m_db.DBFCK);
    fNREW->clear();
    LookupCombo::markStale(fNREW);
}

// If the dataset is not active, the box stays empty and no employee can be saved.
void TfUczestnik::readEmployees()
{
    m_db.reopen(m_db.DBFPracownicyPrompt);
    fNREW->clear();
    const Dataset *people = m_db.DBFPracownicyPrompt;
    if (people->isActive()) {
        const int nrew = people->columnIndex("NREW");
        const int name = people->columnIndex("PRACOWNIK");
        const int ck = people->columnIndex("CK");
        for (qsizetype r = 0; r < people->rowCount(); ++r) {
            fNREW->addItem(people->displayText(r, name), people->rows().text(r, nrew));
            // The item just added is the last one, so count() - 1 addresses it.
            fNREW->setItemData(fNREW->count() - 1, people->rows().integer(r, ck), kCkRole);
        }
    }
    // No employee starts chosen, so card() returns an empty nrew until the user picks one.
    fNREW->setCurrentIndex(-1);
}

// activated fires only on a user's choice, and it replaces any cost group already set with the
// chosen employee's CK.
void TfUczestnik::fNREWChosen()
{
    if (fNREW->currentIndex() >= 0)
        LookupCombo::setKey(fCK, fNREW->currentData(kCkRole).toLongLong());
}

void TfUczestnik::setCard(const ParticipantCard &c)
{
    // The register is read only when there is an employee to match, which spares the slow read for
    // a new participant.
    if (!c.nrew.isEmpty())
        LookupCombo::ensureFilled(fNREW);
    // findData gives -1 for an NREW absent from the list, so the box shows nobody and saving is
    // refused.
    fNREW->setCurrentIndex(c.nrew.isEmpty() ? -1 : fNREW->findData(c.nrew));
    LookupCombo::setKey(fCK, c.ck);
    fKOSZT->setText(Money::format(c.koszt));
    fKWOTAZOBOWIAZANIA->setText(Money::format(c.kwotaZobowiazania));
    FormFields::setDateNumber(fWAZNEDO, c.wazneDo);
    FormFields::setDateNumber(fZOBOWIAZANIEDO, c.zobowiazanieDo);
    fOBECNY->setChecked(c.obecny);
    fINNE->setText(c.inne);
}

ParticipantCard TfUczestnik::card() const
{
    ParticipantCard c;
    c.nrew = fNREW->currentIndex() >= 0 ? fNREW->currentData().toString() : QString();
    c.ck = LookupCombo::key(fCK);
    // Text that does not parse becomes 0; after a successful save both amounts have already passed
    // takeAmount.
    c.koszt = Money::parse(fKOSZT->text()).value_or(0);
    c.kwotaZobowiazania = Money::parse(fKWOTAZOBOWIAZANIA->text()).value_or(0);
    c.wazneDo = FormFields::dateNumber(fWAZNEDO);
    c.zobowiazanieDo = FormFields::dateNumber(fZOBOWIAZANIEDO);
    c.inne = fINNE->text();
    c.obecny = fOBECNY->isChecked();
    return c;
}

// std::round rounds halves away from zero, so a value that Money::round leaves at 149.5 becomes
// 150.
qint64 TfUczestnik::wholeCost(double cost) { return qint64(std::round(Money::round(cost))); }

void TfUczestnik::prepareShowing()
{
    // The calendars take the dates typed in their fields before the dialog appears, and focus
    // starts on the employee.
    FormFields::syncCalendar(DTPWAZNEDO, fWAZNEDO);
    FormFields::syncCalendar(DTPZOBOWIAZANIEDO, fZOBOWIAZANIEDO);
    fNREW->setFocus();
}

void TfUczestnik::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
}

// The checks run in order, and the first failure shows its message and moves focus to its field.
// Both blank text and no chosen index count as no employee. A date is checked only when filled in,
// and it is compared with the last day only when that day is set: with a last day of 20, a date of
// 19 is refused and 20 passes.
void TfUczestnik::SpeedButton4Click()
{
    if (TVtUtilities::trimmedLength(fNREW->currentText()) == 0 || fNREW->currentIndex() < 0)
        return warn("Nie wskazano pracownika. Popraw pole", fNREW);
    QString refusal;
    // takeAmount fills refusal with the rule's message for whichever check failed.
    if (!FormFields::takeAmount(fKOSZT, costRule(), refusal))
        return warn(refusal, fKOSZT);
    if (!FormFields::takeAmount(fKWOTAZOBOWIAZANIA, commitmentRule(), refusal))
        return warn(refusal, fKWOTAZOBOWIAZANIA);
    if (!FormFields::isEmptyDate(fWAZNEDO)) {
        if (!FormFields::isRealDate(fWAZNEDO->text()))
            return warn("Niepoprawna data ważności szkolenia. Popraw pole", fWAZNEDO);
        if (m_lastDay > 0 && FormFields::dateNumber(fWAZNEDO) < m_lastDay)
            return warn("Data ważności szkolenia mniejsza od daty zakończenia szkolenia. Popraw pole", fWAZNEDO);
    }
    if (!FormFields::isEmptyDate(fZOBOWIAZANIEDO)) {
        if (!FormFields::isRealDate(fZOBOWIAZANIEDO->text()))
            return warn("Niepoprawna data obowiązywania zobowiązania. Popraw pole", fZOBOWIAZANIEDO);
        if (m_lastDay > 0 && FormFields::dateNumber(fZOBOWIAZANIEDO) < m_lastDay)
            return warn("Data ważności zobowiązania mniejsza od daty zakończenia szkolenia. Popraw pole",
                        fZOBOWIAZANIEDO);
    }
    // markSaved is reached only when every check has passed.
    markSaved();
}
