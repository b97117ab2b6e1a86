#pragma once

#include "ui/DatasetModel.h"
#include "data/TmyDataBase.h"

#include <QList>
#include <QString>
#include <functional>

class Dataset;
class QTableView;
class QWidget;

// Which write of the shared write flow a statement list belongs to.
enum class WriteKind { Insert, Update };

// What a browse module is: its page, grid, dataset and columns, the rights
// and codes of its writes, the lookup lists it re-reads on entry, its edit
// window, and how its form is filled and read. The flows that use them
// (activate, preview, add, copy, edit, delete, sort, search) live once in
// BrowseModules and ModuleWrites; a module describes, it does not repeat
// them.
struct BrowseModule {
    QString name;
    QWidget *page = nullptr;       // visible page that makes this module active
    QTableView *grid = nullptr;
    Dataset *dataset = nullptr;
    QList<GridColumn> columns;
    int editRight = 0;
    QList<Dataset *> lookups;      // re-read when the module is activated
    bool focusGrid = true;

    const StatementHolder *holder = nullptr;
    // Current-row column of the key; also the name of the key's parameter
    // in the insert text (IDSZKOLENIA, NREW, ...).
    QString keyColumn;
    QString keyParameter;          // the update's and delete's key: "KEYNREW", ...
    bool textKey = false;
    int refreshCode = 0;
    int deleteCode = 0;

    QWidget *editWindow = nullptr; // switched to read-only for preview
    // The window the written values are typed in, when it is not
    // editWindow (a window without the read-only preview).
    QWidget *formWindow = nullptr;
    // Optional replacements of the shared add (which honours the copy
    // marker) and edit; leave them empty to get ModuleWrites' flows.
    std::function<void()> add;
    std::function<void()> edit;
    std::function<void()> loadCurrent;  // fill the edit window from the current row
    std::function<bool()> showEditWindow;  // shows the edit window modally; true on save
    std::function<void()> refresh;  // re-read the browse dataset; default: with refreshCode

    // --- the shared write flow (ModuleWrites) ------------------------------
    // GET_KEY generator type of a new row's key (1 to 10). 0 for a text key
    // that the user types: formParams() then carries it under keyColumn.
    int generatorType = 0;
    // Error-log codes of a failed insert and update.
    int insertCode = 0;
    int updateCode = 0;
    // What a failed key request says, as a database error, and its log code
    // (0: insertCode).
    QString noKeyMessage = QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli");
    int noKeyCode = 0;
    // Empties the edit window for a new row (re-reading its lists).
    std::function<void()> clearForm;
    // The edit window's values as statement parameters, named as in the
    // holder's texts, without the generated key (a typed text key is one of
    // the values).
    std::function<SqlParams()> formParams;
    // Optional: tells the user about a failure the module knows better (a
    // taken number, a refused check: SQLCODE -803); true when it did, false
    // leaves the standard error report. The form is shown again either way.
    std::function<bool(const fb::Error &)> explain;
    // Optional: the module's own statements or checks inside the same write
    // transaction. `steps` holds the standard insert or update (all
    // parameters, the key included) as its only entry; add checks
    // (WriteStep::maxCount) before or after it, or further statements.
    std::function<void(WriteKind kind, QList<WriteStep> &steps)> extendWrite;

    // --- column sums and CSV export -----------------------------------------
    QString sumsCaption;  // caption of the sums window ("Sumy dla tabeli ...")
    // SELECT COUNT(*),SUM(...) FROM ... WHERE 1 = 1 to which the browse
    // dataset's filter fragments are appended; empty = the grid's row count
    // only.
    QString sumsSql;
    QString sumsTitle;    // title of the sum's column ("Wartość szkoleń"); with sumsSql only
    QString csvFileName;  // proposed file name of the CSV export ("Pracownicy.csv")
};

// The edit-window part of a module whose window shows one card
// (rereadLookups(), setCard(), card(), execute()): an empty card for a new
// row, the current row's card (from `cardOfCurrentRow`) for preview and
// edit, and the card's values as the write's parameters (`paramsOf`).
template <typename Form, typename CardOfRow, typename ParamsOf>
void describeCardWindow(BrowseModule &m, Form &form, CardOfRow cardOfCurrentRow, ParamsOf paramsOf)
{
    m.editWindow = &form;
    m.clearForm = [&form] {
        form.rereadLookups();
        form.setCard({});
    };
    m.loadCurrent = [&form, cardOfCurrentRow] {
        form.rereadLookups();
        form.setCard(cardOfCurrentRow());
    };
    m.showEditWindow = [&form] { return form.execute(); };
    m.formParams = [&form, paramsOf] { return paramsOf(form.card()); };
}

// The error-log codes of a module's re-read and of its failed insert, update
// and delete.
struct ModuleLogCodes {
    int refresh = 0, insert = 0, update = 0, remove = 0;
};

// The statements a module writes with, the current-row column of its key
// and the key's parameter in the update and delete, and their log codes.
inline void describeWrites(BrowseModule &m, const StatementHolder *holder, const QString &keyColumn,
                           const QString &keyParameter, ModuleLogCodes codes)
{
    m.holder = holder;
    m.keyColumn = keyColumn;
    m.keyParameter = keyParameter;
    m.refreshCode = codes.refresh;
    m.insertCode = codes.insert;
    m.updateCode = codes.update;
    m.deleteCode = codes.remove;
}
