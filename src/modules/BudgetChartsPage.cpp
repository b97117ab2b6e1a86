#include "BudgetChartsPage.h"

#include "ui/FileChooser.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/ModuleHost.h"
#include "ui/ReadingPage.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/Money.h"
#include "data/SafeFile.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/FilterPanel.h"
#include "reports/BudgetChartsPrint.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <functional>

namespace {

constexpr qint64 kSaveCode = 730202;

const QStringList kMonthShort = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};

QString money(qint64 grosze) { return Money::formatGrosze(grosze); }

// An empty chart of the page's look, its old series and axes gone.
void clearChart(QChart *c)
{
    c->removeAllSeries();
    const auto axes = c->axes();
    for (QAbstractAxis *a : axes) {
        c->removeAxis(a);
        delete a;
    }
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignBottom);
}

QValueAxis *amountAxis(qint64 largestGrosze)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, largestGrosze > 0 ? double(largestGrosze) / 100.0 * 1.05 : 1.0);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(QStringLiteral("zł"));
    return axis;
}

// The picture of a chart as it stands on the page, sharper than on screen.
QImage pictureOf(QChartView *view)
{
    const QSize size = view->size().expandedTo(QSize(640, 320));
    QImage image(size * BudgetChartsPrint::kSharpness, QImage::Format_RGB32);
    image.setDevicePixelRatio(BudgetChartsPrint::kSharpness);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), view->rect());
    painter.end();
    return image;
}

}  // namespace

const QString BudgetChartsPage::kBudgetSeries = QStringLiteral("Budżet");
const QString BudgetChartsPage::kPlanSeries = QStringLiteral("Plan narastająco");
const QString BudgetChartsPage::kSpentSeries = QStringLiteral("Wydatki narastająco");

BudgetChartsPage::BudgetChartsPage(ModuleHost &host, TmyDataBase &db, TDMRaporty &reports)
    : QObject(host.window()), page(host.page("pbWykresy")), m_host(host), m_db(db), m_reports(reports)
{
    build();
    m_watch = new ReadingPage(this, host, db, page, [this] { pageShown(); });
}

BudgetChartsPage::~BudgetChartsPage() = default;

void BudgetChartsPage::build()
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rok:"), page));
    wykresyRok = new QLineEdit(QString::number(TVtUtilities::yearOf(TVtUtilities::todayNumber())), page);
    wykresyRok->setObjectName("wykresyRok");
    wykresyRok->setToolTip(QStringLiteral("Rok kalendarzowy wykresów. Wybór zatwierdź klawiszem ENTER"));
    wykresyRok->setMaximumWidth(80);
    row->addWidget(wykresyRok);
    auto *filter = new FilterPanel(page, "wykresyFiltr");
    wykresyCK = filter->addLookup("wykresyCK", "GK", "Grupa kosztów; bez wyboru wszystkie", "wykresyBezCK",
                                  "Pokaż wszystkie grupy kosztów");
    wykresyPokaz = filter->addApplyButton("wykresyPokaz", "Pokaż wykresy dla wybranego roku i grupy kosztów");
    wykresyPokaz->setText(QStringLiteral("Pokaż"));
    row->addWidget(filter);
    row->addStretch(1);
    wykresyDrukuj = FormParts::flatButton(page, "wykresyDrukuj", "Drukuj", "Podgląd wydruku wykresów", 80);
    wykresyPNG = FormParts::flatButton(page, "wykresyPNG", "do PNG", "Zapisz wykresy jako obraz PNG", 80);
    wykresyPDF = FormParts::flatButton(page, "wykresyPDF", "do PDF", "Zapisz wykresy do pliku PDF", 80);
    row->addWidget(wykresyDrukuj);
    row->addWidget(wykresyPNG);
    row->addWidget(wykresyPDF);
    column->addLayout(row);

    wykresyKwoty = new QLabel(page);
    wykresyKwoty->setObjectName("wykresyKwoty");
    QFont bold = wykresyKwoty->font();
    bold.setBold(true);
    wykresyKwoty->setFont(bold);
    column->addWidget(wykresyKwoty);

    auto view = [this](const char *name, const QString &hint) {
        auto *v = new QChartView(new QChart, page);
        v->setObjectName(QLatin1String(name));
        v->setRenderHint(QPainter::Antialiasing);
        v->setStatusTip(hint);
        v->setMinimumHeight(160);
        v->viewport()->installEventFilter(this);
        clearChart(v->chart());
        return v;
    };
    const QString hover = QStringLiteral("Wskaż punkt albo słupek, aby zobaczyć jego kwotę");
    wykresBudzetu = view("wykresBudzetu", hover);
    // A resting mouse: when the window is resized or maximised under it,
    // the points move, and its hint follows what is drawn under it now. The
    // chart tells of its new plot area before its series are placed in it:
    // the hint waits for the layout to end.
    connect(wykresBudzetu->chart(), &QChart::plotAreaChanged, this, &BudgetChartsPage::showPointHint,
            Qt::QueuedConnection);
    wykresRodzaje = view("wykresRodzaje", hover);
    wykresOrganizatorzy = view("wykresOrganizatorzy", hover);
    column->addWidget(wykresBudzetu, 3);
    auto *below = new QHBoxLayout;
    below->addWidget(wykresRodzaje, 1);
    below->addWidget(wykresOrganizatorzy, 1);
    column->addLayout(below, 2);

    // The filters always read anew: someone may have written meanwhile.
    connect(filter, &FilterPanel::applyRequested, this, &BudgetChartsPage::showCharts);
    connect(wykresyRok, &QLineEdit::returnPressed, this, &BudgetChartsPage::showCharts);
    connect(wykresyDrukuj, &QToolButton::clicked, this, &BudgetChartsPage::printCharts);
    connect(wykresyPNG, &QToolButton::clicked, this, [this] { saveAs(false); });
    connect(wykresyPDF, &QToolButton::clicked, this, [this] { saveAs(true); });
    // A new login starts without the last user's filters and charts.
    connect(&m_db, &TmyDataBase::browseStateReset, this, [this, filter] {
        filter->clearChoices();
        wykresyRok->setText(QString::number(TVtUtilities::yearOf(TVtUtilities::todayNumber())));
        m_figures.reset();
        m_groupName.clear();
        wykresyKwoty->clear();
        for (QChartView *v : {wykresBudzetu, wykresRodzaje, wykresOrganizatorzy}) {
            clearChart(v->chart());
            v->chart()->setTitle(QString());
        }
    });
}

