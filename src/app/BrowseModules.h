#pragma once

#include "app/BrowseModule.h"

#include <QObject>
#include <memory>
#include <vector>

class TfMain;
class TmyDataBase;
class GridBinder;
class FindDialog;

// The one mechanism behind the six browse modules of the main window: the
// bottom toolbar and grid menu dispatched to the module of the visible page,
// module activation, preview, edit, add, copy, delete, sorting by a title
// click and the text search.
class BrowseModules : public QObject {
    Q_OBJECT
public:
    BrowseModules(TfMain &main, TmyDataBase &db, QObject *parent = nullptr);
    ~BrowseModules() override;

    // Joins a module; its grid is bound to its dataset at once.
    BrowseModule &add(BrowseModule module);
    BrowseModule *module(const QString &name);
    // The module of the visible page, or none.
    BrowseModule *activeModule();
    GridBinder *binder(const BrowseModule &module) const;

    void activate(BrowseModule &module);
    void refresh(BrowseModule &module);
    // Re-reads the grid of the module on screen (if any) and keeps it on
    // the row it stood on, e.g. after dictionary texts changed.
    void refreshActive();
    void preview();
    void edit();
    void addRow();
    void copy();
    void remove();
    void sortBy(BrowseModule &module, int column, const QString &field);
    // Starts a search: first row, from-start marker, the find window.
    void startSearch();
    // The find window's "next": true when a row matched.
    bool findNext(const QString &text);
    // F3 in the main window: the next match of the text last looked for,
    // or the find window when there is none yet.
    void findAgain();
    FindDialog *findDialog() const { return m_find.get(); }

private:
    bool editAllowed(const BrowseModule &m) const;
    // After a command that wrote or may have written: the module's grid
    // takes the focus.
    void backToGrid(const BrowseModule &m);
    // Shows the toolbar with exactly the commands the module offers.
    void showCommands(const BrowseModule &m);

    TfMain &m_main;
    TmyDataBase &m_db;
    std::vector<std::unique_ptr<BrowseModule>> m_modules;
    std::vector<GridBinder *> m_binders;
    std::unique_ptr<FindDialog> m_find;
};
