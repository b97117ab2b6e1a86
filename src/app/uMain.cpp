/*
 * Builds the main window. From top to bottom it stacks a blue module bar, the stack of pages
 * beginning with the start tab, the filter rows and the bottom command bar, plus the menus and a
 * three-panel status bar. Module pages reach the window only through MainWindowHost, which
 * forwards each call to TfMain. showPage() is the single switching path: it selects the sheets
 * down to the target, restyles the module buttons, shows only the page's filter rows and resets
 * the commands. It then tells the host either that the start page is shown or which sheet's module
 * is wanted. endProgram() ends the run once, through a replaceable exit handler.
 */
#include "uMain.h"

#include "access/LoginState.h"
#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/ModulePage.h"
#include "app/ModuleSlots.h"
#include "app/SingleInstanceGuard.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static, so setExitHandler can replace the default QCoreApplication::exit at any
// time. endProgram() always calls whatever is stored here.
TfMain::ExitHandler &exitHandler()
{
    static TfMain::ExitHandler handler = [](int code) { QCoreApplication::exit(code); };
    return handler;
}

// The window's size when it is created, together with kDesignedHeight.
constexpr int kDesignedWidth = 850;

// Module buttons are flat on the blue bar, black, the chosen one white; a
// chosen sheet button on a grey page gets the bar's blue behind its white.
// A button the user's rights switch off is greyed in the colour the bottom
// toolbar's disabled buttons have, so it never looks usable.
const QString &moduleStyle(bool chosen)
{
    // Each style is built once. The disabled colour is read from the application palette when the
    // first style is built.
    static const auto style = [](const char *textColour) {
        const QString disabled = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText).name();
        return QStringLiteral("QToolButton { color: %1; border: none; padding: 3px 4px; }"
                              "QToolButton:hover { background: #5d84ab; }"
                              "QToolButton:disabled { color: %2; }")
            .arg(QLatin1String(textColour), disabled);
    };
    static const QString plain = style("black");
    static const QString highlighted = style("white");
    // Returns a reference to one of the two statics, so it stays valid for callers.
    return chosen ? highlighted : plain;
}
constexpr int kDesignedHeight = 567;

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    return ModulePage::flatButton(parent, name, caption, hint);
}

// The shortcut is set only when one is given. An empty caption is allowed, as the tool actions
// use.
QAction *action(QObject *parent, const QString &name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *a = new QAction(caption, parent);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

// The main window as the module pages know it.
class MainWindowHost : public ModuleHost {
public:
    explicit MainWindowHost(TfMain &main) : m_main(main) {}
    QWidget *window() const override { return &m_main; }
    // m_bar is filled by the TfMain constructor once the bottom panel and the popup actions exist.
    const CommandBar &commands() const override { return m_bar; }
    void setToolbar(bool viewAllowed, bool editAllowed) override { m_main.setToolbar(viewAllowed, editAllowed); }
    void showPage(QWidget *page) override { m_main.showPage(page); }
    QWidget *currentPage() const override { return m_main.zakladki->currentWidget(); }
    void addFilterRow(QWidget *modulePage, QWidget *row) override { m_main.addFilterRow(modulePage, row); }
    void refreshToolMenu() override { m_main.fillToolMenu(); }
    CommandBar m_bar;

private:
    TfMain &m_main;
};

}  // namespace

void TfMain::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

