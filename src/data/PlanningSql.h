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

// Gives both browse datasets their statements.
void install(TmyDataBase &db);

}  // namespace PlanningSql
