#include "uMain.h"

#include "access/LoginState.h"
#include "app/FormFields.h"
#include "app/FormParts.h"
#include "app/SingleInstanceGuard.h"
#include "app/uMessageBoxes.h"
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

TfMain::ExitHandler &exitHandler()
{
    static TfMain::ExitHandler handler = [](int code) { QCoreApplication::exit(code); };
    return handler;
}

constexpr int kDesignedWidth = 850;

// Module buttons are flat on the blue bar, black, the chosen one white; a
// chosen sheet button on a grey page gets the bar's blue behind its white.
// A button the user's rights switch off is greyed in the colour the bottom
// toolbar's disabled buttons have, so it never looks usable.
QString moduleStyle(const char *textColour)
{
    const QString disabled = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText).name();
    return QStringLiteral("QToolButton { color: %1; border: none; padding: 3px 4px; }"
                          "QToolButton:hover { background: #5d84ab; }"
                          "QToolButton:disabled { color: %2; }")
        .arg(QLatin1String(textColour), disabled);
}
const QString kChosenSubStyle = QStringLiteral("QToolButton { color: white; background: #6f94b8; }");
constexpr int kDesignedHeight = 567;

QWidget *page(QStackedWidget *stack, const QString &name)
{
    auto *w = new QWidget(stack);
    w->setObjectName(name);
    stack->addWidget(w);
    return w;
}

