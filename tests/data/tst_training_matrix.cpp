// The training matrix read from databases made by the program's own script:
// the state of a cell at each boundary, which requirements apply to whom,
// the filters and counts, and its agreement with the demand report on the
// demonstration database and on a generated one.

#include "data/EmployeeImportData.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "data/TrainingMatrix.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <chrono>
#include <thread>

using namespace TrainingMatrix;

namespace {

// The fixed day every case is judged on, given as a day number that TVtUtilities::addDays moves. A
// fixed day keeps each expected state and date the same on every run, unlike
// TVtUtilities::todayNumber(), which only the demonstration and upgrade tests add.
constexpr int kToday = 20250315;
// The warning period in days that read() gets unless a case says otherwise. With it, a validity
// ending on day(30) still counts as expiring, while day(31) counts as valid.
constexpr int kWarning = 30;

// The day `offset` days from kToday. day(-1) is the day before, day(kWarning) is the last day of
// the warning period, and day(0) is kToday itself.
int day(int offset) { return TVtUtilities::addDays(kToday, offset); }

// One participation of a test employee in a run of a test training.
struct Taking {
    // Whether the run is closed: Rows::run writes STATUS "T" for a finished run and " " for one
    // that is not.
    bool finished;
    // Whether the employee attended: written as OBECNY "T" or " ". The absent case expects such a
    // participation to count for nothing.
    bool present;
    // The WAZNEDO of the participation. 0 is a validity without end, which the cases expect to
    // outrank any dated validity.
    int validUntil;
    // By default the run lies 40 to 39 days before kToday, so it is already over when only
    // `finished` and `validUntil` matter to a case.
    int from = day(-40);
    int to = day(-39);
};
using Takings = QList<Taking>;

// Rows written through the program's own insert statements.
class Rows {
public:
    // Rows keeps only a reference, so the database must outlive it. Every insert, update and
    // delete goes through the program's own statements, so the triggers and summaries those
    // statements feed are exercised too.
    explicit Rows(TmyDataBase &db) : m_db(db) {}

