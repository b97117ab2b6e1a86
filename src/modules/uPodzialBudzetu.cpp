/*
 * Builds the modal form for one yearly budget allocation: year, cost group, amount and notes. The
 * caller calls rereadLookups and fills the form with setAllocation. When it edits a saved
 * allocation it also calls setYearAndGroupLocked(true). After the form is saved, the caller reads
 * allocation(). SBZapiszClick checks the year, then the amount, then the cost group, warns at the
 * first failure, and calls markSaved only when all pass.
 */
#include "uPodzialBudzetu.h"

#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/FormFields.h"
#include "ui/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same text serves as the window title and the heading label.
const QString kTitle = QStringLiteral("Podział budżetu w danym roku");

}  // namespace

TfPodzialBudzetu::TfPodzialBudzetu(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent)
    : EditWindow(parent), m_db(db)
{
    setObjectName("fPodzialBudzetu");
    setWindowTitle(kTitle);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, kTitle);
    layout->addWidget(tytul);

    // Room for a year typed with a fraction, which leaving the field rounds.
    fROK = FormParts::edit(this, "fROK", 9, "Rok kalendarzowy budżetu");
    FormParts::fitWidth(fROK, "00000000");
    FormFields::makeNumberField(fROK, FormFields::NumberKind::Whole, FormFields::NonNumber::BecomesZero);
    fCK = new QComboBox(this);
    fCK->setObjectName("fCK");
    FormParts::setHint(fCK, "Grupa kosztów");
    fCK->setMinimumWidth(260);
    fKWOTA = FormParts::edit(this, "fKWOTA", 20, "Kwota budżetu");
    FormFields::makeNumberField(fKWOTA, FormFields::NumberKind::Amount, FormFields::NonNumber::BecomesZero);
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");

    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    clearCK = FormParts::flatButton(this, "clearCK", "X");
    biblioteka.bindDictionaryButton(OpenSlowniki1, "CKNUM", db.DBFCK, fCK);
    LookupCombo::bindClearButton(clearCK, fCK);
    // Keeping the dictionary and clear buttons out of focus leaves Tab to the four chained fields.
    for (QToolButton *b : {OpenSlowniki1, clearCK})
        b->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout;
    auto addRow = [&](int row, const QString &label, QWidget *field) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        // fCK spans one column so its two buttons can take columns 2 and 3, while every other
        // field spans all three. Only fROK is left-aligned, so it keeps its narrow fitted width
        // instead of stretching.
        grid->addWidget(field, row, 1, 1, field == fCK ? 1 : 3, field == fROK ? Qt::AlignLeft : Qt::Alignment());
    };
    addRow(0, "Rok", fROK);
    addRow(1, "Grupa kosztów", fCK);
    grid->addWidget(OpenSlowniki1, 1, 2);
    grid->addWidget(clearCK, 1, 3);
    addRow(2, "Kwota budżetu", fKWOTA);
    addRow(3, "Inne", fINNE);
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(this, "Label1", "Jeśli brakuje grupy kosztów dopisz ją w słowniku");
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    setTabOrder(fROK, fCK);
    setTabOrder(fCK, fKWOTA);
    setTabOrder(fKWOTA, fINNE);

    connect(SBZapisz, &QToolButton::clicked, this, &TfPodzialBudzetu::SBZapiszClick);
    FormParts::saveOnEnter({fROK, fCK, fKWOTA, fINNE}, SBZapisz);
}

void TfPodzialBudzetu::rereadLookups()
{
    m_db.reopen(m_db.DBFCK);
    LookupCombo::fill(fCK, m_db.DBFCK);
}

void TfPodzialBudzetu::setAllocation(const BudgetAllocation &a)
{
    fROK->setText(QString::number(a.rok));
    LookupCombo::setKey(fCK, a.ck);
    fKWOTA->setText(Money::format(a.kwota));
    fINNE->setText(a.inne);
}

BudgetAllocation TfPodzialBudzetu::allocation() const
{
    BudgetAllocation a;
    // A year that does not parse comes back as 0, as does a missing amount below.
    a.rok = FormFields::parseWhole(fROK->text()).value_or(0);
    a.ck = LookupCombo::key(fCK);
    a.kwota = Money::parse(fKWOTA->text()).value_or(0.0);
    a.inne = fINNE->text();
    return a;
}

// Locking disables both fields and hides the dictionary and clear buttons, so neither the year nor
// the cost group can change while the form edits a saved allocation.
void TfPodzialBudzetu::setYearAndGroupLocked(bool locked)
{
    fROK->setEnabled(!locked);
    fCK->setEnabled(!locked);
    OpenSlowniki1->setVisible(!locked);
    clearCK->setVisible(!locked);
}

void TfPodzialBudzetu::prepareShowing()
{
    // When the year is locked, focus goes to the amount, the first field the user can still edit.
    QLineEdit *first = fROK->isEnabled() ? fROK : fKWOTA;
    focusField(first);
}

void TfPodzialBudzetu::SBZapiszClick()
{
    const qint64 year = FormFields::rewriteWhole(fROK);
    // 0 is reported as a missing year before the 1–9999 range check runs; 12000 would fail the
    // range check.
    if (year == 0)
        return FormParts::warn("Nie podano roku. Popraw pole", fROK);
    if (year < 1 || year > 9999)
        return FormParts::warn("Rok musi być liczbą od 1 do 9999. Popraw pole", fROK);
    static const FormFields::AmountRule rule{.notNumber = "Niepoprawna kwota budżetu. Popraw pole",
                                             .tooLarge = "Kwota budżetu jest zbyt duża. Popraw pole",
                                             .negative = "Kwota budżetu nie może być ujemna. Popraw pole",
                                             .nonNumberIsZero = true};
    QString refusal;
    // An empty result means takeAmount refused the text and put the reason in refusal.
    const std::optional<double> amount = FormFields::takeAmount(fKWOTA, rule, refusal);
    if (!amount)
        return FormParts::warn(refusal, fKWOTA);
    // Even an amount takeAmount accepts stops the save when it is 0, so a budget row always
    // carries a non-zero amount.
    if (*amount == 0.0)
        return FormParts::warn("Nie podano kwoty budżetu. Popraw pole", fKWOTA);
    // The combo's shown text is what counts here, not its key.
    if (fCK->currentText().trimmed().isEmpty())
        return FormParts::warn("Nie wskazano Centrum Kosztów. Popraw pole.", fCK);
    markSaved();
}
