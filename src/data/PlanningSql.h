#pragma once

#include "TqueryParam.h"

#include <QString>

class TmyDataBase;

// Statement texts of the budget allocation and the training plan.
namespace PlanningSql {

// DBFPodzialBudzetu: one row per year and cost group.
extern const BrowseTemplate kBudgetTemplate;
// DBFPlanSzkolen; its filter slot 2 holds the cost group, slot 3 the year.
extern const BrowseTemplate kPlanTemplate;
constexpr int kPlanCostGroupSlot = 1;  // slot 2, counted from 1
constexpr int kPlanYearSlot = 2;       // slot 3

// Allocations of one year and cost group (:ROK, :CK).
extern const QString kBudgetCountSql;
// The cost group :CK, locked by every writer of its budgets (WriteStep::lock).
extern const QString kBudgetLockSql;
// The sums of the balance: "WHERE 1 = 1" followed by the plan page's cost
// group and year fragments, each on its own line.
QString budgetSumSql(const QString &costGroupFragment, const QString &yearFragment);
QString planSumSql(const QString &costGroupFragment, const QString &yearFragment);

// Column sums of each grid: "WHERE 1 = 1" to which the browse filter
// fragments are appended.
extern const QString kBudgetSumsSql;
extern const QString kPlanSumsSql;

// The figures of the charts page for one year (:ROK; the spending by the
// dates :OD to :DO, the year's first and last day), every row on its own so
// they are summed as the reports sum them. With `byCostGroup` they keep to
// the cost group :CK (the allocation's, the plan row's, the participant's).
QString chartBudgetSql(bool byCostGroup);
QString chartPlanSql(bool byCostGroup);
// The spending: the participants' costs (KOSZT) of finished runs ended in
// the period, by the same joins as the employees' trainings report, with
// the month the run ended, the kind of training and the organiser.
QString chartSpendingSql(bool byCostGroup);
// The one rule of what was spent, for every figure of spending: the rows of
// participants U of finished runs H (of catalogue training S) that ended
// from :OD to :DO, participants whose employee P is no longer registered
// left out as the reports leave them. `columns` is the select list;
// `joins` are further joins, placed before the conditions.
QString spendingSql(const QString &columns, const QString &joins, bool byCostGroup);

// Gives both browse datasets their statements.
void install(TmyDataBase &db);

}  // namespace PlanningSql
