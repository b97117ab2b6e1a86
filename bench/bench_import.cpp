// Times the employee import of a generated sheet (reading it, verifying
// every row against the database, inserting them in one transaction)
// against the same rows inserted with a bare prepared statement through the
// client library, on a database that already holds many employees.
//
//   bench_import [SHEET_ROWS] [RUNS] [--no-history]
//
// With --no-history the employees' change-history trigger is dropped first,
// so the same import runs without recording: the two imports' figures give
// the cost of the history.

#include "ui/uMessageBoxes.h"
#include "bench/BenchDatabase.h"
#include "data/AppPaths.h"
#include "data/TmyDataBase.h"
#include "import/uImportPracownik.h"

#include <firebird/Interface.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

using namespace Firebird;

namespace {

// Employees put in the database before any timing, so both the bare inserts and the import work
// against a filled table.
constexpr int kExistingEmployees = 10000;

// Builds a semicolon-separated sheet with one CRLF-ended line per row. Row i starts with prefix +
// i, so prefix "I0-" and i = 5 give I0-5. The surname is Nazwisko(i mod 977), so surnames repeat
// every 977 rows.
QByteArray sheet(const QByteArray &prefix, int rows)
{
    QByteArray text;
    for (int i = 0; i < rows; ++i)
        text += prefix + QByteArray::number(i) + ";Imi\xea;Nazwisko" + QByteArray::number(i % 977)
                + ";;Produkcja;Magazynier;I - pracownicy fizyczni;uwagi " + QByteArray::number(i) + "\r\n";
    return text;
}

// The same rows through the client library alone: one prepared insert, one
// transaction.
bench::Timing bareInsert(const QString &location, const QByteArray &prefix, int rows)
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
    // Attaching is not timed.
    IAttachment *att = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));

    // Timing starts before the transaction and ends after the commit, so both are counted, unlike
    // bareFetch, where starting the transaction falls outside.
    bench::Stopwatch timer;
    // A zero-length parameter block gives the server's default transaction options.
    ITransaction *tra = att->startTransaction(&st, 0, nullptr);
    // The floor records no history: the triggers are told that the rows are
    // bulk additions, as the import tells them, and nothing is added at the
    // commit.
    att->execute(&st, tra, 0,
                 "EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
                 "X = RDB$SET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO', '1'); END",
                 1,
                 nullptr, nullptr, nullptr, nullptr);
    // Prepared once and executed for each row with the same buffer. 1 is the SQL dialect; no flags
    // are set.
    IStatement *stmt = att->prepare(&st, tra, 0,
                                    "INSERT INTO PRACOWNICY( NREW, NAZWISKO, IMIE, CK, STANOWISKO, KATEGORIA, LOGIN, "
                                    "HASLO, INNE, STATUS ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )",
                                    1, 0);
    IMessageMetadata *meta = stmt->getInputMetadata(&st);
    // The buffer is laid out by the input metadata, and each parameter is written at its offset.
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    const unsigned count = meta->getCount(&st);
    // For a VARCHAR parameter, writes a 2-byte length and then the bytes. For a fixed-length
    // parameter, fills the field with spaces and then copies the value over its start. For
    // example, "uwagi 7" into a VARCHAR gives length 7 followed by its 7 bytes.
    auto text = [&](unsigned i, const QByteArray &value) {
        unsigned char *at = buffer.data() + meta->getOffset(&st, i);
        if (meta->getType(&st, i) == SQL_VARYING) {
            const auto length = std::uint16_t(value.size());
            std::memcpy(at, &length, 2);
            std::memcpy(at + 2, value.constData(), size_t(value.size()));
        } else {
            std::memset(at, ' ', meta->getLength(&st, i));
            std::memcpy(at, value.constData(), size_t(value.size()));
        }
    };
    // Writes 4 bytes at the parameter's offset; used for CK, STANOWISKO and KATEGORIA.
    auto integer = [&](unsigned i, int value) {
        std::memcpy(buffer.data() + meta->getOffset(&st, i), &value, 4);
    };
    // Every null indicator is cleared once. No parameter is set to null later, so they need no
    // reset per row.
    for (unsigned i = 0; i < count; ++i)
        std::memset(buffer.data() + meta->getNullOffset(&st, i), 0, 2);
    // Row r carries prefix + r as its number and Nazwisko(r mod 977) as its surname, like line r
    // of sheet().
    for (int r = 0; r < rows; ++r) {
        text(0, prefix + QByteArray::number(r));
        text(1, "Nazwisko" + QByteArray::number(r % 977));
        text(2, "Imi\xea");
        integer(3, 5);
        integer(4, 11);
        integer(5, 18);
        text(6, "");
        text(7, "");
        text(8, "uwagi " + QByteArray::number(r));
        text(9, " ");
        stmt->execute(&st, tra, meta, buffer.data(), nullptr, nullptr);
    }
    // The commit is inside the timing.
    tra->commit(&st);
    const bench::Timing elapsed = timer.elapsed();
    meta->release();
    stmt->free(&st);
    att->detach(&st);
    dpb->dispose();
    prov->release();
    return elapsed;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The defaults are 10000 sheet rows and 3 runs.
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 3;
    // --no-history is recognised only as the third argument, so SHEET_ROWS and RUNS must come
    // before it.
    const bool withoutHistory = argc > 3 && QByteArray(argv[3]) == "--no-history";
    QTemporaryDir dir;
    qputenv("TRENOVA_DATA_DIR", dir.path().toUtf8());
    AppPaths::resetForTests();
    const QString location = dir.path() + "/bench.fdb";
    // The database is built once. Each run adds 2 × rows employees, so later runs work against a
    // larger table.
    if (!bench::createEmployeeDatabase(location, kExistingEmployees))
        return 1;
    // The trigger is dropped in its own committed transaction, before any timing.
    if (withoutHistory && !bench::fill(location, QStringLiteral("DROP TRIGGER PRACOWNICY_HISTORIA"), "no history"))
        return 1;

    std::vector<double> bare, bareCpu, load, verify, import, work, workCpu;
    for (int run = 0; run < runs; ++run) {
        // Run-specific prefixes keep the numbers distinct, between runs and between the bare
        // inserts ("R0-") and the import ("I0-").
        const bench::Timing b = bareInsert(location, "R" + QByteArray::number(run) + "-", rows);
        bare.push_back(b.wallMs);
        bareCpu.push_back(b.cpuMs);

        // Each run opens a fresh connection and import window.
        TmyDataBase db;
        if (!db.connect(location, "SYSDBA", "masterkey"))
            return 1;
        // The test hook answers message boxes from a queue instead of waiting for a user, so each
        // answer is queued before the call that asks.
        MessageBoxTestHook::enable();
        TfImportPracownik window(db);
        window.progressRows = rows * 2;  // no progress window in the figures
        const QString file = dir.path() + "/arkusz.csv";
        QFile out(file);
        // A sheet that cannot be written ends the benchmark with 1.
        if (!out.open(QIODevice::WriteOnly) || out.write(sheet("I" + QByteArray::number(run) + "-", rows)) < 0)
            return 1;
        out.close();

        bench::Stopwatch timer;
        MessageBoxTestHook::queueAnswer(false);
        window.loadSheet(file);
        load.push_back(timer.elapsed().wallMs);
        // Combo i gets item i + 1; for example, combo 0 gets item 1. This is done between reading
        // the sheet and verifying.
        for (int i = 0; i < TfImportPracownik::ListCount; ++i)
            window.cb[size_t(i)]->setCurrentIndex(i + 1);
        // both spans verify and import together for the ratio against bare inserts, while timer is
        // restarted to give each step its own figure.
        bench::Stopwatch both;
        timer.restart();
        window.verify();
        verify.push_back(timer.elapsed().wallMs);
        timer.restart();
        MessageBoxTestHook::queueAnswer(true);
        window.import();
        import.push_back(timer.elapsed().wallMs);
        const bench::Timing w = both.elapsed();
        work.push_back(w.wallMs);
        workCpu.push_back(w.cpuMs);
        const QString said = MessageBoxTestHook::lastText();
        // Success is judged from the last message's text. It must end with the added-row count,
        // for example "Dodano wierszy: 10000." for 10000 rows.
        if (!said.endsWith(QStringLiteral("Dodano wierszy: %1.").arg(rows))) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(said));
            return 1;
        }
        // The hook is turned off at the end of each run and turned on again in the next.
        MessageBoxTestHook::disable();
    }
    using bench::median;
    const double b = median(bare), l = median(load), v = median(verify), i = median(import);
    std::printf("sheet of %d rows, %d employees already there, median of %d runs, %s\n", rows, kExistingEmployees, runs,
                withoutHistory ? "change history not recorded" : "change history recorded");
    std::printf("bare prepared inserts:     %8.1f ms wall %8.1f ms processor\n", b, median(bareCpu));
    std::printf("reading the sheet:         %8.1f ms\n", l);
    std::printf("verification:              %8.1f ms\n", v);
    std::printf("import:                    %8.1f ms\n", i);
    std::printf("verify + import:           %8.1f ms wall %8.1f ms processor\n", median(work), median(workCpu));
    // Wall and processor ratios of the combined work to the bare inserts.
    std::printf("verify + import / bare:    %8.2f wall     %8.2f processor\n", median(work) / b,
                median(workCpu) / median(bareCpu));
    // Adds the medians of the three phases. This need not equal the median of the per-run sums.
    std::printf("read + verify + import / bare: %4.2f\n", (l + v + i) / b);
    // Aim::Ratio with 1.5: verify plus import should take at most 1.5 times the bare inserts' wall
    // time.
    bench::tableLine("employee import, verify + import", rows, {median(work), median(workCpu)}, "ms",
                     "bare prepared inserts",
                     {b, median(bareCpu)}, bench::Aim::Ratio, 1.5);
    return 0;
}
