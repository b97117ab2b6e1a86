#pragma once

#include "ui/BrowseModule.h"

#include <QObject>

class BrowseModules;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class ModuleHost;
class TfPlanSzkolen;
class TmyDataBase;

// The training plan sheet of the planning tab: the grid of DBFPlanSzkolen
// under the year and cost-group filter, and the budget balance of the
// filtered year and group. Add, copy, edit, preview, delete, sorting and
// search are the shared browse mechanism's, driven by the module's
// description; every re-read of the grid computes the balance again.
class PlanModule : public QObject {
    Q_OBJECT
public:
    PlanModule(ModuleHost &host, TmyDataBase &db);

    // Re-reads the plan with the filter slots as they are, then the balance.
    bool refreshWithBalance();
    // Writes the year and cost-group filter into the slots and refreshes.
    void applyFilter();
    // The plan of a year and cost group (0: all groups), as the user would
    // set the sheet's filter.
    void showPlanOf(int year, qint64 costGroup);

    // The sheet, its grid and its year filter.
    QWidget *page;
    QTableView *grid;
    QLineEdit *filtrPlanSzkolenRok;

    // The filter and balance panel above the grid.
    QLabel *labKwotaBudzetu, *showPrzekroczono;
    QComboBox *filtrPlanSzkolenCK;
    QToolButton *SpeedButton3, *SBPlanSzkolenFiltr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void showBalance();

    ModuleHost &m_host;
    TmyDataBase &m_db;
};

PlanModule &installPlanModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfPlanSzkolen &form);
