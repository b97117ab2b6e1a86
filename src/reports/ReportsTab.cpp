/*
 * Builds the report sheets of the main window's tab and turns their controls into report filters.
 * The constructor calls build(), which lays out five filter sheets (each with report buttons and
 * sort lists) plus a sheet for the additional reports. It then makes every filter list fill itself
 * from its dataset only when first opened, and ties the host's button and menu action to
 * activate(). resetAfterLogin() fills the sort lists from ReportCatalog and clears the dates, and
 * activate() marks the lists for rereading and reloads the additional-reports list. A report
 * button calls runReport(), which refuses invalid dates, reads the sheet's controls through
 * filters() and hands the result to ReportCatalog::run; openAdditionalReport() publishes the login
 * through m_handOver and then starts the chosen report's program.
 */
#include "ReportsTab.h"

#include "access/LoginState.h"
#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/PlatformServices.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "ui/uMessageBoxes.h"
#include "data/Dataset.h"
#include "data/ErrorLog.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/uDMRaporty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using ReportCatalog::Id;

namespace {

// Every filter and sort list is made here: 220 pixels minimum width, and a hint only when one is
// given, so an empty hint leaves the control without one.
QComboBox *combo(QWidget *parent, const char *name, const QString &hint = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(220);
    if (!hint.isEmpty())
        FormParts::setHint(c, hint);
    return c;
}

// The "X" button empties its list through LookupCombo::clear. The combo is the connection's
// context, so the link ends if the combo is destroyed first.
QToolButton *clearButton(QWidget *parent, const char *name, const QString &hint, QComboBox *target)
{
    QToolButton *b = FormParts::flatButton(parent, name, "X", hint);
    QObject::connect(b, &QToolButton::clicked, target, [target] { LookupCombo::clear(target); });
    return b;
}

// An employee list: the employee number as each item's data.
// A lookup list counts as set when it shows a text.
qint64 keyOf(const QComboBox *c) { return c->currentText().trimmed().isEmpty() ? 0 : LookupCombo::key(c); }

}  // namespace

// The parent is the host window, so Qt deletes this object with the window. build() must run first
// because the loops below use the combos it creates.
ReportsTab::ReportsTab(ModuleHost &host, TmyDataBase &db, TDMRaporty &dm)
    : QObject(host.window()), m_host(host), m_db(db), m_dm(dm)
{
    build();
    // The filter lists are read when the user opens them: the employee
    // lists alone take seconds on a large register.
    for (const auto &[list, combos] : lookupLists())
        for (QComboBox *c : combos)
            LookupCombo::fillWhenOpened(c, [this, list = list, c] {
                // The dataset is reopened before the refill so the list is read from fresh rows
                // rather than from what the dataset held earlier.
                m_db.reopen(list);
                LookupCombo::refill(c, list);
            });
    // The three employee lists read a different dataset through fillEmployees, which stores the
    // employee number as each item's data.
    for (QComboBox *c : {rf3Pracownik, rf4Pracownik, rf5Pracownik})
        LookupCombo::fillWhenOpened(c, [this, c] {
            m_db.reopen(m_db.DBFPracownicyPrompt);
            LookupCombo::fillEmployees(c, m_db.DBFPracownicyPrompt);
        });
    // The side button and the menu action both lead to activate(), so the lists are marked for
    // rereading however the tab is reached.
    connect(host.button("SBRaporty"), &QToolButton::clicked, this, &ReportsTab::activate);
    connect(host.action("menuRaporty"), &QAction::triggered, this, &ReportsTab::activate);
}

