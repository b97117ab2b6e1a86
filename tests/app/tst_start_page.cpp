/*
 * Tests the main window's start page over a fixture training year: the month counts, what ends
 * within the warning period, the budget by cost group, the spending of finished runs, the way from
 * each figure to its filtered grid, which parts each right shows and what a failed reading leaves.
 * init builds a fresh environment and database for each test, logs in as the administrator through
 * ProgramStart and waits until the budget part shows; cleanup tears this down in reverse order.
 * Expected dates are built from today through TVtUtilities day numbers, so the texts follow the
 * current month and year.
 */
#include "support/MessageBoxTestSupport.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/TrainingYearFixture.h"
#include "support/UserSteps.h"

#include "access/Rights.h"
#include "app/StartPage.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace Fixture = TrainingYearFixture;

namespace {

// Formats an amount the same way the page does, so the expected texts match whatever the money
// format is.
QString money(double amount) { return Money::format(amount); }
QString date(int number) { return TVtUtilities::dateTextOfNumber(number, true); }
// First day of the month that lies months away from the current one: day 1 of today's month and
// year, moved by addMonths; 0 gives this month, 1 the next.
int monthStart(int months)
{
    const int today = TVtUtilities::todayNumber();
    return TVtUtilities::addMonths(
        TVtUtilities::composeDateNumber(1, TVtUtilities::monthOf(today), TVtUtilities::yearOf(today)), months);
}
// Day before the next month's first day, so monthEnd(0) is the last day of the current month.
int monthEnd(int months) { return TVtUtilities::addDays(monthStart(months + 1), -1); }
// Lower-case month name and year, the form the month figures use in their text.
QString monthTitle(int months)
{
    const int d = monthStart(months);
    return TVtUtilities::monthName(TVtUtilities::monthOf(d)).toLower() + " " + QString::number(TVtUtilities::yearOf(d));
}

}  // namespace

class TstStartPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Rebuilt for every test in init and destroyed in cleanup before the environment it runs in.
    std::unique_ptr<ProgramStart> s;
    StartPage *page() { return s->windows.startPage; }
    // The current calendar year, used in the budget, balance and spending titles and in the plan
    // filters.
    const int year = TVtUtilities::yearOf(TVtUtilities::todayNumber());

