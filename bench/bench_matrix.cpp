// Times reading the training matrix of many employees: the statements of
// one read-only transaction and the fill in memory, for all employees in
// service and for one cost group, in two databases:
//
//   typical: 60 positions, 5 cost groups and 4 grading categories; each of
//            200 catalogue trainings is required for one of them (a few for
//            two), so an employee needs about ten trainings;
//   dense:   the 8 positions, 5 cost groups and 4 categories of the
//            demonstration data, each training required for one of them by
//            turns: an employee needs about 45 trainings.
//
//   bench_matrix [EMPLOYEES] [RUNS]
//
// Every training has 30 runs over the years, the last three not yet
// finished. An employee took part in one to three runs of each training
// required of him (the average is printed), one time in ten absent. The
// participations are inserted in bulk without the summary's trigger, and the
// summary is then filled as the login fills it in an older database (timed).
// Also timed: participants added one at a time, each in a write of its own,
// with and without the summary's triggers, and a run with its list finished.

#include "bench/BenchDatabase.h"
#include "data/AppPaths.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "data/TrainingMatrix.h"
#include "data/fb/FbError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace {

constexpr int kTrainings = 200;
constexpr int kRunsPerTraining = 30;
constexpr int kFinishedRuns = 27;

// Bench employees (numbers "B" and seven digits) are spread over 60
// positions, 100..159.
const char *const kTypicalPositions =
    "UPDATE PRACOWNICY SET STANOWISKO = 100 + MOD(CAST(SUBSTRING(NREW FROM 2) AS INTEGER) * 7, 60) "
    "WHERE NREW STARTING WITH 'B'";

// Training 1000 + T: T < 10 for a category, T < 30 for a cost group, the
// rest for a position; every 29th once more for a category.
const char *const kTypicalRequirements =
    "INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) " BENCH_NUMBERS
    "SELECT 1000 + I, 1000 + MOD(I, 200), "
    "IIF(I < 200 AND MOD(I, 200) >= 10 AND MOD(I, 200) < 30, 5 + MOD(I, 5), 0), "
    "IIF(I < 200 AND MOD(I, 200) >= 30, 100 + MOD(I, 60), 0), "
    "IIF(MOD(I, 200) < 10 OR I >= 200, 18 + MOD(I, 4), 0), '' "
    "FROM N WHERE I < 200 OR (I < 400 AND MOD(I, 29) = 0)";

// Training 1000 + T for cost group 5..9, position 10..17 or category 18..21
// by turns; every seventh also for a second group.
const char *const kDenseRequirements =
    "INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) " BENCH_NUMBERS
    "SELECT 1000 + I, 1000 + MOD(I, 200), "
    "IIF(MOD(I, 3) = 0, 5 + MOD(I, 5), 0), IIF(MOD(I, 3) = 1, 10 + MOD(I, 8), 0), "
    "IIF(MOD(I, 3) = 2, 18 + MOD(I, 4), 0), '' FROM N "
    "WHERE I < 200 OR (I < 400 AND MOD(I, 7) = 0)";