bool BudgetChartsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The figure of the month point nearest the mouse on the lines, exact
    // to the grosz, as long as the mouse is within a few pixels of it.
    if (wykresBudzetu && watched == wykresBudzetu->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            m_hoverAt = static_cast<QMouseEvent *>(event)->globalPosition();
            showPointHint();
            return false;
        }
        if (event->type() == QEvent::Leave)
            m_hoverAt.reset();
    }
    // The scene answers a resting mouse by hiding every hint, its items
    // having none: the figure of the point or bar under the mouse, shown as
    // the mouse reached it, stays until the mouse leaves it.
    if (event->type() == QEvent::ToolTip)
        for (QChartView *v : {wykresBudzetu, wykresRodzaje, wykresOrganizatorzy})
            if (v && watched == v->viewport())
                return true;
    return QObject::eventFilter(watched, event);
}

void BudgetChartsPage::showPointHint()
{
    QWidget *viewport = wykresBudzetu->viewport();
    // A hidden page has no mouse over it.
    if (!viewport->isVisible())
        m_hoverAt.reset();
    if (!m_hoverAt)
        return;
    const QPoint at = viewport->mapFromGlobal(m_hoverAt->toPoint());
    const QString hint = pointHint(at);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(viewport->mapToGlobal(at), hint, viewport);
}

void BudgetChartsPage::pageShown()
{
    m_db.reopen(m_db.DBFCK);
    LookupCombo::refill(wykresyCK, m_db.DBFCK);
    if (!m_figures) {
        showCharts();
    } else if (m_watch->stale()) {
        // The charts shown, brought up to date; the filters typed since
        // wait for "Pokaż".
        QString error;
        if (auto y = BudgetFigures::read(m_db, m_figures->year, m_figures->costGroup, &error)) {
            m_watch->markRead();
            drawYear(*y);
        }
    }
}

bool BudgetChartsPage::showCharts()
{
    QString refusal;
    const std::optional<int> year = ReportCatalog::yearFilter(wykresyRok->text(), &refusal);
    if (!year || *year == 0) {
        TinfoForm::showInformation("Uwaga", year ? QStringLiteral("Podaj rok, dla którego pokazać wykresy.") : refusal);
        wykresyRok->setFocus();
        return false;
    }
    const qint64 ck = wykresyCK->currentText().trimmed().isEmpty() ? 0 : LookupCombo::key(wykresyCK);
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto y = BudgetFigures::read(m_db, *year, ck, &error);
    QGuiApplication::restoreOverrideCursor();
    // A failed read was reported where it happened; the charts shown stay.
    if (!y)
        return false;
    m_watch->markRead();
    m_groupName = ck ? wykresyCK->currentText().trimmed() : QString();
    drawYear(*y);
    return true;
}

