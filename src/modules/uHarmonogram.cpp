/*
 * Builds the modal dialog for one scheduled training run, with three tabs: organisational details,
 * participants and report. The details go in and out as a TrainingRunCard through setCard and
 * card, and takeTraining fills them from a catalogue choice. Saving only validates the fields and
 * sets saveRequested, which execute returns, so the caller does any writing. Choosing a training,
 * showing its details, exporting participants and printing the summary go through callable members
 * that the caller may set; when unset they do nothing or show a notice. detailsChanged tracks
 * edits since the dialog appeared, for the report's warning.
 */
#include "uHarmonogram.h"

#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/FormRows.h"
#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TmyDataBase.h"
#include "uBiblioteka.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The action is parented to the menu and also added to the owner widget. With a widget shortcut
// context, its keys work only while that widget, here the participants grid, has the focus.
QAction *menuItem(QWidget *owner, QMenu *menu, const QString &name, const QString &caption, const QKeySequence &keys)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(a);
    owner->addAction(a);
    return a;
}

}  // namespace

TfHarmonogram::TfHarmonogram(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName("fHarmonogram");
    setWindowTitle("Organizowanie szkolenia");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    tytul = FormParts::titleLabel(this, "Organizowanie szkolenia");
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "Szczegóły", "Zobacz szczegóły szkolenia");
    head->addWidget(tytul);
    head->addStretch(1);
    head->addWidget(SBDetaleSzkolenia);
    layout->addLayout(head);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1, 1);
    tabSzczegoly = new QWidget(PageControl1);
    tabSzczegoly->setObjectName("tabSzczegoly");
    tabUczestnicy = new QWidget(PageControl1);
    tabUczestnicy->setObjectName("tabUczestnicy");
    tabRaporty = new QWidget(PageControl1);
    tabRaporty->setObjectName("tabRaporty");
    PageControl1->addTab(tabSzczegoly, "Szczegóły organizacyjne");
    PageControl1->addTab(tabUczestnicy, "Uczestnicy");
    PageControl1->addTab(tabRaporty, "Raport");

    // --- details ---
    QWidget *t = tabSzczegoly;
    // The hidden field holds the training key as text, and "0" means no training is chosen.
    // trainingKey parses it, and saving refuses 0.
    fIDSZKOLENIA = FormParts::edit(t, "fIDSZKOLENIA", 30);
    fIDSZKOLENIA->hide();
    fIDSZKOLENIA->setText("0");
    fO_IDSZKOLENIA = new QPlainTextEdit(t);
    fO_IDSZKOLENIA->setObjectName("fO_IDSZKOLENIA");
    fO_IDSZKOLENIA->setReadOnly(true);
    // About three text lines tall.
    fO_IDSZKOLENIA->setMaximumHeight(fO_IDSZKOLENIA->fontMetrics().height() * 3 + 10);
    FormParts::setHint(fO_IDSZKOLENIA, "Informacje o szkoleniu");
    SBDodajSzkolenie = FormParts::flatButton(t, "SBDodajSzkolenie", "[...]", "Wybierz szkolenie z katalogu");
    SBDetaleSzkolenia2 = FormParts::flatButton(t, "SBDetaleSzkolenia2", "Szczegóły", "Zobacz szczegóły szkolenia");
    fDATAOD = FormFields::dateField(t, "fDATAOD", "Data rozpoczęcia szkolenia");
    fDATADO = FormFields::dateField(t, "fDATADO", "Data zakończenia szkolenia");
    DTPDataOd = FormParts::datePicker(t, "DTPDataOd", "Wybierz datę z kalendarza");
    DTPDataDo = FormParts::datePicker(t, "DTPDataDo", "Wybierz datę z kalendarza");
    fCENA = FormParts::edit(t, "fCENA", 20, "Łączny koszt szkolenia");
    FormFields::makeAmountField(fCENA);
    fORGANIZATOR = FormParts::lookupList(t, "fORGANIZATOR", "Organizator szkolenia");
    fTRENER = FormParts::lookupList(t, "fTRENER", "Trener / osoba prowadząca szkolenie");
    fLOKALIZACJA = FormParts::lookupList(t, "fLOKALIZACJA", "Miejsce zorganizowania szkolenia");
    fOCENA = FormParts::lookupList(t, "fOCENA", "Ogólna ocena szkolenia");
    SpeedButton2 = FormParts::flatButton(t, "SpeedButton2", "X");
    SpeedButton1 = FormParts::flatButton(t, "SpeedButton1", "X");
    SpeedButton5 = FormParts::flatButton(t, "SpeedButton5", "X");
    SpeedButton9 = FormParts::flatButton(t, "SpeedButton9", "X");
    OpenSlowniki1 = FormParts::flatButton(t, "OpenSlowniki1", "[...]");
    OpenSlowniki2 = FormParts::flatButton(t, "OpenSlowniki2", "[...]");
    OpenSlowniki3 = FormParts::flatButton(t, "OpenSlowniki3", "[...]");
    openSlowniki4 = FormParts::flatButton(t, "openSlowniki4", "[...]");
    // The "X" buttons empty their lists, and the "[...]" buttons open the dictionary window at the
    // list's kind and refill the list afterwards.
    LookupCombo::bindClearButton(SpeedButton2, fORGANIZATOR);
    LookupCombo::bindClearButton(SpeedButton1, fTRENER);
    LookupCombo::bindClearButton(SpeedButton5, fLOKALIZACJA);
    LookupCombo::bindClearButton(SpeedButton9, fOCENA);
    biblioteka.bindDictionaryButton(OpenSlowniki1, "ORGAN", db.DBFOrganizatorzy, fORGANIZATOR);
    biblioteka.bindDictionaryButton(OpenSlowniki2, "TRENE", db.DBFTrenerzy, fTRENER);
    biblioteka.bindDictionaryButton(OpenSlowniki3, "LOKAL", db.DBFLokalizacje, fLOKALIZACJA);
    biblioteka.bindDictionaryButton(openSlowniki4, "OCENA", db.DBFOcenaPrompt, fOCENA);
    fSTATUS = new QCheckBox("Czy szkolenie zakończone?", t);
    fSTATUS->setObjectName("fSTATUS");
    FormParts::setHint(fSTATUS, "Zaznacz to pole jeśli to szkolenie zakończyło się");
    fINNE = FormParts::edit(t, "fINNE", 255, "Pozostałe informacje");

    auto *grid = new QGridLayout(t);
    // Lists take two columns, their buttons the next two.
    FormRows rows(t, grid, 2);
    rows.add("Szkolenie", fO_IDSZKOLENIA, SBDodajSzkolenie, SBDetaleSzkolenia2);
    rows.label("Data szkolenia:", fDATAOD);
    auto *dates = new QHBoxLayout;
    dates->addWidget(fDATAOD);
    dates->addWidget(DTPDataOd);
    dates->addWidget(new QLabel("-", t));
    dates->addWidget(fDATADO);
    dates->addWidget(DTPDataDo);
    dates->addStretch(1);
    // The date row spans the four columns beside the label.
    grid->addLayout(dates, rows.nextRow(), 1, 1, 4);
    rows.label("Cena szkolenia", fCENA);
    grid->addWidget(fCENA, rows.nextRow(), 1);
    rows.add("Organizator", fORGANIZATOR, OpenSlowniki1, SpeedButton2);
    rows.add("Trener", fTRENER, OpenSlowniki2, SpeedButton1);
    rows.add("Lokalizacja", fLOKALIZACJA, OpenSlowniki3, SpeedButton5);
    rows.add("Ocena szkolenia", fOCENA, openSlowniki4, SpeedButton9);
    grid->addWidget(fSTATUS, rows.nextRow(), 1, 1, 2);
    rows.add("Inne", fINNE);
    // The row after the last one takes the extra height, keeping the fields at the top.
    grid->setRowStretch(rows.row(), 1);
    grid->setColumnStretch(2, 1);

    // --- participants ---
    uczestnicyGrid = new QTableView(tabUczestnicy);
    uczestnicyGrid->setObjectName("uczestnicyGrid");
    auto *pl = new QVBoxLayout(tabUczestnicy);
    pl->addWidget(uczestnicyGrid, 1);
    auto *pb = new QHBoxLayout;
    SBPozDodaj = FormParts::flatButton(tabUczestnicy, "SBPozDodaj", "Dodaj", "Dodaj nową pozycję");
    SBPozEdytuj = FormParts::flatButton(tabUczestnicy, "SBPozEdytuj", "Edytuj", "Edytuj wskazaną pozycję");
    SBPozPodglad = FormParts::flatButton(tabUczestnicy, "SBPozPodglad", "Podgląd", "Podgląd danych");
    SBPozUsun = FormParts::flatButton(tabUczestnicy, "SBPozUsun", "Usuń", "Usuń wskazaną pozycję");
    SBPozKopiuj =
        FormParts::flatButton(tabUczestnicy, "SBPozKopiuj", "Kopiuj", "Stwórz kopię zaznaczonej pozycji (Ctrl+C)");
    SBPozCsv = FormParts::flatButton(tabUczestnicy, "SBPozCsv", "do CSV", "Zapisz tabelę do arkusza CSV");
    SBPozZalaczniki = FormParts::flatButton(tabUczestnicy, "SBPozZalaczniki", "Załączniki",
                                            "Załączniki uczestnika: zaświadczenia, uprawnienia, zobowiązania (Ctrl+J)");
    // The buttons take no focus, so the grid keeps it after a click and its shortcuts go on
    // working.
    for (QToolButton *b : {SBPozDodaj, SBPozEdytuj, SBPozPodglad, SBPozUsun, SBPozKopiuj, SBPozCsv, SBPozZalaczniki}) {
        b->setFocusPolicy(Qt::NoFocus);
        pb->addWidget(b);
    }
    pb->addStretch(1);
    pl->addLayout(pb);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PozPodglad1 = menuItem(uczestnicyGrid, PopupMenu1, "PozPodglad1", "Podgląd", QKeySequence("Ctrl+O"));
    PozDodaj1 = menuItem(uczestnicyGrid, PopupMenu1, "PozDodaj1", "Dodaj pozycję", QKeySequence(Qt::Key_Insert));
    PozEdytuj1 = menuItem(uczestnicyGrid, PopupMenu1, "PozEdytuj1", "Edytuj pozycję", QKeySequence(Qt::Key_F2));
    PozUsun1 = menuItem(uczestnicyGrid, PopupMenu1, "PozUsun1", "Usuń pozycję", QKeySequence(Qt::Key_Delete));
    PozKopiuj1 = menuItem(uczestnicyGrid, PopupMenu1, "PozKopiuj1", "Kopiuj pozycję", QKeySequence("Ctrl+C"));
    PozZalaczniki1 = menuItem(uczestnicyGrid, PopupMenu1, "PozZalaczniki1", "Załączniki", QKeySequence("Ctrl+J"));

    // --- report ---
    auto *rl = new QVBoxLayout(tabRaporty);
    rl->addWidget(new QLabel("Wskaż które elementy umieścić na raporcie:", tabRaporty));
    cbSzczegoly = new QCheckBox("Szczegóły szkolenia", tabRaporty);
    cbSzczegoly->setObjectName("cbSzczegoly");
    cbUczestnicy = new QCheckBox("Uczestnicy szkolenia", tabRaporty);
    cbUczestnicy->setObjectName("cbUczestnicy");
    cbSprawdzenie = new QCheckBox("Sprawdzenie poprawności szkolenia", tabRaporty);
    cbSprawdzenie->setObjectName("cbSprawdzenie");
    for (QCheckBox *c : {cbSzczegoly, cbUczestnicy, cbSprawdzenie}) {
        // All three report parts start checked.
        c->setChecked(true);
        rl->addWidget(c);
    }
    rap2RocznyPlanSzkolen = FormParts::dialogButton(tabRaporty, "rap2RocznyPlanSzkolen", "Podsumowanie szkolenia");
    rl->addWidget(rap2RocznyPlanSzkolen, 0, Qt::AlignLeft);
    auto *note = FormParts::noteLabel(tabRaporty, "Label8",
                                      "Pamiętaj by przed wygenerowaniem raportu zapisać zmiany dokonane na "
                                      "zakładce 'Szczegóły organizacyjne'");
    note->setWordWrap(true);
    rl->addWidget(note);
    rl->addStretch(1);

    // --- bottom ---
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SBZapisz = FormParts::flatButton(this, "SBZapisz", "&Zapisz", "Zapisz zmiany", 90);
    SpeedButton8 = FormParts::flatButton(this, "SpeedButton8", "&Anuluj", "Anuluj zmiany", 90);
    buttons->addWidget(SBZapisz);
    buttons->addWidget(SpeedButton8);
    layout->addLayout(buttons);

    // Without focus, these buttons stay out of the tab order among the fields, and clicking them
    // leaves the focus in the field whose Enter saves.
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton5, SpeedButton9, OpenSlowniki1, OpenSlowniki2,
                           OpenSlowniki3, openSlowniki4, SBDodajSzkolenie, SBDetaleSzkolenia2, SBDetaleSzkolenia})
        b->setFocusPolicy(Qt::NoFocus);
    FormParts::openPickerByKey(fO_IDSZKOLENIA, SBDodajSzkolenie);
    connect(SBZapisz, &QToolButton::clicked, this, &TfHarmonogram::SBZapiszClick);
    connect(SpeedButton8, &QToolButton::clicked, this, &QDialog::reject);
    connect(rap2RocznyPlanSzkolen, &QPushButton::clicked, this, &TfHarmonogram::rap2RocznyPlanSzkolenClick);
    connect(SBDodajSzkolenie, &QToolButton::clicked, this, [this] {
        // A dialog without a chooser set ignores the click.
        if (chooseTraining)
            chooseTraining();
    });
    connect(SBDetaleSzkolenia, &QToolButton::clicked, this, &TfHarmonogram::detailsButtonClick);
    connect(SBPozCsv, &QToolButton::clicked, this, [this] {
        if (exportParticipants)
            exportParticipants();
        else
            TinfoForm::showInformation("Informacja", "Eksport uczestników do arkusza CSV nie jest jeszcze dostępny w "
                                                     "tej wersji programu.");
    });
    connect(SBDetaleSzkolenia2, &QToolButton::clicked, this, &TfHarmonogram::detailsButtonClick);

    // The first day picked moves the other calendar along while its field
    // is still empty.
    FormFields::linkCalendar(DTPDataOd, fDATAOD, [this] {
        detailsChanged = true;
        if (FormFields::isEmptyDate(fDATADO))
            FormFields::showOnCalendar(DTPDataDo, DTPDataOd->date());
    });
    FormFields::linkCalendar(DTPDataDo, fDATADO, [this] {
        detailsChanged = true;
        if (FormFields::isEmptyDate(fDATAOD))
            FormFields::showOnCalendar(DTPDataOd, DTPDataDo->date());
    });
    // textEdited fires only for typing, so values set in code do not mark the fields as changed.
    // Combo box changes always do, but showEvent clears the flag when the dialog appears.
    auto changed = [this] { detailsChanged = true; };
    for (QLineEdit *e : {fDATAOD, fDATADO, fCENA, fINNE})
        connect(e, &QLineEdit::textEdited, this, changed);
    for (QComboBox *c : {fORGANIZATOR, fTRENER, fLOKALIZACJA, fOCENA})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    connect(fSTATUS, &QCheckBox::clicked, this, changed);
    // These widgets are watched so that Enter in any of them saves.
    for (QWidget *w : std::initializer_list<QWidget *>{fDATAOD, fDATADO, fCENA, fINNE, fO_IDSZKOLENIA, fORGANIZATOR,
                                                       fTRENER, fLOKALIZACJA, fOCENA})
        w->installEventFilter(this);
}