void ReportsTab::build()
{
    // The tab's sheets, one per area, and the additional reports.
    QWidget *tab = m_host.page("reportsTab");
    // The inner tab widget sits on the host's page; ModulePage::fill places it there.
    RaportyTab = new QTabWidget(tab);
    RaportyTab->setObjectName("RaportyTab");
    ModulePage::fill(tab, RaportyTab);
    // Sheets are added in call order, so RaportyTab1 is index 0; showFirstSheet() relies on
    // RaportyTab1 being the catalogue sheet.
    auto sheet = [this](const QString &name, const QString &caption) {
        QWidget *w = ModulePage::make(name, RaportyTab);
        RaportyTab->addTab(w, caption);
        return w;
    };
    RaportyTab1 = sheet("RaportyTab1", "Katalog szkoleń");
    RaportyTab2 = sheet("RaportyTab2", "Planowanie i budżet");
    RaportyTab3 = sheet("RaportyTab3", "Zapotrzebowanie na szkolenia");
    RaportyTab4 = sheet("RaportyTab4", "Szkolenia zorganizowane");
    RaportyTab5 = sheet("RaportyTab5", "Zobowiązania");
    RaportyTabDodatkowe = sheet("RaportyTabDodatkowe", "Raporty dodatkowe");
    // The two date fields are created before the page-4 layout exists, parented to sheet 4, and
    // get the date input mask that FormFields::dateNumber and takeDate later read.
    rf4DataOd = new QLineEdit(RaportyTab4);
    rf4DataOd->setObjectName("rf4DataOd");
    rf4DataDo = new QLineEdit(RaportyTab4);
    rf4DataDo->setObjectName("rf4DataDo");
    for (QLineEdit *e : {rf4DataOd, rf4DataDo}) {
        e->setInputMask(FormFields::dateMask());
        e->setMaximumWidth(100);
    }

    // Column 4 and row 20 take all spare space, so the filter rows stay packed at the top left.
    // Row 0 holds the bold heading, and filter rows start at 1.
    auto page = [](QWidget *w) {
        auto *grid = new QGridLayout(w);
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(20, 1);
        auto *filters = new QLabel("Filtry wspólne:", w);
        QFont f = filters->font();
        f.setBold(true);
        filters->setFont(f);
        grid->addWidget(filters, 0, 0, 1, 3);
        return grid;
    };
    // Filter rows use three columns: label in column 0, the field in 1, and the optional clear
    // button in 2. The label takes the field's parent widget.
    auto filterRow = [](QGridLayout *g, int row, const QString &label, QWidget *field, QWidget *clear = nullptr) {
        g->addWidget(new QLabel(label, field->parentWidget()), row, 0);
        g->addWidget(field, row, 1);
        if (clear)
            g->addWidget(clear, row, 2);
    };
    // A report row spans the button over columns 0–1 and puts the sort list in column 3. The click
    // captures id, and the returned combo is stored in the member that sortList() maps back to
    // that id. The combo stays empty until resetAfterLogin().
    auto reportRow = [this](QGridLayout *g, int row, Id id, const char *buttonName, const char *sortName) {
        QWidget *w = g->parentWidget();
        const ReportCatalog::Info &inf = ReportCatalog::info(id);
        QPushButton *b = FormParts::speedButton(w, buttonName, inf.caption, inf.caption);
        b->setMinimumWidth(260);
        g->addWidget(b, row, 0, 1, 2);
        g->addWidget(new QLabel("Sortuj po:", w), row, 2);
        QComboBox *sort = combo(w, sortName);
        g->addWidget(sort, row, 3);
        connect(b, &QPushButton::clicked, this, [this, id] { runReport(id); });
        return sort;
    };

    // Page 1: catalogue.
    QWidget *p1 = RaportyTab1;
    QGridLayout *g1 = page(p1);
    rf1Rodzaj = combo(p1, "rf1Rodzaj", "Rodzaj szkolenia");
    filterRow(g1, 1, "Rodzaj", rf1Rodzaj, clearButton(p1, "rf1RodzalClear", "Nie filtruj według rodzaju", rf1Rodzaj));
    rf1Organizator = combo(p1, "rf1Organizator", "Organizator szkolenia");
    filterRow(g1, 2, "Organizator", rf1Organizator,
              clearButton(p1, "rf1OrganizatorClear", "Nie filtruj według organizatora", rf1Organizator));
    rf1TylkoAktywne = new QCheckBox("Tylko aktywne", p1);
    rf1TylkoAktywne->setObjectName("rf1TylkoAktywne");
    FormParts::setHint(rf1TylkoAktywne, "Pokaż tylko aktywne szkolenia");
    g1->addWidget(rf1TylkoAktywne, 3, 1);
    sortRap1KatalogSzkolen = reportRow(g1, 5, Id::Katalog, "rap1KatalogSzkolen", "sortRap1KatalogSzkolen");

    // Page 2: budget and plan.
    QWidget *p2 = RaportyTab2;
    QGridLayout *g2 = page(p2);
    rf2Rok = FormParts::edit(p2, "rf2Rok", 10);
    filterRow(g2, 1, "Rok", rf2Rok);
    rf2CK = combo(p2, "rf2CK", "Grupa kosztów");
    filterRow(g2, 2, "GK", rf2CK, clearButton(p2, "rf2CKClear", "Nie filtruj według grupy kosztów", rf2CK));
    fMIESIAC = combo(p2, "fMIESIAC", "Planowany miesiąc, w którym szkolenie powinno się odbyć");
    // The empty first item makes index 0 mean "no month", so the n-th month name lands at index n.
    // filters() uses that index as the month number, for example the third name gives miesiac = 3.
    fMIESIAC->addItem(QString());
    fMIESIAC->addItems(TVtUtilities::monthNames());
    filterRow(g2, 3, "M-c", fMIESIAC);
    sortRap2RocznyBudzetSzkoleniowy =
        reportRow(g2, 5, Id::Budzet, "rap2RocznyBudzetSzkoleniowy", "sortRap2RocznyBudzetSzkoleniowy");
    sortRap2RocznyPlanSzkolen = reportRow(g2, 6, Id::Plan, "rap2RocznyPlanSzkolen", "sortRap2RocznyPlanSzkolen");

    // Page 3: requirements and demand.
    QWidget *p3 = RaportyTab3;
    QGridLayout *g3 = page(p3);
    // This list is given no hint, so combo() skips setHint for it.
    rf3CK = combo(p3, "rf3CK");
    filterRow(g3, 1, "GK", rf3CK, clearButton(p3, "rf3Clear", "Nie filtruj według grupy kosztów", rf3CK));
    rf3Stanowisko = combo(p3, "rf3Stanowisko");
    filterRow(g3, 2, "Stanowisko", rf3Stanowisko,
              clearButton(p3, "rf3StanowiskoClear", "Nie filtruj według stanowiska", rf3Stanowisko));
    rf3KatZarzereg = combo(p3, "rf3KatZarzereg", "Kategoria zaszeregowania");
    filterRow(g3, 3, "Kat. zaszereg.", rf3KatZarzereg,
              clearButton(p3, "rf3KatZarzeregClear", "Nie filtruj według kategorii zaszeregowania", rf3KatZarzereg));
    rf3Pracownik = combo(p3, "rf3Pracownik", "Wskaż pracownika");
    filterRow(g3, 4, "Pracownik", rf3Pracownik,
              clearButton(p3, "SpeedButton10", "Nie filtruj według pracownika", rf3Pracownik));
    sortRap3ZestawienieSzkolenWymaganych = reportRow(g3, 6, Id::Wymagania, "rap3ZestawienieSzkolenWymaganych",
                                                     "sortRap3ZestawienieSzkolenWymaganych");
    sortRap3ZapotrzebowaniaNaSzkolenia = reportRow(g3, 7, Id::Zapotrzebowanie, "rap3ZapotrzebowaniaNaSzkolenia",
                                                   "sortRap3ZapotrzebowaniaNaSzkolenia");

    // Page 4: organised trainings and employees' trainings.
    QWidget *p4 = RaportyTab4;
    QGridLayout *g4 = page(p4);
    rf4Pracownik = combo(p4, "rf4Pracownik", "Wskaż pracownika");
    filterRow(g4, 1, "Pracownik", rf4Pracownik,
              clearButton(p4, "SpeedButton8", "Nie filtruj według pracownika", rf4Pracownik));
    // Hidden field holding the chosen training's key as text; "0" means no training. The read-only
    // field next to it shows the training's description.
    rf4IDSZKOLENIA = new QLineEdit("0", p4);
    rf4IDSZKOLENIA->setObjectName("rf4IDSZKOLENIA");
    rf4IDSZKOLENIA->hide();
    rf4O_IDSZKOLENIA = FormParts::edit(p4, "rf4O_IDSZKOLENIA", 0, "Informacje o szkoleniu");
    rf4O_IDSZKOLENIA->setReadOnly(true);
    auto *trainingBox = new QHBoxLayout;
    trainingBox->addWidget(rf4O_IDSZKOLENIA, 1);
    rf4WybierzSzkolenie = FormParts::flatButton(p4, "rf4WybierzSzkolenie", "...", "Wybierz szkolenie z katalogu");
    rf4DetaleSzkolenia = FormParts::flatButton(p4, "rf4DetaleSzkolenia", "?", "Zobacz szczegóły szkolenia");
    rf4IDSZKOLENIAClear = FormParts::flatButton(p4, "rf4IDSZKOLENIAClear", "X", "Nie filtruj według szkolenia");
    trainingBox->addWidget(rf4WybierzSzkolenie);
    trainingBox->addWidget(rf4DetaleSzkolenia);
    g4->addWidget(new QLabel("Szkolenie", p4), 2, 0);
    g4->addLayout(trainingBox, 2, 1);
    g4->addWidget(rf4IDSZKOLENIAClear, 2, 2);
    // The picker button stays disabled until setTrainingPicker() installs a non-empty picker.
    rf4WybierzSzkolenie->setEnabled(false);
    connect(rf4WybierzSzkolenie, &QToolButton::clicked, this, [this] {
        if (!m_picker)
            return;
        // An empty optional (nothing chosen) leaves both fields as they were; otherwise the key
        // and the "NAZWA (SYMBOL)" text are written together.
        if (const auto chosen = m_picker()) {
            rf4IDSZKOLENIA->setText(QString::number(chosen->first));
            rf4O_IDSZKOLENIA->setText(chosen->second);
        }
    });
    connect(rf4IDSZKOLENIAClear, &QToolButton::clicked, this, [this] {
        // Resetting the key to "0" is what filters() reads as no training filter.
        rf4IDSZKOLENIA->setText("0");
        rf4O_IDSZKOLENIA->clear();
    });
    connect(rf4DetaleSzkolenia, &QToolButton::clicked, this, [this] {
        // toLongLong gives 0 for empty or non-numeric text, so the details view opens only for a
        // set key and an installed viewer.
        const qint64 id = rf4IDSZKOLENIA->text().toLongLong();
        if (id != 0 && m_viewer)
            m_viewer(id);
    });
    rf4Rodzaj = combo(p4, "rf4Rodzaj", "Rodzaj szkolenia");
    filterRow(g4, 3, "Rodzaj", rf4Rodzaj, clearButton(p4, "rf4RodzajClear", "Nie filtruj według rodzaju", rf4Rodzaj));
    rf4Organizator = combo(p4, "rf4Organizator", "Organizator szkolenia");
    filterRow(g4, 4, "Organizator", rf4Organizator,
              clearButton(p4, "rf4OrganizatorClear", "Nie filtruj według organizatora", rf4Organizator));
    auto *dates = new QHBoxLayout;
    rf4DataOdDTP = FormParts::datePicker(p4, "rf4DataOdDTP", "Wybierz datę z kalendarza");
    rf4DataDoDTP = FormParts::datePicker(p4, "rf4DataDoDTP", "Wybierz datę z kalendarza");
    FormParts::setHint(rf4DataOd, "Data od");
    FormParts::setHint(rf4DataDo, "Data do");
    dates->addWidget(rf4DataOd);
    dates->addWidget(rf4DataOdDTP);
    dates->addWidget(new QLabel(" - ", p4));
    dates->addWidget(rf4DataDo);
    dates->addWidget(rf4DataDoDTP);
    dates->addStretch(1);
    g4->addWidget(new QLabel("Data", p4), 5, 0);
    g4->addLayout(dates, 5, 1, 1, 3);
    // Turns a calendar date into the number year*10000 + month*100 + day, so month 3, day 5 ends
    // in 0305. It then writes that number's text into the field.
    auto writeDate = [](QLineEdit *field) {
        return [field](const QDate &d) {
            field->setText(TVtUtilities::dateTextOfNumber(d.year() * 10000 + d.month() * 100 + d.day(), true));
        };
    };
    // Choosing in a calendar overwrites the typed text. Typing does not move the calendar, so the
    // text field is what filters() reads.
    connect(rf4DataOdDTP, &QDateEdit::dateChanged, this, writeDate(rf4DataOd));
    connect(rf4DataDoDTP, &QDateEdit::dateChanged, this, writeDate(rf4DataDo));
    rf4TylkoZakonczone = new QCheckBox("Tylko zakończone", p4);
    rf4TylkoZakonczone->setObjectName("rf4TylkoZakonczone");
    FormParts::setHint(rf4TylkoZakonczone, "Pokaż tylko zakończone szkolenia");
    g4->addWidget(rf4TylkoZakonczone, 6, 1);
    sortRap4ZestawienieSzkolenZorganizowanych = reportRow(g4, 8, Id::Zorganizowane, "rap4ZestawienieSzkolenZorganizowanych",
                                                          "sortRap4ZestawienieSzkolenZorganizowanych");
    sortRap4ZestawienieSzkolenPracownikow = reportRow(g4, 9, Id::SzkoleniaPracownikow, "rap4ZestawienieSzkolenPracownikow",
                                                      "sortRap4ZestawienieSzkolenPracownikow");

    // Page 5: commitments.
    QWidget *p5 = RaportyTab5;
    QGridLayout *g5 = page(p5);
    rf5Pracownik = combo(p5, "rf5Pracownik", "Wskaż pracownika");
    filterRow(g5, 1, "Pracownik", rf5Pracownik,
              clearButton(p5, "SpeedButton9", "Nie filtruj według pracownika", rf5Pracownik));
    sortRap5ZobowiazaniaPracownikow =
        reportRow(g5, 3, Id::Zobowiazania, "rap5ZobowiazaniaPracownikow", "sortRap5ZobowiazaniaPracownikow");

    // Additional reports.
    QWidget *p6 = RaportyTabDodatkowe;
    // The additional-reports sheet uses a plain vertical layout; the list holds each report's
    // title with its file name as item data.
    auto *v = new QVBoxLayout(p6);
    v->addWidget(new QLabel("Dostępne raporty:", p6));
    CBraportyPrywatne = combo(p6, "CBraportyPrywatne", "Wybierz raport z listy");
    v->addWidget(CBraportyPrywatne);
    auto *buttons = new QHBoxLayout;
    SpeedButton18 = FormParts::speedButton(p6, "SpeedButton18", "Otwórz wskazany raport");
    SpeedButton48 = FormParts::speedButton(p6, "SpeedButton48", "Zobacz ofertę dostępnych raportów dodatkowych",
                                           "Zobacz ofertę dostępnych dodatkowych raportów");
    buttons->addWidget(SpeedButton18);
    buttons->addWidget(SpeedButton48);
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    connect(SpeedButton18, &QPushButton::clicked, this, &ReportsTab::openAdditionalReport);
    // The URL is read from the current settings at each click, not when the sheet is built.
    connect(SpeedButton48, &QPushButton::clicked, this,
            [] { PlatformServices::openUrl(QUrl(TSettings::current().urlRaporty)); });
}

