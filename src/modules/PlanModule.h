#pragma once

#include "app/BrowseModule.h"

#include <QObject>

class BrowseModules;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TfMain;
class TfPlanSzkolen;
class TmyDataBase;
struct PlannedTraining;

// The training plan sheet of the planning tab: the grid of DBFPlanSzkolen
// under the year and cost-group filter, the budget balance of the filtered
// year and group, and the add, copy and edit operations behind the plan
// form. Preview, delete, sorting and search are the shared browse
// mechanism's; every re-read of the grid computes the balance again.
class PlanModule : public QObject {
    Q_OBJECT
public:
    PlanModule(TfMain &main, TmyDataBase &db, TfPlanSzkolen &form);

    void add();
    void edit();
    void loadCurrent();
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
    void refreshAndGoTo(qint64 key);
    bool write(const PlannedTraining &p, qint64 key, bool insert);

    TfMain &m_main;
    TmyDataBase &m_db;
    TfPlanSzkolen &m_form;
};

BrowseModule &installPlanModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfPlanSzkolen &form);
