#include "BrowseModules.h"

#include "access/LoginState.h"
#include "app/EditWindowMode.h"
#include "app/FindDialog.h"
#include "app/GridBinder.h"
#include "app/ModuleWrites.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

BrowseModules::BrowseModules(TfMain &main, TmyDataBase &db, QObject *parent)
    : QObject(parent), m_main(main), m_db(db), m_find(std::make_unique<FindDialog>(&main))
{
    auto wire = [this](QToolButton *button, QAction *item, void (BrowseModules::*flow)()) {
        connect(button, &QToolButton::clicked, this, flow);
        if (item)
            connect(item, &QAction::triggered, this, flow);
    };
    wire(main.SBPodglad, main.Podgld1, &BrowseModules::preview);
    wire(main.SBDodaj, main.Dodaj1, &BrowseModules::addRow);
    wire(main.SBEdytuj, main.edytuj1, &BrowseModules::edit);
    wire(main.SBUsun, main.Usun1, &BrowseModules::remove);
    wire(main.SBKopiuj, main.kopiuj1, &BrowseModules::copy);
    wire(main.SBSzukaj, main.Szukaj1, &BrowseModules::startSearch);
    connect(m_find.get(), &FindDialog::findNext, this, &BrowseModules::findNext);
    auto *again = new QShortcut(QKeySequence(Qt::Key_F3), &main);
    connect(again, &QShortcut::activated, this, &BrowseModules::findAgain);
    // A connection made again starts with closed datasets: the visible
    // module reads its rows anew.
    connect(&db, &TmyDataBase::reconnected, this, [this] {
        if (BrowseModule *m = activeModule())
            refresh(*m);
    });
    connect(&main, &TfMain::moduleRequested, this, [this](QWidget *page) {
        for (auto &m : m_modules)
            if (m->page == page) {
                activate(*m);
                return;
            }
        // A page no module serves has no commands: none are left over from
        // the page shown before.
        m_main.bottomEditPanel->hide();
        m_main.setToolbar(false, false);
    });
}

BrowseModules::~BrowseModules() = default;

BrowseModule &BrowseModules::add(BrowseModule module)
{
    m_modules.push_back(std::make_unique<BrowseModule>(std::move(module)));
    BrowseModule &m = *m_modules.back();
    auto *binder = new GridBinder(m.grid, m.dataset, m.columns, m_main.PopupMenu1);
    m_binders.push_back(binder);
    connect(binder, &GridBinder::titleClicked, this,
            [this, &m](int column, const QString &field) { sortBy(m, column, field); });
    connect(binder, &GridBinder::rowActivated, this, &BrowseModules::edit);
    m.grid->addActions(m_main.PopupMenu1->actions());
    return m;
}

BrowseModule *BrowseModules::module(const QString &name)
{
    for (auto &m : m_modules)
        if (m->name == name)
            return m.get();
    return nullptr;
}

GridBinder *BrowseModules::binder(const BrowseModule &module) const
{
    for (GridBinder *b : m_binders)
        if (b->view() == module.grid)
            return b;
    return nullptr;
}

BrowseModule *BrowseModules::activeModule()
{
    // A page counts only when it and every page control above it show it.
    for (auto &m : m_modules) {
        bool visible = true;
        for (QWidget *w = m->page; w && w != &m_main; w = w->parentWidget()) {
            auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
            if (stack && stack->currentWidget() != w) {
                visible = false;
                break;
            }
        }
        if (visible)
            return m.get();
    }
    return nullptr;
}

bool BrowseModules::editAllowed(const BrowseModule &m) const
{
    return LoginState::current().hasRight(m.editRight);
}

void BrowseModules::refresh(BrowseModule &m)
{
    if (m.refresh)
        m.refresh();
    else
        m_db.reopenBrowse(m.dataset, m.refreshCode);
}

void BrowseModules::refreshActive()
{
    BrowseModule *m = activeModule();
    if (!m)
        return;
    Dataset *ds = m->dataset;
    const bool onRow = !m->keyColumn.isEmpty() && !ds->isEmpty() && !ds->eof();
    const fb::Value key = onRow ? ds->value(m->keyColumn) : fb::Value::null();
    if (onRow)
        ModuleWrites::showRow(m_db, *m, key);
    else
        refresh(*m);
}

void BrowseModules::showCommands(const BrowseModule &m)
{
    // Only what the module can do is offered.
    const bool writes = bool(m.formParams);
    const bool preview = m.editWindow && m.showEditWindow && m.loadCurrent;
    const bool add = m.add || writes;
    const bool edit = m.edit || writes;
    const bool remove = m.holder && !m.holder->deleteSql.isEmpty();
    const auto show = [](QToolButton *button, QAction *item, bool on) {
        button->setVisible(on);
        if (item)
            item->setVisible(on);
    };
    show(m_main.SBPodglad, m_main.Podgld1, preview);
    show(m_main.SBDodaj, m_main.Dodaj1, add);
    show(m_main.SBKopiuj, m_main.kopiuj1, add);
    show(m_main.SBEdytuj, m_main.edytuj1, edit);
    show(m_main.SBUsun, m_main.Usun1, remove);
    show(m_main.SBcsv, nullptr, !m.csvFileName.isEmpty());
    show(m_main.SBSuma, nullptr, !m.sumsCaption.isEmpty());
    m_main.bottomEditPanel->show();
}