// When the single-instance marker is taken elsewhere, the constructor returns before building
// anything and createdOk() reports false.
TfMain::TfMain(const QStringList &arguments, QWidget *parent) : QMainWindow(parent)
{
    setObjectName("fMain");
    // Create step: utilities, the single-instance marker, start-up flags.
    TSettings::current().setClosing(false);
    m_utilities = std::make_unique<TVtUtilities>();
    // ENABLEMULTIRUN as the first argument skips the guard. value(1) gives an empty string when
    // there is no such argument.
    if (arguments.value(1) != QLatin1String("ENABLEMULTIRUN")) {
        m_instanceGuard = std::make_unique<SingleInstanceGuard>();
        if (!m_instanceGuard->acquire()) {
            m_createdOk = false;
            return;
        }
    }
    m_startupPending = true;
    m_startupInProgress = true;

    setWindowTitle("Trenova ");
    resize(kDesignedWidth, kDesignedHeight);

    auto *central = new QWidget(this);
    central->setObjectName("mainPanel");
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // hostImpl keeps the concrete type so that m_bar can still be set after ownership moves to
    // m_host.
    auto host = std::make_unique<MainWindowHost>(*this);
    MainWindowHost *hostImpl = host.get();
    m_host = std::move(host);
    // buildModuleBar and buildBottomPanels append to central's layout, so the call order is the
    // vertical order: the bar, then the pages with stretch 1, then the bottom panel.
    buildModuleBar(central);
    zakladki = new QStackedWidget(central);
    zakladki->setObjectName("zakladki");
    layout->addWidget(zakladki, 1);
    startTab = ModulePage::make("startTab", zakladki);
    zakladki->addWidget(startTab);
    // Lets showPage highlight SBStart whenever the start tab is shown.
    m_pageButtons.insert(startTab, SBStart);
    buildBottomPanels(central);
    // Aggregate initialisation: the order follows CommandBar's members.
    hostImpl->m_bar = {bottomEditPanel, SBPodglad, SBDodaj, SBEdytuj, SBUsun, SBKopiuj, SBSzukaj, SBcsv, SBSuma,
                       PopupMenu1, Podgld1, Dodaj1, edytuj1, Usun1, kopiuj1, Szukaj1};
    setCentralWidget(central);
    buildMenus();
    buildStatusBar();
    // Module pages are added only after the shell they use exists.
    ModuleSlots::addTo(*this);
    connectShellActions();
    // Every command is off until a module enables its own.
    setToolbar(false, false);
    showStartPage();
}

TfMain::~TfMain()
{
    // Destroy step: from now on the settings file is no longer written.
    TSettings::current().setClosing(true);
}

// --- layout ---------------------------------------------------------------------

void TfMain::addModuleButton(QToolButton *b)
{
    // Module buttons are bold at 1.15 times their size and start unchosen.
    QFont font = b->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    b->setFont(font);
    b->setStyleSheet(moduleStyle(false));
    m_moduleRow->insertWidget(m_moduleButtons.size(), b);  // before the closing stretch
    m_moduleButtons.append(b);
}

// The bar's stretch is added after SBStart, and addModuleButton inserts each later button in front
// of it.
void TfMain::buildModuleBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName("moduleBar");
    bar->setAutoFillBackground(true);
    bar->setStyleSheet("#moduleBar { background: #6f94b8; }");
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    m_moduleRow = row;
    SBStart = flatButton(bar, "SBStart", "Start", "Strona startowa");
    addModuleButton(SBStart);
    row->addStretch(1);
    // The parent's layout must be the QVBoxLayout the constructor gave it; the cast is unchecked.
    static_cast<QVBoxLayout *>(parent->layout())->addWidget(bar);
}