// The picker button's enabled state follows the picker, so passing an empty function disables the
// button again.
void ReportsTab::setTrainingPicker(TrainingPicker picker)
{
    m_picker = std::move(picker);
    rf4WybierzSzkolenie->setEnabled(bool(m_picker));
}

void ReportsTab::setTrainingViewer(std::function<void(qint64)> viewer) { m_viewer = std::move(viewer); }

// For each catalogue report, its sort list is refilled with caption and sort-key pairs, and index
// 0 selects the first pair.
void ReportsTab::resetAfterLogin()
{
    for (const ReportCatalog::Info &inf : ReportCatalog::reports()) {
        QComboBox *c = sortList(inf.id);
        c->clear();
        for (const auto &pair : inf.sort)
            c->addItem(pair.first, pair.second);
        c->setCurrentIndex(0);
    }
    // Signals are blocked so moving the calendars to today does not fire writeDate. The text
    // fields are then set to the empty date text, so no date bound is active after login.
    rf4DataOdDTP->blockSignals(true);
    rf4DataDoDTP->blockSignals(true);
    rf4DataOdDTP->setDate(QDate::currentDate());
    rf4DataDoDTP->setDate(QDate::currentDate());
    rf4DataOdDTP->blockSignals(false);
    rf4DataDoDTP->blockSignals(false);
    rf4DataOd->setText(TVtUtilities::emptyDateText());
    rf4DataDo->setText(TVtUtilities::emptyDateText());
    showFirstSheet();
}

