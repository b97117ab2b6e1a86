// Times opening the employee browse dataset against a bare client-library
// fetch of the same statement, on a database with many employees.
//
//   bench_browse [ROWS] [RUNS]

#include "bench/BenchDatabase.h"
#include "data/TmyDataBase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const bench::Setup setup = bench::prepare(argc, argv, dir.path());
    if (setup.location.isEmpty())
        return 1;
    const QString &location = setup.location;
    const int runs = setup.runs;

    TmyDataBase db;
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;
    const QString sql = db.DBFEmployees->effectiveSql();

    std::vector<double> bare, dataset;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(bench::bareFetchMs(location, sql));
        QElapsedTimer timer;
        timer.start();
        db.reopenBrowse(db.DBFEmployees, 61736);
        // The first screenful as a grid would paint it.
        for (qsizetype r = 0; r < 40 && r < db.DBFEmployees->rowCount(); ++r)
            for (int c = 0; c < db.DBFEmployees->columnCount(); ++c)
                (void)db.DBFEmployees->displayText(r, c);
        dataset.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double a = bench::median(bare), b = bench::median(dataset);
    std::printf("rows: %lld\n", qint64(db.DBFEmployees->rowCount()));
    std::printf("(a) bare client fetch:       %8.1f ms\n", a);
    std::printf("(b) DBFEmployees open:       %8.1f ms\n", b);
    std::printf("ratio (b)/(a):               %8.2f\n", b / a);
    return 0;
}
