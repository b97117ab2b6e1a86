/*
 * Builds the statement texts of the budget allocation and the training plan. It provides two
 * browse templates that install() hands to their datasets, fixed count, lock and sum statements,
 * and functions that assemble sum, chart and spending queries. The assembled queries are joined
 * with newlines, so each fragment the caller passes starts on its own line after an always-true
 * "WHERE 1 = 1" and can simply add conditions.
 */
#include "PlanningSql.h"

#include "TmyDataBase.h"

// The last line is the always-true condition, so the conditions the browse adds later can each
// begin with AND.
const BrowseTemplate PlanningSql::kBudgetTemplate{
    {"SELECT B.IDBUDZET, B.CK, S1.OPIS AS O_CK, B.ROK, B.KWOTA, B.INNE",
     "FROM BUDZET AS B",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=B.CK",
     "WHERE 1=1"},
    5};

// Both joins are outer, so a plan row is listed even without a cost group or catalogue training.
// In that case the concatenated label is null, since concatenating with null gives null.
const BrowseTemplate PlanningSql::kPlanTemplate{
    {"SELECT P.IDPLANSZKOLEN, P.CK, S1.OPIS AS O_CK, P.ROK, P.MIESIAC, P.IDSZKOLENIA,",
     "(S.NAZWA || ' (' || S.SYMBOL || ')') AS O_IDSZKOLENIA, P.CENA AS PCENA, P.INNE AS PINNE",
     "FROM PLANSZKOLEN AS P",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=P.CK",
     "LEFT OUTER JOIN SZKOLENIA AS S ON S.IDSZKOLENIA=P.IDSZKOLENIA",
     "WHERE 1=1"},
    5};

const QString PlanningSql::kBudgetCountSql = QStringLiteral("SELECT COUNT(*) FROM BUDZET WHERE ROK = :ROK AND CK = :CK");

// WITH LOCK takes a row lock on the cost group's dictionary row for the rest of the transaction,
// so writers of the same group's budgets wait for one another.
const QString PlanningSql::kBudgetLockSql =
    QStringLiteral("SELECT IDSLOWNIKI FROM SLOWNIKI WHERE IDSLOWNIKI = :CK WITH LOCK");

const QString PlanningSql::kBudgetSumsSql = QStringLiteral("SELECT COUNT(*),SUM(KWOTA) FROM BUDZET WHERE 1 = 1");
const QString PlanningSql::kPlanSumsSql = QStringLiteral("SELECT COUNT(*),SUM(CENA) FROM PLANSZKOLEN WHERE 1 = 1");

namespace {

// For example, the head "SELECT SUM(KWOTA) FROM BUDZET WHERE 1 = 1" plus the fragments "AND CK =
// 7" and "AND ROK = 2" gives three lines. An empty fragment only leaves an empty line.
QString sumSql(const char *head, const QString &costGroupFragment, const QString &yearFragment)
{
    return QStringList{QLatin1String(head), costGroupFragment, yearFragment}.join('\n');
}

}  // namespace

QString PlanningSql::budgetSumSql(const QString &costGroupFragment, const QString &yearFragment)
{
    return sumSql("SELECT SUM(KWOTA) FROM BUDZET WHERE 1 = 1", costGroupFragment, yearFragment);
}

QString PlanningSql::planSumSql(const QString &costGroupFragment, const QString &yearFragment)
{
    return sumSql("SELECT SUM(CENA) FROM PLANSZKOLEN WHERE 1 = 1", costGroupFragment, yearFragment);
}

// The :CK parameter appears, and must be bound, only when byCostGroup is true; otherwise every
// cost group of the year is returned.
QString PlanningSql::chartBudgetSql(bool byCostGroup)
{
    return QStringLiteral("SELECT KWOTA FROM BUDZET WHERE ROK = :ROK") + (byCostGroup ? QStringLiteral(" AND CK = :CK") : QString());
}

QString PlanningSql::chartPlanSql(bool byCostGroup)
{
    return QStringLiteral("SELECT MIESIAC, CENA FROM PLANSZKOLEN WHERE ROK = :ROK")
           + (byCostGroup ? QStringLiteral(" AND CK = :CK") : QString());
}

// The inner join on PRACOWNICY drops participants with no matching employee. Extra joins go after
// the four base joins, so they may refer to U, P, H and S. Both date bounds are inclusive.
QString PlanningSql::spendingSql(const QString &columns, const QString &joins, bool byCostGroup)
{
    QStringList lines{QStringLiteral("SELECT ") + columns,
                      QStringLiteral("FROM UCZESTNICY U"),
                      QStringLiteral("JOIN PRACOWNICY P ON U.NREW=P.NREW"),
                      QStringLiteral("JOIN HARMONOGRAM H ON U.IDHARMONOGRAM=H.IDHARMONOGRAM"),
                      QStringLiteral("JOIN SZKOLENIA S ON H.IDSZKOLENIA=S.IDSZKOLENIA")};
    if (!joins.isEmpty())
        lines << joins;
    lines << QStringLiteral("WHERE H.STATUS='T' AND H.DATADO >= :OD AND H.DATADO <= :DO");
    if (byCostGroup)
        lines << QStringLiteral("AND U.CK = :CK");
    return lines.join('\n');
}

// SLOWNIKI is joined twice under two aliases, once for the kind and once for the organiser. The
// joins are outer, so a run lacking either entry still counts, with a null description.
QString PlanningSql::chartSpendingSql(bool byCostGroup)
{
    return spendingSql(QStringLiteral("H.DATADO, U.KOSZT, S.RODZAJ, S1.OPIS AS O_RODZAJ, H.ORGANIZATOR, "
                                      "S2.OPIS AS O_ORGANIZATOR"),
                       QStringLiteral("LEFT OUTER JOIN SLOWNIKI S1 ON S.RODZAJ=S1.IDSLOWNIKI\n"
                                      "LEFT OUTER JOIN SLOWNIKI S2 ON H.ORGANIZATOR=S2.IDSLOWNIKI"),
                       byCostGroup);
}

void PlanningSql::install(TmyDataBase &db)
{
    db.DBFPodzialBudzetu->setBrowseTemplate(kBudgetTemplate, "ROK");
    db.DBFPlanSzkolen->setBrowseTemplate(kPlanTemplate, "ROK");
}
