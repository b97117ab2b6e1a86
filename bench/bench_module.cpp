// Times activating a browse module on a database with many rows (lookups
// and dataset re-read, grid shown and painted), scrolling to the last row and
// searching a text of the last row, against a bare client-library fetch of
// the same statement; and the memory the process holds.
//
//   bench_module [ROWS] [RUNS]
//
// Each module is one entry of the table in main(): how its page is opened.

#include "access/LoginState.h"
#include "ui/BrowseModules.h"
#include "ui/GridBinder.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchWindows.h"
#include "data/TmyDataBase.h"
#include "modules/CatalogueModule.h"
#include "modules/EmployeesModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/uOsobowa.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Resident and peak resident memory of this process, in MB.
double statusMb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

struct Figures {
    std::vector<double> bareWall, bareCpu, wall, cpu, fetchedWall, scroll, search;
};

// Opens the module's page `runs` times from the start page, each time after
// a bare fetch of the module's statement.
Figures measure(TfMain &main, BrowseModules &browse, BrowseModule &module, const std::function<void()> &openPage,
                const QString &location, int runs)
{
    Figures f;
    bench::Stopwatch clock;
    double fetchedAt = 0;
    QMetaObject::Connection fetched =
        QObject::connect(module.dataset, &Dataset::reset, &main, [&] { fetchedAt = clock.elapsed().wallMs; });
    QTableView *grid = module.grid;
    for (int i = 0; i < runs; ++i) {
        const bench::Timing bare = bench::bareFetch(location, module.dataset->effectiveSql());
        f.bareWall.push_back(bare.wallMs);
        f.bareCpu.push_back(bare.cpuMs);

        main.SBStart->click();
        QCoreApplication::processEvents();
        clock.restart();
        openPage();
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        const bench::Timing shown = clock.elapsed();
        f.wall.push_back(shown.wallMs);
        f.cpu.push_back(shown.cpuMs);
        f.fetchedWall.push_back(fetchedAt);

        bench::Stopwatch t;
        module.dataset->setCurrentRow(module.dataset->rowCount() - 1);
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        f.scroll.push_back(t.elapsed().wallMs);

        // A text only the last row shows, searched from the first row.
        const QString wanted = browse.binder(module)->model()->joinedRowText(module.dataset->rowCount() - 1);
        module.dataset->first();
        main.host().searchFromStart = true;
        t.restart();
        const bool found = browse.findNext(wanted);
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        f.search.push_back(t.elapsed().wallMs);
        if (!found || module.dataset->currentRow() != module.dataset->rowCount() - 1)
            std::fprintf(stderr, "search did not reach the last row\n");
    }
    QObject::disconnect(fetched);
    return f;
}

void report(const char *name, const BrowseModule &module, const Figures &f)
{
    using bench::median;
    std::printf("%s, rows: %lld\n", name, qint64(module.dataset->rowCount()));
    std::printf("(a) bare client fetch:          %8.1f ms wall %8.1f ms processor\n", median(f.bareWall),
                median(f.bareCpu));
    std::printf("(b) module activated:           %8.1f ms wall %8.1f ms processor\n", median(f.wall), median(f.cpu));
    std::printf("    of which rows fetched:      %8.1f ms wall\n", median(f.fetchedWall));
    std::printf("ratio (b)/(a):                  %8.2f wall     %8.2f processor\n", median(f.wall) / median(f.bareWall),
                median(f.cpu) / median(f.bareCpu));
    std::printf("scroll to the last row:         %8.1f ms\n", median(f.scroll));
    std::printf("search a text of the last row:  %8.1f ms\n", median(f.search));
    const std::string work = std::string(name) + " module activation";
    bench::tableLine(work.c_str(), module.dataset->rowCount(), {median(f.wall), median(f.cpu)}, "ms",
                     "bare fetch of its statement", {median(f.bareWall), median(f.bareCpu)}, bench::Aim::Ratio, 1.1);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const bench::Setup setup = bench::prepare(argc, argv, dir.path());
    if (setup.location.isEmpty() || !bench::addTrainings(setup.location, setup.rows))
        return 1;

    bench::Windows w;
    if (!w.open(setup.location))
        return 1;
    TfMain &main = w.main;
    TmyDataBase &db = w.db;
    BrowseModules &browse = w.browse;
    TfOsobowa &card = w.card;
    TfKatalogSzkolen trainingForm(db, w.biblioteka);
    main.resize(1000, 700);
    main.show();
    QCoreApplication::processEvents();
    std::printf("before the first activation: resident %.1f MB, peak %.1f MB\n", statusMb("VmRSS"), statusMb("VmHWM"));

    // The modules measured: name, description, how the user opens its page.
    struct Measured {
        const char *name;
        BrowseModule &module;
        std::function<void()> openPage;
    };
    const auto catalogue = installCatalogueModule(browse, main.host(), db, trainingForm);
    const std::vector<Measured> modules = {
        {"employees", installEmployeesModule(browse, main.host(), db, card), [&main] { main.findChild<QToolButton *>("SBOsobowa")->click(); }},
        {"catalogue", *browse.module("catalogue"), [&main] { main.findChild<QToolButton *>("SBKatalog")->click(); }},
    };
    for (const Measured &m : modules) {
        const Figures f = measure(main, browse, m.module, m.openPage, setup.location, setup.runs);
        report(m.name, m.module, f);
    }
    std::printf("resident %.1f MB, peak %.1f MB\n", statusMb("VmRSS"), statusMb("VmHWM"));
    bench::tableLine("peak memory, both modules activated", setup.rows, {statusMb("VmHWM"), 0}, "MB", "", {}, bench::Aim::Value, 140);
    return 0;
}