void ReportsTab::showFirstSheet() { RaportyTab->setCurrentWidget(RaportyTab1); }

// Pairs each dictionary dataset with the combos filled from it. The constructor and activate()
// both iterate this list, so a new lookup filter must be added here to be filled and refreshed.
QList<std::pair<Dataset *, QList<QComboBox *>>> ReportsTab::lookupLists() const
{
    return {{m_db.DBFRodzajSzkolenia, {rf1Rodzaj, rf4Rodzaj}},
            {m_db.DBFOrganizatorzy, {rf1Organizator, rf4Organizator}},
            {m_db.DBFCK, {rf2CK, rf3CK}},
            {m_db.DBFStanowiska, {rf3Stanowisko}},
            {m_db.DBFKatZaszereg, {rf3KatZarzereg}}};
}

// Marking lists stale does not read anything now; each list is read again at its next opening,
// which keeps visiting the tab quick.
void ReportsTab::activate()
{
    // Each visit shows what others changed meanwhile, read at the lists'
    // next opening.
    for (const auto &[list, combos] : lookupLists())
        for (QComboBox *c : combos)
            LookupCombo::markStale(c);
    for (QComboBox *c : {rf3Pracownik, rf4Pracownik, rf5Pracownik})
        LookupCombo::markStale(c);

    // The list is cleared first, so when raporty.cfg cannot be read it stays empty and refusal
    // holds the reason.
    CBraportyPrywatne->clear();
    QString refusal;
    for (const AdditionalReports::Entry &e : AdditionalReports::readList(AdditionalReports::listPath(), &refusal))
        CBraportyPrywatne->addItem(e.title, e.fileName);
    // Logged once for each new reason, not at every visit of the tab.
    if (!refusal.isEmpty() && refusal != m_listRefusal)
        ErrorLog::append(QStringLiteral("Lista raportów dodatkowych: ") + refusal);
    // The reason is stored even when empty. So reasons A, A, none, A are logged at the first and
    // fourth visits only.
    m_listRefusal = refusal;
    // The first entry is preselected so the open button works without a choice.
    if (CBraportyPrywatne->count() > 0)
        CBraportyPrywatne->setCurrentIndex(0);
}