QTableView *grid(QWidget *page, const QString &name)
{
    auto *view = new QTableView(page);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setSectionsMovable(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    QToolButton *b = FormParts::flatButton(parent, name, caption, hint);
    b->setAutoRaise(true);
    return b;
}

QAction *action(QObject *parent, const QString &name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *a = new QAction(caption, parent);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

}  // namespace

void TfMain::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

TfMain::TfMain(const QStringList &arguments, QWidget *parent) : QMainWindow(parent)
{
    setObjectName("fMain");
    // Create step: utilities, the single-instance marker, start-up flags.
    TSettings::current().setClosing(false);
    m_utilities = std::make_unique<TVtUtilities>();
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
    buildModuleBar(central);
    zakladki = new QStackedWidget(central);
    zakladki->setObjectName("zakladki");
    layout->addWidget(zakladki, 1);
    buildPages();
    buildBottomPanels(central);
    setCentralWidget(central);
    buildMenus();
    buildStatusBar();
    connectShellActions();
    setToolbar(false, false);
    showStartPage();
}

TfMain::~TfMain()
{
    // Destroy step: from now on the settings file is no longer written.
    TSettings::current().setClosing(true);
}

// --- layout ---------------------------------------------------------------------

void TfMain::buildModuleBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName("moduleBar");
    bar->setAutoFillBackground(true);
    bar->setStyleSheet("#moduleBar { background: #6f94b8; }");
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    SBStart = flatButton(bar, "SBStart", "Start", "Strona startowa");
    SBKatalog = flatButton(bar, "SBKatalog", "Szkolenia", "Katalog szkoleń");
    SBBudzet = flatButton(bar, "SBBudzet", "Planowanie i budżet", "Podzał budżetu rocznego");
    SBWymagania = flatButton(bar, "SBWymagania", "Wymagania", "Rejestr szkolenń wymaganych");
    SBOrganizacja = flatButton(bar, "SBOrganizacja", "Organizowanie", "Organizacja szkoleń");
    SBRaporty = flatButton(bar, "SBRaporty", "Raporty", "Raporty");
    SBSlowniki = flatButton(bar, "SBSlowniki", "  Słowniki   ", "Edycja słowników");
    m_moduleButtons = {SBStart, SBKatalog, SBBudzet, SBWymagania, SBOrganizacja, SBRaporty, SBSlowniki};
    QFont font = SBStart->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    for (QToolButton *b : std::as_const(m_moduleButtons)) {
        b->setFont(font);
        row->addWidget(b);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout *>(parent->layout())->addWidget(bar);
}

void TfMain::buildPages()
{
    startTab = page(zakladki, "startTab");
    katalogTab = page(zakladki, "katalogTab");
    wymaganiaTab = page(zakladki, "wymaganiaTab");
    budzetTab = page(zakladki, "budzetTab");
    organizacjaTab = page(zakladki, "organizacjaTab");
    reportsTab = page(zakladki, "reportsTab");
    slownikiTab = page(zakladki, "slownikiTab");

    auto fill = [](QWidget *page, QWidget *content) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(content);
    };
    katalogGrid = grid(katalogTab, "katalogGrid");
    fill(katalogTab, katalogGrid);
    // Requirements: the register and, beside it, the training matrix its
    // rows make.
    wymaganiaZakladki = new QTabWidget(wymaganiaTab);
    wymaganiaZakladki->setObjectName("wymaganiaZakladki");
    fill(wymaganiaTab, wymaganiaZakladki);
    wymaganiaSzkolenia = new QWidget(wymaganiaZakladki);
    wymaganiaSzkolenia->setObjectName("wymaganiaSzkolenia");
    wymaganiaZakladki->addTab(wymaganiaSzkolenia, "Szkolenia wymagane");
    macierzPage = new QWidget(wymaganiaZakladki);
    macierzPage->setObjectName("macierzPage");
    wymaganiaZakladki->addTab(macierzPage, "Macierz szkoleń");
    wymaganiaGrid = grid(wymaganiaSzkolenia, "wymaganiaGrid");
    fill(wymaganiaSzkolenia, wymaganiaGrid);
    organizacjaGrid = grid(organizacjaTab, "organizacjaGrid");
    fill(organizacjaTab, organizacjaGrid);

    // Planning: a side column of sheet buttons beside the hidden-tab sheets.
    auto *planRow = new QHBoxLayout(budzetTab);
    planRow->setContentsMargins(2, 2, 2, 2);
    auto *planSide = new QVBoxLayout;
    SBPodzialBudzetu = flatButton(budzetTab, "SBPodzialBudzetu", "Podział budżetu   ",
                                  "Podział budżetu na wskazany rok między Centra Kosztowe (CK)");
    SBPlanSzkolen = flatButton(budzetTab, "SBPlanSzkolen", "Plan szkoleń         ", "Plan szkoleń w danym roku");
    planSide->addWidget(SBPodzialBudzetu);
    planSide->addWidget(SBPlanSzkolen);
    planSide->addStretch(1);
    planRow->addLayout(planSide);
    pbZakladki = new QStackedWidget(budzetTab);
    pbZakladki->setObjectName("pbZakladki");
    planRow->addWidget(pbZakladki, 1);
    pbPodzialBudzetu = page(pbZakladki, "pbPodzialBudzetu");
    pbPlanSzkolen = page(pbZakladki, "pbPlanSzkolen");
    podzialBudzetuGrid = grid(pbPodzialBudzetu, "podzialBudzetuGrid");
    fill(pbPodzialBudzetu, podzialBudzetuGrid);
    planSzkolenGrid = grid(pbPlanSzkolen, "planSzkolenGrid");
    auto *planLayout = new QVBoxLayout(pbPlanSzkolen);
    planLayout->setContentsMargins(2, 2, 2, 2);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel("Rok:", pbPlanSzkolen));
    filtrPlanSzkolenRok = new QLineEdit(pbPlanSzkolen);
    filtrPlanSzkolenRok->setObjectName("filtrPlanSzkolenRok");
    filtrPlanSzkolenRok->setMaximumWidth(80);
    yearRow->addWidget(filtrPlanSzkolenRok);
    yearRow->addStretch(1);
    planLayout->addLayout(yearRow);
    planLayout->addWidget(planSzkolenGrid);

    // Dictionaries and employees.
    auto *slRow = new QHBoxLayout(slownikiTab);
    slRow->setContentsMargins(2, 2, 2, 2);
    auto *slSide = new QVBoxLayout;
    SBOsobowa = flatButton(slownikiTab, "SBOsobowa", "Pracownicy            ", "Kartoteka osobowa");
    SBBiblioteka = flatButton(slownikiTab, "SBBiblioteka", "Biblioteka                ", "Otwórz okno słowników");
    // Survey definitions have no page yet: the entry exists for the rights
    // table but is never shown nor usable.
    SBAnkiety = flatButton(slownikiTab, "SBAnkiety", "Definicja ankiet        ", "Definicja ankiet");
    SBAnkiety->setEnabled(false);
    SBAnkiety->setVisible(false);
    slSide->addWidget(SBOsobowa);
    slSide->addWidget(SBBiblioteka);
    slSide->addWidget(SBAnkiety);
    slSide->addStretch(1);
    slRow->addLayout(slSide);
    SlZakladki = new QStackedWidget(slownikiTab);
    SlZakladki->setObjectName("SlZakladki");
    slRow->addWidget(SlZakladki, 1);
    SlStart = page(SlZakladki, "SlStart");
    SlBiblioteka = page(SlZakladki, "SlBiblioteka");
    slOsobowa = page(SlZakladki, "slOsobowa");
    auto *slHint = new QLabel("Aby edytować kliknij właściwą ikonę po lewej stronie.", SlStart);
    slHint->setObjectName("SlStartText");
    fill(SlStart, slHint);
    slHint->setAlignment(Qt::AlignCenter);
    osobowaGrid = grid(slOsobowa, "osobowaGrid");
    fill(slOsobowa, osobowaGrid);
    m_subButtons = {SBOsobowa, SBBiblioteka, SBAnkiety, SBPodzialBudzetu, SBPlanSzkolen};

    // Reports: visible tabs.
    RaportyTab = new QTabWidget(reportsTab);
    RaportyTab->setObjectName("RaportyTab");
    fill(reportsTab, RaportyTab);
    auto tab = [this](const QString &name, const QString &caption) {
        auto *w = new QWidget(RaportyTab);
        w->setObjectName(name);
        RaportyTab->addTab(w, caption);
        return w;
    };
    RaportyTab1 = tab("RaportyTab1", "Katalog szkoleń");
    RaportyTab2 = tab("RaportyTab2", "Planowanie i budżet");
    RaportyTab3 = tab("RaportyTab3", "Zapotrzebowanie na szkolenia");
    RaportyTab4 = tab("RaportyTab4", "Szkolenia zorganizowane");
    RaportyTab5 = tab("RaportyTab5", "Zobowiązania");
    RaportyTabDodatkowe = tab("RaportyTabDodatkowe", "Raporty dodatkowe");
    // The report pages lay these out with the rest of their filters.
    rf4DataOd = new QLineEdit(RaportyTab4);
    rf4DataOd->setObjectName("rf4DataOd");
    rf4DataDo = new QLineEdit(RaportyTab4);
    rf4DataDo->setObjectName("rf4DataDo");
    for (QLineEdit *e : {rf4DataOd, rf4DataDo}) {
        e->setInputMask(FormFields::dateMask());
        e->setMaximumWidth(100);
    }
}