void BrowseModules::activate(BrowseModule &m)
{
    showCommands(m);
    for (Dataset *list : std::as_const(m.lookups))
        m_db.reopen(list);
    refresh(m);
    if (m.focusGrid)
        m.grid->setFocus();
    m_main.setToolbar(true, editAllowed(m));
}

void BrowseModules::preview()
{
    BrowseModule *m = activeModule();
    if (!m || m->dataset->isEmpty() || m->dataset->eof() || !m->editWindow)
        return;
    if (m->loadCurrent)
        m->loadCurrent();
    EditWindowMode::setEditable(m->editWindow, false);
    if (m->showEditWindow)
        m->showEditWindow();
    EditWindowMode::setEditable(m->editWindow, true);
    backToGrid(*m);
}

void BrowseModules::edit()
{
    BrowseModule *m = activeModule();
    if (!m)
        return;
    if (!m_main.SBEdytuj->isEnabled()) {
        preview();
        return;
    }
    if (m->edit)
        m->edit();
    else if (m->formParams)
        ModuleWrites::edit(m_db, *m);
    else
        preview();  // a module that only shows its rows
    backToGrid(*m);
}

void BrowseModules::backToGrid(const BrowseModule &m)
{
    // The toolbar was reached with the mouse and the edit window took the
    // focus: the grid's keys (Insert, F2, Ctrl+C, Ctrl+O, the arrows) must
    // work again at once, on the row the write left current.
    if (m.grid && m.grid->isVisible())
        m.grid->setFocus(Qt::OtherFocusReason);
}

void BrowseModules::addRow()
{
    BrowseModule *m = activeModule();
    if (!m || !m_main.SBDodaj->isEnabled())
        return;
    if (m->add) {
        m->add();
    } else if (m->formParams) {
        // The shared add takes the copy marker over.
        const bool copy = m_main.copyMarker;
        m_main.copyMarker = false;
        ModuleWrites::add(m_db, *m, copy);
    }
    backToGrid(*m);
}

void BrowseModules::copy()
{
    BrowseModule *m = activeModule();
    if (!m || !m_main.SBKopiuj->isEnabled())
        return;
    m_main.copyMarker = true;
    addRow();
    m_main.copyMarker = false;
}

void BrowseModules::remove()
{
    BrowseModule *m = activeModule();
    if (!m || !m_main.SBUsun->isEnabled() || m->dataset->isEmpty() || m->dataset->eof() || !m->holder)
        return;
    if (TSettings::current().pytajPrzedKasowaniem
        && !TquestionForm::ask("Pytanie", "Czy na pewno usunąć zaznaczoną pozycję?"))
        return;
    const fb::Value key = m->textKey ? fb::Value(m->dataset->text(m->keyColumn))
                                     : fb::Value(m->dataset->integer(m->keyColumn));
    if (auto error = m_db.tryWrite(m->holder->deleteSql, {{m->keyParameter, key}}, true)) {
        m_db.reportFailure(*error, m->deleteCode);
        // A row deleted elsewhere leaves the list as well.
        if (!DbMessages::isRowGone(*error)) {
            backToGrid(*m);
            return;
        }
    }
    refresh(*m);
    backToGrid(*m);
}

void BrowseModules::sortBy(BrowseModule &m, int column, const QString &field)
{
    TqueryParam &state = m.dataset->queryParam();
    if (state.sortColumn == field)
        state.ascending = !state.ascending;
    state.sortColumn = field;
    refresh(m);
    if (GridBinder *b = binder(m))
        b->model()->setHighlightedColumn(column);
}

void BrowseModules::startSearch()
{
    BrowseModule *m = activeModule();
    if (!m || m->dataset->isEmpty())
        return;
    m->dataset->first();
    m_main.searchFromStart = true;
    m_find->show();
    m_find->returnToText();
}

bool BrowseModules::findNext(const QString &text)
{
    BrowseModule *m = activeModule();
    if (!m)
        return false;
    Dataset *ds = m->dataset;
    // An empty text would match every row: there is nothing to look for.
    if (ds->eof() || text.isEmpty())
        return false;
    GridBinder *b = binder(*m);
    // Where the search was asked for: the message below takes the focus.
    const QPointer<QWidget> from = QApplication::focusWidget();
    const QString wanted = text.toUpper();
    // The grid follows only the final row, not every row looked at.
    ds->suspendUpdates();
    if (m_main.searchFromStart)
        m_main.searchFromStart = false;
    else
        ds->next();
    bool found = false;
    for (; !ds->eof(); ds->next()) {
        if (b->model()->joinedRowText(ds->currentRow()).toUpper().contains(wanted)) {
            found = true;
            break;
        }
    }
    if (!found) {
        // The next try starts over and looks at the first row too.
        ds->first();
        m_main.searchFromStart = true;
    }
    ds->resumeUpdates();
    if (!found)
        TinfoForm::showInformation("Informacja", "Podany tekst nie został znaleziony lub dotarto do ostatniej "
                                                 "pozycji tabeli. Spróbuj przeszukać listę od początku.");
    if (!found && from) {
        // The keys go back where they went before the message: into the
        // search text when the search came from the find window, so that
        // typing never lands in the grid (where Enter would open a card).
        if (from->window() == m_find.get() && m_find->isVisible()) {
            m_find->returnToText();
        } else {
            from->window()->activateWindow();
            from->setFocus(Qt::OtherFocusReason);
        }
    }
    return found;
}

void BrowseModules::findAgain()
{
    BrowseModule *m = activeModule();
    if (!m)
        return;
    const QString text = m_find->text();
    if (text.isEmpty())
        startSearch();
    else
        findNext(text);
}