// Maps each report to the sort list built in its row. The return after the switch covers a value
// outside the enum by falling back to the catalogue list.
QComboBox *ReportsTab::sortList(Id id) const
{
    switch (id) {
    case Id::Katalog: return sortRap1KatalogSzkolen;
    case Id::Budzet: return sortRap2RocznyBudzetSzkoleniowy;
    case Id::Plan: return sortRap2RocznyPlanSzkolen;
    case Id::Wymagania: return sortRap3ZestawienieSzkolenWymaganych;
    case Id::Zapotrzebowanie: return sortRap3ZapotrzebowaniaNaSzkolenia;
    case Id::Zorganizowane: return sortRap4ZestawienieSzkolenZorganizowanych;
    case Id::SzkoleniaPracownikow: return sortRap4ZestawienieSzkolenPracownikow;
    case Id::Zobowiazania: return sortRap5ZobowiazaniaPracownikow;
    }
    return sortRap1KatalogSzkolen;
}

// Only the controls of the report's own sheet are read. Each set filter adds "label: shown text"
// to words, joined with "; " into the description. For example, a chosen type plus the active-only
// box gives "Rodzaj: <text>; Tylko aktywne".
ReportCatalog::Filters ReportsTab::filters(Id id) const
{
    ReportCatalog::Filters f;
    QStringList words;
    // The key comes from keyOf: 0 when the list shows no text, so a blank list never filters even
    // if an item was selected before.
    auto lookup = [&](QComboBox *c, const QString &label, qint64 &key) {
        key = keyOf(c);
        if (key != 0)
            words << label + ": " + c->currentText().trimmed();
    };
    auto employee = [&](QComboBox *c) {
        // An employee counts as set only when the number from LookupCombo::employee is not blank
        // after trimming.
        f.nrew = LookupCombo::employee(c);
        if (!f.nrew.trimmed().isEmpty())
            words << "Pracownik: " + c->currentText().trimmed();
    };
    switch (id) {
    case Id::Katalog:
        lookup(rf1Rodzaj, "Rodzaj", f.rodzaj);
        lookup(rf1Organizator, "Organizator", f.organizator);
        f.tylkoAktywne = rf1TylkoAktywne->isChecked();
        if (f.tylkoAktywne)
            words << "Tylko aktywne";
        break;
    case Id::Budzet:
    case Id::Plan:
        // The year text is passed untrimmed; only the description and the emptiness test trim it.
        f.rok = rf2Rok->text();
        if (!f.rok.trimmed().isEmpty())
            words << "Rok: " + f.rok.trimmed();
        if (id == Id::Plan) {
            lookup(rf2CK, "Grupa kosztów", f.ck);
            // currentIndex is -1 when no item is current; max turns that into 0, the "no month"
            // value.
            f.miesiac = std::max(0, fMIESIAC->currentIndex());
            if (f.miesiac > 0)
                words << "Miesiąc: " + fMIESIAC->currentText();
        }
        break;
    case Id::Wymagania:
    case Id::Zapotrzebowanie:
        lookup(rf3CK, "Grupa kosztów", f.ck);
        lookup(rf3Stanowisko, "Stanowisko", f.stanowisko);
        lookup(rf3KatZarzereg, "Kat. zaszereg.", f.kategoria);
        if (id == Id::Zapotrzebowanie)
            employee(rf3Pracownik);
        break;
    case Id::Zorganizowane:
    case Id::SzkoleniaPracownikow: {
        // A key that is not a positive number becomes 0, meaning no training filter.
        const qint64 training = rf4IDSZKOLENIA->text().toLongLong();
        f.idSzkolenia = training > 0 ? training : 0;
        if (f.idSzkolenia)
            words << "Szkolenie: " + rf4O_IDSZKOLENIA->text();
        // Checked before the report runs (runReport): here a real day or none.
        f.dataOd = FormFields::dateNumber(rf4DataOd);
        f.dataDo = FormFields::dateNumber(rf4DataDo);
        if (f.dataOd || f.dataDo)
            words << "Data: " + TVtUtilities::dateTextOfNumber(f.dataOd, true) + " - "
                         + TVtUtilities::dateTextOfNumber(f.dataDo, true);
        lookup(rf4Rodzaj, "Rodzaj", f.rodzaj);
        lookup(rf4Organizator, "Organizator", f.organizator);
        f.tylkoZakonczone = rf4TylkoZakonczone->isChecked();
        if (f.tylkoZakonczone)
            words << "Tylko zakończone";
        if (id == Id::SzkoleniaPracownikow)
            employee(rf4Pracownik);
        break;
    }
    case Id::Zobowiazania:
        employee(rf5Pracownik);
        break;
    }
    // Before resetAfterLogin() fills the sort lists, currentData is invalid and the sort key is an
    // empty string.
    f.sortKey = sortList(id)->currentData().toString();
    f.description = words.join("; ");
    return f;
}