    // A dismissed employee gets STATUS "T", any other a blank. ck, stanowisko and kategoria are
    // the cost group, position and category that requirements and filters match against.
    bool employee(const QString &nrew, const QString &surname, qint64 ck, qint64 stanowisko, qint64 kategoria,
                  bool dismissed = false, const QString &firstName = QStringLiteral("Jan"))
    {
        return write(m_db.DBFUEmployees.insertSql,
                     {{"NREW", nrew}, {"NAZWISKO", surname}, {"IMIE", firstName}, {"CK", ck},
                      {"STANOWISKO", stanowisko}, {"KATEGORIA", kategoria}, {"LOGIN", ""}, {"HASLO", ""},
                      {"INNE", ""}, {"STATUS", dismissed ? "T" : " "}});
    }
    // Adds a catalogue entry with STATUS "T" and fixed price and size. Only the id, name and
    // symbol matter to the matrix columns and their order.
    bool training(qint64 id, const QString &name, const QString &symbol)
    {
        return write(m_db.DBFUKatalogSzkolen.insertSql,
                     {{"IDSZKOLENIA", id}, {"NAZWA", name}, {"SYMBOL", symbol}, {"RODZAJ", 0}, {"OPIS", ""},
                      {"MINOSOB", 1}, {"MAXOSOB", 10}, {"RWAZNOSC", 0}, {"CZASTRWANIA", ""}, {"CENA", 100.0},
                      {"ORGANIZATOR", 0}, {"TRENER", 0}, {"RILEZOBOW", 0}, {"KWOTAZOBOW", 0.0}, {"OCENA", 0},
                      {"INNE", ""}, {"STATUS", "T"}});
    }
    // Removes only the catalogue row. Requirements and runs that name the training stay behind,
    // and the tests expect such a training to get no column and to count for nothing.
    bool deleteTraining(qint64 id)
    {
        return write(m_db.DBFUKatalogSzkolen.deleteSql, {{"KEYIDSZKOLENIA", id}});
    }
    // A requirement names a training and up to three attributes; 0 in an attribute names nothing.
    // requirementApplies fixes how the matrix matches these against an employee.
    bool requirement(qint64 id, qint64 training, qint64 ck, qint64 stanowisko, qint64 kategoria)
    {
        return write(m_db.DBFUWymagania.insertSql, {{"IDWYMAGANIA", id}, {"IDSZKOLENIA", training}, {"CK", ck},
                                                    {"STANOWISKO", stanowisko}, {"KATEGORIA", kategoria},
                                                    {"INNE", ""}});
    }
    // The id is the run's number, which participations refer to. A run not finished may make a
    // cell planned.
    bool run(qint64 id, qint64 training, int from, int to, bool finished)
    {
        return write(m_db.DBFUHarmonogram.insertSql,
                     {{"IDHARMONOGRAM", id}, {"IDSZKOLENIA", training}, {"DATAOD", from}, {"DATADO", to},
                      {"CENA", 100.0}, {"ORGANIZATOR", 0}, {"TRENER", 0}, {"LOKALIZACJA", ""}, {"OCENA", 0},
                      {"INNE", ""}, {"STATUS", finished ? "T" : " "}});
    }
    // Ties employee `nrew` to `run` under participation number `id`, which participantOf reports
    // and updates and deletes use as key.
    bool participant(qint64 id, const QString &nrew, qint64 run, int validUntil, bool present)
    {
        return write(m_db.DBFUUczestnicy.insertSql, participantParams(id, nrew, run, validUntil, present));
    }
    // Static, so holdWrite and tryWriteAll can build the same parameters without a Rows object,
    // and on another connection. The cost and obligation fields are zero because the matrix does
    // not read them.
    static SqlParams participantParams(qint64 id, const QString &nrew, qint64 run, int validUntil, bool present)
    {
        return {{"IDUCZESTNICY", id}, {"NREW", nrew}, {"IDHARMONOGRAM", run}, {"KOSZT", 0.0}, {"CK", 0},
                {"WAZNEDO", validUntil}, {"ZOBOWIAZANIEDO", 0}, {"KWOTAZOBOWIAZANIA", 0.0}, {"INNE", ""},
                {"OBECNY", present ? "T" : " "}};
    }
    // The update needs the full parameter set plus KEYIDUCZESTNICY, which names the row to change.
    bool editParticipant(qint64 id, const QString &nrew, int validUntil, bool present)
    {
        SqlParams params = participantParams(id, nrew, 0, validUntil, present);
        params.append({"KEYIDUCZESTNICY", id});
        return write(m_db.DBFUUczestnicy.updateSql, params);
    }
    bool deleteParticipant(qint64 id) { return write(m_db.DBFUUczestnicy.deleteSql, {{"KEYIDUCZESTNICY", id}}); }
    // Carries both IDHARMONOGRAM and KEYIDHARMONOGRAM, so one parameter set serves the update
    // statement, where the key picks the row. Static so the concurrent test can hand it to
    // holdWrite on a second connection.
    static SqlParams runParams(qint64 id, qint64 training, int from, int to, bool finished)
    {
        return {{"IDHARMONOGRAM", id}, {"KEYIDHARMONOGRAM", id}, {"IDSZKOLENIA", training}, {"DATAOD", from},
                {"DATADO", to}, {"CENA", 100.0}, {"ORGANIZATOR", 0}, {"TRENER", 0}, {"LOKALIZACJA", ""},
                {"OCENA", 0}, {"INNE", ""}, {"STATUS", finished ? "T" : " "}};
    }
    // Changing the dates, the training or the finished flag of a run is what
    // summaryFollowsEveryWrite uses to move planned runs between cells.
    bool editRun(qint64 id, qint64 training, int from, int to, bool finished)
    {
        return write(m_db.DBFUHarmonogram.updateSql, runParams(id, training, from, to, finished));
    }
    // Deletes only the run. Its participations are left behind, and summaryFollowsEveryWrite
    // relies on that when it adds a run under the same number again.
    bool deleteRun(qint64 id) { return write(m_db.DBFUHarmonogram.deleteSql, {{"KEYIDHARMONOGRAM", id}}); }
    // Deletes by the employee's number only. The import test then expects his participations to be
    // found again under that number.
    bool deleteEmployee(const QString &nrew) { return write(m_db.DBFUEmployees.deleteSql, {{"KEYNREW", nrew}}); }

private:
    // tryWrite returns an error only on failure. The statement and the message go to the warning
    // log so that a failing QVERIFY on any Rows call shows why, and the result is true on success.
    bool write(const QString &sql, const SqlParams &params)
    {
        const auto error = m_db.tryWrite(sql, params);
        if (error)
            qWarning("%s: %s", qPrintable(sql), qPrintable(error->message()));
        return !error;
    }
    TmyDataBase &m_db;
};

// The text a cell and a demand row are compared by: number, symbol and name joined by '|', so that
// sets built from the matrix and from the report compare as plain strings. For example,
// "C1|P1|Szkolenie 1". The '|' after the number also lets checkAgainstDemand strip one employee's
// pairs by prefix.
QString pairText(const QString &nrew, const QString &symbol, const QString &name)
{
    return nrew + QLatin1Char('|') + symbol + QLatin1Char('|') + name;
}

// The pairs the matrix shows in need, as the demand report names them.
QSet<QString> inNeed(const Matrix &m)
{
    // Walks every cell row by row and keeps the pairs whose cell is in need; the set ignores
    // order, since the report is ordered differently.
    QSet<QString> out;
    for (int r = 0; r < m.employees.size(); ++r)
        for (int c = 0; c < m.trainings.size(); ++c)
            if (m.cell(r, c).inNeed())
                out << pairText(m.employees[r].nrew, m.trainings[c].symbol, m.trainings[c].name);
    return out;
}

// The rows of the dataset the demand report prints, for the same filters.
QSet<QString> demandRows(TmyDataBase &db, const Filter &f, int today)
{
    // The demand report is opened for the same four filters and the same day, ordered by employee
    // number.
    QSet<QString> out;
    // A failed open yields a set holding only "not read". It can never equal a set of pair texts,
    // so the comparison fails visibly instead of passing on two empty sets.
    if (!db.openDemand({f.ck, f.stanowisko, f.kategoria, f.nrew}, QStringLiteral("P.NREW"), today))
        return {QStringLiteral("not read")};
    // The dataset belongs to the database object, and every row of it is read and then closed
    // again before the next report is opened.
    Dataset *ds = db.DBFZabotrzebowanie;
    for (ds->first(); !ds->eof(); ds->next())
        out << pairText(ds->text("NREW"), ds->text("O_SYMBOL"), ds->text("O_NAZWA"));
    ds->close();
    return out;
}

// The counts in the headers agree with the cells.
bool countsAgree(const Matrix &m)
{
    // Sums required and in-need cells per column while the rows are walked, so the headers can be
    // checked in one pass. cell.required() and cell.inNeed() are added as 0 or 1.
    QList<int> colRequired(m.trainings.size()), colInNeed(m.trainings.size());
    for (int r = 0; r < m.employees.size(); ++r) {
        int required = 0, need = 0;
        for (int c = 0; c < m.trainings.size(); ++c) {
            const Cell &cell = m.cell(r, c);
            required += cell.required();
            need += cell.inNeed();
            colRequired[c] += cell.required();
            colInNeed[c] += cell.inNeed();
            // A cell is flagged planned exactly when plannedRun finds a run for it, and only a
            // required cell may be planned.
            if (cell.planned != m.plannedRun(r, c).has_value() || (cell.planned && !cell.required()))
                return false;
        }
        // Each row's header must equal the count of its own cells.
        if (m.employees[r].required != required || m.employees[r].inNeed != need)
            return false;
    }
    // The column headers must match the sums too, and a column that nobody in the matrix requires
    // fails, since the matrix lists only trainings someone in it needs.
    for (int c = 0; c < m.trainings.size(); ++c)
        if (m.trainings[c].required != colRequired[c] || m.trainings[c].inNeed != colInNeed[c]
            || m.trainings[c].required == 0)
            return false;
    return true;
}

// The matrix agrees with the demand report for the filters and day: with
// dismissed employees shown exactly, without them less their rows.
void checkAgainstDemand(TmyDataBase &db, Filter f, int today, const char *where)
{
    // Labels a failure with the place and day. `f` is a copy, so switching showDismissed here
    // leaves the caller's filter alone. A QVERIFY or QCOMPARE in this helper ends only the helper,
    // which is why the loops that call it check QTest::currentTestFailed().
    const QByteArray what = QByteArray(where) + " on " + QByteArray::number(today);
    f.showDismissed = true;
    QString error;
    const auto all = read(db, f, today, kWarning, &error);
    QVERIFY2(all, qPrintable(error));
    QVERIFY2(countsAgree(*all), what.constData());
    // With dismissed employees shown, the pairs in need must equal the report exactly. The report
    // therefore lists dismissed employees too.
    const QSet<QString> report = demandRows(db, f, today);
    QCOMPARE(inNeed(*all), report);

    f.showDismissed = false;
    const auto inService = read(db, f, today, kWarning, &error);
    QVERIFY2(inService, qPrintable(error));
    // Without dismissed employees, the expected pairs are the report's less every pair of an
    // employee the full read marks dismissed. Matching on "nrew|" keeps number "1" from removing a
    // pair that starts "12|".
    QSet<QString> expected = report;
    for (const Employee &e : all->employees)
        if (e.dismissed)
            expected.removeIf([&](const QString &p) { return p.startsWith(e.nrew + QLatin1Char('|')); });
    QCOMPARE(inNeed(*inService), expected);
}

// Builds a Filter field by field. 0 and an empty number leave that attribute unfiltered, as the
// default Filter{} in the tests reads every employee in service.
Filter filter(qint64 ck, qint64 stanowisko = 0, qint64 kategoria = 0, const QString &nrew = {},
              bool showDismissed = false)
{
    Filter f;
    f.ck = ck;
    f.stanowisko = stanowisko;
    f.kategoria = kategoria;
    f.nrew = nrew;
    f.showDismissed = showDismissed;
    return f;
}

// The column of a training id, or -1 when the matrix has no column for it. The tests use -1 to
// show that a deleted or unrequired training gets no column.
int columnOf(const Matrix &m, qint64 training)
{
    for (int c = 0; c < m.trainings.size(); ++c)
        if (m.trainings[c].id == training)
            return c;
    return -1;
}

// Employee numbers in row order, so a comparison checks both who is listed and the order of rows.
QStringList numbers(const Matrix &m)
{
    QStringList out;
    for (const Employee &e : m.employees)
        out << e.nrew;
    return out;
}

// Everything the matrix shows, a line per employee: its cells with their
// dates and planned runs, and the counts.
QStringList shown(const Matrix &m)
{
    // The first line lists each column as id, symbol and required/in-need counts. Each following
    // line gives an employee's number, name, dismissed flag and counts, then every cell as state
    // number, date and planned flag, with the planned run's from-to when there is one. Two
    // matrices are compared through these lines.
    QStringList lines;
    QStringList columns;
    for (const Training &t : m.trainings)
        columns << QStringLiteral("%1 %2 %3/%4").arg(t.id).arg(t.symbol).arg(t.required).arg(t.inNeed);
    lines << columns.join(QLatin1Char(' '));
    for (int r = 0; r < m.employees.size(); ++r) {
        const Employee &e = m.employees[r];
        QString line = QStringLiteral("%1 %2 %3 %4/%5:").arg(e.nrew, e.name).arg(e.dismissed).arg(e.required).arg(e.inNeed);
        for (int c = 0; c < m.trainings.size(); ++c) {
            const Cell &cell = m.cell(r, c);
            const auto planned = m.plannedRun(r, c);
            line += QStringLiteral(" %1,%2,%3").arg(int(cell.state)).arg(cell.date).arg(cell.planned);
            if (planned)
                line += QStringLiteral(",%1-%2").arg(planned->from).arg(planned->to);
        }
        lines << line;
    }
    return lines;
}

// The statement of the creation script that marks the summary filled.
QString summaryFilledSql()
{
    // Takes the first statement of the summary script that starts with COMMENT ON. Running it
    // again after the mark was cleared marks the summary filled once more.
    for (const QString &sql : summaryStatements())
        if (sql.trimmed().startsWith(QLatin1String("COMMENT ON")))
            return sql;
    return {};
}

// The matrix as read from every participation, as for a database whose
// summary is not yet filled: the mark is taken away for the reading.
std::optional<Matrix> readFromParticipations(TestDatabase &t, const Filter &f, int today)
{
    {
        // Another connection clears the table description, so read() treats the summary as not
        // filled and works from the participations. run() returns a negative number when the
        // statement fails. The block ends that connection's scope before the read.
        OtherWorkstation other(t);
        if (other.run(QStringLiteral("COMMENT ON TABLE STANSZKOLEN IS NULL")) < 0)
            return std::nullopt;
    }
    // Read without an error string; a failed read comes back empty, and the caller reports it as
    // "not read".
    auto m = read(t.db(), f, today, kWarning, nullptr);
    // The mark is put back at once, so the reads that follow use the summary again. If that fails,
    // nothing is returned, so a step cannot pass with the summary left unmarked.
    OtherWorkstation other(t);
    if (other.run(summaryFilledSql()) < 0)
        return std::nullopt;
    return m;
}

// The first column of the first row of the query's result, or -1 when the query fails or gives no
// rows. No COUNT can be -1, so such a failure breaks the comparison.
qint64 count(TmyDataBase &db, const QString &sql)
{
    const auto rows = db.helperQuery(sql, {}, 1);
    return rows && rows->rowCount() > 0 ? rows->integer(0, 0) : -1;
}

}  // namespace

