#include "uWymagania.h"

#include "ui/FormParts.h"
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
    fIDSZKOLENIA = FormParts::edit(this, "fIDSZKOLENIA", 20);
    fIDSZKOLENIA->hide();
    fO_IDSZKOLENIA = new QPlainTextEdit(this);
    fO_IDSZKOLENIA->setObjectName("fO_IDSZKOLENIA");
    FormParts::setHint(fO_IDSZKOLENIA, "Informacje o szkoleniu");
    fO_IDSZKOLENIA->setReadOnly(true);
    fO_IDSZKOLENIA->setTabChangesFocus(true);
    fO_IDSZKOLENIA->setFixedHeight(fO_IDSZKOLENIA->fontMetrics().lineSpacing() * 3 + 12);

    SBDodajSzkolenie = FormParts::flatButton(this, "SBDodajSzkolenie", "[...]", "Wybierz szkolenie z katalogu");
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "?", "Zobacz szczegóły szkolenia");
    OpenSlowniki1 = FormParts::flatButton(this, "OpenSlowniki1", "[...]");
    OpenSlowniki2 = FormParts::flatButton(this, "OpenSlowniki2", "[...]");
    OpenSlowniki3 = FormParts::flatButton(this, "OpenSlowniki3", "[...]");
    biblioteka.bindDictionaryButton(OpenSlowniki1, "CKNUM", db.DBFCK, fCK);
    biblioteka.bindDictionaryButton(OpenSlowniki2, "STANO", db.DBFStanowiska, fSTANOWISKO);
    biblioteka.bindDictionaryButton(OpenSlowniki3, "ZASZE", db.DBFKatZaszereg, fKATEGORIA);
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "X");
    SpeedButton3 = FormParts::flatButton(this, "SpeedButton3", "X");
    SpeedButton7 = FormParts::flatButton(this, "SpeedButton7", "X");
    LookupCombo::bindClearButton(SpeedButton2, fCK);
    LookupCombo::bindClearButton(SpeedButton3, fSTANOWISKO);
    LookupCombo::bindClearButton(SpeedButton7, fKATEGORIA);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field, QWidget *first = nullptr, QWidget *second = nullptr) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        // A label stands level with a one-line field, at the top of a memo.
        grid->addWidget(l, row, 0, qobject_cast<QPlainTextEdit *>(field) ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(field, row, 1, 1, first || second ? 1 : 3);
        if (first)
            grid->addWidget(first, row, 2, Qt::AlignTop);
        if (second)
            grid->addWidget(second, row, 3, Qt::AlignTop);
        ++row;
    };
    addRow("Szkolenie", fO_IDSZKOLENIA, SBDodajSzkolenie, SBDetaleSzkolenia);
    addRow("Grupa kosztów", fCK, OpenSlowniki1, SpeedButton2);
    addRow("Stanowisko", fSTANOWISKO, OpenSlowniki2, SpeedButton3);
    addRow("Kategoria zaszereg.", fKATEGORIA, OpenSlowniki3, SpeedButton7);
    addRow("Inne", fINNE);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    Label1 = FormParts::noteLabel(
        this, "Label1", "Jeśli brakuje grupy kosztów, stanowiska lub kategorii zaszeregowania dopisz je w słowniku");
    Label1->setWordWrap(true);
    layout->addWidget(Label1);

    std::tie(SBZapisz, SBAnuluj) = FormParts::saveCancelRow(this, layout);

    for (QToolButton *b : {OpenSlowniki1, OpenSlowniki2, OpenSlowniki3, SpeedButton2, SpeedButton3, SpeedButton7,
                           SBDodajSzkolenie, SBDetaleSzkolenia})
        b->setFocusPolicy(Qt::NoFocus);
    QWidget *order[] = {fCK, fSTANOWISKO, fKATEGORIA, fINNE, fO_IDSZKOLENIA};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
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
    m_picker.chosenTrainingId = fIDSZKOLENIA->text().toLongLong();
    if (!m_picker.execute())
        return;
    fIDSZKOLENIA->setText(QString::number(m_picker.chosenTrainingId));
    fO_IDSZKOLENIA->setPlainText(TfSzkoleniaPrompt::description(m_db.DBFSzkoleniaPrompt));
}

void TfWymagania::SBDetaleSzkoleniaClick()
{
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
    auto shows = [](const QComboBox *c) { return !c->currentText().trimmed().isEmpty(); };
    if (!shows(fCK) && !shows(fSTANOWISKO) && !shows(fKATEGORIA))
        return warn("Nie wskazano żadnego elementu związanego ze szkoleniem (grupa kosztów, Stanowisko, Kategoria "
                    "zaszeregowania). Podaj przynajmniej jedno z tym pól.",
                    fCK);
    markSaved();
}

void TfWymagania::SBAnulujClick() { reject(); }
