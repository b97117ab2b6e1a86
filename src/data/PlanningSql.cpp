#include "PlanningSql.h"

#include "TmyDataBase.h"

const BrowseTemplate PlanningSql::kBudgetTemplate{
    {"SELECT B.IDBUDZET, B.CK, S1.OPIS AS O_CK, B.ROK, B.KWOTA, B.INNE",
     "FROM BUDZET AS B",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=B.CK",
     "WHERE 1=1"},
    5};

const BrowseTemplate PlanningSql::kPlanTemplate{
    {"SELECT P.IDPLANSZKOLEN, P.CK, S1.OPIS AS O_CK, P.ROK, P.MIESIAC, P.IDSZKOLENIA,",
     "(S.NAZWA || ' (' || S.SYMBOL || ')') AS O_IDSZKOLENIA, P.CENA AS PCENA, P.INNE AS PINNE",
     "FROM PLANSZKOLEN AS P",
     "LEFT OUTER JOIN SLOWNIKI AS S1 ON S1.IDSLOWNIKI=P.CK",
     "LEFT OUTER JOIN SZKOLENIA AS S ON S.IDSZKOLENIA=P.IDSZKOLENIA",
     "WHERE 1=1"},
    5};

const QString PlanningSql::kBudgetCountSql = QStringLiteral("SELECT COUNT(*) FROM BUDZET WHERE ROK = :ROK AND CK = :CK");

const QString PlanningSql::kBudgetLockSql =
    QStringLiteral("SELECT IDSLOWNIKI FROM SLOWNIKI WHERE IDSLOWNIKI = :CK WITH LOCK");

const QString PlanningSql::kBudgetSumsSql = QStringLiteral("SELECT COUNT(*),SUM(KWOTA) FROM BUDZET WHERE 1 = 1");
const QString PlanningSql::kPlanSumsSql = QStringLiteral("SELECT COUNT(*),SUM(CENA) FROM PLANSZKOLEN WHERE 1 = 1");

namespace {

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

void PlanningSql::install(TmyDataBase &db)
{
    db.DBFPodzialBudzetu->setBrowseTemplate(kBudgetTemplate, "ROK");
    db.DBFPlanSzkolen->setBrowseTemplate(kPlanTemplate, "ROK");
}
