/*
 * Lets the user edit one employee's personnel card and checks it before it is saved. The
 * constructor builds the fields, gets the three dictionary and three clear buttons from the
 * library helper, lays out the rows and fixes the tab chain. Callers run rereadLookups before
 * setCard, show the window, and read card() after a save. The login and password stay in the card
 * and round-trip through setCard and card() although they are never shown.
 */
#include "uOsobowa.h"

#include "ui/FormParts.h"
#include "ui/FormRows.h"
#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

}  // namespace

TfOsobowa::TfOsobowa(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent) : EditWindow(parent), m_db(db)
{
    setObjectName("fOsobowa");
    setWindowTitle("Kartoteka osobowa");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Katroteka osobowa");
    layout->addWidget(tytul);

    fNREW = FormParts::edit(this, "fNREW", 20, "Numer ewidencyjny");
    fSTATUS = new QCheckBox("Czy zwloniony?", this);
    fSTATUS->setObjectName("fSTATUS");
    FormParts::setHint(fSTATUS, "Czy pracownik został zwolniony?");
    fNAZWISKO = FormParts::edit(this, "fNAZWISKO", 120, "Nazwisko");
    fIMIE = FormParts::edit(this, "fIMIE", 30, "Imię");
    fCK = FormParts::lookupList(this, "fCK", "Grupa kosztów");
    fSTANOWISKO = FormParts::lookupList(this, "fSTANOWISKO", "Stanowisko");
    fKATEGORIA = FormParts::lookupList(this, "fKATEGORIA", "Kategoria zaszeregowania");
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");
    fLOGIN = FormParts::edit(this, "fLOGIN", 20, "Login");
    fHASLO = FormParts::edit(this, "fHASLO", 20, "Hasło", true);

    // staffListButtons returns the three dictionary buttons and then the three clear buttons for
    // the cost-group, position and category lists, in the order the tuple lists them.
    std::tie(OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7) =
        biblioteka.staffListButtons(this, fCK, fSTANOWISKO, fKATEGORIA);

    auto *grid = new QGridLayout;
    FormRows rows(this, grid);
    rows.add("Numer ewidencyjny", fNREW);
    grid->addWidget(fSTATUS, rows.nextRow(), 1);
    rows.add("Nazwisko", fNAZWISKO);
    rows.add("Imię", fIMIE);
    rows.add("Grupa kosztów", fCK, OpenSlowniki1, SpeedButton2);
    rows.add("Stanowisko", fSTANOWISKO, OpenSlowniki2, SpeedButton3);
    rows.add("Kategoria zaszereg.", fKATEGORIA, OpenSlowniki3, SpeedButton7);
    rows.add("Inne", fINNE);
    // Login and password belong to a feature that is not offered; they are
    // kept so that edits and copies carry them unchanged.
    rows.add("Login", fLOGIN)->hide();
    rows.add("Hasło", fHASLO)->hide();
    fLOGIN->hide();
    fHASLO->hide();
    layout->addLayout(grid);

    Label1 = TfBiblioteka::staffListNote(this);
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    // The tab order of the card; the small buttons beside the lists are
    // reached by the mouse only.
    for (QToolButton *b : {OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7})
        b->setFocusPolicy(Qt::NoFocus);
    // The hidden login and password stay at the end of the chain. Qt gives no focus to hidden
    // widgets, so Tab stops at fINNE in practice.
    QWidget *order[] = {fNREW, fSTATUS, fNAZWISKO, fIMIE, fCK, fSTANOWISKO, fKATEGORIA, fINNE, fLOGIN, fHASLO};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(SBZapisz, &QToolButton::clicked, this, &TfOsobowa::SBZapiszClick);
    // Enter triggers a save from every text field and list, but not from the dismissal checkbox.
    FormParts::saveOnEnter({fNREW, fNAZWISKO, fIMIE, fINNE, fLOGIN, fHASLO, fCK, fSTANOWISKO, fKATEGORIA}, SBZapisz);
}

void TfOsobowa::rereadLookups()
{
    LookupCombo::rereadEmployeeGroups(m_db, fCK, fSTANOWISKO, fKATEGORIA);
}

// The card is copied into the fields as it is. Nothing is trimmed or checked until a save.
void TfOsobowa::setCard(const EmployeeCard &card)
{
    fNREW->setText(card.nrew);
    fNAZWISKO->setText(card.nazwisko);
    fIMIE->setText(card.imie);
    fLOGIN->setText(card.login);
    fHASLO->setText(card.haslo);
    fINNE->setText(card.inne);
    LookupCombo::setKey(fCK, card.ck);
    LookupCombo::setKey(fSTANOWISKO, card.stanowisko);
    LookupCombo::setKey(fKATEGORIA, card.kategoria);
    fSTATUS->setChecked(card.zwolniony);
}

EmployeeCard TfOsobowa::card() const
{
    EmployeeCard c;
    c.nrew = fNREW->text();
    c.nazwisko = fNAZWISKO->text();
    c.imie = fIMIE->text();
    c.login = fLOGIN->text();
    c.haslo = fHASLO->text();
    c.inne = fINNE->text();
    c.ck = LookupCombo::key(fCK);
    c.stanowisko = LookupCombo::key(fSTANOWISKO);
    c.kategoria = LookupCombo::key(fKATEGORIA);
    c.zwolniony = fSTATUS->isChecked();
    return c;
}

void TfOsobowa::prepareShowing()
{
    focusField(fNREW);
}

// Returns nothing, so the void save handler can return the warning call directly.
void TfOsobowa::warn(const QString &text, QLineEdit *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
}

// The quote check runs first, on the untrimmed text. After it come the empty checks for the number
// and the surname; a value that trims to nothing counts as empty.
void TfOsobowa::SBZapiszClick()
{
    // The number ends up inside double-quoted literals of report filters.
    if (fNREW->text().contains('"'))
        return warn("Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole", fNREW);
    if (TVtUtilities::trimmedLength(fNREW->text()) == 0)
        return warn("Nie wprowadzono numeru ewidencyjnego. Popraw pole", fNREW);
    if (TVtUtilities::trimmedLength(fNAZWISKO->text()) == 0)
        return warn("Nie wprowadzono nazwiska. Popraw pole", fNAZWISKO);
    // The number is trimmed only once all checks pass, so ' A12 ' is saved as 'A12'. The surname
    // and first name keep their spaces.
    fNREW->setText(fNREW->text().trimmed());
    markSaved();
}

// Cancel closes with reject, so markSaved is never reached and the card is not treated as saved.
void TfOsobowa::SBAnulujClick() { reject(); }
