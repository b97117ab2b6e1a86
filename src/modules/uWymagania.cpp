/*
 * Defines a required training for a cost group, a position and/or a grading category. The training
 * is chosen through the shared TfSzkoleniaPrompt picker: its key sits in the hidden fIDSZKOLENIA
 * and its description in a read-only memo. setCard and card move a RequirementCard in and out of
 * the fields. SBZapiszClick requires a training and at least one of the three groups before it
 * calls markSaved.
 */
#include "uWymagania.h"

#include "ui/FormParts.h"
#include "ui/FormRows.h"
#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"
#include "uSzkoleniaPrompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

TfWymagania::TfWymagania(TmyDataBase &db, TfBiblioteka &biblioteka, TfSzkoleniaPrompt &picker, QWidget *parent)
    : EditWindow(parent), m_db(db), m_picker(picker)
{
    setObjectName("fWymagania");
    setWindowTitle("Definicja szkoleń wymaganych");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Def. szkoleń wymaganych dla grupy kosztów, stanowiska, kategorii zaszereg.");
    tytul->setWordWrap(true);
    layout->addWidget(tytul);

    fCK = FormParts::lookupList(this, "fCK", {}, 280);
    fSTANOWISKO = FormParts::lookupList(this, "fSTANOWISKO", {}, 280);
    fKATEGORIA = FormParts::lookupList(this, "fKATEGORIA", "Kategoria zaszeregowania", 280);
    fINNE = FormParts::edit(this, "fINNE", 255, "Pozostałe informacje");
    // The key field stays hidden, and toLongLong reads empty or non-numeric text as 0, which
    // counts as no training.
    fIDSZKOLENIA = FormParts::edit(this, "fIDSZKOLENIA", 20);
    fIDSZKOLENIA->hide();
    fO_IDSZKOLENIA = new QPlainTextEdit(this);
    fO_IDSZKOLENIA->setObjectName("fO_IDSZKOLENIA");
    FormParts::setHint(fO_IDSZKOLENIA, "Informacje o szkoleniu");
    fO_IDSZKOLENIA->setReadOnly(true);
    fO_IDSZKOLENIA->setTabChangesFocus(true);
    // The height fits three text lines plus 12 pixels of frame.
    fO_IDSZKOLENIA->setFixedHeight(fO_IDSZKOLENIA->fontMetrics().lineSpacing() * 3 + 12);

    SBDodajSzkolenie = FormParts::flatButton(this, "SBDodajSzkolenie", "[...]", "Wybierz szkolenie z katalogu");
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "?", "Zobacz szczegóły szkolenia");
    // The six buttons come back in row order: three dictionary openers and then three clear
    // buttons for the cost group, position and category.
    std::tie(OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7) =
        biblioteka.staffListButtons(this, fCK, fSTANOWISKO, fKATEGORIA);

    auto *grid = new QGridLayout;
    // The buttons stand at the top of the memo's row.
    FormRows rows(this, grid, 1, Qt::AlignTop);
    rows.add("Szkolenie", fO_IDSZKOLENIA, SBDodajSzkolenie, SBDetaleSzkolenia);
    rows.add("Grupa kosztów", fCK, OpenSlowniki1, SpeedButton2);
    rows.add("Stanowisko", fSTANOWISKO, OpenSlowniki2, SpeedButton3);
    rows.add("Kategoria zaszereg.", fKATEGORIA, OpenSlowniki3, SpeedButton7);
    rows.add("Inne", fINNE);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    Label1 = TfBiblioteka::staffListNote(this);
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    for (QToolButton *b : {OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7,
                           SBDodajSzkolenie, SBDetaleSzkolenia})
        b->setFocusPolicy(Qt::NoFocus);
    // A key press in the memo triggers SBDodajSzkolenie, so the picker is reachable without the
    // mouse.
    FormParts::openPickerByKey(fO_IDSZKOLENIA, SBDodajSzkolenie);
    // Tab runs from the cost group to the memo, even though the memo stands in the first row.
    QWidget *order[] = {fCK, fSTANOWISKO, fKATEGORIA, fINNE, fO_IDSZKOLENIA};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The same fields act as the save button on Enter.
    FormParts::saveOnEnter({std::begin(order), std::end(order)}, SBZapisz);

    connect(SBDodajSzkolenie, &QToolButton::clicked, this, &TfWymagania::SBDodajSzkolenieClick);
    connect(SBDetaleSzkolenia, &QToolButton::clicked, this, &TfWymagania::SBDetaleSzkoleniaClick);
    connect(SBZapisz, &QToolButton::clicked, this, &TfWymagania::SBZapiszClick);
}

void TfWymagania::rereadLookups()
{
    LookupCombo::rereadEmployeeGroups(m_db, fCK, fSTANOWISKO, fKATEGORIA);
}

void TfWymagania::setCard(const RequirementCard &c)
{
    // The key is stored as a number, so "0" stands for no training.
    fIDSZKOLENIA->setText(QString::number(c.idSzkolenia));
    fO_IDSZKOLENIA->setPlainText(c.szkolenie);
    fINNE->setText(c.inne);
    LookupCombo::setKey(fCK, c.ck);
    LookupCombo::setKey(fSTANOWISKO, c.stanowisko);
    LookupCombo::setKey(fKATEGORIA, c.kategoria);
}

RequirementCard TfWymagania::card() const
{
    RequirementCard c;
    c.idSzkolenia = fIDSZKOLENIA->text().toLongLong();
    c.szkolenie = fO_IDSZKOLENIA->toPlainText();
    c.inne = fINNE->text();
    c.ck = LookupCombo::key(fCK);
    c.stanowisko = LookupCombo::key(fSTANOWISKO);
    c.kategoria = LookupCombo::key(fKATEGORIA);
    return c;
}

void TfWymagania::prepareShowing()
{
    // The read-only view keeps the way to the training's details.
    SBDetaleSzkolenia->setVisible(true);
    fCK->setFocus();
}

void TfWymagania::SBDodajSzkolenieClick()
{
    // The picker starts on the current training; when it is cancelled, neither field changes.
    m_picker.chosenTrainingId = fIDSZKOLENIA->text().toLongLong();
    if (!m_picker.execute())
        return;
    fIDSZKOLENIA->setText(QString::number(m_picker.chosenTrainingId));
    // The description is taken from DBFSzkoleniaPrompt after the picker returns.
    fO_IDSZKOLENIA->setPlainText(TfSzkoleniaPrompt::description(m_db.DBFSzkoleniaPrompt));
}

void TfWymagania::SBDetaleSzkoleniaClick()
{
    // With key 0 or no handler set, the click does nothing.
    const qint64 id = fIDSZKOLENIA->text().toLongLong();
    if (id != 0 && m_details)
        m_details(id);
}

void TfWymagania::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation("Uwaga", text);
    field->setFocus();
}

void TfWymagania::SBZapiszClick()
{
    if (fIDSZKOLENIA->text().toLongLong() == 0)
        return warn("Nie wskazano szkolenia. Popraw pole", fO_IDSZKOLENIA);
    // A box holding only spaces counts as empty.
    auto shows = [](const QComboBox *c) { return !c->currentText().trimmed().isEmpty(); };
    if (!shows(fCK) && !shows(fSTANOWISKO) && !shows(fKATEGORIA))
        return warn("Nie wskazano żadnego elementu związanego ze szkoleniem (grupa kosztów, Stanowisko, Kategoria "
                    "zaszeregowania). Podaj przynajmniej jedno z tym pól.",
                    fCK);
    markSaved();
}

void TfWymagania::SBAnulujClick() { reject(); }
