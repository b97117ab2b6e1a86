/*
 * Creates every window and the data module once and links them. Forms that show datasets get the
 * database, and often the shared dictionary window, by reference. The browse modules are installed
 * onto one BrowseModules object, and lambdas join the start page, training matrix, schedule and
 * expiry list to the catalogue, plan and organised modules. wireMenus connects the main window's
 * menu items last. The start-up methods below are separate steps that the main window calls after
 * construction. The destructor releases chosen members first and then disconnects the database.
 */
#include "AppWindows.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "access/uLogin.h"
#include "access/uUserEdit.h"
#include "access/uUserzy.h"
#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "app/uOpcjeProgramu.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "extras/ExtrasMenus.h"
#include "extras/uPoradaDnia.h"
#include "import/uImportPracownik.h"
#include "modules/TrainingMatrixPage.h"
#include "modules/BudgetChartsPage.h"
#include "reports/GridExport.h"
#include "reports/TableCommands.h"
#include "reports/uHistoriaZmian.h"
#include "notes/NoteBook.h"
#include "notes/uFiszka.h"
#include "notes/uNotatki.h"
#include "notes/uShowNotatka.h"
#include "notes/uKoniecWaznosci.h"
#include "app/StartPage.h"
#include "data/TrainingState.h"
#include "modules/BudgetModule.h"
#include "modules/EmployeesModule.h"
#include "modules/PlanModule.h"
#include "modules/OrganisedModule.h"
#include "modules/uHarmonogram.h"
#include "modules/uUczestnik.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "modules/uPlanSzkolen.h"
#include "modules/uPodzialBudzetu.h"
#include "modules/uSzkoleniaPrompt.h"
#include "modules/CatalogueModule.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/RequirementsModule.h"
#include "modules/uWymagania.h"
#include "setup/uManageDB.h"
#include "app/ReportsInstall.h"
#include "reports/ReportsTab.h"
#include "reports/uDMRaporty.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>

