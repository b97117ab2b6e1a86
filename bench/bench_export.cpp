// Times saving the employees grid of a database with many employees as a
// CSV sheet and as an Excel workbook, as the "do CSV" command does.
//
//   bench_export [ROWS] [RUNS]

#include "access/LoginState.h"
#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchWindows.h"
#include "data/TmyDataBase.h"
#include "modules/EmployeesModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "reports/GridExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The offscreen platform lets QApplication and the windows run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const bench::Setup setup = bench::prepare(argc, argv, dir.path());
    if (setup.location.isEmpty())
        return 1;

    bench::Windows w;
    if (!w.open(setup.location))
        return 1;
    TfMain &main = w.main;
    installEmployeesModule(w.browse, main.host(), w.db, w.card);
    main.show();
    // The module windows are opened by clicking tool buttons found by object name. findChild
    // returns null for a name that is not found, so these names must match the main window's.
    main.findChild<QToolButton *>("SBSlowniki")->click();
    main.findChild<QToolButton *>("SBOsobowa")->click();
    // The events queued by the clicks are processed before the grid is looked up.
    QCoreApplication::processEvents();
    QTableView *grid = main.findChild<QTableView *>("osobowaGrid");

    std::vector<double> table, csv, xlsx;
    qint64 csvBytes = 0, xlsxBytes = 0;
    for (int run = 0; run < setup.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The table of texts is timed on its own. The CSV and Excel figures include building it,
        // as the printed lines say.
        const TextTable texts = GridExport::tableOf(grid);
        table.push_back(timer.nsecsElapsed() / 1e6);
        const QString csvFile = dir.path() + "/pracownicy.csv", xlsxFile = dir.path() + "/pracownicy.xlsx";
        timer.restart();
        if (!GridExport::save(grid, csvFile))
            return 1;
        csv.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // The same call as for the CSV sheet; only the file name's extension differs.
        if (!GridExport::save(grid, xlsxFile))
            return 1;
        xlsx.push_back(timer.nsecsElapsed() / 1e6);
        // Sizes are overwritten each run, so the last run's files are the ones reported.
        csvBytes = QFileInfo(csvFile).size();
        xlsxBytes = QFileInfo(xlsxFile).size();
        // The table must have one more line than the grid has rows; for example, 10000 rows need
        // 10001. Anything else makes the benchmark exit with 1.
        if (texts.size() != grid->model()->rowCount() + 1)
            return 1;
    }
    std::printf("%lld grid rows, median of %d runs\n", static_cast<long long>(grid->model()->rowCount()), setup.runs);
    std::printf("table of texts:   %8.1f ms\n", bench::median(table));
    std::printf("CSV sheet:        %8.1f ms  (%lld bytes, table included)\n", bench::median(csv),
                static_cast<long long>(csvBytes));
    std::printf("Excel workbook:   %8.1f ms  (%lld bytes, table included)\n", bench::median(xlsx),
                static_cast<long long>(xlsxBytes));
    return 0;
}
