#include "uOsobowa.h"

#include "ui/FormParts.h"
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

QComboBox *lookup(QWidget *parent, const QString &name, const QString &hint)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    FormParts::setHint(c, hint);
    c->setMinimumWidth(260);
    return c;
}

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
    fCK = lookup(this, "fCK", "Grupa kosztów");
    fSTANOWISKO = lookup(this, "fSTANOWISKO", "Stanowisko");
    fKATEGORIA = lookup(this, "fKATEGORIA", "Kategoria zaszeregowania");
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");
    fLOGIN = FormParts::edit(this, "fLOGIN", 20, "Login");
    fHASLO = FormParts::edit(this, "fHASLO", 20, "Hasło", true);

    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    OpenSlowniki2 = FormParts::flatButton(this, "OpenSlowniki2", "[...]");
    OpenSlowniki3 = FormParts::flatButton(this, "OpenSlowniki3", "[...]");
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "X");
    SpeedButton3 = FormParts::flatButton(this, "SpeedButton3", "X");
    SpeedButton7 = FormParts::flatButton(this, "SpeedButton7", "X");
    biblioteka.bindDictionaryButton(OpenSlowniki1, "CKNUM", db.DBFCK, fCK);
    biblioteka.bindDictionaryButton(OpenSlowniki2, "STANO", db.DBFStanowiska, fSTANOWISKO);
    biblioteka.bindDictionaryButton(OpenSlowniki3, "ZASZE", db.DBFKatZaszereg, fKATEGORIA);
    LookupCombo::bindClearButton(SpeedButton2, fCK);
    LookupCombo::bindClearButton(SpeedButton3, fSTANOWISKO);
    LookupCombo::bindClearButton(SpeedButton7, fKATEGORIA);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field, QWidget *open = nullptr, QWidget *clear = nullptr) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        // Plain fields take the room of the list buttons as well.
        grid->addWidget(field, row, 1, 1, open ? 1 : 3);
        if (open)
            grid->addWidget(open, row, 2);
        if (clear)
            grid->addWidget(clear, row, 3);
        ++row;
        return l;
    };
    addRow("Numer ewidencyjny", fNREW);
    grid->addWidget(fSTATUS, row++, 1);
    addRow("Nazwisko", fNAZWISKO);
    addRow("Imię", fIMIE);
    addRow("Grupa kosztów", fCK, OpenSlowniki1, SpeedButton2);
    addRow("Stanowisko", fSTANOWISKO, OpenSlowniki2, SpeedButton3);
    addRow("Kategoria zaszereg.", fKATEGORIA, OpenSlowniki3, SpeedButton7);
    addRow("Inne", fINNE);
    // Login and password belong to a feature that is not offered; they are
    // kept so that edits and copies carry them unchanged.
    addRow("Login", fLOGIN)->hide();
    addRow("Hasło", fHASLO)->hide();
    fLOGIN->hide();
    fHASLO->hide();
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(
        this, "Label1", "Jeśli brakuje grupy kosztów, stanowiska lub kategorii zaszeregowania dopisz je w słowniku");
    Label1->setWordWrap(true);
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    // The tab order of the card; the small buttons beside the lists are
    // reached by the mouse only.
    for (QToolButton *b : {OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7})
        b->setFocusPolicy(Qt::NoFocus);
    QWidget *order[] = {fNREW, fSTATUS, fNAZWISKO, fIMIE, fCK, fSTANOWISKO, fKATEGORIA, fINNE, fLOGIN, fHASLO};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(SBZapisz, &QToolButton::clicked, this, &TfOsobowa::SBZapiszClick);
    FormParts::saveOnEnter({fNREW, fNAZWISKO, fIMIE, fINNE, fLOGIN, fHASLO, fCK, fSTANOWISKO, fKATEGORIA}, SBZapisz);
}

void TfOsobowa::rereadLookups()
{
    LookupCombo::rereadEmployeeGroups(m_db, fCK, fSTANOWISKO, fKATEGORIA);
}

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

void TfOsobowa::warn(const QString &text, QLineEdit *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
}

void TfOsobowa::SBZapiszClick()
{
    // The number ends up inside double-quoted literals of report filters.
    if (fNREW->text().contains('"'))
        return warn("Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole", fNREW);
    if (TVtUtilities::trimmedLength(fNREW->text()) == 0)
        return warn("Nie wprowadzono numeru ewidencyjnego. Popraw pole", fNREW);
    if (TVtUtilities::trimmedLength(fNAZWISKO->text()) == 0)
        return warn("Nie wprowadzono nazwiska. Popraw pole", fNAZWISKO);
    fNREW->setText(fNREW->text().trimmed());
    markSaved();
}

void TfOsobowa::SBAnulujClick() { reject(); }