AppWindows::AppWindows(TfMain &mainWindow) : main(mainWindow)
{
    // The order of creation is the program's, except that the data module
    // comes first: the windows that show its datasets take it when they are
    // made (none of them touches the database before it is shown).
    db = std::make_unique<TmyDataBase>();
    // Made before biblioteka, which keeps a reference to it.
    editBiblioteka = std::make_unique<TfEditBibliotekaAll>(&main);
    biblioteka = std::make_unique<TfBiblioteka>(*db, *editBiblioteka, &main);
    poradaDnia = std::make_unique<TfPoradaDnia>(&main);
    manageDB = std::make_unique<TfManageDB>(*db, &main);
    fiszka = std::make_unique<TfFiszka>(&main);
    questionForm = std::make_unique<TquestionForm>(&main);
    opcjeProgramu = std::make_unique<TfOpcjeProgramu>(TSettings::current(), &main);
    infoForm = std::make_unique<TinfoForm>(&main);
    installDatabaseMessageSink(*db);
    notatki = std::make_unique<TfNotatki>(NoteBook::current(), &main);
    showNotatka = std::make_unique<TfShowNotatka>(NoteBook::current(), &main);
    login = std::make_unique<TfLogin>(*db, &main);
    userEdit = std::make_unique<TfUserEdit>(&main);
    // userEdit must exist first because TfUserzy holds a reference to it.
    userzy = std::make_unique<TfUserzy>(*db, *userEdit, &main);
    osobowa = std::make_unique<TfOsobowa>(*db, *biblioteka, &main);
    harmonogram = std::make_unique<TfHarmonogram>(*db, *biblioteka, &main);
    uczestnik = std::make_unique<TfUczestnik>(*db, *biblioteka, &main);
    szkoleniaPrompt = std::make_unique<TfSzkoleniaPrompt>(*db, &main);
    katalogSzkolen = std::make_unique<TfKatalogSzkolen>(*db, *biblioteka, &main);
    // Takes szkoleniaPrompt, so it comes after that form.
    wymagania = std::make_unique<TfWymagania>(*db, *biblioteka, *szkoleniaPrompt, &main);
    // The rights test is a lambda, so it asks LoginState on each use and sees whoever is logged in
    // at that moment, not at construction.
    browse = std::make_unique<BrowseModules>(main.host(), *db,
                                             [](int right) { return LoginState::current().hasRight(right); });
    installEmployeesModule(*browse, main.host(), *db, *osobowa);
    // catalogue is captured by value into each details handler below, so all of them lead to the
    // catalogue page.
    auto catalogue = installCatalogueModule(*browse, main.host(), *db, *katalogSzkolen);
    szkoleniaPrompt->setDetailsHandler([catalogue](qint64 id) { catalogue->showTraining(id); });
    podzialBudzetu = std::make_unique<TfPodzialBudzetu>(*db, *biblioteka, &main);
    planSzkolen = std::make_unique<TfPlanSzkolen>(*db, *biblioteka, *szkoleniaPrompt, &main);
    installBudgetModule(*browse, main.host(), *db, *podzialBudzetu);
    // plan must be set here, before the start page's showPlanOf lambda captures it and before
    // presetPlanYear uses it.
    plan = &installPlanModule(*browse, main.host(), *db, *planSzkolen);
    organised = installOrganisedModule(*browse, main.host(), *db, *harmonogram, *uczestnik, *szkoleniaPrompt);
    harmonogram->showTrainingDetails = [catalogue](qint64 id) { catalogue->showTraining(id); };
    // The raw form pointer stays valid because the unique_ptr keeps the schedule form for the
    // whole run.
    harmonogram->exportParticipants = [form = harmonogram.get()] {
        GridExport::exportGrid(form, form->uczestnicyGrid, QStringLiteral("uczestnicy.csv"));
    };
    planSzkolen->setDetailsHandler([catalogue](qint64 id) { catalogue->showTraining(id); });
    wymagania->setDetailsHandler([catalogue](qint64 id) { catalogue->showTraining(id); });
    installRequirementsModule(*browse, main.host(), *db, *wymagania);
    installDictionaries(main.host(), *biblioteka, *browse);
    // dmRaporty is not set above, and every dereference of it comes after this call, which
    // receives the whole AppWindows.
    installReports(*this);
    koniecWaznosci = std::make_unique<TfKoniecWaznosci>(*db, *dmRaporty, &main);
    // organised is a shared_ptr captured by value, so the module lives at least as long as this
    // callback.
    koniecWaznosci->openParticipant = [org = organised](qint64 participant) { org->openParticipant(participant); };
    // Only an Empty result gets the message here; a Failed result says nothing more.
    startPage = new StartPage(main, *db, [this](const TrainingState::Range &range) {
        if (koniecWaznosci->showRange(range) == TfKoniecWaznosci::Result::Empty)
            TinfoForm::showInformation("Informacja", "Nie ma ważności ani zobowiązań kończących się w tym okresie.");
    });
    startPage->showOrganisedBetween = [org = organised](int from, int to) { org->showBetween(from, to); };
    startPage->showPlanOf = [plan = plan](int year, qint64 costGroup) { plan->showPlanOf(year, costGroup); };
    // Like startPage, these pages are made with new and owned by the main window, not by this
    // object.
    trainingMatrix = new TrainingMatrixPage(main.host(), *db, *dmRaporty);
    trainingMatrix->openParticipant = [org = organised](qint64 participant) { org->openParticipant(participant); };
    trainingMatrix->showRunsOf = [org = organised](qint64 training) { org->showRunsOf(training); };
    budgetCharts = new BudgetChartsPage(main.host(), *db, *dmRaporty);
    importPracownik = std::make_unique<TfImportPracownik>(*db, &main);
    tableCommands = std::make_unique<TableCommands>(*browse, main.host(), *db);
    // The login window's database button opens the same dialog as showManageDB.
    login->setConfigureDatabaseHandler([this] { manageDB->exec(); });
    extras = std::make_unique<ExtrasMenus>(main.host(), *db);
    historiaZmian = std::make_unique<TfHistoriaZmian>(*db, *dmRaporty, &main);
    historiaZmian->watchGrids();
    // Runs last because its lambdas dereference userzy, importPracownik, historiaZmian and the
    // other members made above.
    wireMenus();
}

AppWindows::~AppWindows()
{
    // These go first. The database is then disconnected while the remaining windows still exist,
    // and those are destroyed after this body in reverse order of declaration.
    historiaZmian.reset();
    extras.reset();
    koniecWaznosci.reset();
    tableCommands.reset();
    browse.reset();
    importPracownik.reset();
    if (db)
        db->disconnect();
}

void AppWindows::lengthenHints(QWidget *root)
{
    if (!root)
        return;
    // 20000 ms gives 20 seconds. findChildren searches recursively, so nested widgets are covered,
    // but widgets made after this call are not.
    root->setToolTipDuration(20000);
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->setToolTipDuration(20000);
}

