#include "TrainingMatrix.h"

#include "DatabaseCreator.h"
#include "DbMessages.h"
#include "TVtUtilities.h"
#include "TmyDataBase.h"

#include <string_view>
#include <unordered_map>

namespace TrainingMatrix {

namespace {

constexpr qint64 kReadCode = 730101;
constexpr qint64 kParticipantCode = 730102;

// The matrix is read with a few set-based statements, none of them per
// employee, training or cell: the employees, the requirements and, per
// employee and training, the summary the database keeps in STANSZKOLEN (the
// latest validity of an attended finished run, the earliest run not yet
// finished), read as the texts STANPRACOWNIKA holds it in, a row or two per
// employee: fetching a row costs far more than the few bytes it carries. The
// requirements are matched to the employees, and the summaries to the
// cells, in memory; only what depends on the day and the warning period is
// judged here, so the summary never goes stale by itself.
//
// A database whose summary is not there yet or not yet filled (the login
// adds and fills it; STANSZKOLEN bears its description once filled) is read
// as before: the runs and every participation, each row read once (joining
// them in the server or grouping them costs more than the rows saved).

const char *const kEmployeesSql =
    "SELECT P.NREW, P.NAZWISKO, P.IMIE, P.STATUS, P.CK, P.STANOWISKO, P.KATEGORIA\n"
    "FROM PRACOWNICY P\n"
    "WHERE 1=1";
const char *const kEmployeesOrder = "ORDER BY P.NAZWISKO, P.IMIE, P.NREW";

// A requirement of a training gone from the catalogue counts for nothing.
const char *const kRequirementsSql =
    "SELECT S.IDSZKOLENIA, S.SYMBOL, S.NAZWA, W.CK, W.STANOWISKO, W.KATEGORIA\n"
    "FROM WYMAGANIA W\n"
    "JOIN SZKOLENIA S ON S.IDSZKOLENIA=W.IDSZKOLENIA\n"
    "ORDER BY S.SYMBOL, S.NAZWA, S.IDSZKOLENIA";

const char *const kRunsSql = "SELECT H.IDHARMONOGRAM, H.IDSZKOLENIA, H.STATUS, H.DATAOD, H.DATADO FROM HARMONOGRAM H";

// An absent participant's validity comes as NULL: a column less per row.
const char *const kParticipationsSql =
    "SELECT U.NREW, U.IDHARMONOGRAM, IIF(U.OBECNY='T', U.WAZNEDO, NULL) AS WAZNEDO FROM UCZESTNICY U\n"
    "WHERE 1=1";

// The summary of the listed employees, and the check that it can be read:
// its description is written in the transaction that filled it, so a
// snapshot that sees the description sees every row.
const char *const kSummarySql =
    "SELECT T.NREW, T.SZKOLENIA FROM STANPRACOWNIKA T\n"
    "WHERE 1=1";
const char *const kGroupSummarySql =
    "SELECT T.NREW, T.SZKOLENIA FROM STANPRACOWNIKA T\n"
    "JOIN PRACOWNICY P ON P.NREW||''=T.NREW\n"
    "WHERE 1=1";
const char *const kSummaryReadySql =
    "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='STANSZKOLEN' AND RDB$DESCRIPTION IS NOT NULL";

const char *const kGroupParticipationsSql =
    "SELECT U.NREW, U.IDHARMONOGRAM, IIF(U.OBECNY='T', U.WAZNEDO, NULL) AS WAZNEDO FROM UCZESTNICY U\n"
    "JOIN PRACOWNICY P ON P.NREW||''=U.NREW\n"
    "WHERE 1=1";

// The participation behind a cell: a finished, attended run with the
// latest validity (without end first), else the earliest run not yet
// finished.
const QString kParticipantSql = QStringLiteral(
    "SELECT FIRST 1 U.IDUCZESTNICY\n"
    "FROM UCZESTNICY U\n"
    "JOIN HARMONOGRAM H ON H.IDHARMONOGRAM=U.IDHARMONOGRAM\n"
    "WHERE U.NREW=:NREW AND H.IDSZKOLENIA=:IDSZKOLENIA\n"
    "AND ((H.STATUS='T' AND U.OBECNY='T') OR H.STATUS<>'T')\n"
    "ORDER BY IIF(H.STATUS='T', 0, 1), IIF(H.STATUS='T', IIF(U.WAZNEDO=0, 0, 1), 0),\n"
    "IIF(H.STATUS='T', -U.WAZNEDO, H.DATAOD), IIF(H.STATUS='T', -H.DATADO, H.DATADO), U.IDUCZESTNICY");

struct Statements {
    QString employees, participations, summary;
    SqlParams params;
};

Statements statementsFor(const Filter &filter)
{
    Statements s;
    QStringList employees{QLatin1String(kEmployeesSql)};
    QStringList participations{QLatin1String(kParticipationsSql)};
    QStringList summary{QLatin1String(kSummarySql)};
    QStringList groups;
    if (filter.ck) {
        groups << "AND P.CK=:CK";
        s.params.append({"CK", filter.ck});
    }
    if (filter.stanowisko) {
        groups << "AND P.STANOWISKO=:STANOWISKO";
        s.params.append({"STANOWISKO", filter.stanowisko});
    }
    if (filter.kategoria) {
        groups << "AND P.KATEGORIA=:KATEGORIA";
        s.params.append({"KATEGORIA", filter.kategoria});
    }
    employees << groups;
    // The participations of the chosen employees only: their numbers are
    // hashed (the expression keeps the server from looking each one up by
    // key, which costs more than the rows it saves).
    if (!groups.isEmpty()) {
        participations.replace(0, QLatin1String(kGroupParticipationsSql) + QLatin1Char('\n') + groups.join('\n'));
        summary.replace(0, QLatin1String(kGroupSummarySql) + QLatin1Char('\n') + groups.join('\n'));
    }
    if (!filter.nrew.trimmed().isEmpty()) {
        employees << "AND P.NREW=:NREW";
        participations << "AND U.NREW=:NREW";
        summary << "AND T.NREW=:NREW";
        s.params.append({"NREW", filter.nrew.trimmed()});
    }
    if (!filter.showDismissed)
        employees << "AND P.STATUS<>'T'";
    employees << QLatin1String(kEmployeesOrder);
    s.employees = employees.join('\n');
    s.participations = participations.join('\n');
    s.summary = summary.join('\n');
    return s;
}

// Employee numbers compare as the database compares them: trailing blanks
// do not count.
std::string_view numberKey(std::string_view raw)
{
    while (!raw.empty() && raw.back() == ' ')
        raw.remove_suffix(1);
    return raw;
}

QString failureText(TmyDataBase &db, const fb::Error &e)
{
    if (e.connectionLost())
        return DbMessages::connectionLost();
    if (e.iscCode() == 0 && !db.lastConnectMessage().isEmpty() && e.message() == db.lastConnectMessage())
        return e.message();
    return QStringLiteral("Nie udało się odczytać macierzy szkoleń. Komunikat bazy danych: %1").arg(e.message());
}

// The trainings one combination of cost group, position and category is
// required to have, as indexes into the list of all required trainings.
struct Requirements {
    std::unordered_map<qint64, std::vector<int>> byCk, byStanowisko, byKategoria;

