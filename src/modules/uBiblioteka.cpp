/*
 * Builds the modal dictionary window. A combo box picks one of the kinds in kinds(), and a stacked
 * widget holds one page with its own grid per kind. Every grid is bound to the same DBFDictionary
 * dataset, which is closed and reopened with the kind's TYP parameter whenever the choice changes.
 * Adding, copying and editing go through the shared ModuleWrites flow, using the BrowseModule that
 * describeEntries fills. Deleting is done here. m_position names the dictionary on screen and
 * every command reads it. m_changed records any successful write, so that closing the window emits
 * closedAfterChange.
 */
#include "uBiblioteka.h"

#include "access/Rights.h"
#include "app/BrowseModules.h"
#include "app/FormParts.h"
#include "app/GridBinder.h"
#include "app/LookupCombo.h"
#include "app/uMain.h"
#include "app/ModuleWrites.h"
#include "app/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "uEditBibliotekaAll.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The codes handed to the database layer: kRefreshCode with each reread of the list, kWriteCode
// for both inserts and updates, kDeleteCode for the delete.
constexpr int kRefreshCode = 36;
constexpr int kWriteCode = 50;
constexpr int kDeleteCode = 51;

// The returned action is also added to every grid in the constructor. Because its shortcut context
// is the widget, Insert, F2, Delete and Ctrl+C fire only in the grid that has the focus.
QAction *item(QMenu *menu, const QString &name, const QString &text, const QKeySequence &shortcut)
{
    auto *a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // The keys act in the grid that shows the entries.
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

}  // namespace

// The row order is the selector order, the stacked page order and the index order of m_pages and
// m_grids, so one position indexes all four. Each row holds TYP, plural, singular, grid title,
// delete warning, page name and grid name. Only the cost-group row has a warning, so only deleting
// a cost group asks the extra question. The static table is built on the first call and shared by
// all windows.
const std::array<DictionaryKind, TfBiblioteka::kCount> &TfBiblioteka::kinds()
{
    static const std::array<DictionaryKind, kCount> table = {{
        {"CKNUM", "Grupy kosztów", "Grupa kosztów", "Grupy kosztów",
         "Przed usunięciem upewnij się, że wskazana grupa nie jest używana w innych tabelach.", "apCKNUM",
         "GridCKNUM"},
        {"RDSZK", "Rodzaje szkoleń", "Rodzaj szkolenia", "Rodzaje szkoleń", {}, "apRDSZK", "GridRDSZK"},
        {"STANO", "Stanowiska", "Stanowisko", "Stanowiska", {}, "apSTANO", "GridSTANO"},
        {"ZASZE", "Kategorie zaszeregowań", "Kategoria zaszeregowania", "Kategorie zaszeregowania", {}, "apZASZE",
         "GridZASZE"},
        {"ORGAN", "Organizatorzy szkoleń", "Organizator szkolenia", "Organizatorzy szkoleń", {}, "apORGAN",
         "GridORGAN"},
        {"TRENE", "Trenerzy", "Trener", "Trenerzy", {}, "apTRENE", "GridTRENE"},
        {"LOKAL", "Lokalizacje, miejsca szkoleń", "Lokalizacja", "Lokalizacje, sale szkoleniowe", {}, "apLOKAL",
         "GridLOKAL"},
        {"OCENA", "Oceny szkoleń", "Ocena", "Oceny szkolenia", {}, "apOCENA", "gridOCENA"},
    }};
    return table;
}

// Linear search over the table. For example, "RDSZK" gives 1, and a type not in the table gives
// -1, which openDictionaryAt turns into 0.
int TfBiblioteka::positionOf(const QString &typ)
{
    for (int p = 0; p < kCount; ++p)
        if (kinds()[size_t(p)].typ == typ)
            return p;
    return -1;
}

