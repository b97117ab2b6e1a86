/*
 * Builds the modal form for one planned training: year, month, cost group, a training taken from
 * the catalogue, price and notes. The caller calls rereadLookups, fills the form with setPlan,
 * shows it, and reads plan() back once it was saved. The training's key sits in the hidden
 * fIDSZKOLENIA and its description in the read-only fO_IDSZKOLENIA. Only setPlan and
 * SBDodajSzkolenieClick write these two fields. The latter runs the shared catalogue picker and
 * then reads the chosen row from the data module's DBFSzkoleniaPrompt. SBZapiszClick checks the
 * fields one at a time, warns at the first that fails, and calls markSaved only when every check
 * passes.
 */
#include "uPlanSzkolen.h"

#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/FormFields.h"
#include "ui/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"
#include "uSzkoleniaPrompt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfPlanSzkolen::TfPlanSzkolen(TmyDataBase &db, TfBiblioteka &biblioteka, TfSzkoleniaPrompt &picker, QWidget *parent)
    : EditWindow(parent), m_db(db), m_picker(picker)
{
    setObjectName("fPlanSzkolen");
    setWindowTitle("Szkolenie palnowane w danym roku");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Szkolenie planowane w danym roku");
    layout->addWidget(tytul);

    // Room for a year typed with a fraction, which leaving the field rounds.
    fROK = FormParts::edit(this, "fROK", 9, "Rok kalendarzowy");
    FormParts::fitWidth(fROK, "00000000");
    FormFields::makeNumberField(fROK, FormFields::NumberKind::Whole, FormFields::NonNumber::BecomesZero);
    fMIESIAC = new QComboBox(this);
    fMIESIAC->setObjectName("fMIESIAC");
    FormParts::setHint(fMIESIAC, "Planowany miesiąc, w którym szkolenie powinno się odbyć");
    // The blank first item makes index 0 mean "no month", so indices 1 to 12 match the
    // January-to-December values that setPlan and plan() exchange with PlannedTraining.
    fMIESIAC->addItem(QString());
    fMIESIAC->addItems(TVtUtilities::monthNames());
    fCK = new QComboBox(this);
    fCK->setObjectName("fCK");
    FormParts::setHint(fCK, "Grupa kosztów");
    fCK->setMinimumWidth(260);
    fIDSZKOLENIA = FormParts::edit(this, "fIDSZKOLENIA", 30);
    // The hidden field carries the catalogue key as text. plan() and SBZapiszClick read it back
    // with toLongLong, which turns text that is not a number into 0, the same as "no training".
    fIDSZKOLENIA->hide();
    fO_IDSZKOLENIA = new QPlainTextEdit(this);
    fO_IDSZKOLENIA->setObjectName("fO_IDSZKOLENIA");
    FormParts::setHint(fO_IDSZKOLENIA, "Informacje o szkoleniu");
    fO_IDSZKOLENIA->setReadOnly(true);
    fO_IDSZKOLENIA->setTabChangesFocus(true);
    // Three text lines plus a margin, enough for a "NAZWA (SYMBOL)" description that wraps.
    fO_IDSZKOLENIA->setFixedHeight(fO_IDSZKOLENIA->fontMetrics().lineSpacing() * 3 + 12);
    fCENA = FormParts::edit(this, "fCENA", 20, "Cena szkolenia");
    FormFields::makeNumberField(fCENA, FormFields::NumberKind::Amount, FormFields::NonNumber::BecomesZero);
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");

    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "X");
    SBDodajSzkolenie = FormParts::flatButton(this, "SBDodajSzkolenie", "[...]", "Wybierz szkolenie z katalogu");
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "?", "Zobacz szczegóły szkolenia");
    biblioteka.bindDictionaryButton(OpenSlowniki1, "CKNUM", db.DBFCK, fCK);
    LookupCombo::bindClearButton(SpeedButton2, fCK);
    // Taking the buttons out of keyboard focus leaves Tab to walk only the six fields chained
    // below.
    for (QToolButton *b : {OpenSlowniki1, SpeedButton2, SBDodajSzkolenie, SBDetaleSzkolenia})
        b->setFocusPolicy(Qt::NoFocus);
    FormParts::openPickerByKey(fO_IDSZKOLENIA, SBDodajSzkolenie);

    auto *grid = new QGridLayout;
    auto label = [&](int row, const QString &text, QWidget *field) {
        auto *l = new QLabel(text, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0, Qt::AlignTop);
    };
    label(0, "Rok", fROK);
    grid->addWidget(fROK, 0, 1, Qt::AlignLeft);
    label(1, "Miesiąc", fMIESIAC);
    grid->addWidget(fMIESIAC, 1, 1, Qt::AlignLeft);
    label(2, "Grupa kosztów", fCK);
    grid->addWidget(fCK, 2, 1);
    grid->addWidget(OpenSlowniki1, 2, 2);
    grid->addWidget(SpeedButton2, 2, 3);
    label(3, "Szkolenie", fO_IDSZKOLENIA);
    grid->addWidget(fO_IDSZKOLENIA, 3, 1);
    grid->addWidget(SBDodajSzkolenie, 3, 2, Qt::AlignTop);
    grid->addWidget(SBDetaleSzkolenia, 3, 3, Qt::AlignTop);
    label(4, "Cena", fCENA);
    grid->addWidget(fCENA, 4, 1, 1, 3);
    label(5, "Inne", fINNE);
    grid->addWidget(fINNE, 5, 1, 1, 3);
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(this, "Label1", "Jeśli brakuje grupy kosztów dopisz ją w słowniku");
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    // One list serves both as the Tab chain and as the fields passed to saveOnEnter, so the two
    // stay in the same order.
    QWidget *order[] = {fROK, fMIESIAC, fCK, fO_IDSZKOLENIA, fCENA, fINNE};
    // Each pass links a field to the next one, starting at index 1; six fields give five
    // setTabOrder calls.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(SBZapisz, &QToolButton::clicked, this, &TfPlanSzkolen::SBZapiszClick);
    connect(SBDodajSzkolenie, &QToolButton::clicked, this, &TfPlanSzkolen::SBDodajSzkolenieClick);
    connect(SBDetaleSzkolenia, &QToolButton::clicked, this, &TfPlanSzkolen::SBDetaleSzkoleniaClick);
    FormParts::saveOnEnter({std::begin(order), std::end(order)}, SBZapisz);
}

