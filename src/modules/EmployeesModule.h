#pragma once

#include "app/BrowseModule.h"

class BrowseModules;
class Dataset;
class TfMain;
class TfOsobowa;
class TmyDataBase;
struct EmployeeCard;

// The employee register on the "Słowniki" tab: the grid of DBFEmployees
// and the add, copy and edit operations behind the employee card. Preview,
// delete, sorting and search are the shared browse mechanism's.
class EmployeesModule {
public:
    EmployeesModule(TfMain &main, TmyDataBase &db, TfOsobowa &card);

    static EmployeeCard cardOfCurrentRow(const Dataset *employees);

    void add();
    void edit();
    void loadCurrent();

private:
    void refreshAndGoTo(const QString &nrew);

    TfMain &m_main;
    TmyDataBase &m_db;
    TfOsobowa &m_card;
};

// Joins the employee register to the browse mechanism; the shell calls it
// once at start.
BrowseModule &installEmployeesModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfOsobowa &card);