// Reopens each lookup dataset and fills its combo box, so entries added in the dictionaries appear
// in the lists.
void TfHarmonogram::rereadLookups()
{
    const std::pair<Dataset *, QComboBox *> lists[] = {{m_db.DBFOrganizatorzy, fORGANIZATOR},
                                                       {m_db.DBFTrenerzy, fTRENER},
                                                       {m_db.DBFLokalizacje, fLOKALIZACJA},
                                                       {m_db.DBFOcenaPrompt, fOCENA}};
    for (const auto &[list, combo] : lists) {
        m_db.reopen(list);
        LookupCombo::fill(combo, list);
    }
}

void TfHarmonogram::setCard(const TrainingRunCard &c)
{
    // The key is stored as text in the hidden field, where trainingKey reads it back.
    fIDSZKOLENIA->setText(QString::number(c.idSzkolenia));
    fO_IDSZKOLENIA->setPlainText(c.opisSzkolenia);
    FormFields::setDateNumber(fDATAOD, c.dataOd);
    FormFields::setDateNumber(fDATADO, c.dataDo);
    fCENA->setText(Money::format(c.cena));
    LookupCombo::setKey(fORGANIZATOR, c.organizator);
    LookupCombo::setKey(fTRENER, c.trener);
    LookupCombo::setKey(fLOKALIZACJA, c.lokalizacja);
    LookupCombo::setKey(fOCENA, c.ocena);
    fINNE->setText(c.inne);
    fSTATUS->setChecked(c.zakonczone);
}