// The date check must come before filters(), which trusts the fields to hold a real day or none.
void ReportsTab::runReport(Id id)
{
    // A date that names no real day is refused with the field named, and
    // the report does not run: read as no bound it would print a range the
    // user did not ask for.
    if (id == Id::Zorganizowane || id == Id::SzkoleniaPracownikow) {
        // Checked in this order, so when both are wrong only "Data od" is warned about, with focus
        // given to that field.
        const std::pair<QLineEdit *, QString> fields[] = {{rf4DataOd, QStringLiteral("Data od")},
                                                          {rf4DataDo, QStringLiteral("Data do")}};
        for (const auto &[field, caption] : fields) {
            QString refusal;
            if (!FormFields::takeDate(field, caption, refusal))
                return FormParts::warn(refusal, field);
        }
    }
    // Only reports that pass the check get here; the filters are read at the moment of the click.
    ReportCatalog::run(m_dm, id, filters(id));
}

// With no entry chosen, the message gives the stored reason when raporty.cfg failed, otherwise
// asks the user to pick or order a report.
void ReportsTab::openAdditionalReport()
{
    if (CBraportyPrywatne->count() == 0 || CBraportyPrywatne->currentIndex() < 0) {
        if (!m_listRefusal.isEmpty())
            TinfoForm::showInformation("Informacja", "Nie wczytano listy raportów dodatkowych. " + m_listRefusal);
        else
            TinfoForm::showInformation("Informacja", "Brak raportu. Wskaż żądany raport bądź zamów raport u producenta.");
        return;
    }
    const LoginState &login = LoginState::current();
    // The hand-over text carries the login copies and a fresh random key. It is published before
    // the program starts, and a failed publish stops here so no program starts without its login
    // data.
    const QByteArray text =
        AdditionalReports::handOverText(login.loginCopy, login.passwordCopy, AdditionalReports::randomKey());
    QString error;
    if (!m_handOver.publish(text, &error)) {
        TinfoForm::showInformation("Informacja", "Nie udało się przekazać danych logowania do raportu: " + error);
        return;
    }
    const QString program = AdditionalReports::programPath(CBraportyPrywatne->currentData().toString());
    // The path is wrapped in double quotes so a path containing spaces reaches the start call as
    // one program name.
    if (!PlatformServices::startDetached(QLatin1Char('"') + program + QLatin1Char('"')))
        TinfoForm::showInformation("Informacja", "Nie udało się uruchomić programu raportu " + program + ".");
}
