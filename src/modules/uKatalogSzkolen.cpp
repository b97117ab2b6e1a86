/*
 * Lets the user define one catalogue training and checks it before it is saved. The constructor
 * builds the widgets, binds the dictionary and clear buttons to their combo boxes, lays out the
 * grid and fixes the tab chain. The catalogue module calls rereadLookups before setCard, shows the
 * window, and reads card() once a save has passed. SBZapiszClick runs the checks in a fixed order;
 * the first failure warns, focuses that field and stops, and only a full pass reaches markSaved.
 * Enter in most fields leads to the same save path through eventFilter.
 */
#include "uKatalogSzkolen.h"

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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <cmath>
#include <limits>

namespace {

// SBZapiszClick compares this with the size() of the memo's plain text, so a description of
// exactly 2000 characters passes and 2001 is refused.
constexpr int kDescriptionLimit = 2000;
// Far above any training's price, and still exact to the grosz in the
// double-precision columns.
constexpr double kLargestAmount = 999999999.99;


}  // namespace

TfKatalogSzkolen::TfKatalogSzkolen(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent)
    : EditWindow(parent), m_db(db)
{
    setObjectName("fKatalogSzkolen");
    setWindowTitle("Definicja szkolenia");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Definicja szkolenia");
    layout->addWidget(tytul);

    fSYMBOL = FormParts::edit(this, "fSYMBOL", 50, "Symbol szkolenia");
    fSTATUS = new QCheckBox("Czy szkolenie aktywne?", this);
    fSTATUS->setObjectName("fSTATUS");
    FormParts::setHint(fSTATUS, "Zaznacz to pole jeśli to szkolenie jest dostępne / aktywne. ");
    fNAZWA = FormParts::edit(this, "fNAZWA", 200, "Nazwa szkolenia");
    fRODZAJ = FormParts::lookupList(this, "fRODZAJ", {}, 280);
    // The description is a plain multi-line memo: Tab moves on to the next field instead of being
    // typed, and the fixed height shows five lines plus a 12-pixel margin.
    fOPIS = new QPlainTextEdit(this);
    fOPIS->setObjectName("fOPIS");
    FormParts::setHint(fOPIS, "Opis szkolenia, szczegóły");
    fOPIS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fOPIS->setTabChangesFocus(true);
    fOPIS->setFixedHeight(fOPIS->fontMetrics().lineSpacing() * 5 + 12);
    fORGANIZATOR = FormParts::lookupList(this, "fORGANIZATOR", "Organizator szkolenia / firma szkoleniowa", 280);
    fTRENER = FormParts::lookupList(this, "fTRENER", "Trener / osoba prowadząca szkolenie", 280);
    fMINOSOB = FormParts::edit(this, "fMINOSOB", 20, "Minimalna liczba osób na szkoleniu");
    fMAXOSOB = FormParts::edit(this, "fMAXOSOB", 20, "Maksymalna liczba osób na szkoleniu");
    fCZASTRWANIA = FormParts::edit(this, "fCZASTRWANIA", 255, "Czas trwania szkolenia");
    fRWAZNOSC = FormParts::lookupList(this, "fRWAZNOSC", "Ważność szkolenia", 280);
    fRILEZOBOW = FormParts::lookupList(this, "fRILEZOBOW", {}, 280);
    fKWOTAZOBOW = FormParts::edit(this, "fKWOTAZOBOW", 20);
    fCENA = FormParts::edit(this, "fCENA", 20);
    fOCENA = FormParts::lookupList(this, "fOCENA", "Ogólna ocena szkolenia", 280);
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");
    // The four numeric fields are right-aligned and sized to the sample text, so a value as large
    // as kLargestAmount fits without scrolling.
    for (QLineEdit *e : {fMINOSOB, fMAXOSOB, fKWOTAZOBOW, fCENA}) {
        e->setAlignment(Qt::AlignRight);
        FormParts::fitWidth(e, QStringLiteral("999 999 999,99"));
    }
    // A number too large for its column stays as typed; saving names it.
    for (QLineEdit *e : {fMINOSOB, fMAXOSOB})
        FormFields::makeNumberField(e, FormFields::NumberKind::Whole, FormFields::NonNumber::BecomesZero,
                                    double(std::numeric_limits<qint32>::max()));
    // The price and the commitment amount share kLargestAmount as their cap, and checkAmount
    // refuses anything above the same value on save.
    for (QLineEdit *e : {fKWOTAZOBOW, fCENA})
        FormFields::makeNumberField(e, FormFields::NumberKind::Amount, FormFields::NonNumber::BecomesZero,
                                    kLargestAmount);

    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    OpenSlowniki2 = FormParts::flatButton(this, "OpenSlowniki2", "[...]");
    OpenSlowniki3 = FormParts::flatButton(this, "OpenSlowniki3", "[...]");
    openSlowniki4 = FormParts::flatButton(this, "openSlowniki4", "[...]");
    // Each [...] button is tied to one dictionary dataset and the combo box it feeds. Both period
    // lists, fRWAZNOSC and fRILEZOBOW, have no [...] button and only get clear buttons.
    biblioteka.bindDictionaryButton(OpenSlowniki1, "RDSZK", db.DBFRodzajSzkolenia, fRODZAJ);
    biblioteka.bindDictionaryButton(OpenSlowniki2, "ORGAN", db.DBFOrganizatorzy, fORGANIZATOR);
    biblioteka.bindDictionaryButton(OpenSlowniki3, "TRENE", db.DBFTrenerzy, fTRENER);
    biblioteka.bindDictionaryButton(openSlowniki4, "OCENA", db.DBFOcenaPrompt, fOCENA);
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "X");
    SpeedButton3 = FormParts::flatButton(this, "SpeedButton3", "X");
    SpeedButton7 = FormParts::flatButton(this, "SpeedButton7", "X");
    SpeedButton1 = FormParts::flatButton(this, "SpeedButton1", "X");
    SpeedButton5 = FormParts::flatButton(this, "SpeedButton5", "X");
    SpeedButton9 = FormParts::flatButton(this, "SpeedButton9", "X");
    LookupCombo::bindClearButton(SpeedButton2, fRODZAJ);
    LookupCombo::bindClearButton(SpeedButton3, fORGANIZATOR);
    LookupCombo::bindClearButton(SpeedButton7, fTRENER);
    LookupCombo::bindClearButton(SpeedButton1, fRWAZNOSC);
    LookupCombo::bindClearButton(SpeedButton5, fRILEZOBOW);
    LookupCombo::bindClearButton(SpeedButton9, fOCENA);

    auto *grid = new QGridLayout;
    int row = 0;
    // A field with no side buttons spans columns 1 to 3. With buttons it takes column 1, the open
    // button column 2 and the clear button column 3, so a row with only a clear button leaves
    // column 2 empty.
    auto addRow = [&](const QString &label, QWidget *field, QWidget *open = nullptr, QWidget *clear = nullptr) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        // A label stands level with a one-line field, at the top of a memo.
        grid->addWidget(l, row, 0, qobject_cast<QPlainTextEdit *>(field) ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(field, row, 1, 1, open || clear ? 1 : 3);
        if (open)
            grid->addWidget(open, row, 2);
        if (clear)
            grid->addWidget(clear, row, 3);
        ++row;
    };
    addRow("Symbol", fSYMBOL);
    grid->addWidget(fSTATUS, row++, 1, 1, 3);
    addRow("Nazwa", fNAZWA);
    addRow("Rodzaj szkolenia", fRODZAJ, OpenSlowniki1, SpeedButton2);
    addRow("Opis szkolenia", fOPIS);
    addRow("Organizator", fORGANIZATOR, OpenSlowniki2, SpeedButton3);
    addRow("Trener", fTRENER, OpenSlowniki3, SpeedButton7);

    auto *people = new QGroupBox("Ilość uczestników", this);
    auto *peopleRow = new QHBoxLayout(people);
    auto *minLabel = new QLabel("minimalna:", people);
    minLabel->setBuddy(fMINOSOB);
    auto *maxLabel = new QLabel("maksymalna:", people);
    maxLabel->setBuddy(fMAXOSOB);
    peopleRow->addWidget(minLabel);
    peopleRow->addWidget(fMINOSOB);
    peopleRow->addSpacing(16);
    peopleRow->addWidget(maxLabel);
    peopleRow->addWidget(fMAXOSOB);
    peopleRow->addStretch();
    grid->addWidget(people, row++, 1, 1, 3);

    addRow("Czas trwania", fCZASTRWANIA);
    addRow("Ile ważne?", fRWAZNOSC, nullptr, SpeedButton1);
    addRow("Okres zobowiązania", fRILEZOBOW, nullptr, SpeedButton5);
    // Amount fields sit left-aligned in column 1, so they keep their fitted width and do not
    // stretch with that column.
    auto amountRow = [&](const QString &label, QLineEdit *field) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignLeft);
    };
    amountRow("Kwota zobowiązania", fKWOTAZOBOW);
    amountRow("Cena szkolenia", fCENA);
    addRow("Ocena szkolenia", fOCENA, openSlowniki4, SpeedButton9);
    addRow("Inne", fINNE);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(this, "Label1", "Jeśli brakuje elemntu dopisz go w słowniku");
    layout->addWidget(Label1);

    // saveCancelRow adds the bottom button row to the layout and returns both buttons, which
    // std::tie unpacks in save, cancel order.
    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    // The side buttons take no focus, so Tab runs only through the sixteen fields listed below.
    for (QToolButton *b : {OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, openSlowniki4, SpeedButton1, SpeedButton2,
                           SpeedButton3, SpeedButton5, SpeedButton7, SpeedButton9})
        b->setFocusPolicy(Qt::NoFocus);
    QWidget *order[] = {fSYMBOL,   fSTATUS,      fNAZWA,    fRODZAJ,    fOPIS,       fORGANIZATOR, fTRENER, fMINOSOB,
                        fMAXOSOB,  fCZASTRWANIA, fRWAZNOSC, fRILEZOBOW, fKWOTAZOBOW, fCENA,        fOCENA,  fINNE};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(SBZapisz, &QToolButton::clicked, this, &TfKatalogSzkolen::SBZapiszClick);
    // Enter is intercepted on every field in the chain except the checkbox and the memo, so Enter
    // in the memo still breaks a line.
    for (QWidget *w : order)
        if (w != fSTATUS && w != fOPIS)
            w->installEventFilter(this);
}

