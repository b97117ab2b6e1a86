#pragma once

#include "app/DatasetModel.h"

#include <QList>
#include <QString>
#include <functional>

class Dataset;
class QTableView;
class QWidget;
struct StatementHolder;

// What a browse module is: its page, grid, dataset and columns, the rights
// and codes of its writes, the lookup lists it re-reads on entry, its edit
// window, and the three operations only the module knows. The flows that
// use them (activate, preview, edit, add, copy, delete, sort, search) live
// once in BrowseModules.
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
    QString keyColumn;             // current-row column of the key
    QString keyParameter;          // "KEYNREW", ...
    bool textKey = false;
    int refreshCode = 0;
    int deleteCode = 0;

    QWidget *editWindow = nullptr; // switched to read-only for preview
    std::function<void()> add;     // the module's add (honours the copy marker)
    std::function<void()> edit;
    std::function<void()> loadCurrent;  // fill the edit window from the current row
    std::function<bool()> showEditWindow;  // shows the edit window modally (preview)
    std::function<void()> refresh;  // re-read the browse dataset; default: with refreshCode
};