    std::vector<int> fitting(qint64 ck, qint64 stanowisko, qint64 kategoria, int count) const
    {
        std::vector<char> seen(size_t(count), 0);
        auto take = [&](const std::unordered_map<qint64, std::vector<int>> &map, qint64 key) {
            if (key == 0)
                return;
            const auto it = map.find(key);
            if (it != map.end())
                for (int t : it->second)
                    seen[size_t(t)] = 1;
        };
        take(byCk, ck);
        take(byStanowisko, stanowisko);
        take(byKategoria, kategoria);
        std::vector<int> out;
        for (int t = 0; t < count; ++t)
            if (seen[size_t(t)])
                out.push_back(t);
        return out;
    }
};

}  // namespace

QStringList statementsOf(const Filter &filter)
{
    const Statements sql = statementsFor(filter);
    return {sql.employees, QLatin1String(kRequirementsSql), sql.summary};
}

std::optional<PlannedRun> Matrix::plannedRun(int row, int column) const
{
    const quint64 index = quint64(row) * quint64(trainings.size()) + quint64(column);
    const auto it = plannedRuns.constFind(index);
    if (it == plannedRuns.cend())
        return std::nullopt;
    return *it;
}

std::optional<Matrix> read(TmyDataBase &db, const Filter &filter, int today, int warningDays, QString *error)
{
    const Statements sql = statementsFor(filter);
    fb::ResultSet ready, employees, requirements, runs, participations, summary;
    bool summarised = false;
    const auto failure = db.readSnapshot([&](fb::Transaction &tra) {
        TmyDataBase::fetchAll(db.FBDataBase, tra, QLatin1String(kSummaryReadySql), {}, ready);
        summarised = ready.rowCount() > 0 && ready.integer(0, 0) > 0;
        TmyDataBase::fetchAll(db.FBDataBase, tra, sql.employees, sql.params, employees);
        TmyDataBase::fetchAll(db.FBDataBase, tra, QLatin1String(kRequirementsSql), {}, requirements);
        if (summarised) {
            TmyDataBase::fetchAll(db.FBDataBase, tra, sql.summary, sql.params, summary);
        } else {
            TmyDataBase::fetchAll(db.FBDataBase, tra, QLatin1String(kRunsSql), {}, runs);
            TmyDataBase::fetchAll(db.FBDataBase, tra, sql.participations, sql.params, participations);
        }
    });
    if (failure) {
        db.reportFailure(*failure, kReadCode);
        if (error)
            *error = failureText(db, *failure);
        return std::nullopt;
    }
    if (error)
        error->clear();

    Matrix m;
    m.today = today;
    m.warningDays = qMax(0, warningDays);
    const int warnUntil = TVtUtilities::addDays(today, m.warningDays);

    // Every training some requirement names, in the statement's order.
    QList<Training> all;
    std::unordered_map<qint64, int> allIndex;
    Requirements req;
    for (qsizetype r = 0; r < requirements.rowCount(); ++r) {
        const qint64 id = requirements.integer(r, 0);
        auto [it, added] = allIndex.try_emplace(id, int(all.size()));
        if (added)
            all.append({id, requirements.text(r, 1), requirements.text(r, 2)});
        const int t = it->second;
        if (const qint64 ck = requirements.integer(r, 3))
            req.byCk[ck].push_back(t);
        if (const qint64 st = requirements.integer(r, 4))
            req.byStanowisko[st].push_back(t);
        if (const qint64 kat = requirements.integer(r, 5))
            req.byKategoria[kat].push_back(t);
    }

    // What each employee must have; employees of one cost group, position
    // and category share the answer.
    struct Group {
        qint64 ck, stanowisko, kategoria;
        bool operator==(const Group &o) const = default;
    };
    struct GroupHash {
        size_t operator()(const Group &g) const noexcept
        {
            return std::hash<qint64>()((g.ck * 1000003) ^ (g.stanowisko * 10007) ^ g.kategoria);
        }
    };
    std::unordered_map<Group, std::vector<int>, GroupHash> groups;
    std::vector<const std::vector<int> *> rowNeeds;
    std::vector<char> used(size_t(all.size()), 0);
    std::unordered_map<std::string_view, int> rowOf;
    const qsizetype employeeCount = employees.rowCount();
    rowNeeds.reserve(size_t(employeeCount));
    rowOf.reserve(size_t(employeeCount));
    m.employees.reserve(employeeCount);
    for (qsizetype r = 0; r < employeeCount; ++r) {
        const Group g{employees.integer(r, 4), employees.integer(r, 5), employees.integer(r, 6)};
        auto it = groups.find(g);
        if (it == groups.end()) {
            it = groups.emplace(g, req.fitting(g.ck, g.stanowisko, g.kategoria, int(all.size()))).first;
            for (int t : it->second)
                used[size_t(t)] = 1;
        }
        rowNeeds.push_back(&it->second);
        rowOf.emplace(numberKey(employees.rawText(r, 0)), int(r));
        Employee e;
        e.nrew = employees.text(r, 0);
        e.name = employees.text(r, 1) + QLatin1Char(' ') + employees.text(r, 2);
        e.dismissed = employees.rawText(r, 3) == "T";
        m.employees.append(std::move(e));
    }

    // Columns: the trainings required of at least one listed employee.
    std::vector<int> columnOf(size_t(all.size()), -1);
    std::unordered_map<qint64, int> columnById;
    for (int t = 0; t < all.size(); ++t)
        if (used[size_t(t)]) {
            columnOf[size_t(t)] = int(m.trainings.size());
            columnById.emplace(all[t].id, int(m.trainings.size()));
            m.trainings.append(all[t]);
        }
    const size_t columns = size_t(m.trainings.size());
    m.cells.assign(size_t(employeeCount) * columns, Cell{});
    for (qsizetype r = 0; r < employeeCount; ++r)
        for (int t : *rowNeeds[size_t(r)])
            m.cells[size_t(r) * columns + size_t(columnOf[size_t(t)])].state = CellState::Missing;

    // Per required cell: the latest validity of the attended finished runs,
    // 0 (without end) once any is, the cell marked attended (Valid) until
    // it is judged below; the earliest of the runs not yet finished.
    auto take = [&](size_t index, std::optional<int> until, std::optional<PlannedRun> planned) {
        Cell &cell = m.cells[index];
        if (!cell.required())
            return;
        if (planned) {
            auto it = m.plannedRuns.find(quint64(index));
            if (it == m.plannedRuns.end())
                m.plannedRuns.insert(quint64(index), *planned);
            else if (planned->from < it->from || (planned->from == it->from && planned->to < it->to))
                *it = *planned;
            cell.planned = true;
        }
        if (until) {
            if (cell.state == CellState::Missing) {
                cell.state = CellState::Valid;
                cell.date = *until;
            } else if (cell.date != 0) {
                cell.date = *until == 0 ? 0 : qMax(cell.date, *until);
            }
        }
    };
    if (summarised) {
        // Per employee, "training,valid until,planned from,planned to;" for
        // each training (empty: none). Numbers differing only in trailing
        // blanks are one employee to the database, and so they are here.
        for (qsizetype r = 0; r < summary.rowCount(); ++r) {
            const auto row = rowOf.find(numberKey(summary.rawText(r, 0)));
            if (row == rowOf.end())
                continue;
            const std::string_view text = summary.rawText(r, 1);
            const char *p = text.data();
            const char *const end = p + text.size();
            // The next number up to its separator; nothing when empty.
            auto field = [&](char separator, bool *ok) -> std::optional<qint64> {
                bool negative = false, digits = false;
                qint64 value = 0;
                if (p < end && *p == '-') {
                    negative = true;
                    ++p;
                }
                for (; p < end && *p >= '0' && *p <= '9'; ++p) {
                    value = value * 10 + (*p - '0');
                    digits = true;
                }
                if (p == end || *p != separator || (negative && !digits)) {
                    *ok = false;
                    return std::nullopt;
                }
                ++p;
                if (!digits)
                    return std::nullopt;
                return negative ? -value : value;
            };
            while (p < end) {
                bool ok = true;
                const auto training = field(',', &ok);
                const auto until = field(',', &ok);
                const auto from = field(',', &ok);
                const auto to = field(';', &ok);
                if (!ok || !training) {
                    // Never a matrix shown from a part of what is kept.
                    const fb::Error unreadable(-901, QStringLiteral("unreadable training summary of %1")
                                                         .arg(employees.text(row->second, 0)));
                    db.reportFailure(unreadable, kReadCode);
                    if (error)
                        *error = failureText(db, unreadable);
                    return std::nullopt;
                }
                const auto column = columnById.find(*training);
                if (column == columnById.end())
                    continue;
                std::optional<PlannedRun> planned;
                if (from)
                    planned = PlannedRun{int(*from), int(to.value_or(0))};
                take(size_t(row->second) * columns + size_t(column->second),
                     until ? std::optional<int>(int(*until)) : std::nullopt, planned);
            }
        }
    } else {
        // The runs of the matrix's trainings.
        struct Run {
            size_t column;
            bool finished;
            PlannedRun dates;
        };
        std::unordered_map<qint64, Run> runOf;
        runOf.reserve(size_t(runs.rowCount()));
        for (qsizetype r = 0; r < runs.rowCount(); ++r) {
            const auto c = columnById.find(runs.integer(r, 1));
            if (c != columnById.end())
                runOf.emplace(runs.integer(r, 0), Run{size_t(c->second), runs.rawText(r, 2) == "T",
                                                      {int(runs.integer(r, 3)), int(runs.integer(r, 4))}});
        }
        for (qsizetype r = 0; r < participations.rowCount(); ++r) {
            const auto run = runOf.find(participations.integer(r, 1));
            if (run == runOf.end())
                continue;
            const auto row = rowOf.find(numberKey(participations.rawText(r, 0)));
            if (row == rowOf.end())
                continue;
            const size_t index = size_t(row->second) * columns + run->second.column;
            if (!run->second.finished)
                take(index, std::nullopt, run->second.dates);
            else if (!participations.isNull(r, 2))
                take(index, int(participations.integer(r, 2)), std::nullopt);
        }
    }

    for (qsizetype r = 0; r < employeeCount; ++r) {
        Employee &e = m.employees[r];
        Cell *row = m.cells.data() + size_t(r) * columns;
        for (size_t c = 0; c < columns; ++c) {
            Cell &cell = row[c];
            if (!cell.required())
                continue;
            if (cell.state == CellState::Valid && cell.date != 0) {
                if (cell.date < today)
                    cell.state = CellState::Expired;
                else if (m.warningDays > 0 && cell.date <= warnUntil)
                    cell.state = CellState::Expiring;
            }
            Training &t = m.trainings[qsizetype(c)];
            ++e.required;
            ++t.required;
            if (cell.inNeed()) {
                ++e.inNeed;
                ++t.inNeed;
            }
        }
    }
    return m;
}

qint64 participantOf(TmyDataBase &db, const QString &nrew, qint64 training, QString *error)
{
    const auto rows = db.helperQuery(kParticipantSql, {{"NREW", nrew}, {"IDSZKOLENIA", training}}, kParticipantCode);
    if (!rows) {
        if (error)
            *error = QStringLiteral("Nie udało się odczytać uczestnika szkolenia.");
        return 0;
    }
    if (error)
        error->clear();
    return rows->rowCount() > 0 ? rows->integer(0, 0) : 0;
}

QStringList summaryStatements()
{
    QStringList result;
    const QStringList all = DatabaseCreator::statements(DatabaseCreator::script(false));
    for (const QString &sql : all)
        if (sql.contains(QLatin1String("STANSZKOLEN")) || sql.contains(QLatin1String("STANPRACOWNIKA"))
            || sql.contains(QLatin1String("IX_HARMONOGRAM_SZKOLENIA")))
            result << sql;
    return result;
}

namespace {

constexpr int kUpgradeCode = 730103;

struct SummaryState {
    bool made = false;
    bool filled = false;
};

std::optional<SummaryState> summaryState(TmyDataBase &db)
{
    const auto rows = db.helperQuery(QStringLiteral("SELECT COUNT(*), COUNT(RDB$DESCRIPTION) FROM RDB$RELATIONS "
                                                    "WHERE RDB$RELATION_NAME='STANSZKOLEN'"),
                                     {}, kUpgradeCode);
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    return SummaryState{rows->integer(0, 0) > 0, rows->integer(0, 1) > 0};
}

bool isFill(const QString &sql)
{
    const QString text = sql.trimmed();
    return text.startsWith(QLatin1String("INSERT")) || text.startsWith(QLatin1String("EXECUTE BLOCK"))
           || text.startsWith(QLatin1String("COMMENT ON"));
}

// Fills the summary of the pairs no write has made yet and marks it filled,
// in one transaction. Every run is locked first: each write that can change
// the summary locks its run (the participants' trigger) or changes it, so
// none can commit while the fill reads. Rows a write left before the
// triggers were there and has not committed yet are waited for (no record
// versions), so the fill reads them as they end.
std::optional<fb::Error> fillSummary(TmyDataBase &db, const QStringList &fill)
{
    // The state was read just before, on this connection.
    if (!db.FBDataBase.isAttached())
        return fb::Error(-901, DbMessages::connectionLost());
    fb::Transaction tra(db.FBDataBase, fb::TxMode::ReadCommittedLatest);
    try {
        tra.start();
        {
            fb::Statement lock(db.FBDataBase);
            lock.prepare(tra, QStringLiteral("SELECT IDHARMONOGRAM FROM HARMONOGRAM WITH LOCK"));
            fb::ResultSet rows;
            lock.fetchAll(rows);
        }
        for (const QString &sql : fill) {
            fb::Statement stmt(db.FBDataBase);
            stmt.prepare(tra, sql);
            stmt.execute();
        }
        tra.commit();
        return std::nullopt;
    } catch (const fb::Error &e) {
        tra.rollbackQuietly();
        return e;
    }
}

}  // namespace

std::optional<fb::Error> ensureSummary(TmyDataBase &db)
{
    std::optional<SummaryState> state = summaryState(db);
    if (!state)
        return fb::Error(-901, QStringLiteral("training summary not checked"));
    if (state->filled)
        return std::nullopt;
    QList<WriteStep> make;
    QStringList fill;
    for (const QString &sql : summaryStatements()) {
        if (isFill(sql))
            fill << sql;
        else
            make.append({sql, {}});
    }
    if (make.isEmpty() || fill.isEmpty())
        return fb::Error(-901, QStringLiteral("no training summary in the creation script"));
    if (!state->made) {
        if (auto error = db.tryWriteAll(make)) {
            // Another workstation starting at the same moment may have made it.
            state = summaryState(db);
            if (!state || !state->made)
                return error;
            if (state->filled)
                return std::nullopt;
        }
    }
    if (auto error = fillSummary(db, fill)) {
        state = summaryState(db);
        if (state && state->filled)
            return std::nullopt;
        return error;
    }
    return std::nullopt;
}

}  // namespace TrainingMatrix
