// Times opening the employee browse dataset against a bare client-library
// fetch of the same statement, on a database with many employees.
//
//   bench_browse [ROWS] [RUNS]
//
// Prints the median of each and their ratio.

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/TmyDataBase.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Firebird;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillEmployees(const QString &location, int rows)
{
    fb::Attachment att;
    att.attach(location, "SYSDBA", "masterkey");
    fb::Transaction tra(att, fb::TxMode::ServerDefault);
    tra.start();
    fb::Statement stmt(att);
    // Numbers 0..rows-1 from two small recursive sequences, so one
    // statement fills the table.
    stmt.prepare(tra, QStringLiteral(
        "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS) "
        "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 999), "
        "T AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM T WHERE X < 999), "
        "N AS (SELECT H.X * 1000 + T.X AS I FROM H CROSS JOIN T) "
        "SELECT 'B' || LPAD(I, 7, '0'), 'Imię' || MOD(I, 97), 'Nazwisko' || MOD(I * 7919, %1), "
        "5 + MOD(I, 5), 10 + MOD(I, 8), 18 + MOD(I, 4), '', '', 'Uwagi pracownika ' || I, "
        "IIF(MOD(I, 50) = 0, 'T', ' ') FROM N WHERE I < %1").arg(rows));
    stmt.execute();
    stmt.close();
    tra.commit();
}

// The bare loop: prepare the statement and fetch every row into the
// client's message buffer, nothing else.
qint64 bareFetch(const QString &location, const QString &sql)
{
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IUtil *util = master->getUtilInterface();
    IXpbBuilder *dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, "masterkey");
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1250");
    IProvider *prov = master->getDispatcher();
    const QByteArray path = location.toLocal8Bit();
    IAttachment *att = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    IXpbBuilder *tpb = util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read);
    tpb->insertTag(&st, isc_tpb_wait);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    ITransaction *tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));

    QElapsedTimer timer;
    timer.start();
    const QByteArray text = sql.toLatin1();
    IStatement *stmt = att->prepare(&st, tra, 0, text.constData(), 1, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    qint64 count = 0;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
        ++count;
    rs->close(&st);
    const qint64 elapsed = timer.nsecsElapsed();

    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    att->detach(&st);
    tpb->dispose();
    dpb->dispose();
    prov->release();
    std::printf("  bare fetch: %lld rows\n", count);
    return elapsed;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString(argv[2]).toInt() : 5;

    QTemporaryDir dir;
    qputenv("TRENOVA_DATA_DIR", dir.path().toUtf8());
    AppPaths::resetForTests();
    const QString location = dir.path() + "/bench.fdb";

    DatabaseCreator creator;
    if (!creator.run(location, "SYSDBA", "masterkey", DatabaseCreator::script(true))) {
        std::fprintf(stderr, "creation failed: %s\n", qPrintable(creator.lastError()));
        return 1;
    }
    fillEmployees(location, rows);
    std::printf("database with %d + 13 employees\n", rows);

    TmyDataBase db;
    const QString sql = db.DBFEmployees->effectiveSql();
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return 1;

    std::vector<double> bare, dataset;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(bareFetch(location, sql) / 1e6);
        QElapsedTimer timer;
        timer.start();
        db.reopenBrowse(db.DBFEmployees, 61736);
        // The first screenful as a grid would paint it.
        for (qsizetype r = 0; r < 40 && r < db.DBFEmployees->rowCount(); ++r)
            for (int c = 0; c < db.DBFEmployees->columnCount(); ++c)
                (void)db.DBFEmployees->displayText(r, c);
        dataset.push_back(timer.nsecsElapsed() / 1e6);
        std::printf("  dataset: %lld rows\n", qint64(db.DBFEmployees->rowCount()));
    }
    const double a = median(bare), b = median(dataset);
    std::printf("(a) bare client fetch:       %8.1f ms\n", a);
    std::printf("(b) DBFEmployees open:       %8.1f ms\n", b);
    std::printf("ratio (b)/(a):               %8.2f\n", b / a);
    return 0;
}
