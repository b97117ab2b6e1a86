#pragma once

#include "app/BrowseModule.h"

class BrowseModules;
class TfMain;
class TfPodzialBudzetu;
class TmyDataBase;
struct BudgetAllocation;

// The budget allocation sheet of the planning tab: the grid of
// DBFPodzialBudzetu and the add, copy and edit operations behind the
// allocation form, keeping one budget per year and cost group. Preview,
// delete, sorting and search are the shared browse mechanism's.
class BudgetModule {
public:
    BudgetModule(TfMain &main, TmyDataBase &db, TfPodzialBudzetu &form);

    static const QString kDuplicateMessage;

    void add();
    void edit();
    void loadCurrent();
    bool refresh();

    // Makes the database itself keep one budget per year and cost group
    // (its unique index) where an earlier version made it without; called
    // after each login. Doubled budgets are left as they are and named to
    // an administrator, who can correct them.
    static void secureUniqueness(TmyDataBase &db, bool administrator);

private:
    // Saves a new allocation: the form again (as typed) after a refusal.
    bool insert(qint64 &writtenKey);
    bool taken(const BudgetAllocation &a);
    void refreshAndGoTo(qint64 key);

    TfMain &m_main;
    TmyDataBase &m_db;
    TfPodzialBudzetu &m_form;
};

BrowseModule &installBudgetModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfPodzialBudzetu &form);
