#pragma once

#include "ui/BrowseModule.h"

class BrowseModules;
class ModuleHost;
class TfPodzialBudzetu;
class TmyDataBase;

// The budget allocation sheet of the planning tab: the grid of
// DBFPodzialBudzetu behind the allocation form, one budget per year and
// cost group. Its add, copy, edit, preview, delete, sorting and search are
// the shared browse mechanism's, driven by this description.
namespace BudgetModule {

extern const QString kDuplicateMessage;

// Makes the database itself keep one budget per year and cost group (its
// unique index) where an earlier version made it without; called after
// each login. Doubled budgets are left as they are and named to an
// administrator, who can correct them.
void secureUniqueness(TmyDataBase &db, bool administrator);

// The steps of a new allocation around its insert (the standard step, the
// first in `steps`): the lock every writer of a cost group's budgets takes
// first, the count of the pair before the insert and again after it.
void guardNewPair(QList<WriteStep> &steps);

}  // namespace BudgetModule

BrowseModule &installBudgetModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfPodzialBudzetu &form);