TrainingRunCard TfHarmonogram::card() const
{
    TrainingRunCard c;
    c.idSzkolenia = trainingKey();
    c.opisSzkolenia = fO_IDSZKOLENIA->toPlainText();
    c.dataOd = FormFields::dateNumber(fDATAOD);
    c.dataDo = FormFields::dateNumber(fDATADO);
    // A price that does not parse becomes 0 here; the save path has already refused such a price.
    c.cena = Money::parse(fCENA->text()).value_or(0);
    c.organizator = LookupCombo::key(fORGANIZATOR);
    c.trener = LookupCombo::key(fTRENER);
    c.lokalizacja = LookupCombo::key(fLOKALIZACJA);
    c.ocena = LookupCombo::key(fOCENA);
    c.inne = fINNE->text();
    c.zakonczone = fSTATUS->isChecked();
    return c;
}

// Empty or non-numeric text converts to 0, which the rest of the dialog treats as no training
// chosen.
qint64 TfHarmonogram::trainingKey() const { return fIDSZKOLENIA->text().trimmed().toLongLong(); }

// The end date in the number form FormFields uses, the same form card stores.
int TfHarmonogram::lastDay() const { return FormFields::dateNumber(fDATADO); }

void TfHarmonogram::takeTraining(qint64 key, const QString &description, double price, qint64 organizer,
                                 qint64 trainer)
{
    fIDSZKOLENIA->setText(QString::number(key));
    fO_IDSZKOLENIA->clear();
    fO_IDSZKOLENIA->setPlainText(description);
    fCENA->setText(Money::format(price));
    // Both lists are cleared before the catalogue's keys are set, so the previous choices do not
    // carry over.
    LookupCombo::clear(fORGANIZATOR);
    LookupCombo::clear(fTRENER);
    LookupCombo::setKey(fORGANIZATOR, organizer);
    LookupCombo::setKey(fTRENER, trainer);
    // Marked as changed, because these values came from the catalogue and not from the saved run.
    detailsChanged = true;
}