void TfPlanSzkolen::rereadLookups()
{
    m_db.reopen(m_db.DBFCK);
    LookupCombo::fill(fCK, m_db.DBFCK);
}

void TfPlanSzkolen::setPlan(const PlannedTraining &p)
{
    fROK->setText(QString::number(p.rok));
    // A month outside 1 to 12 (for example 0 or 13) selects the blank item.
    fMIESIAC->setCurrentIndex(p.miesiac >= 1 && p.miesiac <= 12 ? p.miesiac : 0);
    LookupCombo::setKey(fCK, p.ck);
    fIDSZKOLENIA->setText(QString::number(p.idSzkolenia));
    fO_IDSZKOLENIA->setPlainText(p.szkolenie);
    fCENA->setText(Money::format(p.cena));
    fINNE->setText(p.inne);
}

PlannedTraining TfPlanSzkolen::plan() const
{
    PlannedTraining p;
    p.rok = FormFields::parseWhole(fROK->text()).value_or(0);
    // An empty combo reports index -1, which std::max turns into 0, "no month". Picking "March"
    // gives index 3.
    p.miesiac = std::max(0, fMIESIAC->currentIndex());
    p.ck = LookupCombo::key(fCK);
    p.idSzkolenia = fIDSZKOLENIA->text().toLongLong();
    p.szkolenie = fO_IDSZKOLENIA->toPlainText();
    // A price that does not parse is returned as 0.
    p.cena = Money::parse(fCENA->text()).value_or(0.0);
    p.inne = fINNE->text();
    return p;
}

void TfPlanSzkolen::prepareShowing()
{
    // The description is only ever filled from the catalogue, also after
    // the preview made every field editable again.
    fO_IDSZKOLENIA->setReadOnly(true);
    SBDetaleSzkolenia->setVisible(true);
    focusField(fROK);
}

void TfPlanSzkolen::SBZapiszClick()
{
    // The training is checked first. No field is passed to focus, because the key field is hidden
    // and the description cannot be typed into.
    if (fIDSZKOLENIA->text().toLongLong() == 0)
        return FormParts::warn("Nie wskazano szkolenia. Popraw pole", nullptr);
    const qint64 year = FormFields::rewriteWhole(fROK);
    // A year of 0 gets its own "missing" message before the range check runs. A year such as 10000
    // is caught by the range check instead.
    if (year == 0)
        return FormParts::warn("Nie podano roku. Popraw pole", fROK);
    if (year < 1 || year > 9999)
        return FormParts::warn("Rok musi być liczbą od 1 do 9999. Popraw pole", fROK);
    // The rule is built once and shared by every save. Unlike the budget form, no zero check
    // follows, so a price of 0 can be saved.
    static const FormFields::AmountRule rule{.notNumber = "Niepoprawna cena. Popraw pole",
                                             .tooLarge = "Cena jest zbyt duża. Popraw pole",
                                             .negative = "Cena nie może być ujemna. Popraw pole",
                                             .nonNumberIsZero = true};
    QString refusal;
    if (!FormFields::takeAmount(fCENA, rule, refusal))
        return FormParts::warn(refusal, fCENA);
    // The shown text is checked, not the key: an empty combo text counts as no cost group.
    if (fCK->currentText().trimmed().isEmpty())
        return FormParts::warn("Nie wskazano Centrum Kosztów. Popraw pole.", fCK);
    markSaved();
}

void TfPlanSzkolen::SBDodajSzkolenieClick()
{
    // Hands the current key to the picker (0 when none is set) so it can open on that training.
    m_picker.chosenTrainingId = fIDSZKOLENIA->text().toLongLong();
    // When the picker is cancelled, the key, description and price stay as they were.
    if (!m_picker.execute())
        return;
    // The picker stays on the chosen row; its catalogue price becomes the
    // planned price, which the user may change.
    const Dataset *chosen = m_db.DBFSzkoleniaPrompt;
    fIDSZKOLENIA->setText(QString::number(m_picker.chosenTrainingId));
    fO_IDSZKOLENIA->setPlainText(TfSzkoleniaPrompt::description(chosen));
    // Overwrites any price the user typed with the catalogue price of the chosen row.
    fCENA->setText(Money::format(chosen->value("CENA").toFloat()));
}

void TfPlanSzkolen::SBDetaleSzkoleniaClick()
{
    // Without a handler the button does nothing.
    if (m_details)
        m_details(fIDSZKOLENIA->text().toLongLong());
}