// Registers Taking and CellState as meta types, so the data columns and QFETCH can carry them,
// including Takings as a list of Taking.
Q_DECLARE_METATYPE(Taking)
Q_DECLARE_METATYPE(CellState)

class TestTrainingMatrix : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> cases;  // one employee and training per case
    // Each cellState row takes the next number. It keeps that row's employee C<n>, training 100+n,
    // category 500+n and runs n*100+i apart from earlier rows in the shared `cases` database;
    // filtering by the number then shows just this case.
    int caseNumber = 0;

private slots:
    // One database without the demonstration data, shared by every cellState row;
    // agreesWithDemandOnDemo passes true to get the demonstration data.
    void initTestCase()
    {
        cases = std::make_unique<TestDatabase>(false);
        QVERIFY(cases->isValid());
    }
    // Releases the shared database once all rows have run.
    void cleanupTestCase() { cases.reset(); }

    // Each case: one employee, one training required for his category, his
    // participations; the cell, its planned run, the participation a
    // double-click opens (index into the participations, -1 none) and the
    // demand report for that employee.
    void cellState_data()
    {
        // The participations of the one employee, each in a run of its own.
        QTest::addColumn<Takings>("takings");
        // Passed to read() as the warning period, so the boundary rows can try 0 as well as
        // kWarning.
        QTest::addColumn<int>("warningDays");
        QTest::addColumn<CellState>("state");
        QTest::addColumn<int>("date");
        // The first day of the expected planned run.
        QTest::addColumn<int>("plannedFrom");  // 0: not planned
        QTest::addColumn<int>("plannedTo");
        // In the rows below, the participation opened is the one whose validity gives the cell its
        // date. When no participation gives a date, it is the one in the planned run. When neither
        // exists, there is none, even if an absent participation exists.
        QTest::addColumn<int>("opened");

        // A validity ending on kToday is still expiring under a 30-day warning and plainly valid
        // with none. Expired only begins with a validity that ended on day(-1).
        const int w = kWarning;
        QTest::newRow("valid until today") << Takings{{true, true, kToday}} << w << CellState::Expiring << kToday
                                           << 0 << 0 << 0;
        QTest::newRow("valid until today, no warning period")
            << Takings{{true, true, kToday}} << 0 << CellState::Valid << kToday << 0 << 0 << 0;
        QTest::newRow("last day of the warning period")
            << Takings{{true, true, day(w)}} << w << CellState::Expiring << day(w) << 0 << 0 << 0;
        QTest::newRow("a day beyond the warning period")
            << Takings{{true, true, day(w + 1)}} << w << CellState::Valid << day(w + 1) << 0 << 0 << 0;
        QTest::newRow("ended yesterday") << Takings{{true, true, day(-1)}} << w << CellState::Expired << day(-1) << 0
                                         << 0 << 0;
        // A validity of 0 never ends, so the cell is valid with date 0, and it outranks both an
        // early and a late dated validity in the next row.
        QTest::newRow("without end") << Takings{{true, true, 0}} << w << CellState::Valid << 0 << 0 << 0 << 0;
        QTest::newRow("without end beats a date")
            << Takings{{true, true, day(5)}, {true, true, 0}, {true, true, day(400)}} << w << CellState::Valid << 0
            << 0 << 0 << 1;
        // The latest validity decides, not the first or last written: day(100) wins over day(-1)
        // and day(10), and its participation (index 1) is the one opened.
        QTest::newRow("the latest validity counts")
            << Takings{{true, true, day(-1)}, {true, true, day(100)}, {true, true, day(10)}} << w << CellState::Valid
            << day(100) << 0 << 0 << 1;
        QTest::newRow("expired: the latest of the past")
            << Takings{{true, true, day(-300)}, {true, true, day(-20)}} << w << CellState::Expired << day(-20) << 0
            << 0 << 1;
        // An absent participation in a finished run gives neither a state nor a participation to
        // open.
        QTest::newRow("absent does not count") << Takings{{true, false, 0}} << w << CellState::Missing << 0 << 0
                                               << 0 << -1;
        QTest::newRow("never taken part") << Takings{} << w << CellState::Missing << 0 << 0 << 0 << -1;
        // A run not yet finished leaves the cell missing and makes it planned with that run's
        // days.
        QTest::newRow("run not finished, listed as present")
            << Takings{{false, true, 0, day(10), day(12)}} << w << CellState::Missing << 0 << day(10) << day(12) << 0;
        // Even an absent participation in an unfinished run makes the cell planned, and its
        // validity of day(365) is ignored until the run is closed.
        QTest::newRow("run finishing today, not yet closed")
            << Takings{{false, false, day(365), day(-2), kToday}} << w << CellState::Missing << 0 << day(-2)
            << kToday << 0;
        // Of two unfinished runs, the one starting first, day(20) at index 1, is the planned run.
        QTest::newRow("the earliest of two runs planned")
            << Takings{{false, true, 0, day(60), day(61)}, {false, true, 0, day(20), day(25)}} << w
            << CellState::Missing << 0 << day(20) << day(25) << 1;
        // A planned run does not change the state. The cell stays expired or valid from its
        // finished participation, and that participation is the one opened.
        QTest::newRow("planned beside an expired one")
            << Takings{{true, true, day(-3)}, {false, true, 0, day(3), day(4)}} << w << CellState::Expired << day(-3)
            << day(3) << day(4) << 0;
        QTest::newRow("planned beside a valid one")
            << Takings{{false, true, 0, day(3), day(4)}, {true, true, day(200)}} << w << CellState::Valid << day(200)
            << day(3) << day(4) << 1;
    }
    // Builds the case through Rows, reads the matrix for this employee alone and checks the one
    // cell, its planned run, the participation opened and the demand report.
    void cellState()
    {
        QFETCH(Takings, takings);
        QFETCH(int, warningDays);
        QFETCH(CellState, state);
        QFETCH(int, date);
        QFETCH(int, plannedFrom);
        QFETCH(int, plannedTo);
        QFETCH(int, opened);

        TmyDataBase &db = cases->db();
        Rows rows(db);
        // Numbering starts at 1, so the ids derived from it never collide with the 0 the tables
        // use for "none".
        const int n = ++caseNumber;
        const QString nrew = QStringLiteral("C%1").arg(n);
        const qint64 training = 100 + n, category = 500 + n;
        QVERIFY(rows.employee(nrew, "Przypadek", 0, 0, category));
        QVERIFY(rows.training(training, QStringLiteral("Szkolenie %1").arg(n), QStringLiteral("P%1").arg(n)));
        QVERIFY(rows.requirement(n, training, 0, 0, category));
        QList<qint64> participants;
        for (int i = 0; i < takings.size(); ++i) {
            const Taking &t = takings[i];
            // The run id doubles as the participation id, which lets `opened` be turned into the
            // expected participation number.
            const qint64 run = n * 100 + i;
            QVERIFY(rows.run(run, training, t.from, t.to, t.finished));
            QVERIFY(rows.participant(run, nrew, run, t.validUntil, t.present));
            participants << run;
        }

        Filter f;
        f.nrew = nrew;
        // Seeded with text, so that the check that it is empty afterwards proves read() clears the
        // error on success.
        QString error = "unchanged";
        const auto m = read(db, f, kToday, warningDays, &error);
        QVERIFY2(m, qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(m->today, kToday);
        QCOMPARE(m->warningDays, warningDays);
        // The number filter leaves only this case's employee, and the single requirement gives
        // exactly one column.
        QCOMPARE(numbers(*m), QStringList{nrew});
        QCOMPARE(m->trainings.size(), 1);
        const Cell &cell = m->cell(0, 0);
        QCOMPARE(cell.state, state);
        QCOMPARE(cell.date, date);
        QCOMPARE(cell.planned, plannedFrom != 0);
        const auto planned = m->plannedRun(0, 0);
        QCOMPARE(planned ? planned->from : 0, plannedFrom);
        QCOMPARE(planned ? planned->to : 0, plannedTo);
        // participantOf gives the number of the participation a double-click opens, or 0 when
        // there is none.
        QCOMPARE(participantOf(db, nrew, training, &error), opened < 0 ? 0 : participants[opened]);
        QVERIFY(countsAgree(*m));
        checkAgainstDemand(db, f, kToday, "case");
    }

    // Which requirements make a pair required: one matching attribute of
    // the cost group, position and category suffices; 0 names nothing; a
    // requirement of a training deleted from the catalogue counts for
    // nothing.
    void requirementApplies_data()
    {
        // The employee's cost group, position and category, in that order.
        QTest::addColumn<QList<qint64>>("employee");     // cost group, position, category
        QTest::addColumn<QList<qint64>>("requirement");  // the same
        QTest::addColumn<bool>("trainingDeleted");
        QTest::addColumn<bool>("required");

        using L = QList<qint64>;
        // A requirement applies when any one named attribute equals the employee's. Other
        // attributes that differ do not stop it, as the mixed rows show, while a 0 on both sides
        // is no match.
        QTest::newRow("the employee's position") << L{1, 2, 3} << L{0, 2, 0} << false << true;
        QTest::newRow("another position") << L{1, 2, 3} << L{0, 4, 0} << false << false;
        QTest::newRow("the employee's cost group") << L{1, 2, 3} << L{1, 0, 0} << false << true;
        QTest::newRow("the employee's category") << L{1, 2, 3} << L{0, 0, 3} << false << true;
        QTest::newRow("cost group matches, position does not") << L{1, 2, 3} << L{1, 4, 0} << false << true;
        QTest::newRow("position matches, category does not") << L{1, 2, 3} << L{0, 2, 5} << false << true;
        QTest::newRow("none matches") << L{1, 2, 3} << L{4, 5, 6} << false << false;
        QTest::newRow("a requirement naming nothing") << L{0, 0, 0} << L{0, 0, 0} << false << false;
        QTest::newRow("0 is not a position") << L{1, 0, 3} << L{4, 0, 6} << false << false;
        QTest::newRow("training deleted") << L{1, 2, 3} << L{1, 2, 3} << true << false;
    }
    void requirementApplies()
    {
        QFETCH(QList<qint64>, employee);
        QFETCH(QList<qint64>, requirement);
        QFETCH(bool, trainingDeleted);
        QFETCH(bool, required);

        // Each row gets a fresh database, so no requirement from another row can make the pair
        // required.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        Rows rows(t.db());
        QVERIFY(rows.employee("E1", "Nowak", employee[0], employee[1], employee[2]));
        // Another employee whose position the requirement names, so that a
        // column exists whenever the requirement counts.
        QVERIFY(rows.employee("E2", "Zieliński", 0, requirement[1] ? requirement[1] : 99, 0));
        // Training 10 for position 99 keeps E2 listed with a required cell when the tested
        // requirement names no position. When it does name one, E2 holds that position, so column
        // 20 exists and E1's cell in it is really tested even when it should not be required.
        QVERIFY(rows.requirement(1, 10, 0, 99, 0));
        QVERIFY(rows.training(10, "Inne szkolenie", "I"));
        QVERIFY(rows.training(20, "Wymagane szkolenie", "W"));
        QVERIFY(rows.requirement(2, 20, requirement[0], requirement[1], requirement[2]));
        // Deleted after its requirement was written, so only the catalogue row is missing.
        if (trainingDeleted)
            QVERIFY(rows.deleteTraining(20));

        QString error;
        const auto m = read(t.db(), {}, kToday, kWarning, &error);
        QVERIFY2(m, qPrintable(error));
        QCOMPARE(numbers(*m), (QStringList{"E1", "E2"}));
        const int column = columnOf(*m, 20);
        // A missing column counts as not required.
        QCOMPARE(column >= 0 && m->cell(0, column).required(), required);
        // A deleted training gets no column at all, even when its requirement matches E1 on every
        // attribute.
        if (trainingDeleted)
            QCOMPARE(column, -1);
        checkAgainstDemand(t.db(), {}, kToday, "requirement");
    }

    // The filters narrow the employees, and the columns to the trainings
    // they need; a dismissed employee is listed only when asked; rows are
    // ordered by name and number, columns by symbol and name; the headers
    // count required and needed cells.
    void filtersOrderAndCounts()
    {
        // Six employees: "5" is dismissed, and "6" matches no requirement. Trainings "AB", "" and
        // "PP" each get one requirement, "PP" a second one, and "ZZ" is required only for cost
        // group 9, which nobody has.
        TestDatabase t(false);
        QVERIFY(t.isValid());
        Rows rows(t.db());
        QVERIFY(rows.employee("3", "Nowak", 1, 10, 20, false, "Anna"));
        QVERIFY(rows.employee("2", "Nowak", 2, 11, 20, false, "Anna"));
        QVERIFY(rows.employee("1", "Nowak", 1, 11, 21, false, "Zofia"));
        QVERIFY(rows.employee("4", "Adamski", 2, 10, 21, false, "Piotr"));
        QVERIFY(rows.employee("5", "Bąk", 1, 10, 20, true, "Ewa"));
        QVERIFY(rows.employee("6", "Cebula", 3, 12, 22, false, "Olga"));  // nothing required
        QVERIFY(rows.training(1, "Pierwsza pomoc", "PP"));
        QVERIFY(rows.training(2, "Spawanie", "AB"));
        QVERIFY(rows.training(3, "Szkolenie bez symbolu", ""));
        QVERIFY(rows.training(4, "Nikomu niepotrzebne", "ZZ"));
        QVERIFY(rows.requirement(1, 1, 1, 0, 0));   // cost group 1
        QVERIFY(rows.requirement(2, 2, 0, 11, 0));  // position 11
        QVERIFY(rows.requirement(3, 3, 0, 0, 21));  // category 21
        QVERIFY(rows.requirement(4, 1, 0, 0, 21));  // again, category 21
        QVERIFY(rows.requirement(5, 4, 9, 0, 0));   // nobody's cost group
        // One finished run of "PP" with three attendees: "3" valid without end, "1" expired the
        // day before, and "4" expiring within the warning period.
        QVERIFY(rows.run(1, 1, day(-100), day(-99), true));
        QVERIFY(rows.participant(1, "3", 1, 0, true));
        QVERIFY(rows.participant(2, "1", 1, day(-1), true));
        QVERIFY(rows.participant(3, "4", 1, day(10), true));

        QString error;
        const auto m = read(t.db(), {}, kToday, kWarning, &error);
        QVERIFY2(m, qPrintable(error));
        // Rows go by surname, then first name, then number: Adamski, Cebula, Nowak Anna "2" before
        // Nowak Anna "3", then Nowak Zofia. The dismissed "5" is left out, and "6" is listed
        // although nothing is required of it.
        QCOMPARE(numbers(*m), (QStringList{"4", "6", "2", "3", "1"}));
        // The name shown is the surname followed by the first name.
        QCOMPARE(m->employees[0].name, QStringLiteral("Adamski Piotr"));
        QVERIFY(!m->employees[0].dismissed);
        QStringList columns;
        for (const Training &tr : m->trainings)
            columns << tr.symbol + ":" + tr.name;
        // Columns go by symbol, the empty symbol first, then by name. "ZZ" is absent because no
        // listed employee requires it.
        QCOMPARE(columns, (QStringList{":Szkolenie bez symbolu", "AB:Spawanie", "PP:Pierwsza pomoc"}));

        // Required / in need per row and column: "4" needs 3 (category) and
        // 1 (category; valid, expiring); "6" nothing; "2" needs 2; "3" needs
        // 1 (valid without end); "1" needs all three (1 expired).
        QList<QPair<int, int>> perRow, perColumn;
        for (const Employee &e : m->employees)
            perRow << qMakePair(e.required, e.inNeed);
        for (const Training &tr : m->trainings)
            perColumn << qMakePair(tr.required, tr.inNeed);
        using P = QPair<int, int>;
        // Valid and expiring cells are required but not in need. For example, the PP column counts
        // "4", "3" and "1" as required, and only "1", whose validity expired, as in need.
        QCOMPARE(perRow, (QList<P>{{2, 1}, {0, 0}, {1, 1}, {1, 0}, {3, 3}}));
        QCOMPARE(perColumn, (QList<P>{{2, 2}, {2, 2}, {3, 1}}));
        // Row "4", column "PP": the validity ends on day(10), inside the 30-day warning.
        QCOMPARE(m->cell(0, 2).state, CellState::Expiring);
        QVERIFY(!m->cell(1, 0).required() && !m->cell(1, 1).required() && !m->cell(1, 2).required());

        struct Case {
            const char *name;
            Filter filter;
            QStringList employees;
            QList<qint64> trainings;
        };
        // Each case gives the employees listed and the training ids of the columns in order. The
        // number filter " 2 " with spaces still finds "2". Filtering for the dismissed "5" lists
        // nobody unless dismissed employees are shown. Cost group 9 lists nobody and so no
        // columns, although "ZZ" is required for it.
        const QList<Case> filtered = {
            {"dismissed shown", filter(0, 0, 0, "", true), {"4", "5", "6", "2", "3", "1"}, {3, 2, 1}},
            {"cost group", filter(1, 0, 0, "", false), {"3", "1"}, {3, 2, 1}},
            {"cost group, dismissed shown", filter(1, 0, 0, "", true), {"5", "3", "1"}, {3, 2, 1}},
            {"position", filter(0, 10, 0, "", false), {"4", "3"}, {3, 1}},
            {"category", filter(0, 0, 20, "", false), {"2", "3"}, {2, 1}},
            {"cost group and category", filter(1, 0, 21, "", false), {"1"}, {3, 2, 1}},
            {"employee", filter(0, 0, 0, " 2 ", false), {"2"}, {2}},
            {"dismissed employee", filter(0, 0, 0, "5", false), {}, {}},
            {"dismissed employee shown", filter(0, 0, 0, "5", true), {"5"}, {1}},
            {"nobody", filter(9, 0, 0, "", true), {}, {}},
        };
        for (const Case &c : filtered) {
            const auto fm = read(t.db(), c.filter, kToday, kWarning, &error);
            QVERIFY2(fm, qPrintable(error));
            QVERIFY2(numbers(*fm) == c.employees, c.name);
            QList<qint64> ids;
            for (const Training &tr : fm->trainings)
                ids << tr.id;
            QVERIFY2(ids == c.trainings, c.name);
            QVERIFY2(countsAgree(*fm), c.name);
            for (const Employee &e : fm->employees)
                QCOMPARE(e.dismissed, e.nrew == "5");
            checkAgainstDemand(t.db(), c.filter, kToday, c.name);
            // The checks in checkAgainstDemand leave only that helper, so the loop stops here on
            // the first failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The demonstration database, for all its cost groups, positions,
    // categories and two employees (one dismissed), on days before, among
    // and long after its runs.
    void agreesWithDemandOnDemo()
    {
        // The demonstration data; the filter ranges below cover the values it uses.
        TestDatabase t(true);
        QVERIFY(t.isValid());
        QList<Filter> filters{Filter{}};
        for (qint64 ck = 5; ck <= 9; ++ck)
            filters << filter(ck);
        for (qint64 st = 10; st <= 17; ++st)
            filters << filter(0, st);
        for (qint64 kat = 18; kat <= 21; ++kat)
            filters << filter(0, 0, kat);
        filters << filter(0, 0, 0, "0001") << filter(0, 0, 0, "0011") << filter(6, 0, 20);
        // Days before, among and long after the demonstration runs, plus the fixed kToday and the
        // real current day.
        for (int today : {20110101, 20110601, 20120301, 20121231, kToday, TVtUtilities::todayNumber()})
            for (const Filter &f : filters) {
                checkAgainstDemand(t.db(), f, today, "demo");
                if (QTest::currentTestFailed())
                    return;
            }
        // On 20120301 someone in the demonstration data is in need, so the agreement above is not
        // merely between empty sets.
        const auto m = read(t.db(), {}, 20120301, kWarning, nullptr);
        QVERIFY(m && !m->employees.isEmpty() && !inNeed(*m).isEmpty());
    }

    // A seeded random database: employees with random cost groups,
    // positions and categories (some dismissed, some sharing a name),
    // requirements naming one to three of them or none, runs finished or
    // not, participations present or absent with validities around the day
    // judged, and one training deleted after it was required and run.
    void agreesWithDemandOnGenerated()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        Rows rows(t.db());
        // A fixed seed builds the same database on every run, so a failure can be reproduced.
        QRandomGenerator random(20251212);
        // One element of the list, drawn uniformly.
        auto pick = [&random](const QList<qint64> &from) { return from[random.bounded(int(from.size()))]; };
        // Each list includes 0, so some employees lack a cost group, position or category, and
        // some requirements name nothing.
        const QList<qint64> cks{0, 101, 102, 103}, positions{0, 201, 202, 203, 204, 205}, categories{0, 301, 302};
        // "Nowak" appears twice, so shared surnames are common and the order has to fall back to
        // first names and numbers.
        const QStringList surnames{"Nowak", "Kowalska", "Wiśniewski", "Nowak", "Żak"};
        QStringList employees;
        for (int i = 0; i < 80; ++i) {
            const QString nrew = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
            employees << nrew;
            // About one employee in ten is dismissed.
            QVERIFY(rows.employee(nrew, surnames[random.bounded(int(surnames.size()))], pick(cks), pick(positions),
                                  pick(categories), random.bounded(10) == 0));
        }
        // Every fourth training has no symbol, and i % 7 repeats symbols (for example "S1" for
        // trainings 1 and 8), so the column order must fall back to the name.
        for (int i = 1; i <= 13; ++i)
            QVERIFY(rows.training(1000 + i, QStringLiteral("Szkolenie %1").arg(i),
                                  i % 4 == 0 ? QString() : QStringLiteral("S%1").arg(i % 7)));
        // Each attribute is named half the time for cost group and position and a third of the
        // time for category, and a pick may itself be 0, so a requirement can name nothing at all.
        for (int i = 1; i <= 30; ++i)
            QVERIFY(rows.requirement(i, 1001 + random.bounded(13), random.bounded(2) ? pick(cks) : 0,
                                     random.bounded(2) ? pick(positions) : 0,
                                     random.bounded(3) ? 0 : pick(categories)));
        int participant = 0;
        for (int run = 1; run <= 40; ++run) {
            // Runs start between day(-400) and day(59) and last 0 to 5 days, and about three in
            // four are finished.
            const int from = day(random.bounded(-400, 60));
            QVERIFY(rows.run(run, 1001 + random.bounded(13), from, TVtUtilities::addDays(from, random.bounded(6)),
                             random.bounded(4) != 0));
            // Draws up to ten employees per run and skips a repeat, so no one takes part twice in
            // the same run.
            QSet<int> taken;
            for (int k = 0; k < 10; ++k) {
                const int e = random.bounded(int(employees.size()));
                if (taken.contains(e))
                    continue;
                taken << e;
                // Validities cluster on the boundaries the states turn on: no end, yesterday,
                // today, tomorrow and the last warning day, plus one anywhere within 300 days.
                const QList<int> validities{0, day(-1), kToday, day(1), day(kWarning), day(random.bounded(-300, 300))};
                // About one participation in seven is absent.
                QVERIFY(rows.participant(++participant, employees[e], run,
                                         validities[random.bounded(int(validities.size()))],
                                         random.bounded(7) != 0));
            }
        }
        // Deleted after its requirements and runs were written, so those rows stay and must count
        // for nothing.
        QVERIFY(rows.deleteTraining(1013));

        QList<Filter> filters{Filter{}, filter(101), filter(0, 203), filter(0, 0, 302), filter(102, 0, 301)};
        for (int i : {0, 17, 42, 79})
            filters << filter(0, 0, 0, employees[i]);
        // From two months before kToday to beyond the warning period, so cells move between states
        // across the days.
        for (int today : {day(-60), kToday, day(1), day(45)})
            for (const Filter &f : filters) {
                checkAgainstDemand(t.db(), f, today, "generated");
                if (QTest::currentTestFailed())
                    return;
            }
        const auto m = read(t.db(), {}, kToday, kWarning, nullptr);
        QVERIFY(m);
        QSet<int> seen;
        for (const Cell &c : m->cells)
            seen << int(c.state);
        // The cells at kToday take five different states.
        QCOMPARE(seen.size(), 5);  // every state occurs, so every rule was put to the test
        // The deleted training has no column, despite its requirements and runs.
        QCOMPARE(columnOf(*m, 1013), -1);
    }

    // The summary the matrix reads stays what the participations make of it
    // after every kind of write that can change it: the matrix read from it
    // equals the one read from every participation, and shows the expected
    // cell.
    void summaryFollowsEveryWrite()
    {
        TestDatabase t(false);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        Rows rows(db);
        // Two employees with the same surname and category 700, both required to take 7001 and
        // 7002. Run 71 is a finished past run of 7001, and runs 72 and 73 are unfinished ones to
        // come.
        QVERIFY(rows.employee("S1", "Stan", 0, 0, 700));
        QVERIFY(rows.employee("S2", "Stan", 0, 0, 700, false, "Anna"));
        QVERIFY(rows.training(7001, "Pierwsze", "P1") && rows.training(7002, "Drugie", "P2"));
        QVERIFY(rows.requirement(7001, 7001, 0, 0, 700) && rows.requirement(7002, 7002, 0, 0, 700));
        QVERIFY(rows.run(71, 7001, day(-30), day(-29), true));
        QVERIFY(rows.run(72, 7001, day(10), day(11), false));
        QVERIFY(rows.run(73, 7001, day(20), day(21), false));

        // The cell of the employee and training after the step, and the whole
        // matrix against the one read from the participations.
        auto check = [&](const char *step, const QString &nrew, qint64 training, CellState state, int date,
                         int plannedFrom) {
            // Returns an empty text on success, otherwise what went wrong at that step. The matrix
            // read through the summary must show exactly what one read from the participations
            // shows, before the single cell is checked.
            const auto m = read(db, {}, kToday, kWarning, nullptr);
            const auto plain = readFromParticipations(t, {}, kToday);
            if (!m || !plain)
                return QStringLiteral("%1: not read").arg(step);
            if (shown(*m) != shown(*plain))
                return QStringLiteral("%1: the summary shows\n%2\nthe participations\n%3")
                    .arg(step, shown(*m).join('\n'), shown(*plain).join('\n'));
            const int row = int(numbers(*m).indexOf(nrew));
            const int column = columnOf(*m, training);
            if (row < 0 || column < 0)
                return QStringLiteral("%1: no cell").arg(step);
            const Cell &cell = m->cell(row, column);
            const auto planned = m->plannedRun(row, column);
            if (cell.state != state || cell.date != date || (planned ? planned->from : 0) != plannedFrom)
                return QStringLiteral("%1: state %2, date %3, planned from %4").arg(step).arg(int(cell.state))
                    .arg(cell.date).arg(planned ? planned->from : 0);
            return QString();
        };
        // Logs the problem so that a failed QVERIFY names the step and shows both matrices.
        auto verify = [](const QString &problem) {
            if (!problem.isEmpty())
                qWarning("%s", qPrintable(problem));
            return problem.isEmpty();
        };
        QVERIFY(rows.participant(1, "S1", 71, day(100), true));
        QVERIFY(verify(check("added, attended", "S1", 7001, CellState::Valid, day(100), 0)));
        QVERIFY(rows.participant(2, "S1", 72, 0, true) && rows.participant(3, "S1", 73, 0, false));
        // Participation 3 is absent, yet both runs to come are planned; the earlier one, run 72 at
        // day(10), is shown.
        QVERIFY(verify(check("added to two runs to come", "S1", 7001, CellState::Valid, day(100), day(10))));
        QVERIFY(rows.editParticipant(1, "S1", day(-5), true));
        QVERIFY(verify(check("validity edited", "S1", 7001, CellState::Expired, day(-5), day(10))));
        QVERIFY(rows.editParticipant(1, "S1", day(-5), false));
        // Once absent, the finished run no longer gives a validity, so the cell falls back to
        // missing while keeping its planned run.
        QVERIFY(verify(check("marked absent", "S1", 7001, CellState::Missing, 0, day(10))));
        QVERIFY(rows.editRun(72, 7001, day(30), day(31), false));
        // Run 72 now starts on day(30), so run 73 at day(20) becomes the earliest planned run.
        QVERIFY(verify(check("run moved", "S1", 7001, CellState::Missing, 0, day(20))));
        QVERIFY(rows.editRun(73, 7001, day(20), day(24), false));
        QVERIFY(verify(check("run's end moved", "S1", 7001, CellState::Missing, 0, day(20))));
        // Present in run 73 with a validity of 0, then the run is closed. The cell becomes valid
        // without end, and run 72 at day(30) is the only run still planned.
        QVERIFY(rows.editParticipant(3, "S1", 0, true));
        QVERIFY(rows.editRun(73, 7001, day(20), day(24), true));
        QVERIFY(verify(check("run finished", "S1", 7001, CellState::Valid, 0, day(30))));
        // Moving run 72 to training 7002 carries its participant's plan to the 7002 cell and
        // leaves nothing planned for 7001.
        QVERIFY(rows.editRun(72, 7002, day(30), day(31), false));
        QVERIFY(verify(check("run of another training", "S1", 7002, CellState::Missing, 0, day(30))));
        QVERIFY(verify(check("run of another training", "S1", 7001, CellState::Valid, 0, 0)));
        // Handing participation 2 to S2 moves the plan from S1's cell to S2's.
        QVERIFY(rows.editParticipant(2, "S2", 0, true));
        QVERIFY(verify(check("participant changed", "S2", 7002, CellState::Missing, 0, day(30))));
        QVERIFY(verify(check("participant changed", "S1", 7002, CellState::Missing, 0, 0)));
        QVERIFY(rows.deleteParticipant(2));
        QVERIFY(verify(check("participant deleted", "S2", 7002, CellState::Missing, 0, 0)));
        // Deleting run 73 leaves participation 3 without a run, so S1 loses the validity it gave.
        QVERIFY(rows.deleteRun(73));
        QVERIFY(verify(check("run deleted", "S1", 7001, CellState::Missing, 0, 0)));
        // Its participant, left behind, counts again once a run takes the number.
        QVERIFY(rows.run(73, 7001, day(20), day(21), true));
        QVERIFY(verify(check("run added under the number", "S1", 7001, CellState::Valid, 0, 0)));

        // A write rolled back, and one that fails part way, leave nothing.
        QVERIFY(holdWrite(db, {{db.DBFUUczestnicy.insertSql, Rows::participantParams(4, "S2", 71, day(200), true)}}));
        db.DBFTransaction.rollbackQuietly();
        // Both inserts use participation number 5. The call is expected to return an error, and
        // the first insert must then leave nothing behind either.
        QVERIFY(db.tryWriteAll({{db.DBFUUczestnicy.insertSql, Rows::participantParams(5, "S2", 71, day(200), true)},
                                {db.DBFUUczestnicy.insertSql, Rows::participantParams(5, "S2", 73, 0, true)}}));
        QVERIFY(verify(check("rolled back", "S2", 7001, CellState::Missing, 0, 0)));
        // No summary row for S2 remains from either write.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM STANSZKOLEN WHERE NREW='S2'"), qint64(0));

        // An employee deleted and imported again under his number finds his
        // participations as before.
        QVERIFY(rows.participant(6, "S2", 71, day(50), true));
        QVERIFY(rows.deleteEmployee("S2"));
        {
            // The import object lives only in this block, between its begin and commit.
            EmployeeImportData import(db);
            import.beginImport();
            import.insert({"S2", "Anna", "Stan", " ", "-1", "-1", "700", ""});
            import.commitImport();
        }
        QVERIFY(verify(check("imported", "S2", 7001, CellState::Valid, day(50), 0)));

        // Another workstation finishing a run while this one lists an
        // employee for it: this one waits, and once the other has committed
        // lists him in the finished run.
        TmyDataBase other;
        // A second connection to the same database stands for another workstation.
        QVERIFY(other.connect(t.location(), t.user(), t.password()));
        // Closes run 72 on the other connection and leaves the change uncommitted.
        QVERIFY(holdWrite(other, {{other.DBFUHarmonogram.updateSql, Rows::runParams(72, 7002, day(30), day(31), true)}}));
        // Commits the other workstation's change after one second, while this thread is blocked in
        // its own write.
        std::thread commitLater([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            other.DBFTransaction.transaction().commit();
        });
        QElapsedTimer clock;
        clock.start();
        // Listing S2 in run 72 has to wait for the other transaction, and it must then succeed.
        const auto concurrent = db.tryWrite(db.DBFUUczestnicy.insertSql, Rows::participantParams(7, "S2", 72, day(90), true));
        commitLater.join();
        QVERIFY2(!concurrent, concurrent ? qPrintable(concurrent->message()) : "");
        // At least half a second shows the write waited for the commit rather than going ahead.
        QVERIFY2(clock.elapsed() >= 500, "the write did not wait for the other workstation");
        // Once committed, run 72 is finished, so S2's 7002 cell is valid until day(90) with
        // nothing planned.
        QVERIFY(verify(check("concurrent", "S2", 7002, CellState::Valid, day(90), 0)));
    }

    // A database made before the summary: the login makes and fills it
    // with the matrix unchanged, on every day; one made but not filled is
    // read from the participations and filled at the next login.
    void olderDatabaseGetsTheSummaryWithTheSameMatrix()
    {
        TestDatabase t(true);
        QVERIFY(t.isValid());
        TmyDataBase &db = t.db();
        {
            // Drops the summary tables, their procedures, triggers and index, so the database
            // looks like one made before the summary.
            OtherWorkstation older(t);
            for (const char *sql : {"DROP TRIGGER UCZESTNICY_STANSZKOLEN", "DROP TRIGGER HARMONOGRAM_STANSZKOLEN",
                                    "DROP PROCEDURE STANSZKOLEN_LICZ", "DROP PROCEDURE STANPRACOWNIKA_LICZ",
                                    "DROP TABLE STANSZKOLEN", "DROP TABLE STANPRACOWNIKA",
                                    "DROP INDEX IX_HARMONOGRAM_SZKOLENIA"})
                QVERIFY2(older.run(QLatin1String(sql)) >= 0, sql);
            // Written by the earlier version, without the summary.
            QCOMPARE(older.run("UPDATE HARMONOGRAM SET STATUS=' ' WHERE IDHARMONOGRAM=1"), qint64(1));
            QCOMPARE(older.run("UPDATE UCZESTNICY SET OBECNY=' ' WHERE IDUCZESTNICY=2"), qint64(1));
        }
        // The matrices on these days are read before the summary exists and serve as the expected
        // ones.
        const QList<int> days{20110101, 20120301, kToday, TVtUtilities::todayNumber()};
        QList<QStringList> before;
        for (int today : days) {
            const auto m = read(db, {}, today, kWarning, nullptr);
            QVERIFY(m && !m->employees.isEmpty());
            before << shown(*m);
        }
        // Reads every day again and compares it with the matrix read before.
        auto same = [&] {
            for (int i = 0; i < days.size(); ++i) {
                const auto m = read(db, {}, days[i], kWarning, nullptr);
                if (!m || shown(*m) != before[i])
                    return false;
            }
            return true;
        };

        // ensureSummary returns nothing on success. It must build the summary and mark it filled
        // in the table description.
        QVERIFY(!ensureSummary(db));
        const QString filled = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='STANSZKOLEN' "
                                              "AND RDB$DESCRIPTION IS NOT NULL");
        QCOMPARE(count(db, filled), qint64(1));
        const qint64 pairs = count(db, "SELECT COUNT(*) FROM STANSZKOLEN");
        // The demonstration data gives more than ten employee-training pairs in the summary.
        QVERIFY(pairs > 10);
        QVERIFY(same());
        for (const Filter &f : {Filter{}, filter(6), filter(0, 0, 0, "0001")})
            checkAgainstDemand(db, f, 20120301, "upgraded");
        // Kept from now on.
        QVERIFY(db.tryWrite("UPDATE UCZESTNICY SET OBECNY='T' WHERE IDUCZESTNICY=2", {}) == std::nullopt);
        const auto kept = read(db, {}, 20120301, kWarning, nullptr);
        const auto plain = readFromParticipations(t, {}, 20120301);
        QVERIFY(kept && plain);
        QCOMPARE(shown(*kept), shown(*plain));
        QVERIFY(db.tryWrite("UPDATE UCZESTNICY SET OBECNY=' ' WHERE IDUCZESTNICY=2", {}) == std::nullopt);

        // Made but not filled: read from the participations, filled next time.
        {
            // Clears the mark and deletes all but one employee's rows, leaving a summary made but
            // not filled.
            OtherWorkstation other(t);
            QVERIFY(other.run("COMMENT ON TABLE STANSZKOLEN IS NULL") >= 0);
            QVERIFY(other.run("DELETE FROM STANSZKOLEN WHERE NREW<>'0001'") > 0);
        }
        // The matrix is unchanged, because a summary without the mark is not read.
        QVERIFY(same());
        // The next ensureSummary fills it again, back to the same number of pairs and marked once
        // more.
        QVERIFY(!ensureSummary(db));
        QCOMPARE(count(db, filled), qint64(1));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM STANSZKOLEN"), pairs);
        QVERIFY(same());
        // The next login finds it there.
        QVERIFY(!ensureSummary(db));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTrainingMatrix)
#include "tst_training_matrix.moc"
