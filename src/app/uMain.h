#pragma once

#include "ui/ModuleHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QWidget;
class AppWindows;
class TVtUtilities;
class SingleInstanceGuard;

// The main window, a host: the module button bar, the stack of pages, the
// bottom toolbar, the menus and the status bar, and the start-up sequence
// that runs when it is first shown. The modules build their own pages; the
// shell's composition (ModuleSlots) gives each its button, menu item and
// place in the stack.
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

    // The host the module pages know it by.
    ModuleHost &host() { return *m_host; }

    // A module as the module bar and the "Widok" menu offer it: its button,
    // its page in the page stack, and its menu item, or a submenu of items
    // when the module's page has sheets.
    struct MenuItem {
        QString name, caption;
        QWidget *target = nullptr;  // the page or sheet the item shows; none: the caller wires it
    };
    struct ModuleSlot {
        QString button, caption, hint;
        QWidget *page = nullptr;
        QWidget *target = nullptr;  // what the button shows; the page when none
        QString menuName, menuCaption;
        QList<MenuItem> items;      // a submenu of these instead of one item
    };
    QToolButton *addModule(const ModuleSlot &slot);
    // Shows a module page or a sheet inside one (ModuleHost::showPage).
    void showPage(QWidget *page);
    void addFilterRow(QWidget *modulePage, QWidget *row);

    // Shell operations offered to every window.
    void showStartPage();            // SBStartClick
    // Status panel 1: the logged-in login, ", " and its description.
    void showLoggedInUser();
    void setStatusHint(const QString &text);
    QString statusText(int panel) const;
    void setToolbar(bool viewAllowed, bool editAllowed);
    void fillToolMenu();
    void openErrorLog();             // F12

    // The start-up steps, public so the start can be driven step by step.
    void FormShow();
    void FormPaint();
    bool startupPending() const { return m_startupPending; }
    // "Zaloguj ponownie": ends the session as closing would, then the login;
    // rights, filters and the start page follow the user who logs in. A
    // login given up ends the program, as at start.
    void logInAgain();

    // --- module button bar and pages -------------------------------------------
    QToolButton *SBStart;
    QStackedWidget *zakladki;
    QWidget *startTab;
    // --- bottom toolbar ----------------------------------------------------------
    QWidget *bottomEditPanel;
    QToolButton *SBPodglad, *SBDodaj, *SBEdytuj, *SBUsun, *SBKopiuj, *SBSzukaj, *SBcsv, *SBSuma;
    // --- grid context menu -----------------------------------------------------
    QMenu *PopupMenu1;
    QAction *Podgld1, *Dodaj1, *edytuj1, *Usun1, *kopiuj1, *Szukaj1;
    // --- main menu -------------------------------------------------------------
    QAction *menuOpcje, *menuUsers, *menuReconnect, *menuRelogin, *Zakocz1;
    QAction *menuFiszka, *menuShowNotes, *menuImportujPracownikow, *menuHistoriaZmian;
    QAction *menuInstalujDodatki;
    QAction *tool[16];
    QAction *menuWstep;
    QAction *Pomoc2, *Pomoctechniczna1, *Otwrzlogbdwerrorlog1, *Poradadnia1, *Sprawdaktualizacjprogramu1,
        *Pokanajwieszewiadomoci1;
    // --- status bar panels -----------------------------------------------------
    QLabel *statusPanel[3];

signals:
    void programEnded(int code);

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
    void buildBottomPanels(QWidget *parent);
    void buildMenus();
    void buildStatusBar();
    void connectShellActions();
    void runDictionaryUpkeep();
    void offerExactAmounts();
    // Clean browse state, the login, and what follows a successful one.
    bool openSession();
    // The windows of the session close as their own close would; false when
    // one stays open.
    bool closeSessionWindows();
    // What a user meets once logged in, at the start and after logging in
    // again: the plan year preset, the due note reminders, the expiry list.
    void welcomeUser();
    void highlightModuleButton(QToolButton *button);
    void addModuleButton(QToolButton *button);

    AppWindows *m_windows = nullptr;
    std::unique_ptr<TVtUtilities> m_utilities;
    std::unique_ptr<SingleInstanceGuard> m_instanceGuard;
    std::unique_ptr<ModuleHost> m_host;
    CommandBar m_commands;
    QMenu *m_viewMenu = nullptr;
    QHBoxLayout *m_moduleRow = nullptr;
    QList<QToolButton *> m_moduleButtons;
    QPointer<QToolButton> m_highlightedButton;
    QHash<QWidget *, QToolButton *> m_pageButtons;
    QList<QPair<QWidget *, QWidget *>> m_filterRows;  // module page, its row
    bool m_createdOk = true;
    bool m_startupPending = true;
    bool m_startupInProgress = true;
    bool m_ended = false;
    bool m_skipQuestion = false;
    int m_rememberedWidth = -1;
    int m_rememberedHeight = -1;
};
