// The "Wykresy" page of the planning tab inside the whole program, over the
// demonstration database: its figures against the totals the reports print
// for the same filters, the figure a hovered point or bar shows, saving the
// charts as PNG and PDF, their print preview and a refused year.

#include "ui/LookupCombo.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/BudgetChartsPage.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"
#include "reports/uPreview.h"
#include "support/PdfText.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsLayout>
#include <QFileDialog>
#include <QHorizontalBarSeries>
#include <QImageReader>
#include <QMouseEvent>
#include <QApplication>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <memory>
#include <numeric>

using ReportCatalog::Id;

namespace {

qint64 grosze(double amount) { return qRound64(amount * 100.0); }

// The amounts of a text line, in grosze.
QList<qint64> amountsOf(const QString &line)
{
    QList<qint64> found;
    auto it = QRegularExpression("\\d+[.,]\\d\\d").globalMatch(line);
    while (it.hasNext())
        found << grosze(it.next().captured().replace(',', '.').toDouble());
    return found;
}

// The points of the line series of that name, in złoty.
QList<QPointF> pointsOf(QChartView *view, const QString &name)
{
    for (QAbstractSeries *s : view->chart()->series())
        if (s->name() == name)
            return static_cast<QXYSeries *>(s)->points();
    return {};
}

QXYSeries *lineSeries(QChartView *view, const QString &name)
{
    for (QAbstractSeries *s : view->chart()->series())
        if (s->name() == name)
            return static_cast<QXYSeries *>(s);
    return nullptr;
}

// The bars of a chart by their category names, in grosze.
QHash<QString, qint64> barsOf(QChartView *view)
{
    QHash<QString, qint64> bars;
    const auto series = view->chart()->series();
    if (series.isEmpty())
        return bars;
    auto *bar = static_cast<QHorizontalBarSeries *>(series.first());
    auto *axis = static_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Vertical).first());
    const QStringList names = axis->categories();
    for (int i = 0; i < bar->barSets().first()->count() && i < names.size(); ++i)
        bars.insert(names.at(i), grosze(bar->barSets().first()->at(i)));
    return bars;
}

