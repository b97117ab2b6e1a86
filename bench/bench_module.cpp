// Times activating the employees module on a database with many employees
// (dataset re-read and grid shown), scrolling to the last row and searching
// a text of the last row, against a bare client-library fetch; then the
// same for the training catalogue with as many trainings.
//
//   bench_module [ROWS] [RUNS]

#include "access/LoginState.h"
#include "app/BrowseModules.h"
#include "app/GridBinder.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "bench/BenchDatabase.h"
#include "data/TmyDataBase.h"
#include "modules/CatalogueModule.h"
#include "modules/EmployeesModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/uOsobowa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const bench::Setup setup = bench::prepare(argc, argv, dir.path());
    if (setup.location.isEmpty())
        return 1;
    const QString &location = setup.location;
    const int runs = setup.runs;
    if (!bench::addTrainings(location, setup.rows))
        return 1;

    TfMain main({"bench", "ENABLEMULTIRUN"});
    TmyDataBase db;
    installDatabaseMessageSink(db);
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;
    LoginState::current().rights.fill(true);
    TfEditBibliotekaAll editBiblioteka;
    TfBiblioteka biblioteka(db, editBiblioteka);
    TfOsobowa card(db, biblioteka);
    BrowseModules browse(main, db);
    BrowseModule &module = installEmployeesModule(browse, main, db, card);
    main.resize(1000, 700);
    main.show();
    QCoreApplication::processEvents();

    std::vector<double> bare, activate, scroll, search;
    const QString sql = db.DBFEmployees->effectiveSql();
    for (int i = 0; i < runs; ++i) {
        bare.push_back(bench::bareFetchMs(location, sql));

        main.SBStart->click();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        main.SBOsobowa->click();
        main.osobowaGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        activate.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        module.dataset->setCurrentRow(module.dataset->rowCount() - 1);
        main.osobowaGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        scroll.push_back(t.nsecsElapsed() / 1e6);

        // A text only the last row shows, searched from the first row.
        const QString wanted = browse.binder(module)->model()->joinedRowText(module.dataset->rowCount() - 1);
        module.dataset->first();
        main.searchFromStart = true;
        t.restart();
        const bool found = browse.findNext(wanted);
        main.osobowaGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        search.push_back(t.nsecsElapsed() / 1e6);
        if (!found || module.dataset->currentRow() != module.dataset->rowCount() - 1)
            std::fprintf(stderr, "search did not reach the last row\n");
    }
    const double a = bench::median(bare), b = bench::median(activate);
    std::printf("rows: %lld\n", qint64(module.dataset->rowCount()));
    std::printf("(a) bare client fetch:            %8.1f ms\n", a);
    std::printf("(b) employees module activated:   %8.1f ms\n", b);
    std::printf("ratio (b)/(a):                    %8.2f\n", b / a);
    std::printf("scroll to the last row:           %8.1f ms\n", bench::median(scroll));
    std::printf("search a text of the last row:    %8.1f ms\n", bench::median(search));

    TfKatalogSzkolen trainingForm(db, biblioteka);
    installCatalogueModule(browse, main, db, trainingForm);
    BrowseModule &trainings = *browse.module("catalogue");
    std::vector<double> cBare, cActivate, cScroll, cSearch;
    const QString catalogueSql = db.DBFKatalogSzkolen->effectiveSql();
    for (int i = 0; i < runs; ++i) {
        cBare.push_back(bench::bareFetchMs(location, catalogueSql));

        main.SBStart->click();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        main.SBKatalog->click();
        main.katalogGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        cActivate.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        trainings.dataset->setCurrentRow(trainings.dataset->rowCount() - 1);
        main.katalogGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        cScroll.push_back(t.nsecsElapsed() / 1e6);

        const QString wanted = browse.binder(trainings)->model()->joinedRowText(trainings.dataset->rowCount() - 1);
        trainings.dataset->first();
        main.searchFromStart = true;
        t.restart();
        const bool found = browse.findNext(wanted);
        main.katalogGrid->viewport()->repaint();
        QCoreApplication::processEvents();
        cSearch.push_back(t.nsecsElapsed() / 1e6);
        if (!found || trainings.dataset->currentRow() != trainings.dataset->rowCount() - 1)
            std::fprintf(stderr, "catalogue search did not reach the last row\n");
    }
    const double ca = bench::median(cBare), cb = bench::median(cActivate);
    std::printf("catalogue rows: %lld\n", qint64(trainings.dataset->rowCount()));
    std::printf("(a) bare client fetch:            %8.1f ms\n", ca);
    std::printf("(b) catalogue module activated:   %8.1f ms\n", cb);
    std::printf("ratio (b)/(a):                    %8.2f\n", cb / ca);
    std::printf("scroll to the last row:           %8.1f ms\n", bench::median(cScroll));
    std::printf("search a text of the last row:    %8.1f ms\n", bench::median(cSearch));
    return 0;
}