void TfMain::buildBottomPanels(QWidget *parent)
{
    auto *column = static_cast<QVBoxLayout *>(parent->layout());

    filtrData = new QWidget(parent);
    filtrData->setObjectName("filtrData");
    auto *f = new QHBoxLayout(filtrData);
    f->setContentsMargins(6, 2, 6, 2);
    f->addWidget(new QLabel("Filtr na datę", filtrData));
    const QString dateHint = "Dane z okresu (od-do). Wybór zatwierdź klawiszem ENTER";
    const QString pickHint = "Wybierz datę z kalendarza";
    auto dateField = [&](const QString &name) {
        auto *e = new QLineEdit(filtrData);
        e->setObjectName(name);
        e->setInputMask(FormFields::dateMask());
        e->setToolTip(dateHint);
        e->setStatusTip(dateHint);
        e->setMaximumWidth(100);
        f->addWidget(e);
        return e;
    };
    auto picker = [&](const QString &name) {
        QDateEdit *d = FormParts::datePicker(filtrData, name, pickHint);
        f->addWidget(d);
        return d;
    };
    filtrOd = dateField("filtrOd");
    DTPFiltrOd = picker("DTPFiltrOd");
    f->addWidget(new QLabel("-", filtrData));
    filtrDo = dateField("filtrDo");
    DTPFiltrDo = picker("DTPFiltrDo");
    f->addStretch(1);
    column->addWidget(filtrData);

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
    for (int i = 0; i < 16; ++i) {
        tool[i] = action(this, QStringLiteral("tool%1").arg(i), QString());
        tool[i]->setVisible(false);
        addons->addAction(tool[i]);
    }

    QMenu *view = bar->addMenu("&Widok");
    view->setObjectName("Widok1");
    menuWstep = action(this, "menuWstep", "Start", QKeySequence("Ctrl+F1"));
    menuKatalog = action(this, "menuKatalog", "Katalog szkoleń");
    view->addActions({menuWstep, menuKatalog});
    QMenu *budget = view->addMenu("Planowanie i budżet");
    menuBudzet = budget->menuAction();
    menuBudzet->setObjectName("menuBudzet");
    Podziabudetu1 = action(this, "Podziabudetu1", "Podział budżetu");
    Planszkole1 = action(this, "Planszkole1", "Plan szkoleń");
    budget->addActions({Podziabudetu1, Planszkole1});
    menuWymagania = action(this, "menuWymagania", "Szkolenia wymagane");
    menuOrganizacja = action(this, "menuOrganizacja", "Organizacja szkoleń");
    menuRaporty = action(this, "menuRaporty", "Raporty");
    view->addActions({menuWymagania, menuOrganizacja, menuRaporty});
    QMenu *dicts = view->addMenu("Słowniki");
    menuSlowniki = dicts->menuAction();
    menuSlowniki->setObjectName("menuSlowniki");
    menuDictionary = action(this, "menuDictionary", "Biblioteka");
    menuOsobowa = action(this, "menuOsobowa", "Pracownicy");
    menuAnkiety = action(this, "menuAnkiety", "Ankiety");
    menuAnkiety->setVisible(false);
    menuAnkiety->setEnabled(false);
    dicts->addActions({menuDictionary, menuOsobowa, menuAnkiety});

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
    static const QString plain = moduleStyle("black");
    static const QString chosen = moduleStyle("white");
    for (QToolButton *b : std::as_const(m_moduleButtons))
        b->setStyleSheet(b == button ? chosen : plain);
}

