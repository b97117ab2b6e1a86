#pragma once

#include "data/BudgetFigures.h"

#include <QObject>
#include <QPointF>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TDMRaporty;
class ModuleHost;
class ReadingPage;
class TmyDataBase;

// The "Wykresy" page of the planning tab: for a year and a cost group (or
// all) the budget, the plan cumulated month by month and the money spent
// cumulated by the month its run ended; below, the year's spending by kind
// of training and by organiser. Hovering a point or a bar shows its figure.
// The page can be printed through the report preview and saved as PNG or
// PDF. It only reads.
class BudgetChartsPage : public QObject {
    Q_OBJECT
public:
    BudgetChartsPage(ModuleHost &host, TmyDataBase &db, TDMRaporty &reports);
    ~BudgetChartsPage() override;

    // Reads and draws the charts for the filters as set ("Pokaż"); false
    // when the year is refused or the data could not be read.
    bool showCharts();
    void printCharts();
    // Asks for a file name and saves the page's charts there.
    void saveAs(bool pdf);

    // The figures drawn, for the year and group they were read for.
    const std::optional<BudgetFigures::Year> &figures() const { return m_figures; }

    QWidget *page;
    QLineEdit *wykresyRok;
    QComboBox *wykresyCK;
    QToolButton *wykresyPokaz, *wykresyDrukuj, *wykresyPNG, *wykresyPDF;
    QLabel *wykresyKwoty;
    QChartView *wykresBudzetu = nullptr, *wykresRodzaje = nullptr, *wykresOrganizatorzy = nullptr;

    // Series and axis names, as the legend shows them.
    static const QString kBudgetSeries, kPlanSeries, kSpentSeries;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void pageShown();
    void drawYear(const BudgetFigures::Year &y);
    void drawShares(QChartView *view, const QString &title, const QList<BudgetFigures::Share> &shares);
    // The hint of the line point under the mouse (view coordinates); empty
    // when none is near.
    QString pointHint(const QPointF &at) const;
    // Shows or hides the hint for where the mouse rests over the line chart.
    void showPointHint();
    QString title() const;
    QString filterText() const;
    QString figuresText() const;

    ModuleHost &m_host;
    TmyDataBase &m_db;
    TDMRaporty &m_reports;
    std::optional<BudgetFigures::Year> m_figures;
    QString m_groupName;  // of the figures drawn; empty for all groups
    // Where the mouse is over the line chart (global); none once it left.
    std::optional<QPointF> m_hoverAt;
    // Something was written since the charts were read: they are read
    // again, with the filters they show, when the page is shown next.
    ReadingPage *m_watch = nullptr;  // a child of this
};
