/*
 * Builds the statement texts of the start page and the login warnings once, at static
 * initialisation, and hands out the data module's datasets that run them. kEndingSql is two
 * branches made by endingPart, validities and commitments, joined by UNION ALL and sorted as one.
 * Each dataset getter goes through madeOnce, so every call with the same name returns the same
 * dataset; readEnding binds a Range to the ending statement and reads it.
 */
#include "TrainingState.h"

#include "PlanningSql.h"
#include "TVtUtilities.h"
#include "TmyDataBase.h"

#include <algorithm>

namespace {

// The columns and joins of one kind of ending row; %1 is the date column,
// %2 the kind's name.
QString endingPart(const QString &dateColumn, const QString &kind, const QString &extra)
{
    // arg() fills every %1 and %2 in the text; `extra` is appended after it, so nothing in it is
    // substituted. The casts give both branches of the union the same types for RODZAJ and STAN.
    return QStringLiteral("SELECT U.IDUCZESTNICY, U.%1 AS DATADO, CAST('%2' AS VARCHAR(30)) AS RODZAJ,\n"
                          "(P.NAZWISKO || ' ' || P.IMIE) AS PRACOWNIK, P.NREW,\n"
                          "(S.NAZWA || COALESCE(' (' || S.SYMBOL || ')', '')) AS SZKOLENIE,\n"
                          "CASE WHEN U.%1 < :DZIS THEN CAST('Minęło' AS VARCHAR(20)) ELSE CAST('Kończy się' AS VARCHAR(20)) END AS STAN\n"
                          "FROM UCZESTNICY U\n"
                          "JOIN HARMONOGRAM H ON H.IDHARMONOGRAM = U.IDHARMONOGRAM\n"
                          "JOIN PRACOWNICY P ON P.NREW = U.NREW\n"
                          "LEFT OUTER JOIN SZKOLENIA S ON S.IDSZKOLENIA = H.IDSZKOLENIA\n"
                          "WHERE H.STATUS = 'T' AND U.OBECNY = 'T' AND P.STATUS <> 'T'\n"
                          "AND U.%1 >= :OD AND U.%1 <= :DO\n")
               .arg(dateColumn, kind)
           + extra;
}

}  // namespace

// kValidity and kCommitment must stay above kEndingSql: within one file statics are initialised in
// order of definition, and kEndingSql reads them.
const QString TrainingState::kValidity = QStringLiteral("Ważność szkolenia");
const QString TrainingState::kCommitment = QStringLiteral("Zobowiązanie");

// The NOT EXISTS drops a validity when the same employee has another finished, attended run of the
// same training with a later WAZNEDO. The ORDER BY applies to the whole union, by column position:
// DATADO, PRACOWNIK, NREW, RODZAJ, IDUCZESTNICY.
const QString TrainingState::kEndingSql =
    endingPart(QStringLiteral("WAZNEDO"), kValidity,
               QStringLiteral("AND NOT EXISTS (SELECT 1 FROM UCZESTNICY U2\n"
                              "JOIN HARMONOGRAM H2 ON H2.IDHARMONOGRAM = U2.IDHARMONOGRAM\n"
                              "WHERE U2.NREW = U.NREW AND H2.IDSZKOLENIA = H.IDSZKOLENIA\n"
                              "AND H2.STATUS = 'T' AND U2.OBECNY = 'T' AND U2.WAZNEDO > U.WAZNEDO)\n"))
    + QStringLiteral("UNION ALL\n")
    + endingPart(QStringLiteral("ZOBOWIAZANIEDO"), kCommitment, QStringLiteral("AND U.KWOTAZOBOWIAZANIA > 0\n"))
    + QStringLiteral("ORDER BY 2, 4, 5, 3, 1");

