// Every grid of the program has one look and columns that fit the texts
// they are meant to show.

#include "access/uUserzy.h"
#include "app/AppWindows.h"
#include "app/uMain.h"
#include "modules/uBiblioteka.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

// Checks that the program's grids share one look and that chosen columns are wide enough for their
// longest expected text. One main window and its set of windows are built once in initTestCase and
// shared by every test function. grid() picks a window by its name and then the table inside it by
// object name. oneLook requires a hidden row-number header, the same row height as the employees
// grid, a height under two text lines and a stretching last column. columnsFitTheirTexts requires
// each listed column to be at least as wide as its text plus the focus-frame margin on both sides.
class TestGrids : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfMain> main;
    std::unique_ptr<AppWindows> windows;

    QTableView *grid(const QString &window, const QString &name)
    {
        // Any window name other than "fMain" or "fUserzy" falls through to the dictionary window,
        // so a misspelt name searches that window.
        QWidget *w = window == "fMain" ? static_cast<QWidget *>(main.get())
                     : window == "fUserzy" ? static_cast<QWidget *>(windows->userzy.get())
                                           : static_cast<QWidget *>(windows->biblioteka.get());
        return child<QTableView>(w, name);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        main = std::make_unique<TfMain>(QStringList{"trenova", "ENABLEMULTIRUN"});
        // The window set is built from the main window, which is why cleanupTestCase releases
        // windows before main.
        windows = std::make_unique<AppWindows>(*main);
    }

    void cleanupTestCase()
    {
        windows.reset();
        main.reset();
    }

    void oneLook_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::newRow("employees") << "fMain" << "osobowaGrid";
        QTest::newRow("users") << "fUserzy" << "UserzyGRID";
        QTest::newRow("dictionary") << "fBiblioteka" << "GridCKNUM";
    }

    // No row numbers, rows one line of text high, the last column filling.
    void oneLook()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QTableView *view = grid(window, name);
        QVERIFY(view->verticalHeader()->isHidden());
        // The employees grid is the reference row height, so for its own row this comparison
        // always holds and only the other grids are really checked.
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), child<QTableView>(main.get(), "osobowaGrid")->verticalHeader()->defaultSectionSize());
        // Anything under two font heights means a row holds exactly one line of text.
        QVERIFY(view->verticalHeader()->defaultSectionSize() < 2 * view->fontMetrics().height());
        QVERIFY(view->horizontalHeader()->stretchLastSection());
    }

    void columnsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("widest");
        QTest::newRow("employee number") << "fMain" << "osobowaGrid" << 1 << "12345678901234567890";
        QTest::newRow("dismissed marker title") << "fMain" << "osobowaGrid" << 0 << "Zw.?";
        QTest::newRow("grading category title") << "fMain" << "osobowaGrid" << 5 << "Kat. zaszereg.";
        QTest::newRow("login") << "fUserzy" << "UserzyGRID" << 0 << "ID Użytkownika";
    }

    void columnsFitTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QString, widest);
        QTableView *view = grid(window, name);
        // The text between the cell's margins of the focus frame.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // On failure the message shows the actual column width.
        QVERIFY2(view->columnWidth(column) >= view->fontMetrics().horizontalAdvance(widest) + 2 * margin,
                 qPrintable(QString::number(view->columnWidth(column))));
    }
};

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
