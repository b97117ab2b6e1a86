#pragma once

#include <memory>

class QWidget;
class TfMain;
class TmyDataBase;
class TinfoForm;
class TquestionForm;
class TfManageDB;
class TfPoradaDnia;
class TfFiszka;
class TfOpcjeProgramu;
class TfNotatki;
class TfShowNotatka;
class TfLogin;
class TfUserzy;
class TfUserEdit;
class BrowseModules;
class TfBiblioteka;
class TfEditBibliotekaAll;
class TfOsobowa;
class ExtrasMenus;
class TfHarmonogram;
class TfUczestnik;
class TfSzkoleniaPrompt;
class TfKatalogSzkolen;
class TDMRaporty;
class ReportsTab;
class TfImportPracownik;
class TableCommands;
class TfPodzialBudzetu;
class TfPlanSzkolen;
class TfWymagania;
class TfKoniecWaznosci;
class StartPage;
class TrainingMatrixPage;
class BudgetChartsPage;
class OrganisedModule;
class PlanModule;
class TfHistoriaZmian;

// Every window and the data module, created once at start in the program's
// fixed order and kept for the whole run, with the main window's menu
// items wired to them. The main window's start-up asks it for the steps
// that need other windows.
class AppWindows {
public:
    explicit AppWindows(TfMain &main);
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;

    // Hints stay 20 seconds on every window of the program.
    static void lengthenHints(QWidget *root);

    // --- start-up steps ----------------------------------------------------------
    void showManageDB();
    // "Połącz ponownie": connects to the database anew and says whether it worked.
    void reconnectDatabase();
    bool runLogin(bool showFirstStartHints);
    void loadAndApplyRights();
    void resetScratchPad();
    // No copy pending, the date filters empty, calendars on today.
    void resetPagesForLogin();
    void showFirstReportSheet();
    // The plan sheet's year filter starts at this year.
    void presetPlanYear();
    void loadNotes();
    void showTipOfTheDay();
    void showNoteReminders();
    // The validities and commitments ending within the warning period or
    // ended since the last login on this workstation, for a user who may
    // read organised trainings; then today becomes the last login day.
    void showExpiryWarnings();

    TfMain &main;
    std::unique_ptr<TfPoradaDnia> poradaDnia;
    std::unique_ptr<TfManageDB> manageDB;
    std::unique_ptr<TfFiszka> fiszka;
    std::unique_ptr<TquestionForm> questionForm;
    std::unique_ptr<TfOpcjeProgramu> opcjeProgramu;
    std::unique_ptr<TmyDataBase> db;
    std::unique_ptr<TinfoForm> infoForm;
    std::unique_ptr<TfNotatki> notatki;
    std::unique_ptr<TfShowNotatka> showNotatka;
    std::unique_ptr<TfLogin> login;
    std::unique_ptr<TfUserEdit> userEdit;
    std::unique_ptr<TfUserzy> userzy;
    std::unique_ptr<TfBiblioteka> biblioteka;
    std::unique_ptr<TfEditBibliotekaAll> editBiblioteka;
    std::unique_ptr<TfOsobowa> osobowa;
    std::unique_ptr<TfHarmonogram> harmonogram;
    std::unique_ptr<TfUczestnik> uczestnik;
    std::unique_ptr<TfSzkoleniaPrompt> szkoleniaPrompt;
    std::unique_ptr<TfKatalogSzkolen> katalogSzkolen;
    std::unique_ptr<TfPodzialBudzetu> podzialBudzetu;
    std::unique_ptr<TfPlanSzkolen> planSzkolen;
    std::unique_ptr<TfWymagania> wymagania;
    std::unique_ptr<BrowseModules> browse;
    std::unique_ptr<ExtrasMenus> extras;
    std::unique_ptr<TDMRaporty> dmRaporty;
    ReportsTab *reportsTab = nullptr;  // owned by the main window
    TrainingMatrixPage *trainingMatrix = nullptr;  // owned by the main window
    BudgetChartsPage *budgetCharts = nullptr;  // owned by the main window
    std::unique_ptr<TfImportPracownik> importPracownik;
    std::unique_ptr<TableCommands> tableCommands;
    std::unique_ptr<TfKoniecWaznosci> koniecWaznosci;
    StartPage *startPage = nullptr;  // owned by the main window
    // Leads other windows to a participant or to the runs of a training.
    std::shared_ptr<OrganisedModule> organised;
    PlanModule *plan = nullptr;  // owned by the main window
    std::unique_ptr<TfHistoriaZmian> historiaZmian;

private:
    void wireMenus();
    void afterUserManagement();
};