void TfMain::buildBottomPanels(QWidget *parent)
{
    // The same unchecked cast as in buildModuleBar.
    auto *column = static_cast<QVBoxLayout *>(parent->layout());

    bottomEditPanel = new QWidget(parent);
    bottomEditPanel->setObjectName("bottomEditPanel");
    auto *t = new QHBoxLayout(bottomEditPanel);
    t->setContentsMargins(6, 2, 6, 2);
    SBPodglad = flatButton(bottomEditPanel, "SBPodglad", "Podgląd", "Podgląd danych");
    SBDodaj = flatButton(bottomEditPanel, "SBDodaj", "Dodaj", "Dodaj nową pozycję");
    SBEdytuj = flatButton(bottomEditPanel, "SBEdytuj", "Edytuj", "Edytuj wskazaną pozycję");
    SBUsun = flatButton(bottomEditPanel, "SBUsun", "Usuń", "Usuń wskazaną pozycję");
    SBKopiuj = flatButton(bottomEditPanel, "SBKopiuj", "Kopiuj", "Stwórz kopię zaznaczonej pozycji");
    SBSzukaj = flatButton(bottomEditPanel, "SBSzukaj", "Szukaj", "Szukaj informacji w powyższej tabeli");
    SBcsv = flatButton(bottomEditPanel, "SBcsv", "do CSV", "Zapisz tabelę do arkusza CSV");
    SBSuma = flatButton(bottomEditPanel, "SBSuma", "Przelicz sumy  ", "Sumuj kolumny tabeli");
    for (QToolButton *b : {SBPodglad, SBDodaj, SBEdytuj, SBUsun, SBKopiuj, SBSzukaj, SBcsv, SBSuma})
        t->addWidget(b);
    t->addStretch(1);
    column->addWidget(bottomEditPanel);

    // Context menu with the same commands as the bottom buttons, and keyboard shortcuts for them.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Podgld1 = action(PopupMenu1, "Podgld1", "Podgląd", QKeySequence("Ctrl+O"));
    Dodaj1 = action(PopupMenu1, "Dodaj1", "Dodaj pozycję", QKeySequence(Qt::Key_Insert));
    edytuj1 = action(PopupMenu1, "edytuj1", "Edytuj pozycję", QKeySequence(Qt::Key_F2));
    Usun1 = action(PopupMenu1, "Usun1", "Usuń pozycję", QKeySequence(Qt::Key_Delete));
    kopiuj1 = action(PopupMenu1, "kopiuj1", "Kopiuj pozycję", QKeySequence("Ctrl+C"));
    Szukaj1 = action(PopupMenu1, "Szukaj1", "Szukaj", QKeySequence("Ctrl+F"));
    for (QAction *a : {Podgld1, Dodaj1, edytuj1, Usun1, kopiuj1, Szukaj1}) {
        PopupMenu1->addAction(a);
        // The shortcuts act in a module's grid (which takes the actions on);
        // filter, date and list fields keep their keys.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
}

void TfMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("menu");
    QMenu *program = bar->addMenu("&Program");
    program->setObjectName("Program1");
    menuOpcje = action(this, "menuOpcje", "Opcje");
    menuUsers = action(this, "menuUsers", "Zarządzanie użytkownikami");
    Zakocz1 = action(this, "Zakocz1", "Zakończ");
    program->addActions({menuOpcje, menuUsers});
    program->addSeparator();
    menuReconnect = action(this, "menuReconnect", "Połącz ponownie");
    program->addAction(menuReconnect);
    menuRelogin = action(this, "menuRelogin", "Zaloguj ponownie");
    program->addAction(menuRelogin);
    program->addSeparator();
    program->addAction(Zakocz1);

    QMenu *tools = bar->addMenu("&Narzędzia");
    tools->setObjectName("Narzdzia1");
    menuFiszka = action(this, "menuFiszka", "Fiszka", QKeySequence("Ctrl+Shift+F12"));
    menuShowNotes = action(this, "menuShowNotes", "Notatnik");
    menuImportujPracownikow = action(this, "menuImportujPracownikow", "Importuj pracowników");
    menuHistoriaZmian = action(this, "menuHistoriaZmian", "Historia zmian");
    tools->addActions({menuFiszka, menuShowNotes, menuImportujPracownikow, menuHistoriaZmian});

    QMenu *addons = bar->addMenu("D&odatki");
    addons->setObjectName("Dodatki1");
    menuInstalujDodatki = action(this, "menuInstalujDodatki", "Zainstaluj dodatek");
    addons->addAction(menuInstalujDodatki);
    addons->addSeparator();
    // Sixteen hidden add-on entries, named and shown by fillToolMenu from the settings.
    for (int i = 0; i < 16; ++i) {
        tool[i] = action(this, QStringLiteral("tool%1").arg(i), QString());
        tool[i]->setVisible(false);
        addons->addAction(tool[i]);
    }

    // Kept so that addModule can add an entry for each module.
    m_viewMenu = bar->addMenu("&Widok");
    m_viewMenu->setObjectName("Widok1");
    menuWstep = action(this, "menuWstep", "Start", QKeySequence("Ctrl+F1"));
    m_viewMenu->addAction(menuWstep);

    QMenu *help = bar->addMenu("Pomo&c");
    help->setObjectName("Pomoc1");
    Pomoc2 = action(this, "Pomoc2", "Pomoc", QKeySequence(Qt::Key_F1));
    Pomoctechniczna1 = action(this, "Pomoctechniczna1", "Pomoc techniczna via Internet");
    Otwrzlogbdwerrorlog1 = action(this, "Otwrzlogbdwerrorlog1", "Otwórz log błędów error.log", QKeySequence(Qt::Key_F12));
    Poradadnia1 = action(this, "Poradadnia1", "Porada dnia");
    Sprawdaktualizacjprogramu1 = action(this, "Sprawdaktualizacjprogramu1", "Sprawdź aktualizację programu");
    Pokanajwieszewiadomoci1 = action(this, "Pokanajwieszewiadomoci1", "Pokaż najświeższe wiadomości");
    help->addActions({Pomoc2, Pomoctechniczna1, Otwrzlogbdwerrorlog1, Poradadnia1, Sprawdaktualizacjprogramu1,
                      Pokanajwieszewiadomoci1});
}

void TfMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(true);
    // Minimum widths. Panel 2 alone gets stretch 1 and takes the rest of the bar.
    const int widths[3] = {70, 250, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanel[i] = new QLabel(bar);
        statusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanel[i]->setMinimumWidth(widths[i]);
        statusPanel[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(statusPanel[i], i == 2 ? 1 : 0);
    }
    statusPanel[0]->setAlignment(Qt::AlignCenter);
}

// --- shell actions --------------------------------------------------------------

void TfMain::highlightModuleButton(QToolButton *button)
{
    // Only the two buttons that change are restyled: setting a style sheet
    // polishes the button again, and doing so for every button at each
    // switch slowed the large read that follows it (see bench_module).
    if (button == m_highlightedButton)
        return;
    // Unchoosing the old button and choosing the new one: two restyles at most.
    if (m_highlightedButton)
        m_highlightedButton->setStyleSheet(moduleStyle(false));
    if (button)
        button->setStyleSheet(moduleStyle(true));
    m_highlightedButton = button;
}

// Each module adds its page to the stack, a button placed before the bar's stretch, and an entry
// or submenu under Widok.
QToolButton *TfMain::addModule(const ModuleSlot &slot)
{
    zakladki->addWidget(slot.page);
    QToolButton *button = flatButton(this, slot.button, slot.caption, slot.hint);
    addModuleButton(button);
    m_pageButtons.insert(slot.page, button);
    // The button may lead to a sheet inside the page instead of the page itself.
    QWidget *target = slot.target ? slot.target : slot.page;
    connect(button, &QToolButton::clicked, this, [this, target] { showPage(target); });
    // The action triggers showPage only when it has a target; an item without one is left
    // unconnected.
    auto item = [this](QMenu *menu, const QString &name, const QString &caption, QWidget *shown) {
        QAction *a = action(this, name, caption);
        menu->addAction(a);
        if (shown)
            connect(a, &QAction::triggered, this, [this, shown] { showPage(shown); });
        return a;
    };
    // With no items the module gets one entry. With items it gets a submenu whose menu action
    // carries menuName.
    if (slot.items.isEmpty()) {
        item(m_viewMenu, slot.menuName, slot.menuCaption, target);
    } else {
        QMenu *sub = m_viewMenu->addMenu(slot.menuCaption);
        sub->menuAction()->setObjectName(slot.menuName);
        for (const MenuItem &i : slot.items)
            item(sub, i.name, i.caption, i.target);
    }
    return button;
}

void TfMain::addFilterRow(QWidget *modulePage, QWidget *row)
{
    // Under the pages, above the bottom toolbar.
    auto *column = static_cast<QVBoxLayout *>(centralWidget()->layout());
    // Inserted just before bottomEditPanel, so the rows of every module sit between the pages and
    // the toolbar.
    column->insertWidget(column->indexOf(bottomEditPanel), row);
    // A row is visible only while its module page is current; showPage keeps this true.
    row->setVisible(zakladki->currentWidget() == modulePage);
    m_filterRows.append(qMakePair(modulePage, row));
}