void TfHarmonogram::setParticipantsVisible(bool visible)
{
    // The participants and report tabs are shown or hidden together.
    PageControl1->setTabVisible(PageControl1->indexOf(tabUczestnicy), visible);
    PageControl1->setTabVisible(PageControl1->indexOf(tabRaporty), visible);
}

void TfHarmonogram::setParticipantsReadOnly(bool readOnly)
{
    // Read-only turns off adding, editing, deleting and copying, and shows the preview button.
    // Turning it off again does not hide that button.
    for (QAction *a : {PozDodaj1, PozEdytuj1, PozUsun1, PozKopiuj1})
        a->setEnabled(!readOnly);
    SBPozEdytuj->setEnabled(!readOnly);
    if (readOnly)
        SBPozPodglad->show();
}

bool TfHarmonogram::execute()
{
    // In the read-only view (no saving) the participants are only looked at.
    const bool readOnly = SBZapisz->isHidden();
    setParticipantsReadOnly(readOnly);
    exec();
    // Restored after the dialog closes, so the next opening starts editable unless it is again
    // read-only.
    setParticipantsReadOnly(false);
    return saveRequested;
}

void TfHarmonogram::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flags describe this showing only.
    detailsChanged = false;
    copyParticipantMode = false;
    saveRequested = false;
    SBDetaleSzkolenia->show();
    SBDetaleSzkolenia2->show();
    FormFields::syncCalendar(DTPDataOd, fDATAOD);
    FormFields::syncCalendar(DTPDataDo, fDATADO);
    // Honoured only when the participants tab is visible; otherwise the details tab opens with the
    // start date focused.
    if (showParticipantsFirst && PageControl1->isTabVisible(PageControl1->indexOf(tabUczestnicy))) {
        PageControl1->setCurrentWidget(tabUczestnicy);
        uczestnicyGrid->setFocus();
    } else {
        PageControl1->setCurrentWidget(tabSzczegoly);
        fDATAOD->setFocus();
    }
    // A one-time request, cleared after each showing.
    showParticipantsFirst = false;
}