void BudgetChartsPage::drawYear(const BudgetFigures::Year &y)
{
    m_figures = y;
    QChart *c = wykresBudzetu->chart();
    clearChart(c);
    c->setTitle(title());
    using Figure = qint64 (*)(const BudgetFigures::Year &, int month);
    struct Line {
        QString name;
        Figure grosze;
        QPen pen;
        bool points;
    };
    const BudgetFigures::Year &f = *m_figures;
    QPen budgetPen(QColor(0xb0, 0x30, 0x30), 2, Qt::DashLine);
    const QList<Line> lines = {
        {kBudgetSeries, [](const BudgetFigures::Year &y, int) { return y.budget; }, budgetPen, false},
        {kPlanSeries, [](const BudgetFigures::Year &y, int m) { return y.plannedUpTo(m); },
         QPen(QColor(0x2f, 0x5f, 0xa8), 2), true},
        {kSpentSeries, [](const BudgetFigures::Year &y, int m) { return y.spentUpTo(m); },
         QPen(QColor(0x2e, 0x8b, 0x3e), 3), true},
    };
    auto *months = new QBarCategoryAxis;
    months->append(kMonthShort);
    auto *amounts = amountAxis(std::max({f.budget, f.plannedTotal(), f.spentTotal()}));
    c->addAxis(months, Qt::AlignBottom);
    c->addAxis(amounts, Qt::AlignLeft);
    for (const Line &l : lines) {
        auto *series = new QLineSeries;
        series->setName(l.name);
        series->setPen(l.pen);
        series->setPointsVisible(l.points);
        for (int m = 1; m <= 12; ++m)
            series->append(m - 1, double(l.grosze(f, m)) / 100.0);
        c->addSeries(series);
        series->attachAxis(months);
        series->attachAxis(amounts);
    }
    drawShares(wykresRodzaje, QStringLiteral("Wydatki %1 według rodzaju szkolenia").arg(f.year), f.byKind);
    drawShares(wykresOrganizatorzy, QStringLiteral("Wydatki %1 według organizatora").arg(f.year), f.byOrganiser);
    wykresyKwoty->setText(figuresText());
    showPointHint();
}

void BudgetChartsPage::drawShares(QChartView *view, const QString &chartTitle, const QList<BudgetFigures::Share> &shares)
{
    QChart *c = view->chart();
    clearChart(c);
    c->setTitle(chartTitle);
    c->legend()->hide();
    auto *set = new QBarSet(QStringLiteral("Wydatki"));
    set->setColor(QColor(0x2e, 0x8b, 0x3e));
    QStringList names;
    qint64 largest = 0;
    // The largest at the top: a horizontal chart draws its first category
    // at the bottom.
    for (auto it = shares.crbegin(); it != shares.crend(); ++it) {
        *set << double(it->grosze) / 100.0;
        names << it->name;
        largest = std::max(largest, it->grosze);
    }
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPrecision(15);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    c->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    // A chart without spending still shows its axes.
    categories->append(names.isEmpty() ? QStringList{QStringLiteral("(brak wydatków)")} : names);
    auto *amounts = amountAxis(largest);
    // Each bar carries its amount; in a chart this narrow the axis's own
    // figures would be cut to dots.
    amounts->setLabelsVisible(false);
    amounts->setTitleVisible(false);
    c->addAxis(categories, Qt::AlignLeft);
    c->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(categories);
    series->attachAxis(amounts);
    const QList<BudgetFigures::Share> shown(shares.crbegin(), shares.crend());
    connect(set, &QBarSet::hovered, this, [view, shown](bool on, int index) {
        if (!on || index < 0 || index >= shown.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("%1: %2").arg(shown.at(index).name, money(shown.at(index).grosze)), view);
    });
}

QString BudgetChartsPage::pointHint(const QPointF &at) const
{
    if (!m_figures)
        return {};
    constexpr qreal kReach = 8;  // pixels
    QChart *c = wykresBudzetu->chart();
    // Figures drawn anew, or a window resized, leave the chart's layout to
    // be done when the events come round: until then the plot area is the
    // one of before (without the axes, it is wider than what will be
    // drawn). It is done now, and each point is placed by the chart's own
    // mapping of its series, as it is drawn.
    if (QGraphicsLayout *layout = c->layout())
        layout->activate();
    const QPointF mouse = c->mapFromScene(wykresBudzetu->mapToScene(at.toPoint()));
    QString hint;
    qreal nearest = kReach;
    // The lines drawn later lie on top: at equal distance they win.
    for (QAbstractSeries *s : c->series()) {
        auto *line = qobject_cast<QXYSeries *>(s);
        if (!line || line->count() == 0)
            continue;
        // The month whose point is nearest across: months stand far more
        // than the reach apart.
        const int i = int(std::lround(c->mapToValue(mouse, line).x()));
        if (i < 0 || i >= line->count())
            continue;
        const qreal distance = QLineF(c->mapToPosition(line->at(i), line), mouse).length();
        if (distance > nearest)
            continue;
        nearest = distance;
        const int month = i + 1;
        const BudgetFigures::Year &f = *m_figures;
        const qint64 grosze = line->name() == kBudgetSeries ? f.budget
                              : line->name() == kPlanSeries ? f.plannedUpTo(month)
                                                            : f.spentUpTo(month);
        hint = QStringLiteral("%1, %2 %3: %4")
                   .arg(line->name(), TVtUtilities::monthName(month).toLower())
                   .arg(f.year)
                   .arg(money(grosze));
    }
    return hint;
}

