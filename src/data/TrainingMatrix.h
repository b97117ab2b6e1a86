#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TmyDataBase;
namespace fb {
class Error;
}

// Who is covered by which required training: one row per employee, one
// column per catalogue training some requirement applies to the listed
// employees, one cell per pair. A pair is in need exactly when the demand
// report lists it: the employee fits a requirement of the training and has
// no finished run of it that he attended and whose validity has not passed.
namespace TrainingMatrix {

struct Filter {
    qint64 ck = 0;  // 0: any
    qint64 stanowisko = 0;
    qint64 kategoria = 0;
    QString nrew;  // empty: any employee
    bool showDismissed = false;
};

enum class CellState : quint8 {
    NotRequired,  // no requirement makes the pair required
    Valid,        // valid until `date` (0: without end)
    Expiring,     // valid, but `date` falls within the warning period
    Expired,      // attended, but the last validity ended on `date`
    Missing,      // never attended a finished run
};

// Kept small: a matrix of 10,000 employees and 200 trainings holds two
// million of them.
struct Cell {
    CellState state = CellState::NotRequired;
    bool planned = false;  // on the list of a run of the training not yet finished
    int date = 0;          // the latest valid-until date (0: without end or none)

    bool required() const { return state != CellState::NotRequired; }
    bool inNeed() const { return state == CellState::Expired || state == CellState::Missing; }
};

// The earliest run not yet finished that lists the employee.
struct PlannedRun {
    int from = 0;
    int to = 0;
};

struct Employee {
    QString nrew;
    QString name;  // surname, blank, first name
    bool dismissed = false;
    int required = 0;  // required cells of the row
    int inNeed = 0;    // of them, expired or missing
};

struct Training {
    qint64 id = 0;
    QString symbol;
    QString name;
    int required = 0;
    int inNeed = 0;
};

struct Matrix {
    int today = 0;        // date number the states were judged on
    int warningDays = 0;  // the warning period they were judged with
    QList<Employee> employees;  // ordered by name, then number
    QList<Training> trainings;  // ordered by symbol, then name
    std::vector<Cell> cells;    // row-major: employees × trainings
    QHash<quint64, PlannedRun> plannedRuns;  // by cell index, planned cells only (all of them required)

    const Cell &cell(int row, int column) const { return cells[size_t(row) * size_t(trainings.size()) + size_t(column)]; }
    std::optional<PlannedRun> plannedRun(int row, int column) const;
};

// Reads the matrix in one read-only transaction of a few set-based
// statements and fills it in memory. Nothing on failure, with `error` set
// to a message for the user (emptied on success); the failure is reported
// and logged as every read of the data module is, a lost connection once,
// and the next read connects again. The states are judged on `today` (a
// date number) with the warning period `warningDays` (0 or less: none).
std::optional<Matrix> read(TmyDataBase &db, const Filter &filter, int today, int warningDays, QString *error);

// The statements read() runs for the filter on a database whose summary
// is filled, in order, their parameters named as the filter's fields
// (":CK", ":NREW", ...).
QStringList statementsOf(const Filter &filter);

// The summary per employee and training the matrix reads (STANSZKOLEN, and
// the same per employee as a few texts in STANPRACOWNIKA), kept by triggers
// on the participants and the runs: databases made before it lack it. It is
// made from the creation script's own statements: the tables, procedures,
// triggers and index in one transaction, then filled and marked filled (the
// table's description) in a second, with every run locked, as a table cannot
// be written in the transaction that makes it. Writes from then on keep what
// they touch; a fill that fails is tried again at the next login, and until
// it succeeds the matrix reads every participation as before. Nothing when
// the summary is there and filled (now or before), else the error.
std::optional<fb::Error> ensureSummary(TmyDataBase &db);
// Those statements of the creation script, in its order.
QStringList summaryStatements();

// The participation a cell stands for: the latest finished, attended one
// for a required cell that has one, else the planned one; 0 when none, and
// 0 with `error` set when it could not be read (reported).
qint64 participantOf(TmyDataBase &db, const QString &nrew, qint64 training, QString *error);

}  // namespace TrainingMatrix