void TfMain::showPage(QWidget *target)
{
    QWidget *modulePage = target;
    // Climbs to the direct child of zakladki. A target outside the stack leaves everything
    // unchanged.
    while (modulePage && modulePage->parentWidget() != zakladki)
        modulePage = modulePage->parentWidget();
    if (!modulePage)
        return;
    // The sheets between the page and the target, outermost last.
    for (QWidget *w = target; w != modulePage; w = w->parentWidget()) {
        // Only levels whose parent is a stack are switched. A stack owned by a QTabWidget is
        // switched through the tab widget, so that its tab bar follows.
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    // value() gives null for a page without a button, and then no module button stays chosen.
    highlightModuleButton(m_pageButtons.value(modulePage));
    for (const auto &[page, row] : std::as_const(m_filterRows))
        row->setVisible(page == modulePage);
    // A page has no commands until its module offers them.
    bottomEditPanel->hide();
    setToolbar(false, false);
    zakladki->setCurrentWidget(modulePage);
    // The start page asks for no module, only for its own refresh.
    if (modulePage == startTab) {
        emit m_host->startPageShown();
        return;
    }
    // A page of sheets or tabs serves the module of the sheet it shows.
    QWidget *shown = target;
    // At each level the first direct child that is a tab widget or stack with a current widget is
    // taken one level deeper: page, tabs, current tab, stack, current sheet. The deepest one
    // reached is the sheet whose module is requested.
    for (bool deeper = true; deeper;) {
        deeper = false;
        const auto children = shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *c : children) {
            QWidget *inner = nullptr;
            if (auto *tabs = qobject_cast<QTabWidget *>(c))
                inner = tabs->currentWidget();
            else if (auto *stack = qobject_cast<QStackedWidget *>(c))
                inner = stack->currentWidget();
            if (inner) {
                shown = inner;
                deeper = true;
                break;
            }
        }
    }
    emit m_host->moduleRequested(shown);
}

void TfMain::setToolbar(bool viewAllowed, bool editAllowed)
{
    // Editing needs viewing as well. SBSuma is left in whatever state it already has.
    const bool edit = viewAllowed && editAllowed;
    for (QToolButton *b : {SBDodaj, SBEdytuj, SBUsun, SBKopiuj})
        b->setEnabled(edit);
    for (QAction *a : {Dodaj1, edytuj1, Usun1, kopiuj1})
        a->setEnabled(edit);
    for (QToolButton *b : {SBPodglad, SBcsv, SBSzukaj})
        b->setEnabled(viewAllowed);
    for (QAction *a : {Szukaj1, Podgld1})
        a->setEnabled(viewAllowed);
}

void TfMain::showStartPage() { showPage(startTab); }

void TfMain::connectShellActions()
{
    connect(SBStart, &QToolButton::clicked, this, &TfMain::showStartPage);
    connect(menuWstep, &QAction::triggered, this, &TfMain::showStartPage);
    // Zakończ closes the window as its own close button would.
    connect(Zakocz1, &QAction::triggered, this, &QWidget::close);
    connect(menuRelogin, &QAction::triggered, this, &TfMain::logInAgain);
    connect(Otwrzlogbdwerrorlog1, &QAction::triggered, this, &TfMain::openErrorLog);
}

void TfMain::showLoggedInUser()
{
    const LoginState &login = LoginState::current();
    // Shown as "login, description" in the middle panel.
    statusPanel[1]->setText(login.login + ", " + login.description);
}
void TfMain::setStatusHint(const QString &text) { statusPanel[2]->setText(text); }
// panel must be 0, 1 or 2; it is not checked.
QString TfMain::statusText(int panel) const { return statusPanel[panel]->text(); }

void TfMain::fillToolMenu()
{
    const TSettings &s = TSettings::current();
    // A tool with an empty name in the settings stays hidden.
    for (int i = 0; i < 16; ++i) {
        tool[i]->setText(s.tools[size_t(i)].name);
        tool[i]->setVisible(!s.tools[size_t(i)].name.isEmpty());
    }
}

bool TfMain::event(QEvent *e)
{
    // The long hint of the control under the mouse goes to status panel 2.
    if (e->type() == QEvent::StatusTip) {
        setStatusHint(static_cast<QStatusTipEvent *>(e)->tip());
        // The hint is consumed here, so the status bar's default handling never sees it.
        return true;
    }
    return QMainWindow::event(e);
}

void TfMain::endProgram(int code)
{
    // A second call, from any path, does nothing.
    if (m_ended)
        return;
    m_ended = true;
    // Whatever is still reported on the way out shows no box.
    TinfoForm::setQuitting(true);
    // Listeners get programEnded before the exit handler runs.
    emit programEnded(code);
    exitHandler()(code);
}
