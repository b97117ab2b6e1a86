#pragma once

#include "data/fb/FbValue.h"

#include <QList>
#include <QPair>
#include <QString>

struct BrowseModule;
class TmyDataBase;

// The one add, copy and edit of every module, driven by the module's
// description (BrowseModule): the form is filled (emptied, or loaded from
// the current row for edit and copy) and shown; on save a new row gets its
// key from GET_KEY (once, kept for further tries) and is inserted, an edited
// row is updated by its key and must still be there, each in one short
// write transaction with the module's own steps; the browse dataset is read
// again and stands on the written row. A failure is explained (by the module
// or the standard error report) and the form is shown again as the user
// left it; nothing is written unless everything is.
namespace ModuleWrites {

// Add, or copy when `copy`: a copy of an empty list does nothing. True
// when a row was written; `rowShown` tells whether the list shows it.
bool add(TmyDataBase &db, const BrowseModule &module, bool copy, bool *rowShown = nullptr);
// Edit of the current row; nothing on an empty list. True when written.
bool edit(TmyDataBase &db, const BrowseModule &module);
// Re-reads the module's browse dataset and stands on the row of the key;
// when the list does not hold it (its filter hides it), on the first row.
// True when it stands on the key's row.
bool showRow(TmyDataBase &db, const BrowseModule &module, const fb::Value &key);
// The value of the named parameter (null when there is none), for a
// module's extendWrite reading the standard step.
fb::Value param(const QList<QPair<QString, fb::Value>> &params, const QString &name);

}  // namespace ModuleWrites