const QString TrainingState::kMonthCountsSql = QStringLiteral(
    "SELECT\n"
    "(SELECT COUNT(*) FROM HARMONOGRAM WHERE DATAOD >= :OD1 AND DATADO <= :DO1) AS TEN_MIESIAC,\n"
    "(SELECT COUNT(*) FROM HARMONOGRAM WHERE DATAOD >= :OD2 AND DATADO <= :DO2) AS NASTEPNY_MIESIAC\n"
    "FROM RDB$DATABASE");

// Each branch puts its amount in one of BUDZET, PLANOWANE or WYDANE and zero in the others, so the
// SUM per CK adds them side by side; :ROK stands twice and is bound once. MAX(S.OPIS) gives the
// name a group-by on CK alone allows.
const QString TrainingState::kYearBudgetSql =
    QStringLiteral("SELECT X.CK, MAX(S.OPIS) AS O_CK, SUM(X.BUDZET) AS BUDZET, SUM(X.PLANOWANE) AS PLANOWANE,\n"
                   "SUM(X.WYDANE) AS WYDANE\n"
                   "FROM (SELECT CK, KWOTA AS BUDZET, CAST(0 AS DOUBLE PRECISION) AS PLANOWANE,\n"
                   "CAST(0 AS DOUBLE PRECISION) AS WYDANE FROM BUDZET WHERE ROK = :ROK\n"
                   "UNION ALL\n"
                   "SELECT CK, CAST(0 AS DOUBLE PRECISION), CENA, CAST(0 AS DOUBLE PRECISION) FROM PLANSZKOLEN "
                   "WHERE ROK = :ROK\n"
                   "UNION ALL\n")
    + PlanningSql::spendingSql(QStringLiteral("U.CK, CAST(0 AS DOUBLE PRECISION), CAST(0 AS DOUBLE PRECISION), "
                                              "CAST(U.KOSZT AS DOUBLE PRECISION)"),
                               QString(), false)
    + QStringLiteral(") X\n"
                     "LEFT OUTER JOIN SLOWNIKI S ON S.IDSLOWNIKI = X.CK\n"
                     "GROUP BY X.CK\n"
                     "ORDER BY 2, 1");

TrainingState::Range TrainingState::warningRange(int today, int lastLogin, int days)
{
    Range r;
    r.today = today;
    // A last login of 0, or one not before today, starts the range today; negative days count as
    // 0, so `to` is then today itself.
    r.from = lastLogin > 0 && lastLogin < today ? lastLogin : today;
    r.to = TVtUtilities::addDays(today, std::max(0, days));
    return r;
}

namespace {

Dataset *madeOnce(TmyDataBase &db, const QString &name, const QString &sql)
{
    // Looks only among the module's direct children by object name; the name set below is what
    // lets the next call find it, so endingList and startEndingList, one text under two names, get
    // two datasets.
    if (auto *ds = db.findChild<Dataset *>(name, Qt::FindDirectChildrenOnly))
        return ds;
    Dataset *ds = db.makeReadTogether(name, sql);
    ds->setObjectName(name);
    return ds;
}

}  // namespace

Dataset *TrainingState::endingList(TmyDataBase &db) { return madeOnce(db, QStringLiteral("DBFKoniecWaznosci"), kEndingSql); }
Dataset *TrainingState::startEndingList(TmyDataBase &db)
{
    return madeOnce(db, QStringLiteral("DBFStartKoniecWaznosci"), kEndingSql);
}
Dataset *TrainingState::monthCounts(TmyDataBase &db) { return madeOnce(db, QStringLiteral("DBFStartMiesiace"), kMonthCountsSql); }
Dataset *TrainingState::yearBudget(TmyDataBase &db) { return madeOnce(db, QStringLiteral("DBFStartBudzet"), kYearBudgetSql); }

std::optional<fb::Error> TrainingState::readEnding(TmyDataBase &db, Dataset *ds, const Range &range)
{
    ds->setParam(QStringLiteral("OD"), range.from);
    ds->setParam(QStringLiteral("DO"), range.to);
    ds->setParam(QStringLiteral("DZIS"), range.today);
    return db.readTogether({ds});
}
