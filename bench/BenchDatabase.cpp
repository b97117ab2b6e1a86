/*
 * Builds the benchmark databases and the bare client-library measurements that the application's
 * own code is compared against. prepare reads the command line and points the data directory at
 * the given folder. It then builds the database through createEmployeeDatabase, which runs the
 * creation script and one generated INSERT ... SELECT through fill. bareFetch attaches through the
 * Firebird interfaces directly and times only the prepare and fetch, using a Stopwatch that reads
 * the wall clock and the process's processor clock together. median and tableLine reduce the
 * per-run figures and report them.
 */
#include "BenchDatabase.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/fb/FbClient.h"

#include <firebird/Interface.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Firebird;

bench::Setup bench::prepare(int argc, char *argv[], const QString &folder)
{
    Setup setup;
    // toInt gives 0 for text that is not a number, so no employees are generated (WHERE I < 0).
    if (argc > 1)
        setup.rows = QString(argv[1]).toInt();
    // qMax keeps at least one run, so median always gets a value; for example, "0" becomes 1.
    if (argc > 2)
        setup.runs = qMax(1, QString(argv[2]).toInt());
    // The folder becomes the data directory through TRENOVA_DATA_DIR followed by
    // AppPaths::resetForTests. The import and matrix benchmarks repeat the same two steps.
    qputenv("TRENOVA_DATA_DIR", folder.toUtf8());
    AppPaths::resetForTests();
    const QString location = folder + "/bench.fdb";
    // location stays empty on failure, and every caller tests that to exit with 1.
    if (createEmployeeDatabase(location, setup.rows))
        setup.location = location;
    return setup;
}

bool bench::createEmployeeDatabase(const QString &location, int rows)
{
    DatabaseCreator creator;
    // A failed creation is printed on standard error and stops before any insert.
    if (!creator.run(location, "SYSDBA", "masterkey", DatabaseCreator::script(true))) {
        std::fprintf(stderr, "creation failed: %s\n", qPrintable(creator.lastError()));
        return false;
    }
    return fill(location, QStringLiteral(
            "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS) "
            BENCH_NUMBERS
            "SELECT 'B' || LPAD(I, 7, '0'), 'Imię' || MOD(I, 97), 'Nazwisko' || MOD(I * 7919, %1), "
            "5 + MOD(I, 5), 10 + MOD(I, 8), 18 + MOD(I, 4), '', '', 'Uwagi pracownika ' || I, "
            "IIF(MOD(I, 50) = 0, 'T', ' ') FROM N WHERE I < %1").arg(rows), "the register");
}

// Attaches once, starts one transaction in the server's default mode, then prepares, executes and
// commits one statement. Any fb::Error is printed with `what` and becomes false. The statement
// text is not checked, so DDL such as DROP TRIGGER goes through it as well.
bool bench::fill(const QString &location, const QString &insertSql, const char *what)
{
    try {
        fb::Attachment att;
        att.attach(location, "SYSDBA", "masterkey");
        fb::Transaction tra(att, fb::TxMode::ServerDefault);
        tra.start();
        fb::Statement stmt(att);
        stmt.prepare(tra, insertSql);
        stmt.execute();
        stmt.close();
        tra.commit();
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "filling %s failed: %s\n", what, qPrintable(e.message()));
        return false;
    }
    return true;
}

// Keys run from 1000 to 999 + rows; for example, 200 rows give 1000..1199. Every tenth row gets
// status ' ' instead of 'T'.
bool bench::addTrainings(const QString &location, int rows)
{
    return fill(location, QStringLiteral(
            "INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, OPIS, MINOSOB, MAXOSOB, RWAZNOSC, "
            "CZASTRWANIA, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, INNE, STATUS) "
            BENCH_NUMBERS
            "SELECT 1000 + I, 'Szkolenie ' || MOD(I * 7919, %1), 'S' || I, 22 + MOD(I, 8), "
            "'Opis szkolenia numer ' || I, 1 + MOD(I, 5), 6 + MOD(I, 20), MOD(I, 5), MOD(I, 9) || ' dni', "
            "100 + MOD(I, 5000) + 0.5, 30 + MOD(I, 7), 37 + MOD(I, 6), MOD(I, 5), MOD(I, 3) * 500, 48 + MOD(I, 3), "
            "'', IIF(MOD(I, 10) = 0, ' ', 'T') FROM N WHERE I < %1").arg(rows), "the catalogue");
}

namespace {

// Joins the clock's seconds and nanoseconds into one nanosecond count; for example, 2 s and 500 ns
// give 2000000500.
qint64 nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

void bench::Stopwatch::restart()
{
    // Both clocks are read together, so elapsed reports wall and processor time over the same
    // stretch.
    m_wallNs = nowNs(CLOCK_MONOTONIC);
    m_cpuNs = nowNs(CLOCK_PROCESS_CPUTIME_ID);
}

bench::Timing bench::Stopwatch::elapsed() const
{
    // Nanosecond differences divided by 1e6 give milliseconds; for example, 1500000 ns becomes
    // 1.5.
    return {(nowNs(CLOCK_MONOTONIC) - m_wallNs) / 1e6, (nowNs(CLOCK_PROCESS_CPUTIME_ID) - m_cpuNs) / 1e6};
}

double bench::bareFetchMs(const QString &location, const QString &sql) { return bareFetch(location, sql).wallMs; }

// Only the prepare, opening the cursor, the fetch loop and closing the cursor are timed.
// Attaching, starting the transaction and the releases fall outside. Errors are thrown through
// ThrowStatusWrapper and are not caught here.
bench::Timing bench::bareFetch(const QString &location, const QString &sql)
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
    // A read-only, read-committed, record-version transaction that waits on conflicts: the fetch
    // takes no write locks and sees committed rows.
    tpb->insertTag(&st, isc_tpb_read);
    tpb->insertTag(&st, isc_tpb_wait);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    ITransaction *tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));

    Stopwatch timer;
    const QByteArray text = sql.toLatin1();
    // A length of 0 passes the text as null-terminated, and 1 is the SQL dialect.
    IStatement *stmt = att->prepare(&st, tra, 0, text.constData(), 1, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    // One buffer the size of the output message receives each row in turn, so fetched rows are
    // overwritten rather than kept.
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    // fetchNext returns RESULT_OK for each row and stops at the end. The empty body is intended:
    // only the fetch is measured.
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
    }
    rs->close(&st);
    // The timer stops after the cursor is closed and before anything is released.
    const Timing elapsed = timer.elapsed();

    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    att->detach(&st);
    tpb->dispose();
    dpb->dispose();
    prov->release();
    return elapsed;
}

// values is taken by value, so sorting leaves the caller's vector as it is. For an even count the
// upper middle value is returned; for example, {3,1,4,2} sorts to {1,2,3,4} and gives 3. At least
// one value is needed.
double bench::median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void bench::tableLine(const char *work, qint64 rows, Timing measured, const char *unit, const char *limit,
                      Timing limitTime, Aim kind, double aim)
{
    // %g prints the aim compactly, so 1.1 stays 1.1 and 200 prints as 200.
    std::printf("TABLE|%s|%lld|%.1f|%.1f|%s|%s|%.1f|%.1f|%s|%g\n", work, rows, measured.wallMs, measured.cpuMs, unit,
                limit, limitTime.wallMs, limitTime.cpuMs, kind == Aim::Ratio ? "ratio" : "value", aim);
    std::fflush(stdout);
}