void TfKatalogSzkolen::rereadLookups()
{
    // The order of this array matters: fRWAZNOSC reopens DBFOkres before fRILEZOBOW fills from it.
    // If fRILEZOBOW came first, it would be filled from a list that had not been reread yet.
    const std::pair<Dataset *, QComboBox *> lists[] = {{m_db.DBFRodzajSzkolenia, fRODZAJ},
                                                      {m_db.DBFOrganizatorzy, fORGANIZATOR},
                                                      {m_db.DBFTrenerzy, fTRENER},
                                                      {m_db.DBFOkres, fRWAZNOSC},
                                                      {m_db.DBFOkres, fRILEZOBOW},
                                                      {m_db.DBFOcenaPrompt, fOCENA}};
    for (const auto &[list, combo] : lists) {
        // The periods share one list, read once.
        if (combo != fRILEZOBOW)
            m_db.reopen(list);
        LookupCombo::fill(combo, list);
    }
}

// Count fields show their numbers in plain form, and the amounts go through Money::format, so a
// card read back from the form parses the same way.
void TfKatalogSzkolen::setCard(const TrainingCard &c)
{
    fSTATUS->setChecked(c.aktywny);
    fSYMBOL->setText(c.symbol);
    fNAZWA->setText(c.nazwa);
    fCZASTRWANIA->setText(c.czasTrwania);
    fINNE->setText(c.inne);
    fOPIS->setPlainText(c.opis);
    LookupCombo::setKey(fRODZAJ, c.rodzaj);
    LookupCombo::setKey(fORGANIZATOR, c.organizator);
    LookupCombo::setKey(fTRENER, c.trener);
    LookupCombo::setKey(fRWAZNOSC, c.rwaznosc);
    LookupCombo::setKey(fRILEZOBOW, c.rilezobow);
    LookupCombo::setKey(fOCENA, c.ocena);
    fMINOSOB->setText(QString::number(c.minOsob));
    fMAXOSOB->setText(QString::number(c.maxOsob));
    fCENA->setText(Money::format(c.cena));
    fKWOTAZOBOW->setText(Money::format(c.kwotaZobow));
}