void TfMain::highlightSubButton(QToolButton *button)
{
    // The sheet buttons of the dictionaries and of the planning tab are two
    // groups; the chosen button stands out in its own group, and none
    // clears both.
    const QList<QList<QToolButton *>> groups{{SBOsobowa, SBBiblioteka, SBAnkiety}, {SBPodzialBudzetu, SBPlanSzkolen}};
    for (const QList<QToolButton *> &group : groups) {
        if (button && !group.contains(button))
            continue;
        for (QToolButton *b : group)
            b->setStyleSheet(b == button ? kChosenSubStyle : QString());
    }
}

void TfMain::setToolbar(bool viewAllowed, bool editAllowed)
{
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

void TfMain::showStartPage()
{
    filtrData->hide();
    bottomEditPanel->hide();
    setToolbar(false, false);
    highlightModuleButton(SBStart);
    zakladki->setCurrentWidget(startTab);
    emit startPageShown();
}

void TfMain::showSlownikiPage()
{
    filtrData->hide();
    highlightModuleButton(SBSlowniki);
    highlightSubButton(nullptr);
    SlZakladki->setCurrentWidget(SlStart);
    zakladki->setCurrentWidget(slownikiTab);
    bottomEditPanel->hide();
    setToolbar(false, false);
}

void TfMain::showBudzetPage(QWidget *sheet)
{
    highlightModuleButton(SBBudzet);
    filtrData->hide();
    zakladki->setCurrentWidget(budzetTab);
    pbZakladki->setCurrentWidget(sheet);
    highlightSubButton(sheet == pbPlanSzkolen ? SBPlanSzkolen : SBPodzialBudzetu);
    emit moduleRequested(sheet);
}

void TfMain::showReportsPage()
{
    highlightModuleButton(SBRaporty);
    bottomEditPanel->hide();
    setToolbar(false, false);
    filtrData->hide();
    zakladki->setCurrentWidget(reportsTab);
}

void TfMain::showModulePage(QToolButton *button, QWidget *pageWidget)
{
    highlightModuleButton(button);
    filtrData->setVisible(pageWidget == organizacjaTab);
    zakladki->setCurrentWidget(pageWidget);
    // A tab with pages of its own serves the module of the page it shows.
    emit moduleRequested(pageWidget == wymaganiaTab ? wymaganiaZakladki->currentWidget() : pageWidget);
}

void TfMain::connectShellActions()
{
    connect(SBStart, &QToolButton::clicked, this, &TfMain::showStartPage);
    connect(menuWstep, &QAction::triggered, this, &TfMain::showStartPage);
    connect(SBSlowniki, &QToolButton::clicked, this, &TfMain::showSlownikiPage);
    connect(SBBudzet, &QToolButton::clicked, this, [this] { showBudzetPage(pbPodzialBudzetu); });
    connect(Podziabudetu1, &QAction::triggered, this, [this] { showBudzetPage(pbPodzialBudzetu); });
    connect(Planszkole1, &QAction::triggered, this, [this] { showBudzetPage(pbPlanSzkolen); });
    connect(SBPodzialBudzetu, &QToolButton::clicked, this, [this] { showBudzetPage(pbPodzialBudzetu); });
    connect(SBPlanSzkolen, &QToolButton::clicked, this, [this] { showBudzetPage(pbPlanSzkolen); });
    connect(SBRaporty, &QToolButton::clicked, this, &TfMain::showReportsPage);
    connect(menuRaporty, &QAction::triggered, this, &TfMain::showReportsPage);
    connect(SBKatalog, &QToolButton::clicked, this, [this] { showModulePage(SBKatalog, katalogTab); });
    connect(menuKatalog, &QAction::triggered, this, [this] { showModulePage(SBKatalog, katalogTab); });
    connect(SBWymagania, &QToolButton::clicked, this, [this] { showModulePage(SBWymagania, wymaganiaTab); });
    connect(menuWymagania, &QAction::triggered, this, [this] { showModulePage(SBWymagania, wymaganiaTab); });
    connect(wymaganiaZakladki, &QTabWidget::currentChanged, this, [this] {
        if (zakladki->currentWidget() == wymaganiaTab)
            emit moduleRequested(wymaganiaZakladki->currentWidget());
    });
    connect(SBOrganizacja, &QToolButton::clicked, this, [this] { showModulePage(SBOrganizacja, organizacjaTab); });
    connect(menuOrganizacja, &QAction::triggered, this,
            [this] { showModulePage(SBOrganizacja, organizacjaTab); });
    auto showEmployees = [this] {
        showSlownikiPage();
        highlightSubButton(SBOsobowa);
        SlZakladki->setCurrentWidget(slOsobowa);
        emit moduleRequested(slOsobowa);
    };
    connect(SBOsobowa, &QToolButton::clicked, this, showEmployees);
    connect(menuOsobowa, &QAction::triggered, this, showEmployees);
    connect(Zakocz1, &QAction::triggered, this, &QWidget::close);
    connect(Otwrzlogbdwerrorlog1, &QAction::triggered, this, &TfMain::openErrorLog);
}

void TfMain::showLoggedInUser()
{
    const LoginState &login = LoginState::current();
    statusPanel[1]->setText(login.login + ", " + login.description);
}
void TfMain::setStatusHint(const QString &text) { statusPanel[2]->setText(text); }
QString TfMain::statusText(int panel) const { return statusPanel[panel]->text(); }

void TfMain::fillToolMenu()
{
    const TSettings &s = TSettings::current();
    for (int i = 0; i < 16; ++i) {
        tool[i]->setText(s.tools[size_t(i)].name);
        tool[i]->setVisible(!s.tools[size_t(i)].name.isEmpty());
    }
}

void TfMain::resetDateFilters()
{
    for (QLineEdit *e : {filtrOd, filtrDo, rf4DataOd, rf4DataDo})
        e->setText(TVtUtilities::emptyDateText());
    DTPFiltrOd->setDate(QDate::currentDate());
    DTPFiltrDo->setDate(QDate::currentDate());
}

bool TfMain::event(QEvent *e)
{
    // The long hint of the control under the mouse goes to status panel 2.
    if (e->type() == QEvent::StatusTip) {
        setStatusHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TfMain::endProgram(int code)
{
    if (m_ended)
        return;
    m_ended = true;
    // Whatever is still reported on the way out shows no box.
    TinfoForm::setQuitting(true);
    emit programEnded(code);
    exitHandler()(code);
}