TfBiblioteka::TfBiblioteka(TmyDataBase &db, TfEditBibliotekaAll &editor, QWidget *parent)
    : QDialog(parent), m_db(db), m_editor(editor)
{
    setObjectName("fBiblioteka");
    setWindowTitle("Biblioteka");
    setModal(true);
    resize(560, 460);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Biblioteka");
    layout->addWidget(tytul);

    CBSlownik = new QComboBox(this);
    CBSlownik->setObjectName("CBSlownik");
    FormParts::setHint(CBSlownik, "Wybierz słownik");
    for (const DictionaryKind &kind : kinds())
        CBSlownik->addItem(kind.plural);
    layout->addWidget(CBSlownik);
    // Every choice takes effect at once, whether made with the keys or in
    // the dropped-down list: clicking into the grid afterwards must already
    // act on the chosen dictionary.
    connect(CBSlownik, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Before showEvent has run, or after done, a new choice only moves the combo box.
        // showEvent then switches to whatever is selected, so the dataset is never reopened for a
        // hidden window.
        if (m_shown)
            switchDictionary(index);
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Dodajpozycje1 = item(PopupMenu1, "Dodajpozycje1", "Dodaj pozycję", QKeySequence(Qt::Key_Insert));
    EdytujPozycje1 = item(PopupMenu1, "EdytujPozycje1", "Edytuj pozycję", QKeySequence(Qt::Key_F2));
    UsunPozycje1 = item(PopupMenu1, "UsunPozycje1", "Usuń pozycję", QKeySequence(Qt::Key_Delete));
    KopiujPozycje1 = item(PopupMenu1, "KopiujPozycje1", "Kopiuj pozycję", QKeySequence("Ctrl+C"));

    BlZakladki = new QStackedWidget(this);
    BlZakladki->setObjectName("BlZakladki");
    layout->addWidget(BlZakladki, 1);
    // Page p of the stack belongs to kinds()[p], which is why switchDictionary can use a position
    // directly as the stack index.
    for (int p = 0; p < kCount; ++p) {
        const DictionaryKind &kind = kinds()[size_t(p)];
        auto *page = new QWidget(BlZakladki);
        page->setObjectName(kind.pageName);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto *view = new QTableView(page);
        view->setObjectName(kind.gridName);
        pageLayout->addWidget(view);
        BlZakladki->addWidget(page);
        // All eight binders read the same dataset, which holds the rows of one TYP at a time. Only
        // the grid on the current page is therefore meaningful. Activating a row edits it, like
        // the Edit button does.
        auto *binder = new GridBinder(view, db.DBFDictionary, {{"OPIS", kind.gridTitle, 50}}, PopupMenu1);
        connect(binder, &GridBinder::rowActivated, this, &TfBiblioteka::EdytujButtonClick);
        view->addActions({Dodajpozycje1, EdytujPozycje1, UsunPozycje1, KopiujPozycje1});
        m_pages[size_t(p)] = page;
        m_grids[size_t(p)] = view;
    }
    // The named members alias the arrays in table order, from cost groups at 0 to grades at 7.
    apCKNUM = m_pages[0], apRDSZK = m_pages[1], apSTANO = m_pages[2], apZASZE = m_pages[3];
    apORGAN = m_pages[4], apTRENE = m_pages[5], apLOKAL = m_pages[6], apOCENA = m_pages[7];
    GridCKNUM = m_grids[0], GridRDSZK = m_grids[1], GridSTANO = m_grids[2], GridZASZE = m_grids[3];
    GridORGAN = m_grids[4], GridTRENE = m_grids[5], GridLOKAL = m_grids[6], gridOCENA = m_grids[7];

    auto *buttons = new QHBoxLayout;
    DodajButton = FormParts::flatButton(this, "DodajButton", "Dodaj", "Dodaj nową pozycję", 80);
    EdytujButton = FormParts::flatButton(this, "EdytujButton", "Edytuj", "Edytuj wskazaną pozycję", 80);
    UsunButton = FormParts::flatButton(this, "UsunButton", "Usuń", "Usuń wskazaną pozycję", 80);
    KopiujButton = FormParts::flatButton(this, "KopiujButton", "Kopiuj", "Stwórz kopię zaznaczonej pozycji", 80);
    ZamknijButton = FormParts::flatButton(this, "ZamknijButton", "Zamknij", "Zamknij", 80);
    for (QToolButton *b : {DodajButton, EdytujButton, UsunButton, KopiujButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ZamknijButton);
    layout->addLayout(buttons);

    connect(DodajButton, &QToolButton::clicked, this, &TfBiblioteka::DodajButtonClick);
    connect(EdytujButton, &QToolButton::clicked, this, &TfBiblioteka::EdytujButtonClick);
    connect(UsunButton, &QToolButton::clicked, this, &TfBiblioteka::UsunButtonClick);
    connect(KopiujButton, &QToolButton::clicked, this, &TfBiblioteka::KopiujButtonClick);
    connect(ZamknijButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(Dodajpozycje1, &QAction::triggered, this, &TfBiblioteka::DodajButtonClick);
    connect(EdytujPozycje1, &QAction::triggered, this, &TfBiblioteka::EdytujButtonClick);
    connect(UsunPozycje1, &QAction::triggered, this, &TfBiblioteka::UsunButtonClick);
    connect(KopiujPozycje1, &QAction::triggered, this, &TfBiblioteka::KopiujButtonClick);
    describeEntries();
}

// The blocker keeps this index change from reaching the selection handler. qBound clamps the
// position, so 9 opens at 7 and -1 at 0. exec blocks until the window closes, and showEvent does
// the switch and the first read.
void TfBiblioteka::openAt(int position)
{
    {
        const QSignalBlocker blocker(CBSlownik);
        CBSlownik->setCurrentIndex(qBound(0, position, kCount - 1));
    }
    exec();
}

void TfBiblioteka::openDictionaryAt(const QString &typ, Dataset *lookupToReread, QComboBox *combo)
{
    // An unknown type opens the window at the cost groups.
    openAt(qMax(0, positionOf(typ)));
    // Runs only after the modal window has closed: the form's lookup dataset is reopened and, if a
    // combo box was given, refilled, so entries added meanwhile can be chosen.
    if (lookupToReread) {
        m_db.reopen(lookupToReread);
        if (combo)
            LookupCombo::refill(combo, lookupToReread);
    }
}

void TfBiblioteka::bindDictionaryButton(QAbstractButton *button, const QString &typ, Dataset *lookupToReread,
                                        QComboBox *combo)
{
    FormParts::setHint(button, "Edytuj słowniki");
    // The lambda copies the type and the two pointers, so the dataset and combo box must live as
    // long as the button can be clicked.
    connect(button, &QAbstractButton::clicked, this,
            [this, typ, lookupToReread, combo] { openDictionaryAt(typ, lookupToReread, combo); });
}

void TfBiblioteka::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Rights may have changed with a new login since the window was built.
    Rights::applyUserRights(this);
    m_shown = true;
    // m_changed is reset for each showing, so closedAfterChange reports only the changes made in
    // this session.
    m_changed = false;
    switchDictionary(CBSlownik->currentIndex());
}

void TfBiblioteka::done(int result)
{
    // m_shown is cleared first, so selection changes after closing do not reopen the dataset that
    // is closed on the next line.
    m_shown = false;
    m_db.DBFDictionary->close();
    QDialog::done(result);
    // Emitted after the base done has hidden the window, so listeners rereading their own grids
    // see the committed changes.
    if (m_changed)
        emit closedAfterChange();
}

void TfBiblioteka::switchDictionary(int position)
{
    // Ignores an index outside the table, such as -1 from an empty combo box.
    if (position < 0 || position >= kCount)
        return;
    // Set before the refresh, because refreshDictionary and every command read m_position.
    m_position = position;
    BlZakladki->setCurrentIndex(position);
    refreshDictionary();
    m_grids[size_t(position)]->setFocus();
}

void TfBiblioteka::refreshDictionary()
{
    Dataset *ds = m_db.DBFDictionary;
    // Closed before the parameter is set, so the reopen runs with the new TYP.
    ds->close();
    ds->setParam("TYP", kinds()[size_t(m_position)].typ);
    m_db.reopenBrowse(ds, kRefreshCode);
}

void TfBiblioteka::describeEntries()
{
    // Describes the dictionary rows to the shared write flow. The key comes from IDSLOWNIKI and is
    // passed as KEYIDSLOWNIKI, and DBFUDictionary holds the statements.
    BrowseModule &m = m_entries;
    m.name = "dictionary";
    m.dataset = m_db.DBFDictionary;
    m.holder = &m_db.DBFUDictionary;
    m.keyColumn = "IDSLOWNIKI";
    m.keyParameter = "KEYIDSLOWNIKI";
    m.generatorType = 4;
    m.insertCode = m.updateCode = kWriteCode;
    m.noKeyMessage = QStringLiteral("Nie udało się pobrać nowego klucza dla słowników");
    // A new entry starts with both values empty.
    m.clearForm = [this] { m_opis.clear(), m_dodatkowe.clear(); };
    m.loadCurrent = [this] {
        m_opis = m_db.DBFDictionary->text("OPIS");
        m_dodatkowe = m_db.DBFDictionary->text("DODATKOWE");
    };
    m.formWindow = &m_editor;
    m.showEditWindow = [this] {
        const DictionaryKind &kind = kinds()[size_t(m_position)];
        // The editor's values are read back even when it was cancelled, so m_opis and m_dodatkowe
        // keep what was typed and a refused write shows them again.
        const bool saved = m_editor.execute(kind.plural, kind.singular, m_opis, m_dodatkowe);
        m_opis = m_editor.opis();
        m_dodatkowe = m_editor.dodatkowe();
        return saved;
    };
    m.formParams = [this]() -> SqlParams {
        // TYP comes from the dictionary on screen, so a new or copied entry lands in the
        // dictionary the user is looking at.
        return {{"TYP", kinds()[size_t(m_position)].typ}, {"OPIS", m_opis}, {"DODATKOWE", m_dodatkowe}};
    };
    m.refresh = [this] {
        // Any write that reached the refresh marks the session as changed.
        m_changed = true;
        refreshDictionary();
    };
}

// After each command the grid has the focus: its keys work at once after a
// window opened with the mouse.
void TfBiblioteka::DodajButtonClick()
{
    // Dodaj passes false and Kopiuj passes true to the same add flow.
    ModuleWrites::add(m_db, m_entries, false);
    m_grids[size_t(m_position)]->setFocus(Qt::OtherFocusReason);
}

void TfBiblioteka::KopiujButtonClick()
{
    ModuleWrites::add(m_db, m_entries, true);
    m_grids[size_t(m_position)]->setFocus(Qt::OtherFocusReason);
}

void TfBiblioteka::EdytujButtonClick()
{
    // Rights may disable the Edit button. The row activation and the F2 action also come here, so
    // a disabled button blocks those paths as well.
    if (EdytujButton->isEnabled())
        ModuleWrites::edit(m_db, m_entries);
    m_grids[size_t(m_position)]->setFocus(Qt::OtherFocusReason);
}

void TfBiblioteka::UsunButtonClick()
{
    Dataset *ds = m_db.DBFDictionary;
    // Nothing to delete on an empty list or past its last row.
    if (ds->isEmpty() || ds->eof())
        return;
    const DictionaryKind &kind = kinds()[size_t(m_position)];
    if (!kind.warning.isEmpty()
        && !TquestionForm::ask("Ostrzeżenie", kind.warning + " Czy mimo to chcesz usunąć zaznaczoną pozycję?"))
        return;
    // The general confirmation from the settings comes after the dictionary's own warning. For
    // cost groups, both questions may be asked one after the other.
    if (TSettings::current().pytajPrzedKasowaniem
        && !TquestionForm::ask("Pytanie", "Czy na pewno usunąć zaznaczoną pozycję?"))
        return;
    // Re-read either way: a row deleted elsewhere disappears from the list too.
    if (m_db.execWrite(m_db.DBFUDictionary.deleteSql, {{"KEYIDSLOWNIKI", ds->integer("IDSLOWNIKI")}}, kDeleteCode, true))
        m_changed = true;
    refreshDictionary();
    m_grids[size_t(m_position)]->setFocus(Qt::OtherFocusReason);
}

// Connects the main window's ways into the dictionary window, and its close-after-change to a
// reread of the active browse module.
void installDictionaries(TfMain &main, TfBiblioteka &biblioteka, BrowseModules &browse)
{
    // Also after a "[...]" of an edit form: the form may still be cancelled,
    // and the grid behind it must not keep showing the old texts.
    QObject::connect(&biblioteka, &TfBiblioteka::closedAfterChange, &browse, &BrowseModules::refreshActive);
    // The toolbar button opens the window at position 0, the cost groups.
    QObject::connect(main.SBBiblioteka, &QToolButton::clicked, &biblioteka, [&biblioteka] { biblioteka.openAt(0); });
    QObject::connect(main.menuDictionary, &QAction::triggered, &biblioteka, [&main, &biblioteka] {
        main.SBSlowniki->click();  // the dictionaries page first, as its button shows it
        biblioteka.openAt(0);
    });
}
