/*
 * Reads one year's budget, monthly plan and spending for the planning charts in a single read
 * snapshot, turning each row into whole grosze and summing the rows into a Year. Spending rows are
 * also grouped by kind of training and by organiser into Share lists, keyed by dictionary key and
 * sorted largest first. Year's running-sum methods then give the charts' cumulative figures month
 * by month.
 */
#include "BudgetFigures.h"

#include "DbMessages.h"
#include "Money.h"
#include "PlanningSql.h"
#include "TVtUtilities.h"
#include "TmyDataBase.h"

#include <algorithm>
#include <map>

namespace BudgetFigures {

namespace {

constexpr qint64 kReadCode = 730201;

// An amount column read as the reports read it: the single-precision
// value of the money columns, rounded to grosze.
qint64 groszeOf(const fb::ResultSet &rows, qsizetype r, int col)
{
    return rows.isNull(r, col) ? 0 : Money::toGrosze(double(float(rows.floating(r, col))));
}

QList<Share> shares(const std::map<qint64, Share> &byKey)
{
    QList<Share> out;
    for (const auto &[key, share] : byKey)
        out << share;
    // Largest amount first; equal amounts follow the locale's alphabetical order of names, so the
    // order does not depend on the keys.
    std::sort(out.begin(), out.end(), [](const Share &a, const Share &b) {
        return a.grosze != b.grosze ? a.grosze > b.grosze : a.name.localeAwareCompare(b.name) < 0;
    });
    return out;
}

void add(std::map<qint64, Share> &byKey, const fb::ResultSet &rows, qsizetype r, int keyCol, qint64 grosze)
{
    // A null key joins key 0, so every row without a dictionary entry lands in one "(brak)" share.
    // The name comes from the column after the key and is taken only from the first row of each
    // key.
    const qint64 key = rows.isNull(r, keyCol) ? 0 : rows.integer(r, keyCol);
    Share &s = byKey[key];
    if (s.name.isEmpty()) {
        s.key = key;
        const QString name = rows.isNull(r, keyCol + 1) ? QString() : rows.text(r, keyCol + 1).trimmed();
        s.name = name.isEmpty() ? QStringLiteral("(brak)") : name;
    }
    s.grosze += grosze;
}

}  // namespace

qint64 Year::plannedUpTo(int month) const
{
    qint64 sum = 0;
    // Index 0 is included, so plan rows without a month count from January: with planned[0] = 500
    // and planned[1] = 100, plannedUpTo(1) is 600. The month is clamped, so a negative month still
    // sums planned[0].
    for (int m = 0; m <= std::clamp(month, 0, 12); ++m)
        sum += planned[size_t(m)];
    return sum;
}

qint64 Year::spentUpTo(int month) const
{
    qint64 sum = 0;
    // Starts at 1 because every spending row has a month, so a month of 0 or less gives 0.
    for (int m = 1; m <= std::clamp(month, 0, 12); ++m)
        sum += spent[size_t(m)];
    return sum;
}

int firstDay(int year) { return TVtUtilities::composeDateNumber(1, 1, year); }
int lastDay(int year) { return TVtUtilities::composeDateNumber(31, 12, year); }

std::optional<Year> read(TmyDataBase &db, int year, qint64 costGroup, QString *error)
{
    const bool byGroup = costGroup != 0;
    const SqlParams params = {{"ROK", year}, {"CK", costGroup}, {"OD", firstDay(year)}, {"DO", lastDay(year)}};
    fb::ResultSet budget, plan, spending;
    // All three reads run in one snapshot, so budget, plan and spending come from the same state
    // of the database.
    const auto failure = db.readSnapshot([&](fb::Transaction &tra) {
        TmyDataBase::fetchAll(db.FBDataBase, tra, PlanningSql::chartBudgetSql(byGroup), params, budget);
        TmyDataBase::fetchAll(db.FBDataBase, tra, PlanningSql::chartPlanSql(byGroup), params, plan);
        TmyDataBase::fetchAll(db.FBDataBase, tra, PlanningSql::chartSpendingSql(byGroup), params, spending);
    });
    if (failure) {
        db.reportFailure(*failure, kReadCode);
        if (error)
            *error = failure->connectionLost()
                         ? DbMessages::connectionLost()
                         : QStringLiteral("Nie udało się odczytać danych wykresów. Komunikat bazy danych: %1")
                               .arg(failure->message());
        return std::nullopt;
    }
    if (error)
        error->clear();

    Year y;
    y.year = year;
    y.costGroup = costGroup;
    for (qsizetype r = 0; r < budget.rowCount(); ++r)
        y.budget += groszeOf(budget, r, 0);
    for (qsizetype r = 0; r < plan.rowCount(); ++r) {
        const qint64 month = plan.integer(r, 0);
        // A month out of 1..12 is shown as none in the plan's grid.
        y.planned[size_t(month >= 1 && month <= 12 ? month : 0)] += groszeOf(plan, r, 1);
    }
    std::map<qint64, Share> kinds, organisers;
    for (qsizetype r = 0; r < spending.rowCount(); ++r) {
        // Within the year's first and last day the month digits are 1..12.
        const int month = int(spending.integer(r, 0) / 100 % 100);
        // KOSZT is a whole-number column: its grosze are exact.
        const qint64 grosze = spending.integer(r, 1) * 100;
        // The clamp keeps the index inside the array even for an unexpected month.
        y.spent[size_t(std::clamp(month, 1, 12))] += grosze;
        add(kinds, spending, r, 2, grosze);
        add(organisers, spending, r, 4, grosze);
    }
    y.byKind = shares(kinds);
    y.byOrganiser = shares(organisers);
    return y;
}

}  // namespace BudgetFigures