QString BudgetChartsPage::title() const
{
    return QStringLiteral("Wydatki na szkolenia wobec budżetu i planu, %1").arg(m_figures ? m_figures->year : 0);
}

QString BudgetChartsPage::filterText() const
{
    return QStringLiteral("Rok: %1; GK: %2")
        .arg(m_figures ? m_figures->year : 0)
        .arg(m_groupName.isEmpty() ? QStringLiteral("wszystkie") : m_groupName);
}

QString BudgetChartsPage::figuresText() const
{
    if (!m_figures)
        return {};
    const BudgetFigures::Year &f = *m_figures;
    const qint64 left = f.budget - f.spentTotal();
    return QStringLiteral("Budżet: %1   Plan: %2   Wydano: %3   %4 %5")
        .arg(money(f.budget), money(f.plannedTotal()), money(f.spentTotal()),
             left >= 0 ? QStringLiteral("Pozostało z budżetu:") : QStringLiteral("Przekroczono budżet o"),
             money(left >= 0 ? left : -left));
}

namespace {

std::optional<ReportEngine::PreparedReport> layOutPage(TDMRaporty &reports, const BudgetChartsPrint::Content &content)
{
    QString error;
    auto pages = BudgetChartsPrint::layOut(reports, content, &error);
    if (!pages)
        TinfoForm::showInformation("Błąd", error);
    return pages;
}

}  // namespace

void BudgetChartsPage::printCharts()
{
    if (!m_figures && !showCharts())
        return;
    const auto pages = layOutPage(m_reports, {title(), filterText(), figuresText(), pictureOf(wykresBudzetu),
                                              {pictureOf(wykresRodzaje), pictureOf(wykresOrganizatorzy)}});
    if (pages)
        m_reports.showPages(*pages, QStringLiteral("wykresy_%1").arg(m_figures->year));
}

void BudgetChartsPage::saveAs(bool pdf)
{
    if (!m_figures && !showCharts())
        return;
    QFileDialog chooser(m_host.window(), pdf ? QStringLiteral("Zapisz wykresy do pliku PDF")
                                     : QStringLiteral("Zapisz wykresy jako obraz PNG"));
    chooser.setObjectName("wykresyPlik");
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilters({pdf ? QStringLiteral("Dokument PDF (*.pdf)") : QStringLiteral("Obraz PNG (*.png)"),
                            QStringLiteral("Wszystkie pliki (*)")});
    chooser.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("png"));
    chooser.selectFile(QStringLiteral("wykresy_%1.%2").arg(m_figures->year).arg(pdf ? "pdf" : "png"));
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    const auto pages = layOutPage(m_reports, {title(), filterText(), figuresText(), pictureOf(wykresBudzetu),
                                              {pictureOf(wykresRodzaje), pictureOf(wykresOrganizatorzy)}});
    if (!pages)
        return;
    QString error;
    bool saved = false;
    if (pdf) {
        saved = pages->writePdf(path, &error);
    } else {
        // Written beside its place and renamed over it when whole: a failure
        // leaves an earlier file as it was.
        SafeFile::Replacement file(path, {SafeFile::documentMode(), false});
        saved = file.open() && pages->pageImage(0, 150).save(file.device(), "PNG") && file.commit();
        if (!saved)
            error = file.errorString().isEmpty() ? QStringLiteral("Nie udało się zapisać obrazu %1.").arg(path)
                                                 : file.errorString();
    }
    if (saved) {
        TinfoForm::showInformation("Informacja", QStringLiteral("Wykresy zapisano w pliku %1").arg(path));
    } else {
        TmyDataBase::appendLog(ErrorLog::codedLine(kSaveCode, error));
        TinfoForm::showInformation("Informacja", QStringLiteral("Nie udało się zapisać wykresów. %1").arg(error));
    }
}