bool addRunsAndParticipants(const QString &location)
{
    // (Divisions in dialect 1 give fractions: only whole quotients are
    // divided.) Run R of training T: IDHARMONOGRAM 100000 + T * 30 + R, two
    // days in the year 2017 + R / 3, finished when R < 27; the last three in
    // 2027, not yet finished.
    return bench::fill(location, QStringLiteral("COMMENT ON TABLE STANSZKOLEN IS NULL"), "the summary's mark")
           && bench::fill(location, QStringLiteral("ALTER TRIGGER UCZESTNICY_STANSZKOLEN INACTIVE"), "the trigger")
           && bench::fill(location, QStringLiteral(
               "INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
               "LOKALIZACJA, OCENA, INNE, STATUS) " BENCH_NUMBERS
               "SELECT 100000 + I, 1000 + (I - MOD(I, %1)) / %1, "
               "IIF(MOD(I, %1) < %2, 2017 + (MOD(I, %1) - MOD(I, 3)) / 3, 2027) * 10000 "
               "+ (1 + MOD(I, 12)) * 100 + 1 + MOD(I, 27), "
               "IIF(MOD(I, %1) < %2, 2017 + (MOD(I, %1) - MOD(I, 3)) / 3, 2027) * 10000 "
               "+ (1 + MOD(I, 12)) * 100 + 2 + MOD(I, 27), "
               "1000, 0, 0, '', 0, '', IIF(MOD(I, %1) < %2, 'T', 'N') FROM N WHERE I < %3")
               .arg(kRunsPerTraining).arg(kFinishedRuns).arg(kTrainings * kRunsPerTraining),
               "the runs")
           // Participation K (0..2) of employee E in a training T required
           // of him: run (E * 11 + T * 13 + K * 7) mod 30; the second one
           // when (E + T) mod 4 is not 0, the third when E + T is odd; one
           // in ten absent; valid three years after the run, without end for
           // every fifth training.
           && bench::fill(location, QStringLiteral(
               "INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
               "KWOTAZOBOWIAZANIA, INNE, OBECNY) "
               "WITH K AS (SELECT 0 AS K FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE "
               "UNION ALL SELECT 2 FROM RDB$DATABASE), "
               "E AS (SELECT NREW, CK, STANOWISKO, KATEGORIA, CAST(SUBSTRING(NREW FROM 2) AS INTEGER) AS E "
               "FROM PRACOWNICY WHERE NREW STARTING WITH 'B'), "
               "W AS (SELECT DISTINCT E.NREW, E.E, W.IDSZKOLENIA - 1000 AS T FROM E JOIN WYMAGANIA W ON "
               "(W.CK=E.CK AND W.CK<>0) OR (W.STANOWISKO=E.STANOWISKO AND W.STANOWISKO<>0) OR "
               "(W.KATEGORIA=E.KATEGORIA AND W.KATEGORIA<>0)), "
               "R AS (SELECT W.NREW, W.E, W.T, K.K, 100000 + W.T * %1 + MOD(W.E * 11 + W.T * 13 + K.K * 7, %1) AS H "
               "FROM W CROSS JOIN K WHERE K.K = 0 OR (K.K = 1 AND MOD(W.E + W.T, 4) <> 0) "
               "OR (K.K = 2 AND MOD(W.E + W.T, 2) = 1)) "
               "SELECT GEN_ID(G_UCZESTNICY, 1), R.NREW, R.H, 100, 0, "
               "IIF(MOD(R.T, 5) = 0, 0, HR.DATADO + 30000), 0, 0, '', IIF(MOD(R.E + R.K, 10) = 3, ' ', 'T') "
               "FROM R JOIN HARMONOGRAM HR ON HR.IDHARMONOGRAM = R.H").arg(kRunsPerTraining),
               "the participants")
           && bench::fill(location, QStringLiteral("ALTER TRIGGER UCZESTNICY_STANSZKOLEN ACTIVE"), "the trigger");
}