bool TfHarmonogram::eventFilter(QObject *watched, QEvent *event)
{
    // Enter saves the details from their fields and closed lists; the
    // read-only preview has no saving.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Applies to every watched field, including the lists and the read-only description. With
        // the save button hidden, Enter falls through to the base handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !SBZapisz->isHidden()) {
            SBZapiszClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfHarmonogram::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation("Uwaga", text);
    // The save button is visible from every tab, so the details tab is brought forward before the
    // field is focused.
    PageControl1->setCurrentWidget(tabSzczegoly);
    field->setFocus();
}

void TfHarmonogram::SBZapiszClick()
{
    // Checks run in order, and the first failure is reported and stops the save.
    if (trainingKey() == 0)
        return warn("Nie wskazano szkolenia. Popraw pole", SBDodajSzkolenie);
    // A price that is not a number is pointed at, not taken for 0.
    const FormFields::AmountRule priceRule{
        .notNumber = "Niepoprawna cena szkolenia. Popraw pole",
        .tooLarge = "Cena szkolenia nie może przekraczać " + Money::format(Money::kLargest) + ". Popraw pole",
        .negative = "Cena szkolenia nie może być ujemna. Popraw pole"};
    QString refusal;
    // On failure, refusal holds the message of the rule that was broken: not a number, too large
    // or negative.
    if (!FormFields::takeAmount(fCENA, priceRule, refusal))
        return warn(refusal, fCENA);
    if (!FormFields::isRealDate(fDATAOD->text()))
        return warn("Niepoprawna data początku szkolenia. Popraw pole", fDATAOD);
    if (!FormFields::isRealDate(fDATADO->text()))
        return warn("Niepoprawna data końca szkolenia. Popraw pole", fDATADO);
    // An end date one day before the start is refused; equal dates pass.
    if (FormFields::dateNumber(fDATADO) < FormFields::dateNumber(fDATAOD))
        return warn("Data końca szkolenia jest mniejsza od daty początku szkolenia. Popraw pole", fDATADO);
    // Nothing is written here; the caller acts on execute's result.
    saveRequested = true;
    accept();
}

void TfHarmonogram::detailsButtonClick()
{
    // Does nothing when no training is chosen or no handler is set.
    if (trainingKey() != 0 && showTrainingDetails)
        showTrainingDetails(trainingKey());
}

void TfHarmonogram::rap2RocznyPlanSzkolenClick()
{
    // Asks only when the details were edited since the dialog appeared; declining stops the
    // report.
    if (detailsChanged
        && !TquestionForm::ask("Pytanie", "Nie zapisano zmian na zakładce \"Szczegóły organizacyjne\". Czy "
                                          "kontynuować generowanie raportu?"))
        return;
    if (printSummary)
        printSummary();
    else
        TinfoForm::showInformation("Informacja",
                                   "Podsumowanie szkolenia nie jest jeszcze dostępne w tej wersji programu.");
}
