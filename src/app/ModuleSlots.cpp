/*
 * Builds the main window's six modules in the order addTo calls the helpers: catalogue, planning,
 * requirements, organised trainings, reports and dictionaries. Each helper makes a page, either a
 * plain frame from ModulePage::make or a SheetPage with sheets, and hands TfMain::addModule a
 * record of names, captions, the page, a starting sheet or nullptr, and a list of entries that
 * each name a sheet or nullptr. Sheet pages pass sheetRequested on to main.showPage. The
 * requirements tabs call showPage only while their page is in front.
 */
#include "ModuleSlots.h"

#include "app/uMain.h"
#include "ui/ModulePage.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

void addCatalogue(TfMain &main)
{
    // A page with no sheets: the start sheet is nullptr and the entry list is empty.
    QWidget *page = ModulePage::make("katalogTab");
    main.addModule({"SBKatalog", "Szkolenia", "Katalog szkoleń", page, nullptr, "menuKatalog", "Katalog szkoleń", {}});
}

void addPlanning(TfMain &main)
{
    // The budget allocation and the training plan, each a sheet.
    auto *page = new SheetPage("budzetTab", "pbZakladki");
    // The widgets returned by addSheet are the ones the entries of the addModule call point to, so
    // each menu entry opens the same sheet as its button.
    QWidget *budget = page->addSheet("pbPodzialBudzetu", "SBPodzialBudzetu", "Podział budżetu   ",
                                     "Podział budżetu na wskazany rok między Centra Kosztowe (CK)");
    QWidget *plan = page->addSheet("pbPlanSzkolen", "SBPlanSzkolen", "Plan szkoleń         ", "Plan szkoleń w danym roku");
    QWidget *charts = page->addSheet("pbWykresy", "SBWykresy", "Wykresy                 ",
                                     "Wydatki wobec budżetu i planu na wykresach");
    // The budget sheet is shown first, and the same widget is given to addModule as the module's
    // starting sheet.
    page->stack()->setCurrentWidget(budget);
    main.addModule({"SBBudzet", "Planowanie i budżet", "Podzał budżetu rocznego", page, budget, "menuBudzet",
                    "Planowanie i budżet", {{"Podziabudetu1", "Podział budżetu", budget}, {"Planszkole1", "Plan szkoleń", plan},
                     {"Wykresy1", "Wykresy", charts}}});
    // A requested sheet is shown through main.showPage, not by switching the stack alone. main is
    // the connection's context, so the connection ends when main is destroyed.
    QObject::connect(page, &SheetPage::sheetRequested, &main, [&main](QWidget *sheet) { main.showPage(sheet); });
}

void addRequirements(TfMain &main)
{
    // The register and, beside it, the training matrix its rows make.
    QWidget *page = ModulePage::make("wymaganiaTab");
    // The tab widget fills the page. Its two tabs are empty named pages here.
    auto *tabs = new QTabWidget(page);
    tabs->setObjectName("wymaganiaZakladki");
    ModulePage::fill(page, tabs);
    tabs->addTab(ModulePage::make("wymaganiaSzkolenia", tabs), "Szkolenia wymagane");
    tabs->addTab(ModulePage::make("macierzPage", tabs), "Macierz szkoleń");
    main.addModule({"SBWymagania", "Wymagania", "Rejestr szkolenń wymaganych", page, nullptr, "menuWymagania",
                    "Szkolenia wymagane", {}});
    // A tab change counts only while this page is the current widget of main.zakladki. A tab
    // switched while another module is in front does not call showPage.
    QObject::connect(tabs, &QTabWidget::currentChanged, &main, [&main, page, tabs] {
        if (main.zakladki->currentWidget() == page)
            main.showPage(tabs->currentWidget());
    });
}

void addOrganised(TfMain &main)
{
    QWidget *page = ModulePage::make("organizacjaTab");
    main.addModule({"SBOrganizacja", "Organizowanie", "Organizacja szkoleń", page, nullptr, "menuOrganizacja",
                    "Organizacja szkoleń", {}});
}

void addReports(TfMain &main)
{
    QWidget *page = ModulePage::make("reportsTab");
    main.addModule({"SBRaporty", "Raporty", "Raporty", page, nullptr, "menuRaporty", "Raporty", {}});
}

void addDictionaries(TfMain &main)
{
    // Employees and the dictionary window; the starting sheet says how.
    auto *page = new SheetPage("slownikiTab", "SlZakladki");
    // The starting sheet holds only a centred hint that fills it.
    QWidget *start = page->addSheet("SlStart");
    auto *hint = new QLabel("Aby edytować kliknij właściwą ikonę po lewej stronie.", start);
    hint->setObjectName("SlStartText");
    ModulePage::fill(start, hint);
    hint->setAlignment(Qt::AlignCenter);
    QWidget *employees = page->addSheet("slOsobowa", "SBOsobowa", "Pracownicy            ", "Kartoteka osobowa");
    // This page goes straight into the stack at index 1. addSheet does not make it, so no sheet
    // button belongs to it.
    page->stack()->insertWidget(1, ModulePage::make("SlBiblioteka", page->stack()));
    // The dictionary window's button opens the window: it shows no sheet.
    page->addButton("SBBiblioteka", "Biblioteka                ", "Otwórz okno słowników");
    // Survey definitions have no page yet: the entry exists for the rights
    // table but is never shown nor usable.
    QToolButton *surveys = page->addButton("SBAnkiety", "Definicja ankiet        ", "Definicja ankiet");
    // The survey button stays in the page, but disabled and hidden, so it can be neither seen nor
    // clicked.
    surveys->setEnabled(false);
    surveys->setVisible(false);
    // The start sheet is shown first, the same widget given to addModule.
    page->stack()->setCurrentWidget(start);
    // The entries whose sheet is nullptr ("menuDictionary", "menuAnkiety") lead to no sheet of
    // this page.
    main.addModule({"SBSlowniki", "  Słowniki   ", "Edycja słowników", page, start, "menuSlowniki", "Słowniki",
                    {{"menuDictionary", "Biblioteka", nullptr}, {"menuOsobowa", "Pracownicy", employees},
                     {"menuAnkiety", "Ankiety", nullptr}}});
    // The action is looked up only after addModule has run, and only if it is found. It is then
    // hidden and disabled like its button.
    if (QAction *a = main.host().action("menuAnkiety")) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    QObject::connect(page, &SheetPage::sheetRequested, &main, [&main](QWidget *sheet) { main.showPage(sheet); });
}

}  // namespace

// The call order here is the order in which the modules are added to the main window.
void ModuleSlots::addTo(TfMain &main)
{
    addCatalogue(main);
    addPlanning(main);
    addRequirements(main);
    addOrganised(main);
    addReports(main);
    addDictionaries(main);
}