// Participants added one at a time with the program's own statement, each
// in a write of its own, in blocks with the summary's triggers on and off by
// turns; the median per participant of each. Then one run of 40 listed
// employees finished, with the triggers (its 40 pairs recomputed).
bool measureWrites(TmyDataBase &db, const QString &location)
{
    constexpr int kBlocks = 6, kPerBlock = 100;
    std::vector<double> with, without;
    qint64 key = 50000000;
    for (int b = 0; b < kBlocks; ++b) {
        const bool on = b % 2 == 0;
        db.disconnect();
        for (const char *trigger : {"UCZESTNICY_STANSZKOLEN", "HARMONOGRAM_STANSZKOLEN"})
            if (!bench::fill(location, QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(trigger),
                                                                                 on ? "ACTIVE" : "INACTIVE"),
                             "the trigger"))
                return false;
        if (!db.connect(location, "SYSDBA", "masterkey"))
            return false;
        // The first write of a connection loads the triggers: not timed.
        bench::Stopwatch clock;
        for (int i = -1; i < kPerBlock; ++i) {
            if (i == 0)
                clock.restart();
            ++key;
            // An employee of the register, in a finished run of a training
            // required of him or not, where he is not listed yet.
            const qint64 run = 100000 + (key * 31) % (kTrainings * kRunsPerTraining);
            const QString nrew = QStringLiteral("B%1").arg(key % 9000 + 1, 7, 10, QLatin1Char('0'));
            if (const auto error = db.tryWrite(db.DBFUUczestnicy.insertSql,
                                               {{"IDUCZESTNICY", key}, {"NREW", nrew}, {"IDHARMONOGRAM", run},
                                                {"KOSZT", 0.0}, {"CK", 0}, {"WAZNEDO", 20990101},
                                                {"ZOBOWIAZANIEDO", 0}, {"KWOTAZOBOWIAZANIA", 0.0}, {"INNE", ""},
                                                {"OBECNY", "T"}})) {
                if (error->sqlCode() == -803)
                    continue;  // listed there already
                std::fprintf(stderr, "adding a participant failed: %s\n", qPrintable(error->message()));
                return false;
            }
        }
        (on ? with : without).push_back(clock.elapsed().wallMs / kPerBlock);
    }
    // A run of 40: its list, then its state.
    const qint64 run = 100000 + kFinishedRuns;
    for (int i = 0; i < 40; ++i)
        db.tryWrite(QStringLiteral("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, "
                                   "ZOBOWIAZANIEDO, KWOTAZOBOWIAZANIA, INNE, OBECNY) VALUES (:ID, :NREW, :RUN, 0, 0, "
                                   "20990101, 0, 0, '', 'T')"),
                    {{"ID", 60000000 + i}, {"NREW", QStringLiteral("R%1").arg(i)}, {"RUN", run}});
    bench::Stopwatch clock;
    const auto error = db.tryWrite(QStringLiteral("UPDATE HARMONOGRAM SET STATUS='T' WHERE IDHARMONOGRAM=:RUN"),
                                   {{"RUN", run}});
    const double finish = clock.elapsed().wallMs;
    if (error) {
        std::fprintf(stderr, "finishing the run failed: %s\n", qPrintable(error->message()));
        return false;
    }
    std::printf("  adding a participant: %.2f ms with the summary's triggers, %.2f ms without (median of %d "
                "blocks of %d); finishing a run of 40: %.1f ms\n",
                bench::median(with), bench::median(without), kBlocks / 2, kPerBlock, finish);
    return true;
}

qint64 count(TmyDataBase &db, const char *table)
{
    const auto rows = db.helperQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 1);
    return rows && rows->rowCount() > 0 ? rows->integer(0, 0) : -1;
}

struct Profile {
    const char *name;
    const char *positions;  // an update of the employees, or nullptr
    const char *requirements;
};

