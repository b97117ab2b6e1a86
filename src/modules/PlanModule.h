#pragma once

#include "ui/BrowseModule.h"

#include <QObject>

class BrowseModules;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TfMain;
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
    PlanModule(TfMain &main, TmyDataBase &db);

    // Re-reads the plan with the filter slots as they are, then the balance.
    bool refreshWithBalance();
    // Writes the year and cost-group filter into the slots and refreshes.
    void applyFilter();

    // The filter and balance panel above the grid.
    QLabel *labKwotaBudzetu, *showPrzekroczono;
    QComboBox *filtrPlanSzkolenCK;
    QToolButton *SpeedButton3, *SBPlanSzkolenFiltr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void showBalance();

    TfMain &m_main;
    TmyDataBase &m_db;
};

BrowseModule &installPlanModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfPlanSzkolen &form);
