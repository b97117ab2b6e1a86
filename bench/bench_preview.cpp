// Opens the preview of the catalogue report over many trainings: the time
// from handing the pages to the preview until its window shows the first
// page, and the memory the open preview takes (the growth of the peak
// resident size while it opens).
//
//   bench_preview [TRAININGS]

#include "bench/BenchDatabase.h"
#include "data/AppPaths.h"
#include "data/TmyDataBase.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QPixmap>
#include <cstdio>

namespace {

// A field of /proc/self/status, kB.
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(QLatin1String(field)))
                       .match(QString::fromLatin1(f.read(64 * 1024)));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Starts the peak resident size afresh from the current size.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int trainings = argc > 1 ? QString(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    qputenv("TRENOVA_DATA_DIR", dir.path().toUtf8());
    AppPaths::resetForTests();
    const QString location = dir.path() + "/bench.fdb";
    if (!bench::createEmployeeDatabase(location, 0) || !bench::addTrainings(location, trainings))
        return 1;

    TmyDataBase db;
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;
    TDMRaporty dm(db);
    // The pages laid out once, as for a file; then shown.
    dm.setPdfTarget(dir.path() + "/katalog.pdf");
    QElapsedTimer prepare;
    prepare.start();
    if (!ReportCatalog::run(dm, ReportCatalog::Id::Katalog, {})) {
        std::fprintf(stderr, "report failed: %s\n", qPrintable(dm.lastError()));
        return 1;
    }
    const double prepareMs = prepare.nsecsElapsed() / 1e6;
    const ReportEngine::PreparedReport pages = dm.lastPages();
    dm.setPdfTarget(QString());

    resetPeak();
    const qint64 rssBefore = statusKb("VmRSS");
    double shownMs = -1;
    qint64 peakShown = -1;
    QElapsedTimer timer;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("fPreview") || !w->isVisible())
            return;
        poll.stop();
        QCoreApplication::processEvents();
        // Drawn as the screen would draw it: the first page included.
        const QPixmap shot = w->grab();
        shownMs = timer.nsecsElapsed() / 1e6;
        peakShown = statusKb("VmHWM");
        w->close();
    });
    poll.start();
    timer.start();
    dm.showPages(pages, QStringLiteral("Katalog"));
    std::printf("catalogue preview, %d trainings: %d pages (laid out and written in %.0f ms); first page shown "
                "after %.0f ms; resident %lld kB before, peak %lld kB while shown (+%lld kB)\n",
                trainings, pages.pageCount(), prepareMs, shownMs, rssBefore, peakShown, peakShown - rssBefore);
    return shownMs >= 0 ? 0 : 1;
}