TrainingCard TfKatalogSzkolen::card() const
{
    TrainingCard c;
    c.aktywny = fSTATUS->isChecked();
    c.symbol = fSYMBOL->text();
    c.nazwa = fNAZWA->text();
    c.czasTrwania = fCZASTRWANIA->text();
    c.inne = fINNE->text();
    c.opis = fOPIS->toPlainText();
    c.rodzaj = LookupCombo::key(fRODZAJ);
    c.organizator = LookupCombo::key(fORGANIZATOR);
    c.trener = LookupCombo::key(fTRENER);
    c.rwaznosc = LookupCombo::key(fRWAZNOSC);
    c.rilezobow = LookupCombo::key(fRILEZOBOW);
    c.ocena = LookupCombo::key(fOCENA);
    // A count that does not parse as an int becomes 0 here, because QString::toInt returns 0 on
    // failure. After a successful save checkCount has already rewritten both fields as plain
    // integers.
    c.minOsob = fMINOSOB->text().trimmed().toInt();
    c.maxOsob = fMAXOSOB->text().trimmed().toInt();
    // An amount that Money::parse rejects becomes 0, which matches the header's 'values as checked
    // by a save'. Before a save has passed, a bad entry silently reads as 0.
    c.cena = Money::parse(fCENA->text()).value_or(0);
    c.kwotaZobow = Money::parse(fKWOTAZOBOW->text()).value_or(0);
    return c;
}

