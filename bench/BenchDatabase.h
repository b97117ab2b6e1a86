#pragma once

// Numbers I = 0..999999 from two small recursive sequences, so that one
// INSERT ... SELECT ... FROM N WHERE I < rows fills a table.
#define BENCH_NUMBERS \
    "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 999), " \
    "T AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM T WHERE X < 999), " \
    "N AS (SELECT H.X * 1000 + T.X AS I FROM H CROSS JOIN T) "

#include <QString>
#include <QtGlobal>
#include <vector>

// What the benchmarks share: a database with many employees and the bare
// client-library fetch they are measured against.
namespace bench {

// The command line of a benchmark, "[ROWS] [RUNS]", and its database: a
// private data directory with the demonstration data and ROWS further
// employees. location is empty when the database could not be made.
struct Setup {
    int rows = 100000;
    int runs = 5;
    QString location;
};
Setup prepare(int argc, char *argv[], const QString &folder);

// Wall-clock and processor time of a stretch of work, in milliseconds. On a
// busy machine the processor time is the steadier measure: waiting for a
// turn on the processor does not count.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};
class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart();
    Timing elapsed() const;

private:
    qint64 m_wallNs = 0, m_cpuNs = 0;
};

// The demonstration database plus `rows` generated employees.
bool createEmployeeDatabase(const QString &location, int rows);
// `rows` generated catalogue trainings (keys from 1000 up), with kinds,
// organisers, trainers, periods and ratings of the demonstration data.
bool addTrainings(const QString &location, int rows);
// Runs one INSERT ... SELECT in its own transaction; `what` names the
// table's contents in the message of a failure.
bool fill(const QString &location, const QString &insertSql, const char *what);
// Prepares the statement and fetches every row into the client's message
// buffer, nothing else; milliseconds.
double bareFetchMs(const QString &location, const QString &sql);
Timing bareFetch(const QString &location, const QString &sql);
double median(std::vector<double> values);

// One line for bench/run-all.sh's table, on standard output:
//   TABLE|work|rows|wall|processor|unit|limit|limit wall|limit processor|aim kind|aim
// The aim is a highest ratio of wall times to the limit (kind "ratio"), or
// a highest value in the unit (kind "value").
enum class Aim { Ratio, Value };
void tableLine(const char *work, qint64 rows, Timing measured, const char *unit, const char *limit, Timing limitTime,
               Aim kind, double aim);

}  // namespace bench