// aim: the highest time, in ms, reading the matrix of all employees may take.
bool measure(const Profile &profile, int employees, int runs, double aim)
{
    QTemporaryDir dir;
    qputenv("TRENOVA_DATA_DIR", dir.path().toUtf8());
    AppPaths::resetForTests();
    const QString location = dir.path() + "/bench.fdb";
    if (!bench::createEmployeeDatabase(location, employees) || !bench::addTrainings(location, kTrainings)
        || (profile.positions && !bench::fill(location, QLatin1String(profile.positions), "the positions"))
        || !bench::fill(location, QLatin1String(profile.requirements), "the requirements")
        || !addRunsAndParticipants(location))
        return false;

    TmyDataBase db;
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return false;
    {
        bench::Stopwatch clock;
        if (const auto error = TrainingMatrix::ensureSummary(db)) {
            std::fprintf(stderr, "filling the summary failed: %s\n", qPrintable(error->message()));
            return false;
        }
        std::printf("%s: summary filled in %.0f ms (%lld pairs)\n", profile.name, clock.elapsed().wallMs,
                    count(db, "STANSZKOLEN"));
    }
    const auto pairs = db.helperQuery(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT U.NREW || '/' || H.IDSZKOLENIA) "
                                                     "FROM UCZESTNICY U JOIN HARMONOGRAM H "
                                                     "ON H.IDHARMONOGRAM = U.IDHARMONOGRAM"),
                                      {}, 1);
    if (!pairs || pairs->rowCount() == 0)
        return false;
    std::printf("%s: employees %lld, requirements %lld, runs %lld, participants %lld (%.2f per employee and "
                "training)\n",
                profile.name, count(db, "PRACOWNICY"), count(db, "WYMAGANIA"), count(db, "HARMONOGRAM"),
                pairs->integer(0, 0), double(pairs->integer(0, 0)) / qMax<qint64>(1, pairs->integer(0, 1)));

    const int today = TVtUtilities::todayNumber();
    struct Case {
        const char *name;
        TrainingMatrix::Filter filter;
    };
    TrainingMatrix::Filter oneGroup;
    oneGroup.ck = 7;
    const Case cases[] = {{"all employees in service", {}}, {"cost group 7", oneGroup}};
    for (const Case &c : cases) {
        std::vector<double> wall, cpu;
        std::optional<TrainingMatrix::Matrix> m;
        for (int r = 0; r < runs; ++r) {
            bench::Stopwatch clock;
            QString error;
            m = TrainingMatrix::read(db, c.filter, today, 30, &error);
            const bench::Timing t = clock.elapsed();
            if (!m) {
                std::fprintf(stderr, "reading failed: %s\n", qPrintable(error));
                return false;
            }
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        qint64 required = 0, inNeed = 0;
        for (const TrainingMatrix::Employee &e : m->employees) {
            required += e.required;
            inNeed += e.inNeed;
        }
        std::printf("  %s: %lld employees x %lld trainings, %lld required cells (%.1f per employee), %lld in need, "
                    "%lld planned\n",
                    c.name, qint64(m->employees.size()), qint64(m->trainings.size()), required,
                    double(required) / qMax<qsizetype>(1, m->employees.size()), inNeed, qint64(m->plannedRuns.size()));
        std::printf("    matrix read: %8.1f ms wall %8.1f ms processor (median of %d)\n", bench::median(wall),
                    bench::median(cpu), runs);
        if (c.filter.ck == 0) {
            // The same statements fetched bare, nothing done with the rows.
            std::vector<double> bareWall, bareCpu;
            for (int r = 0; r < runs; ++r) {
                bench::Timing sum;
                for (const QString &sql : TrainingMatrix::statementsOf(c.filter)) {
                    const bench::Timing t = bench::bareFetch(location, sql);
                    sum.wallMs += t.wallMs;
                    sum.cpuMs += t.cpuMs;
                }
                bareWall.push_back(sum.wallMs);
                bareCpu.push_back(sum.cpuMs);
            }
            std::printf("    bare fetch of its statements: %8.1f ms wall %8.1f ms processor\n",
                        bench::median(bareWall), bench::median(bareCpu));
            const std::string work = std::string("training matrix, ") + profile.name + ", all employees";
            bench::tableLine(work.c_str(), pairs->integer(0, 0), {bench::median(wall), bench::median(cpu)}, "ms",
                             "bare fetch of its statements", {bench::median(bareWall), bench::median(bareCpu)},
                             bench::Aim::Value, aim);
        }
    }
    if (!measureWrites(db, location))
        return false;
    // Kept for the engine's own time of the same statements (run-all.sh).
    const QByteArray keep = qgetenv("BENCH_KEEP_DIR");
    if (!keep.isEmpty()) {
        db.disconnect();
        const QString kept = QString::fromLocal8Bit(keep) + "/matrix-" + profile.name + ".fdb";
        QFile::remove(kept);
        if (!QFile::copy(location, kept))
            std::fprintf(stderr, "could not keep the database as %s\n", qPrintable(kept));
        QFile statements(QString::fromLocal8Bit(keep) + "/matrix-statements.sql");
        if (!statements.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || statements.write((TrainingMatrix::statementsOf({}).join(";\n") + ";\n").toUtf8()) < 0)
            std::fprintf(stderr, "could not write the statements\n");
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 5;
    const struct {
        Profile profile;
        double aim;
    } profiles[] = {{{"typical", kTypicalPositions, kTypicalRequirements}, 200},
                    {{"dense", nullptr, kDenseRequirements}, 600}};
    for (const auto &p : profiles)
        if (!measure(p.profile, employees, runs, p.aim))
            return 1;
    return 0;
}