// Moves the mouse onto a place of the chart (chart coordinates) and returns
// the hint that comes up.
QString hintAt(QChartView *view, const QPointF &place)
{
    QToolTip::hideText();
    QChart *chart = view->chart();
    const QPoint at = view->mapFromScene(chart->mapToScene(place));
    // The moves the mouse makes over the chart, as the chart's window gets them.
    for (const QPoint &p : {at + QPoint(2, 2), at}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class TestBudgetCharts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    QString pdf() const { return env->path("raport.pdf"); }

    // The first total on the report's "Razem:" line, or on the first line
    // holding `rowText` when one is given; -1 when the report did not run.
    qint64 reportTotal(TDMRaporty &dm, Id id, const ReportCatalog::Filters &f, const QString &rowText = {})
    {
        QFile::remove(pdf());
        if (!ReportCatalog::run(dm, id, f))
            return -1;
        const QString text = pdfText(pdf());
        for (const QString &line : text.split('\n'))
            if (rowText.isEmpty() ? line.contains("Razem:") : line.contains(rowText)) {
                const QList<qint64> amounts = amountsOf(line);
                if (!amounts.isEmpty())
                    return rowText.isEmpty() ? amounts.first() : amounts.last();
            }
        return rowText.isEmpty() ? -1 : 0;
    }

    // The employees' trainings report's cost total over finished runs that
    // ended in `year` up to the end of `month`, of that kind or organiser.
    qint64 spentUpTo(TDMRaporty &dm, int year, int month, qint64 rodzaj = 0, qint64 organizator = 0)
    {
        ReportCatalog::Filters f;
        f.tylkoZakonczone = true;
        f.rodzaj = rodzaj;
        f.organizator = organizator;
        f.dataDo = TVtUtilities::composeDateNumber(31, 12, year - 1);
        const qint64 before = reportTotal(dm, Id::SzkoleniaPracownikow, f);
        f.dataDo = TVtUtilities::composeDateNumber(TVtUtilities::daysInMonth(month, year), month, year);
        const qint64 upTo = reportTotal(dm, Id::SzkoleniaPracownikow, f);
        return before < 0 || upTo < 0 ? -1 : upTo - before;
    }

    BudgetChartsPage &openCharts(ProgramStart &s, const QString &year, const QString &group)
    {
        click(&s.main, "SBBudzet");
        click(&s.main, "SBWykresy");
        BudgetChartsPage &page = *s.windows.budgetCharts;
        typeInto(page.wykresyRok, year);
        if (group.isEmpty())
            click(&s.main, "wykresyBezCK");
        else
            chooseFromList(page.wykresyCK, group);
        click(&s.main, "wykresyPokaz");
        return page;
    }

    // The main window at the given size and active: a scene reports hovering
    // only in the active window, as the user's is.
    static bool inActiveWindow(ProgramStart &s, QSize size)
    {
        s.main.resize(size);
        s.main.activateWindow();
        return QTest::qWaitForWindowActive(&s.main);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        QVERIFY(env->createDatabase(env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env->path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(TSettings::fileName());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
        OtherWorkstation other(env->path("demo.fdb"));
        // A plan row of 2012 without a month, with an amount of grosze; a
        // finished run from December 2011 to January 2012, spent in 2012;
        // one of 2012 not yet finished, spent nowhere.
        for (const char *sql :
             {"INSERT INTO PLANSZKOLEN (IDPLANSZKOLEN, CK, ROK, MIESIAC, IDSZKOLENIA, CENA, INNE) "
              "VALUES (900, 5, 2012, 0, 1, 1234.56, '')",
              "INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
              "OCENA, STATUS) VALUES (900, 1, 20111228, 20120103, 700, 30, 0, 0, 'T')",
              "INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
              "KWOTAZOBOWIAZANIA, OBECNY) VALUES (900, '0001', 900, 333, 5, 0, 0, 0, 'T')",
              "INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
              "OCENA, STATUS) VALUES (901, 1, 20120801, 20120802, 700, 30, 0, 0, ' ')",
              "INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
              "KWOTAZOBOWIAZANIA, OBECNY) VALUES (901, '0002', 901, 444, 5, 0, 0, 0, 'T')"})
            QCOMPARE(other.run(sql), qint64(1));
    }

    void cleanup()
    {
        QCOMPARE(UserSteps::cancelPending(), 0);
        MessageBoxTestHook::disable();
        env.reset();
    }

    // Every figure drawn equals what the reports total for the same year and
    // cost group: the budget report, the plan report month by month (a row
    // without a month counting from January) and the employees' trainings
    // report over finished runs by the day they ended, also per kind of
    // training and organiser.
    void chartsEqualReportTotals_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("group");
        QTest::newRow("2012, all groups") << 2012 << "";
        QTest::newRow("2012, Produkcja") << 2012 << "Produkcja";
        QTest::newRow("2011, Administracja") << 2011 << "Administracja";
        QTest::newRow("2011, all groups") << 2011 << "";
        QTest::newRow("2013, nothing spent") << 2013 << "";
    }
    void chartsEqualReportTotals()
    {
        QFETCH(int, year);
        QFETCH(QString, group);
        ProgramStart s;
        QVERIFY(s.logIn());
        BudgetChartsPage &page = openCharts(s, QString::number(year), group);
        QVERIFY(page.figures());
        QCOMPARE(page.figures()->year, year);
        const QList<QPointF> budget = pointsOf(page.wykresBudzetu, BudgetChartsPage::kBudgetSeries);
        const QList<QPointF> plan = pointsOf(page.wykresBudzetu, BudgetChartsPage::kPlanSeries);
        const QList<QPointF> spent = pointsOf(page.wykresBudzetu, BudgetChartsPage::kSpentSeries);
        QCOMPARE(budget.size(), 12);
        QCOMPARE(plan.size(), 12);
        QCOMPARE(spent.size(), 12);

        TDMRaporty dm(*s.windows.db);
        dm.setPdfTarget(pdf());
        const qint64 ck = group.isEmpty() ? 0 : LookupCombo::key(page.wykresyCK);
        ReportCatalog::Filters f;
        f.rok = QString::number(year);
        f.ck = ck;
        // The budget report lists every group of the year: the group's row.
        const qint64 budgetTotal = reportTotal(dm, Id::Budzet, f, group);
        QVERIFY(budgetTotal > 0);
        for (const QPointF &p : budget)
            QCOMPARE(grosze(p.y()), budgetTotal);

        const qint64 planTotal = reportTotal(dm, Id::Plan, f);
        QList<qint64> monthly;
        for (int m = 1; m <= 12; ++m) {
            f.miesiac = m;
            monthly << reportTotal(dm, Id::Plan, f);
            QVERIFY(monthly.last() >= 0);
        }
        qint64 cumulated = planTotal - std::accumulate(monthly.begin(), monthly.end(), qint64(0));
        for (int m = 1; m <= 12; ++m) {
            cumulated += monthly.at(m - 1);
            QCOMPARE(grosze(plan.at(m - 1).y()), cumulated);
        }
        QCOMPARE(grosze(plan.last().y()), planTotal);

        // The report has no cost-group filter: the spending of one group is
        // the part of the whole the other groups leave (checked by groups
        // against the start page); here the whole year.
        if (ck != 0)
            return;
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(grosze(spent.at(m - 1).y()), spentUpTo(dm, year, m));
        const QHash<QString, qint64> kinds = barsOf(page.wykresRodzaje);
        const QHash<QString, qint64> organisers = barsOf(page.wykresOrganizatorzy);
        qint64 kindsSum = 0;
        for (const BudgetFigures::Share &share : page.figures()->byKind) {
            QCOMPARE(kinds.value(share.name), share.grosze);
            kindsSum += share.grosze;
            if (share.key)
                QCOMPARE(share.grosze, spentUpTo(dm, year, 12, share.key));
        }
        for (const BudgetFigures::Share &share : page.figures()->byOrganiser) {
            QCOMPARE(organisers.value(share.name), share.grosze);
            if (share.key)
                QCOMPARE(share.grosze, spentUpTo(dm, year, 12, 0, share.key));
        }
        QCOMPARE(kindsSum, grosze(spent.last().y()));
        QCOMPARE(page.wykresyKwoty->text().contains("Wydano: " + Money::formatGrosze(grosze(spent.last().y()))), true);
    }

    // Hovering a point of the spending line or a bar shows its figure.
    void hoverShowsTheFigure()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        BudgetChartsPage &page = openCharts(s, "2012", "");
        QVERIFY(inActiveWindow(s, {1200, 900}));
        QXYSeries *spent = lineSeries(page.wykresBudzetu, BudgetChartsPage::kSpentSeries);
        QVERIFY(spent);
        const QPointF march = spent->at(2);
        // The chart lays itself out when the events come round after it was
        // drawn: the place is taken from the layout the user sees.
        QTRY_VERIFY(page.wykresBudzetu->chart()->layout()->isActivated());
        // March stands in the middle of the third twelfth of the plot area.
        const QRectF plot = page.wykresBudzetu->chart()->plotArea();
        const QPointF marchPlace(plot.left() + 2.5 * plot.width() / 12,
                                 page.wykresBudzetu->chart()->mapToPosition(march, spent).y());
        QCOMPARE(hintAt(page.wykresBudzetu, marchPlace),
                 "Wydatki narastająco, marzec 2012: " + Money::formatGrosze(grosze(march.y())));

        const BudgetFigures::Share &top = page.figures()->byOrganiser.first();
        QChart *chart = page.wykresOrganizatorzy->chart();
        QAbstractSeries *bars = chart->series().first();
        const int index = int(page.figures()->byOrganiser.size()) - 1;  // the largest stands at the top
        QCOMPARE(hintAt(page.wykresOrganizatorzy, chart->mapToPosition(QPointF(double(top.grosze) / 200.0, index), bars)),
                 top.name + ": " + Money::formatGrosze(top.grosze));
    }

    // The window manager resizes the window under a resting mouse (as when
    // it maximises it): the points move, and the hint is the figure of the
    // point drawn under the mouse now, not of the place it had before.
    void hintFollowsTheWindowResizedUnderTheMouse()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        BudgetChartsPage &page = openCharts(s, "2012", "");
        QVERIFY(inActiveWindow(s, {790, 590}));
        QChartView *view = page.wykresBudzetu;
        QChart *chart = view->chart();
        QXYSeries *spent = lineSeries(view, BudgetChartsPage::kSpentSeries);
        QVERIFY(spent);
        const QSize high = s.main.size();
        // The window keeps its place; only its size changes.
        const QPoint corner = s.main.geometry().topLeft();
        auto resize = [&s, corner](const QSize &size) {
            s.main.setGeometry(QRect(corner, size));
            QTRY_COMPARE(s.main.geometry(), QRect(corner, size));
        };
        // Where March's point is drawn in a lower window: its colour is there.
        const QSize low = high - QSize(0, 100);
        resize(low);
        QTest::qWait(50);
        const QPoint drawn = view->mapFromScene(chart->mapToScene(chart->mapToPosition(spent->at(2), spent)));
        QCOMPARE(view->viewport()->grab().toImage().pixelColor(drawn), QColor(0x2e, 0x8b, 0x3e));
        const QPoint place = view->viewport()->mapToGlobal(drawn);
        resize(high);
        QTest::qWait(50);

        // The mouse comes to rest there in the higher window, away from
        // every point, and the window is made lower under it.
        QToolTip::hideText();
        const QPoint local = view->viewport()->mapFromGlobal(place);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(place), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::qWait(50);
        QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
        resize(low);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), "Wydatki narastająco, marzec 2012: " + Money::formatGrosze(grosze(spent->at(2).y())));
    }

    // The charts are saved as a PNG picture and a PDF page holding the
    // filters and figures, and printed through the report preview; a name
    // that cannot be written leaves the earlier file as it was.
    void savedAndPrinted()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        BudgetChartsPage &page = openCharts(s, "2012", "Produkcja");
        auto save = [&](const char *button, const QString &path) {
            QString proposed;
            UserSteps::on("wykresyPlik", [&](QWidget *modal) {
                auto *dialog = static_cast<QFileDialog *>(modal);
                auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                proposed = name->text();
                dialog->setDirectory(QFileInfo(path).absolutePath());
                name->clear();
                QTest::keyClicks(name, QFileInfo(path).fileName());
                QMetaObject::invokeMethod(dialog, "accept");
            });
            click(&s.main, button);
            return proposed;
        };
        const QString png = env->path("wykresy.png");
        QCOMPARE(save("wykresyPNG", png), QString("wykresy_2012.png"));
        QCOMPARE(MessageBoxTestHook::lastText(), "Wykresy zapisano w pliku " + png);
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY(reader.size().width() > reader.size().height());

        const QString pdfPath = env->path("wykresy.pdf");
        QCOMPARE(save("wykresyPDF", pdfPath), QString("wykresy_2012.pdf"));
        QCOMPARE(MessageBoxTestHook::lastText(), "Wykresy zapisano w pliku " + pdfPath);
        const QString text = pdfText(pdfPath);
        QVERIFY2(text.contains("Wydatki na szkolenia wobec budżetu i planu, 2012"), qPrintable(text));
        QVERIFY(text.contains("Rok: 2012; GK: Produkcja"));
        QVERIFY(text.contains("Budżet: " + Money::formatGrosze(page.figures()->budget)));

        // A link in place of the file is not written through: refused, the
        // link left as it was.
        const QString blocked = env->path("link.png");
        QVERIFY(QFile::link(env->path("gdzie-indziej.png"), blocked));
        save("wykresyPNG", blocked);
        QVERIFY2(MessageBoxTestHook::lastText().startsWith("Nie udało się zapisać wykresów."),
                 qPrintable(MessageBoxTestHook::lastText()));
        QCOMPARE(QFileInfo(blocked).symLinkTarget(), env->path("gdzie-indziej.png"));
        QVERIFY(!QFileInfo::exists(env->path("gdzie-indziej.png")));

        int pages = 0;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            pages = static_cast<TfPreview *>(w)->pageCount();
            w->close();
        });
        click(&s.main, "wykresyDrukuj");
        QCOMPARE(pages, 1);
    }

    // A year that is no year is refused and the charts shown stay.
    void wrongYearIsRefused()
    {
        ProgramStart s;
        QVERIFY(s.logIn());
        BudgetChartsPage &page = openCharts(s, "2012", "");
        typeInto(page.wykresyRok, "20x2");
        QTest::keyClick(page.wykresyRok, Qt::Key_Return);
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QString("\"20x2\" nie jest poprawnym rokiem. Rok musi być liczbą od 1 do 9999."));
        QCOMPARE(page.figures()->year, 2012);
        typeInto(page.wykresyRok, "");
        click(&s.main, "wykresyPokaz");
        QCOMPARE(MessageBoxTestHook::lastText(), QString("Podaj rok, dla którego pokazać wykresy."));
    }
};

QTEST_MAIN(TestBudgetCharts)
#include "tst_budget_charts.moc"
