// A demonstration database made today by the program's command line shows
// the present: the start page's figures, the warnings at the first login,
// the training matrix and the commitments, while every fixed demonstration
// row stays as it was.

#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TVtUtilities.h"
#include "data/TrainingMatrix.h"
#include "modules/TrainingMatrixModel.h"
#include "modules/TrainingMatrixPage.h"
#include "app/StartPage.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

QString monthTitle(int months)
{
    const QDate d = QDate::currentDate().addMonths(months);
    return TVtUtilities::monthName(d.month()).toLower() + " " + QString::number(d.year());
}

}  // namespace

class TestDemoToday : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString file;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        ProgramStart::resetProgramState();
        file = env->dataDir() + "/database/demo.fdb";
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TRENOVA_EXECUTABLE, {"--create-database", file, "--demo"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        IniFile ini(TSettings::fileName());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
    }

    void cleanup()
    {
        QCOMPARE(UserSteps::cancelPending(), 0);
        MessageBoxTestHook::disable();
        env.reset();
    }

    // The rows of the demonstration as specified are all there, the new
    // ones below key 100, and the generators still give 101 first.
    void fixedRowsStay()
    {
        OtherWorkstation other(file);
        const QList<QPair<QString, qint64>> counts{
            {"UPDATE PRACOWNICY SET NREW = NREW", 13},
            {"UPDATE HARMONOGRAM SET STATUS = STATUS WHERE IDHARMONOGRAM <= 15", 15},
            {"UPDATE UCZESTNICY SET OBECNY = OBECNY WHERE IDUCZESTNICY <= 67", 67},
            {"UPDATE BUDZET SET ROK = ROK WHERE ROK BETWEEN 2011 AND 2013", 15},
            {"UPDATE PLANSZKOLEN SET ROK = ROK WHERE ROK BETWEEN 2011 AND 2013", 19},
            {"UPDATE HARMONOGRAM SET STATUS = STATUS WHERE IDHARMONOGRAM >= 100", 0},
            {"UPDATE UCZESTNICY SET OBECNY = OBECNY WHERE IDUCZESTNICY >= 100", 0},
            {"UPDATE BUDZET SET ROK = ROK WHERE IDBUDZET >= 100", 0},
            {"UPDATE PLANSZKOLEN SET ROK = ROK WHERE IDPLANSZKOLEN >= 100", 0},
            // The next key the program takes is 101.
            {"UPDATE HARMONOGRAM SET STATUS = STATUS WHERE IDHARMONOGRAM = 80 AND GEN_ID(G_HARMONOGRAM, 0) = 100", 1},
            {"UPDATE UCZESTNICY SET OBECNY = OBECNY WHERE IDUCZESTNICY = 70 AND GEN_ID(G_UCZESTNICY, 0) = 100", 1},
            {"UPDATE BUDZET SET ROK = ROK WHERE IDBUDZET = 16 AND GEN_ID(G_BUDZET, 0) = 100", 1},
            {"UPDATE PLANSZKOLEN SET ROK = ROK WHERE IDPLANSZKOLEN = 20 AND GEN_ID(G_PLANSZKOLEN, 0) = 100", 1},
        };
        for (const auto &[sql, rows] : counts)
            QVERIFY2(other.run(sql) == rows, qPrintable(sql));
    }

    void showsThePresent()
    {
        ProgramStart s;
        // The first login's warnings: what ends within the 30 days from today.
        QStringList warned;
        onModalWindowNamed("fKoniecWaznosci", [&](QWidget *w) {
            const QAbstractItemModel *m = child<QTableView>(w, "koniecWaznosciGrid")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                warned << m->index(r, 4).data().toString();
            w->close();
        });
        QVERIFY(s.logIn());
        warned.sort();
        QCOMPARE(warned, (QStringList{"0002", "0002", "0003", "0004", "0005", "0007", "0007", "0008", "0009"}));

        StartPage *page = s.windows.startPage;
        QTRY_VERIFY(page->startBudzet->isVisible());
        QCOMPARE(page->startMiesiac->text(), QStringLiteral("W tym miesiącu (%1): 1").arg(monthTitle(0)));
        QCOMPARE(page->startNastepnyMiesiac->text(), QStringLiteral("W przyszłym miesiącu (%1): 2").arg(monthTitle(1)));
        QCOMPARE(page->startWaznosci->text(), QStringLiteral("Ważności szkoleń: 6"));
        QCOMPARE(page->startZobowiazania->text(), QStringLiteral("Zobowiązania: 3"));
        // Every cost group has this year's budget; Utrzymanie ruchu (9) is over it.
        for (int ck : {5, 6, 7, 8, 9}) {
            auto *bar = child<QProgressBar>(page, QStringLiteral("startPasek_%1").arg(ck));
            QVERIFY(bar);
            QCOMPARE(bar->property("przekroczono").toBool(), ck == 9);
            QVERIFY(bar->value() > 0);
        }

        // The matrix: last month's safety training valid for a year, licences and the
        // office safety training about to end, the electricians' just ended.
        QTest::mouseClick(child<QToolButton>(&s.main, "SBWymagania"), Qt::LeftButton);
        openPage(&s.main, 1, "wymaganiaZakladki");
        click(&s.main, "macierzPokaz");
        const TrainingMatrix::Matrix &m = s.windows.trainingMatrix->model().matrix();
        QMap<QString, QStringList> byState;  // employee:training symbol, per state
        const QMap<TrainingMatrix::CellState, QString> names{{TrainingMatrix::CellState::Valid, "valid"},
                                                             {TrainingMatrix::CellState::Expiring, "expiring"}};
        for (int r = 0; r < m.employees.size(); ++r)
            for (int c = 0; c < m.trainings.size(); ++c) {
                const auto state = m.cell(r, c).state;
                // Trainings valid without end are the fixed rows' own.
                if (state == TrainingMatrix::CellState::Valid && m.cell(r, c).date == 0)
                    continue;
                if (names.contains(state))
                    byState[names[state]] << m.employees[r].nrew + ":" + m.trainings[c].symbol;
                else if (state == TrainingMatrix::CellState::Expired
                         && m.cell(r, c).date >= TVtUtilities::addDays(TVtUtilities::todayNumber(), -30))
                    byState["just expired"] << m.employees[r].nrew + ":" + m.trainings[c].symbol;
            }
        for (QStringList &l : byState)
            l.sort();
        QCOMPARE(byState["valid"], (QStringList{"0001:BHP-OR", "0003:BHP-OR", "0004:BHP-OR", "0006:BHP-OR",
                                                "0008:BHP-OR", "0010:BHP-OR", "0012:BHP-OR"}));
        QCOMPARE(byState["expiring"], (QStringList{"0002:BHP-AB", "0003:UDT-WJO", "0005:BHP-AB", "0007:BHP-AB",
                                                   "0008:UDT-WJO", "0009:BHP-AB"}));
        QCOMPARE(byState["just expired"], (QStringList{"0006:SEP-E1", "0010:SEP-E1"}));
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }
};

QTEST_MAIN(TestDemoToday)
#include "tst_demo_today.moc"
