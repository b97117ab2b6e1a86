// Times the catalogue report over many trainings, from re-reading the
// catalogue to the written PDF file.
//
//   bench_reports [TRAININGS] [RUNS]

#include "bench/BenchDatabase.h"
#include "data/AppPaths.h"
#include "data/TmyDataBase.h"
#include "data/fb/FbClient.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool addTrainings(const QString &location, int count)
{
    return bench::fill(location, QStringLiteral(
            "INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, CZASTRWANIA, "
            "CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS) "
            BENCH_NUMBERS
            "SELECT 100000 + I, 'Szkolenie zawodowe nr ' || I || ' z ćwiczeniami praktycznymi', 'SZ' || I, 0, "
            "'Opis szkolenia ' || I, 1, 20, 1, '2 dni', 100 + MOD(I, 900) + 0.25, 0, 0, 2, MOD(I, 7) * 50, 0, '', "
            "IIF(MOD(I, 3) = 0, 'N', 'T') FROM N WHERE I < %1").arg(count), "the catalogue");
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Trainings is not clamped, so a non-numeric argument gives 0 and an empty catalogue.
    const int trainings = argc > 1 ? QString(argv[1]).toInt() : 10000;
    // Runs is clamped to at least one (an argument of "0" gives 1), so the median below always has
    // a time to take.
    const int runs = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 3;
    QTemporaryDir dir;
    // The data folder is set before AppPaths is reset, so the paths the program derives point into
    // the temporary folder.
    qputenv("TRENOVA_DATA_DIR", dir.path().toUtf8());
    AppPaths::resetForTests();
    const QString location = dir.path() + "/bench.fdb";
    if (!bench::createEmployeeDatabase(location, 0) || !addTrainings(location, trainings))
        return 1;

    TmyDataBase db;
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;
    TDMRaporty dm(db);
    const QString pdf = dir.path() + "/katalog.pdf";
    // Every run writes the same PDF file, so its size is reported after the last run.
    dm.setPdfTarget(pdf);
    std::vector<double> times;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        if (!ReportCatalog::run(dm, ReportCatalog::Id::Katalog, {})) {
            std::fprintf(stderr, "report failed: %s\n", qPrintable(dm.lastError()));
            return 1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        // The page count is the one from the last run.
        pages = dm.lastPages().pageCount();
    }
    const double ms = bench::median(times);
    // The share of writing the file: the same pages written once more.
    QElapsedTimer write;
    write.start();
    QString error;
    // These are the pages kept from the last run, written again to time writing alone; a write
    // error is not checked.
    dm.lastPages().writePdf(pdf, &error);
    const double writeMs = write.nsecsElapsed() / 1e6;
    std::printf("catalogue report, %d trainings: %d pages, %.0f ms (median of %d), %.1f pages/s, PDF %lld kB; "
                "writing the PDF alone %.0f ms\n",
                trainings, pages, ms, runs, pages / (ms / 1000.0), QFileInfo(pdf).size() / 1024, writeMs);
    return 0;
}