private slots:
    // The fixture's year, logged in as the administrator; the warnings shown
    // at login are closed.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        // Builds the fixture database rok.fdb inside this test's environment.
        QVERIFY(Fixture::prepare(*env, env->path("rok.fdb")));
        s = std::make_unique<ProgramStart>();
        // Registered before logging in so the fKoniecWaznosci window that comes up at login is
        // closed and does not block it.
        onModalWindowNamed("fKoniecWaznosci", [](QWidget *w) { w->close(); });
        QVERIFY(s->logIn());
        // On failure the message shows the page's state text and the error log.
        QTRY_VERIFY2(page()->startBudzet->isVisible(), qPrintable(page()->startStan->text() + env->readErrorLog()));
    }
    void cleanup()
    {
        // Pending user steps are cancelled first, then the program, the message-box hook and the
        // environment go, in reverse of how init built them.
        UserSteps::cancelPending();
        s.reset();
        MessageBoxTestHook::disable();
        env.reset();
    }

    void showsTheStateOfTheYear()
    {
        // The fixture has two runs this month and one next month.
        QCOMPARE(page()->startMiesiac->text(), QStringLiteral("W tym miesiącu (%1): 2").arg(monthTitle(0)));
        QCOMPARE(page()->startNastepnyMiesiac->text(), QStringLiteral("W przyszłym miesiącu (%1): 1").arg(monthTitle(1)));
        // From today: the validities of E05 (today) and E01 (last day), the
        // commitment of E10.
        QCOMPARE(page()->startOkres->text(),
                 QStringLiteral("Do %1 (w ciągu 30 dni):").arg(date(Fixture::day(Fixture::kWarningDays))));
        QCOMPARE(page()->startWaznosci->text(), QStringLiteral("Ważności szkoleń: 2"));
        QCOMPARE(page()->startZobowiazania->text(), QStringLiteral("Zobowiązania: 1"));
        QCOMPARE(page()->startBudzetTytul->text(), QStringLiteral("Budżet szkoleń %1").arg(year));

        // ck is the cost-group number in the widget names; bar is the progress value expected.
        struct Group {
            int ck;
            QString name, figures, percent;
            int bar;
            bool over;
        };
        // Produkcja used 4000 of 10000, 40% with bar 400; Sprzedaż used 2500 of 2000, 125%, over
        // by 500, and its bar stops at 1000.
        const QList<Group> groups{
            {501, "Produkcja",
             QStringLiteral("budżet %1, wykorzystano %2, zostało %3").arg(money(10000), money(4000), money(6000)), "40%",
             400, false},
            {502, "Sprzedaż",
             QStringLiteral("budżet %1, wykorzystano %2, przekroczono o %3").arg(money(2000), money(2500), money(500)),
             "125%", 1000, true}};
        for (const Group &g : groups) {
            QCOMPARE(child<QLabel>(page(), QStringLiteral("startGrupaNazwa_%1").arg(g.ck))->text(), g.name);
            QCOMPARE(child<QToolButton>(page(), QStringLiteral("startGrupa_%1").arg(g.ck))->text(), g.figures);
            auto *bar = child<QProgressBar>(page(), QStringLiteral("startPasek_%1").arg(g.ck));
            QCOMPARE(bar->value(), g.bar);
            QCOMPARE(bar->text(), g.percent);
            QCOMPARE(bar->property("przekroczono").toBool(), g.over);
            // The bar's highlight colour is the over colour only for the group past its budget.
            QCOMPARE(bar->palette().color(QPalette::Highlight), g.over ? StartPage::overColour() : StartPage::withinColour());
        }
        // Balance: budget 12000 is both groups together, plan 6500, and 12000 − 6500 leaves 5500.
        QCOMPARE(page()->startBilans->text(), QStringLiteral("Bilans planu %1: budżet %2, plan %3, pozostało %4")
                                                  .arg(year)
                                                  .arg(money(12000), money(6500), money(5500)));
        QCOMPARE(page()->startBilans->property("przekroczono").toBool(), false);

        // Every figure whole on the page at the designed size.
        s->main.resize(850, 567);
        // Lets the layout settle after the resize before sizes are read.
        QTest::qWait(50);
        // Each visible label and tool button must lie wholly inside the start tab and be at least
        // as wide as its size hint.
        for (QWidget *w : page()->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QToolButton *>(w)))
                continue;
            const QRect onTab(w->mapTo(s->main.startTab, QPoint(0, 0)), w->size());
            QVERIFY2(s->main.startTab->rect().contains(onTab), qPrintable(w->objectName()));
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        }
    }

    // Beside the plan, what was spent this year: the costs of participants
    // of finished runs that ended this year, by the participant's cost
    // group. An absent participant counts; a run not finished, one that
    // ended last year and a participant no longer in the register do not.
    void showsWhatWasSpent()
    {
        // Writes rows through a second connection to the same database file, the way another
        // workstation would.
        OtherWorkstation other(env->path("rok.fdb"));
        const int jan1 = TVtUtilities::composeDateNumber(1, 1, year);
        const int jan2 = TVtUtilities::composeDateNumber(2, 1, year);
        const int lastYear = TVtUtilities::composeDateNumber(31, 12, year - 1);
        // Run 300 is finished (T) this year, 301 is finished but ended last year, 302 has this
        // year's dates but a blank status.
        const QList<std::tuple<int, int, int, const char *>> runs{
            {300, jan1, jan2, "T"}, {301, TVtUtilities::addDays(lastYear, -1), lastYear, "T"}, {302, jan1, jan2, " "}};
        for (const auto &[id, from, to, status] : runs)
            QCOMPARE(other.run(QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, "
                                              "ORGANIZATOR, TRENER, OCENA, STATUS) VALUES (%1, 1, %2, %3, 0, 0, 0, 0, '%4')")
                                   .arg(id)
                                   .arg(from)
                                   .arg(to)
                                   .arg(status)),
                     qint64(1));
        // 3001 counts 700 for group 502 and 3002, absent, counts 300 for 501; 3003 is not in the
        // register, 3004 is in last year's run and 3005 in the unfinished one, so none of those
        // count.
        const QList<std::tuple<int, const char *, int, int, int, const char *>> participants{
            {3001, "E01", 300, 700, 502, "T"},  {3002, "E03", 300, 300, 501, " "}, {3003, "Z99", 300, 5000, 502, "T"},
            {3004, "E01", 301, 8000, 502, "T"}, {3005, "E01", 302, 9000, 502, "T"}};
        for (const auto &[id, nrew, run, cost, ck, present] : participants)
            QCOMPARE(other.run(QStringLiteral("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, "
                                              "WAZNEDO, ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, OBECNY) "
                                              "VALUES (%1, '%2', %3, %4, %5, 0, 0, 0, '%6')")
                                   .arg(id)
                                   .arg(nrew)
                                   .arg(run)
                                   .arg(cost)
                                   .arg(ck)
                                   .arg(present)),
                     qint64(1));
        // Leaving for the budget page and coming back makes the start page read the rows just
        // inserted.
        click(&s->main, "SBBudzet");
        click(&s->main, "SBStart");
        QTRY_COMPARE(child<QLabel>(page(), "startWydano_502")->text(), "wydano " + money(700));
        QCOMPARE(child<QLabel>(page(), "startWydano_501")->text(), "wydano " + money(300));
        // Spent 700 + 300 = 1000 against plan 6500, and the 12000 budget minus 1000 leaves 11000.
        QCOMPARE(page()->startWydatki->text(),
                 QStringLiteral("Wydatki %1 (szkolenia zakończone): wydano %2 przy planie %3, z budżetu zostało %4")
                     .arg(year)
                     .arg(money(1000), money(6500), money(11000)));
    }

    void figuresLeadToTheirRows_data()
    {
        // Each row: the figure to click, the grid it must show, that grid's row count and the
        // expected filter fields as name=text.
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("filters");  // field=text
        // The month figures filter the organised runs from the month's first to its last day.
        QTest::newRow("this month") << "startMiesiac" << "organizacjaGrid" << 2
                                    << QStringList{"filtrOd=" + date(monthStart(0)), "filtrDo=" + date(monthEnd(0))};
        QTest::newRow("next month") << "startNastepnyMiesiac" << "organizacjaGrid" << 1
                                    << QStringList{"filtrOd=" + date(monthStart(1)), "filtrDo=" + date(monthEnd(1))};
        // The over-budget group opens the plan filtered by this year and the Sprzedaż cost group.
        QTest::newRow("group over budget")
            << "startGrupa_502" << "planSzkolenGrid" << 1
            << QStringList{"filtrPlanSzkolenRok=" + QString::number(year), "filtrPlanSzkolenCK=Sprzedaż"};
        // The balance opens the plan for this year with the cost-group filter empty, so all three
        // plan rows show.
        QTest::newRow("balance") << "startBilans" << "planSzkolenGrid" << 3
                                 << QStringList{"filtrPlanSzkolenRok=" + QString::number(year), "filtrPlanSzkolenCK="};
    }

    void figuresLeadToTheirRows()
    {
        QFETCH(QString, figure);
        QFETCH(QString, grid);
        QFETCH(int, rows);
        QFETCH(QStringList, filters);
        QTest::mouseClick(child<QToolButton>(page(), figure), Qt::LeftButton);
        auto *view = child<QTableView>(&s->main, grid);
        QVERIFY(view->isVisible());
        QCOMPARE(view->model()->rowCount(), rows);
        for (const QString &f : filters) {
            // Splits at the first '=' only; the rest, even empty, is the expected text.
            const QString name = f.section('=', 0, 0), text = f.section('=', 1);
            QWidget *field = child<QWidget>(&s->main, name);
            // A filter field is read as a line edit if it is one, otherwise as a combo box.
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                QCOMPARE(edit->text(), text);
            else
                QCOMPARE(qobject_cast<QComboBox *>(field)->currentText(), text);
        }
        // Back on the start page the figures are read again.
        QTest::mouseClick(s->main.SBStart, Qt::LeftButton);
        // Waits until the start page shows again before the next row.
        QTRY_VERIFY(page()->startBudzet->isVisible());
    }

    // The validities figure opens the list of what ends from today on.
    void endingFiguresOpenTheList()
    {
        QStringList listed;
        onModalWindowNamed("fKoniecWaznosci", [&](QWidget *w) {
            const QAbstractItemModel *m = child<QTableView>(w, "koniecWaznosciGrid")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                listed << m->index(r, 4).data().toString();
            w->close();
        });
        QTest::mouseClick(page()->startWaznosci, Qt::LeftButton);
        // The same three the validities and commitment figures counted, in the order the list
        // shows them.
        QCOMPARE(listed, (QStringList{"E05", "E10", "E01"}));
    }

    // Each part for those who may read its rows.
    void partsFollowTheRights_data()
    {
        // Each row grants one right and says whether the trainings parts and the budget part
        // should show.
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("trainings");
        QTest::addColumn<bool>("budget");
        QTest::newRow("organised trainings") << QList<int>{Rights::OrganizacjaOdczyt} << true << false;
        QTest::newRow("budget") << QList<int>{Rights::BudzetOdczyt} << false << true;
        QTest::newRow("neither") << QList<int>{Rights::KatalogOdczyt} << false << false;
    }

    void partsFollowTheRights()
    {
        QFETCH(QList<int>, rights);
        QFETCH(bool, trainings);
        QFETCH(bool, budget);
        // Replaces the logged-in user's rights before the page reads again.
        setRights(rights);
        QVERIFY(page()->refresh());
        // The two trainings parts follow OrganizacjaOdczyt and the budget part follows
        // BudzetOdczyt; KatalogOdczyt alone shows neither.
        QCOMPARE(page()->startSzkolenia->isVisible(), trainings);
        QCOMPARE(page()->startKonczace->isVisible(), trainings);
        QCOMPARE(page()->startBudzet->isVisible(), budget);
    }

    // A reading that fails shows no figures of an earlier one, and no box.
    void unreadableFiguresAreNotShown()
    {
        OtherWorkstation other(env->path("rok.fdb"));
        // The change history's trigger names the column: it goes first.
        QVERIFY(other.run("DROP TRIGGER PLANSZKOLEN_HISTORIA") >= 0);
        // Renaming the CENA column makes the page's reading of the plan fail.
        QVERIFY(other.run("ALTER TABLE PLANSZKOLEN ALTER COLUMN CENA TO CENA2") >= 0);
        // Clears earlier records so only boxes from this refresh would count.
        MessageBoxTestHook::clearRecords();
        // refresh reports the failure by returning false.
        QVERIFY(!page()->refresh());
        QCOMPARE(page()->startStan->text(), QStringLiteral("(nie udało się odczytać)"));
        for (QWidget *w : {page()->startSzkolenia, page()->startKonczace, page()->startBudzet})
            QVERIFY(!w->isVisible());
        // No progress bar is left over from the earlier reading.
        QVERIFY(page()->findChildren<QProgressBar *>().isEmpty());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        // With the column named back, the next refresh succeeds and the budget part shows again.
        QVERIFY(other.run("ALTER TABLE PLANSZKOLEN ALTER COLUMN CENA2 TO CENA") >= 0);
        QVERIFY(page()->refresh());
        QVERIFY(page()->startBudzet->isVisible());
    }
};

// Generates main() that runs every private slot of TstStartPage.
QTEST_MAIN(TstStartPage)
#include "tst_start_page.moc"
