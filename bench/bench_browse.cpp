// Times opening the employee browse dataset against a bare client-library
// fetch of the same statement, on a database with many employees.
//
//   bench_browse [ROWS] [RUNS]

#include "bench/BenchDatabase.h"
#include "data/TmyDataBase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // An empty location means the database could not be built, and the benchmark exits with 1.
    const bench::Setup setup = bench::prepare(argc, argv, dir.path());
    if (setup.location.isEmpty())
        return 1;
    const QString &location = setup.location;
    const int runs = setup.runs;

    TmyDataBase db;
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;
    // The dataset's own statement is taken, so the bare fetch and the dataset read exactly the
    // same SQL.
    const QString sql = db.DBFEmployees->effectiveSql();

    std::vector<double> bare, bareCpu, dataset, datasetCpu;
    for (int i = 0; i < runs; ++i) {
        // Each bare fetch attaches on its own, separately from db's connection.
        const bench::Timing b = bench::bareFetch(location, sql);
        bare.push_back(b.wallMs);
        bareCpu.push_back(b.cpuMs);
        bench::Stopwatch timer;
        db.reopenBrowse(db.DBFEmployees, 61736);
        // The first screenful as a grid would paint it.
        for (qsizetype r = 0; r < 40 && r < db.DBFEmployees->rowCount(); ++r)
            for (int c = 0; c < db.DBFEmployees->columnCount(); ++c)
                (void)db.DBFEmployees->displayText(r, c);
        const bench::Timing t = timer.elapsed();
        dataset.push_back(t.wallMs);
        datasetCpu.push_back(t.cpuMs);
    }
    // Medians keep one slow run from moving the figure; with 5 runs the third-smallest is taken.
    const double a = bench::median(bare), b = bench::median(dataset);
    std::printf("rows: %lld\n", qint64(db.DBFEmployees->rowCount()));
    std::printf("(a) bare client fetch:       %8.1f ms\n", a);
    std::printf("(b) DBFEmployees open:       %8.1f ms\n", b);
    std::printf("ratio (b)/(a):               %8.2f\n", b / a);
    // Aim::Ratio with 1.1: the dataset open's wall time should stay within 1.1 times the bare
    // fetch's wall time.
    bench::tableLine("employee browse dataset opened", db.DBFEmployees->rowCount(), {b, bench::median(datasetCpu)}, "ms",
                     "bare fetch of its statement", {a, bench::median(bareCpu)}, bench::Aim::Ratio, 1.1);
    return 0;
}
