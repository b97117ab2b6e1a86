#pragma once

#include "data/TrainingState.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QProgressBar;
class QToolButton;
class TfMain;
class TmyDataBase;

// The start page: the state of the training year at a glance. The
// organised trainings of this month and the next, the validities and
// commitments ending within the warning period, this year's budget and plan
// per cost group with bars and what was spent, and the plan balance; every figure is a button
// that opens the page listing its rows. The figures are read in one short
// read-only transaction whenever the page is shown, after the window has
// come up; figures that cannot be read are not shown.
class StartPage : public QWidget {
    Q_OBJECT
public:
    using EndingOpener = std::function<void(const TrainingState::Range &range)>;
    StartPage(TfMain &main, TmyDataBase &db, EndingOpener openEnding);

    // Reads the figures and shows them; false when they could not be read.
    bool refresh();

    // The pages a figure leads to: the organised trainings between two date
    // numbers, the plan of a year and cost group (0: all groups).
    std::function<void(int from, int to)> showOrganisedBetween;
    std::function<void(int year, qint64 costGroup)> showPlanOf;

    // Bar colours: a plan within its budget, a plan beyond it.
    static QColor withinColour() { return QColor(0x4c, 0x9a, 0x4c); }
    static QColor overColour() { return QColor(0xd0, 0x30, 0x30); }

    QLabel *startTytul, *startStan;
    QWidget *startSzkolenia, *startKonczace, *startBudzet;
    QToolButton *startMiesiac, *startNastepnyMiesiac, *startWaznosci, *startZobowiazania, *startBilans;
    QLabel *startOkres, *startBudzetTytul;
    // The year's spending against its budget and plan, beside the balance.
    QLabel *startWydatki;

private:
    void clearBudgetRows();
    QToolButton *link(QWidget *parent, const QString &name);
    void openOrganised(int from, int to);
    void openPlan(qint64 costGroup);

    TfMain &m_main;
    TmyDataBase &m_db;
    EndingOpener m_openEnding;
    QGridLayout *m_budgetGrid;
    QList<QWidget *> m_budgetRowWidgets;
    TrainingState::Range m_ending;
    int m_year = 0;
    int m_monthFrom[2] = {0, 0};
    int m_monthTo[2] = {0, 0};
    bool m_pending = false;
};
