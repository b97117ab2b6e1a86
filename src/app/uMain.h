#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class AppWindows;
class TVtUtilities;
class SingleInstanceGuard;

// The main window: module button bar, hidden-tab pages, bottom toolbar,
// menus and status bar, and the start-up sequence that runs when it is
// first shown.
class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // The create step. `arguments` are the program's command-line arguments
    // (the first one after the program name may be "ENABLEMULTIRUN").
    explicit TfMain(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~TfMain() override;

    // The windows and data module created after this one; set before show.
    void setWindows(AppWindows *windows) { m_windows = windows; }
    AppWindows *windows() const { return m_windows; }

    // False when the single-instance check refused this copy.
    bool createdOk() const { return m_createdOk; }

    // How the program ends (the login cancelled, no database, the forced
    // stop of the exception hook). Tests replace it to watch instead of exit.
    using ExitHandler = std::function<void(int code)>;
    static void setExitHandler(ExitHandler handler);
    void endProgram(int code);
    bool hasEnded() const { return m_ended; }
    // Closes as the title bar does, without the closing question (the
    // program is being stopped from outside).
    void closeWithoutQuestion();

    // Shell operations offered to every window.
    void showStartPage();            // SBStartClick
    // The organised trainings between two date numbers (by the page's date
    // filter), and the training plan of a year and cost group (0: all
    // groups), as the user would set their filters.
    void showOrganisedBetween(int from, int to);
    void showPlanOf(int year, qint64 costGroup);
    // Status panel 1: the logged-in login, ", " and its description.
    void showLoggedInUser();
    void setStatusHint(const QString &text);
    QString statusText(int panel) const;
    void setToolbar(bool viewAllowed, bool editAllowed);
    void highlightModuleButton(QToolButton *button);
    // Marks the chosen sheet button of the dictionaries page (none: nullptr).
    void highlightSubButton(QToolButton *button);
    void fillToolMenu();
    void openErrorLog();             // F12

    // The start-up steps, public so the start can be driven step by step.
    void FormShow();
    void FormPaint();
    bool startupPending() const { return m_startupPending; }

    // Copy marker of the browse modules.
    bool copyMarker = false;
    bool searchFromStart = false;

    // --- module button bar ---------------------------------------------------
    QToolButton *SBStart, *SBKatalog, *SBBudzet, *SBWymagania, *SBOrganizacja, *SBRaporty, *SBSlowniki;
    // --- pages ---------------------------------------------------------------
    QStackedWidget *zakladki;
    QWidget *startTab, *katalogTab, *wymaganiaTab, *budzetTab, *organizacjaTab, *reportsTab, *slownikiTab;
    QTabWidget *wymaganiaZakladki;
    QWidget *wymaganiaSzkolenia, *macierzPage;
    QStackedWidget *pbZakladki;
    QWidget *pbPodzialBudzetu, *pbPlanSzkolen;
    QToolButton *SBPodzialBudzetu, *SBPlanSzkolen;
    QStackedWidget *SlZakladki;
    QWidget *SlStart, *SlBiblioteka, *slOsobowa;
    QToolButton *SBOsobowa, *SBBiblioteka, *SBAnkiety;
    QTabWidget *RaportyTab;
    QWidget *RaportyTab1, *RaportyTab2, *RaportyTab3, *RaportyTab4, *RaportyTab5, *RaportyTabDodatkowe;
    // --- grids of the browse modules -------------------------------------------
    QTableView *osobowaGrid, *katalogGrid, *wymaganiaGrid, *podzialBudzetuGrid, *planSzkolenGrid, *organizacjaGrid;
    // --- bottom toolbar and date filter ----------------------------------------
    QWidget *bottomEditPanel;
    QToolButton *SBPodglad, *SBDodaj, *SBEdytuj, *SBUsun, *SBKopiuj, *SBSzukaj, *SBcsv, *SBSuma;
    QWidget *filtrData;
    QLineEdit *filtrOd, *filtrDo;
    QDateEdit *DTPFiltrOd, *DTPFiltrDo;
    QLineEdit *filtrPlanSzkolenRok;
    QLineEdit *rf4DataOd, *rf4DataDo;
    // --- grid context menu -----------------------------------------------------
    QMenu *PopupMenu1;
    QAction *Podgld1, *Dodaj1, *edytuj1, *Usun1, *kopiuj1, *Szukaj1;
    // --- main menu -------------------------------------------------------------
    QAction *menuOpcje, *menuUsers, *menuReconnect, *Zakocz1;
    QAction *menuFiszka, *menuShowNotes, *menuImportujPracownikow, *menuHistoriaZmian;
    QAction *menuInstalujDodatki;
    QAction *tool[16];
    QAction *menuWstep, *menuKatalog, *menuBudzet, *Podziabudetu1, *Planszkole1, *menuWymagania, *menuOrganizacja,
        *menuRaporty, *menuSlowniki, *menuDictionary, *menuOsobowa, *menuAnkiety;
    QAction *Pomoc2, *Pomoctechniczna1, *Otwrzlogbdwerrorlog1, *Poradadnia1, *Sprawdaktualizacjprogramu1,
        *Pokanajwieszewiadomoci1;
    // --- status bar panels -----------------------------------------------------
    QLabel *statusPanel[3];

signals:
    // A module page became visible; the browse mechanism activates it.
    void moduleRequested(QWidget *page);
    void programEnded(int code);
    // The start page was put on screen; its figures are read again.
    void startPageShown();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Makes the window, its frame included, fit wholly on its screen: a
    // stored size larger than the screen's free area shrinks to it, and a
    // window reaching past an edge is centred on the screen.
    void fitOnScreen();
    void buildModuleBar(QWidget *parent);
    void buildPages();
    void buildBottomPanels(QWidget *parent);
    void buildMenus();
    void buildStatusBar();
    void connectShellActions();
    void runDictionaryUpkeep();
    void offerExactAmounts();
    void showSlownikiPage();
    void showBudzetPage(QWidget *sheet);
    void showReportsPage();
    void showModulePage(QToolButton *button, QWidget *page);
    void resetDateFilters();

    AppWindows *m_windows = nullptr;
    std::unique_ptr<TVtUtilities> m_utilities;
    std::unique_ptr<SingleInstanceGuard> m_instanceGuard;
    QList<QToolButton *> m_moduleButtons;
    QList<QToolButton *> m_subButtons;
    bool m_createdOk = true;
    bool m_startupPending = true;
    bool m_startupInProgress = true;
    bool m_ended = false;
    bool m_skipQuestion = false;
    int m_rememberedWidth = -1;
    int m_rememberedHeight = -1;
};