void AppWindows::wireMenus()
{
    // Whatever the options dialog returns, the start page is shown with an empty toolbar.
    QObject::connect(main.menuOpcje, &QAction::triggered, &main, [this] {
        opcjeProgramu->exec();
        main.showStartPage();
        main.setToolbar(false, false);
    });
    QObject::connect(main.menuReconnect, &QAction::triggered, &main, [this] { reconnectDatabase(); });
    QObject::connect(main.menuUsers, &QAction::triggered, &main, [this] { userzy->openUserManagement(); });
    // The window emits this after its modal run, so the refresh below sees the edited accounts.
    QObject::connect(userzy.get(), &TfUserzy::loginStateRefreshed, &main, [this] { afterUserManagement(); });
    QObject::connect(main.menuFiszka, &QAction::triggered, &main, [this] { fiszka->showPad(); });
    QObject::connect(main.menuShowNotes, &QAction::triggered, &main, [this] { notatki->editNotes(); });
    QObject::connect(main.menuImportujPracownikow, &QAction::triggered, &main, [this] {
        importPracownik->exec();
        // The register shows what the import added.
        main.host().action("menuOsobowa")->trigger();
    });
    QObject::connect(main.menuHistoriaZmian, &QAction::triggered, &main, [this] { historiaZmian->showList(); });
    QObject::connect(main.Poradadnia1, &QAction::triggered, &main,
                     [this] { poradaDnia->showFromMenu(TSettings::current()); });
}

void AppWindows::afterUserManagement()
{
    // The description comes first, then the rights on the main window and the dictionary. The
    // start page and an empty toolbar then leave no commands from a page the new rights might
    // hide.
    main.showLoggedInUser();
    Rights::applyUserRights({&main, biblioteka.get()});
    main.showStartPage();
    main.setToolbar(false, false);
}

void AppWindows::showManageDB() { manageDB->exec(); }

void AppWindows::reconnectDatabase()
{
    if (db->reconnect())
        TinfoForm::showInformation("Informacja", DbMessages::reconnected());
    else
        TinfoForm::showInformation("Błąd bazy danych", db->lastConnectMessage());
}

bool AppWindows::runLogin(bool showFirstStartHints)
{
    // Any result other than LoggedIn counts as failure.
    return login->execLogin(showFirstStartHints) == TfLogin::Result::LoggedIn;
}

void AppWindows::loadAndApplyRights()
{
    // Rights are read from the database before they are applied. The reports tab is reset only
    // after both steps.
    Rights::loadUserRights(*db);
    Rights::applyUserRights({&main, biblioteka.get()});
    reportsTab->resetAfterLogin();
}

void AppWindows::resetScratchPad() { fiszka->resetForLogin(); }

void AppWindows::resetPagesForLogin()
{
    // A copy marker set by the previous user would otherwise turn their next add into a copy.
    main.host().copyMarker = false;
    organised->resetDateFilter();
}

void AppWindows::showFirstReportSheet() { reportsTab->showFirstSheet(); }

// The filter gets the current year as plain digits.
void AppWindows::presetPlanYear() { plan->filtrPlanSzkolenRok->setText(QString::number(QDate::currentDate().year())); }

void AppWindows::loadNotes() { NoteBook::current().load(*db); }

void AppWindows::showTipOfTheDay() { poradaDnia->showAtStart(TSettings::current()); }

void AppWindows::showNoteReminders()
{
    // The due slots depend on today's day number, the settings and the login state. The reminder
    // window opens only when at least one slot is due.
    const QList<int> due =
        NoteBook::current().dueSlots(TVtUtilities::todayNumber(), TSettings::current(), LoginState::current());
    if (!due.isEmpty())
        showNotatka->showReminders(due);
}

void AppWindows::showExpiryWarnings()
{
    TSettings &settings = TSettings::current();
    const int today = TVtUtilities::todayNumber();
    // When ostrzegajDni is zero or negative, no list is shown, but today is still stored as the
    // last login.
    if (settings.ostrzegajDni > 0) {
        // Kept for a user who may see the list: another one logging in here
        // later still hears of what ended meanwhile.
        if (!LoginState::current().hasRight(Rights::OrganizacjaOdczyt))
            return;
        // The range is built from today, the last login day and the number of warning days.
        const auto range = TrainingState::warningRange(today, settings.ostatnieLogowanie, settings.ostrzegajDni);
        // Unread, the same period is warned about at the next login.
        if (koniecWaznosci->showRange(range) == TfKoniecWaznosci::Result::Failed)
            return;
    }
    // This is reached when warnings are off, or when the list ended with any result but Failed.
    // writeFull then saves the settings.
    settings.ostatnieLogowanie = today;
    settings.writeFull();
}