void TfKatalogSzkolen::prepareShowing()
{
    focusField(fSYMBOL);
}

// Return and Enter on a watched field are swallowed even when saving is hidden, so they never
// reach the dialog's own default-button handling. All other events pass on to QDialog.
bool TfKatalogSzkolen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // The read-only preview has no saving.
            if (!SBZapisz->isHidden())
                SBZapiszClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Always returns false, so each check can return the warning directly as its failure result.
bool TfKatalogSzkolen::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
    return false;
}

// Empty text or text beyond the int range fails toInt and gets the caller's own message. A
// negative value gets the shared message. A valid entry is written back in normal form, for
// example ' 007 ' becomes '7', so later toInt calls on the field read it exactly.
bool TfKatalogSzkolen::checkCount(QLineEdit *field, const QString &notWhole)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok)
        return warn(notWhole, field);
    if (value < 0)
        return warn("Liczba osób nie może być ujemna. Popraw pole", field);
    field->setText(QString::number(value));
    return true;
}

// The three refusal texts are built for the field named in what. takeAmount decides which one
// applies, and only its refusal text is shown.
bool TfKatalogSzkolen::checkAmount(QLineEdit *field, const QString &notNumber, const QString &what)
{
    const FormFields::AmountRule rule{
        .notNumber = notNumber,
        .tooLarge = what + " nie może przekraczać " + Money::format(kLargestAmount) + ". Popraw pole",
        .negative = what + " nie może być ujemna. Popraw pole",
        .largest = kLargestAmount};
    QString refusal;
    if (!FormFields::takeAmount(field, rule, refusal))
        return warn(refusal, field);
    return true;
}

// Checks run in this order: name, description length, minimum count, maximum count, the pair of
// counts, price, commitment amount. The first failure stops the save with its field focused.
void TfKatalogSzkolen::SBZapiszClick()
{
    if (TVtUtilities::trimmedLength(fNAZWA->text()) == 0)
        return void(warn("Nie wprowadzono nazwy szkolenia. Popraw pole", fNAZWA));
    if (fOPIS->toPlainText().size() > kDescriptionLimit)
        return void(warn(QString("Opis szkolenia może mieć najwyżej %1 znaków (wpisano %2). Popraw pole")
                             .arg(kDescriptionLimit)
                             .arg(fOPIS->toPlainText().size()),
                         fOPIS));
    if (!checkCount(fMINOSOB, "Niepoprawna wartość minimalnej liczby osób. Popraw pole"))
        return;
    if (!checkCount(fMAXOSOB, "Niepoprawna wartość maksymalnej liczby osób. Popraw pole"))
        return;
    // Both counts are normal integers by now, so this comparison is exact. For example, a minimum
    // of 10 and a maximum of 5 is refused with focus on the minimum, while equal counts pass.
    if (fMAXOSOB->text().toInt() < fMINOSOB->text().toInt())
        return void(warn("Minimalna ilość uczestników większa niż ilość maksymalna.", fMINOSOB));
    if (!checkAmount(fCENA, "Niepoprawna wartość ceny szkolenia. Popraw pole", "Cena szkolenia"))
        return;
    if (!checkAmount(fKWOTAZOBOW, "Niepoprawna wartość kwoty zobowiązania. Popraw pole", "Kwota zobowiązania"))
        return;
    // Reached only when every check has passed. Each check may have rewritten its field on the
    // way.
    markSaved();
}

void TfKatalogSzkolen::SBAnulujClick() { reject(); }
