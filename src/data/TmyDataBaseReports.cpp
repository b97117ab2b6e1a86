// Statement texts of the reports' own datasets and of the training
// summary's checks. Every value a user chooses enters as a bound parameter.

#include "TmyDataBase.h"

// For a run without participants ILE is 0 and KOSZTY is null, as SUM over no rows gives null.
const QString TmyDataBase::kSummaryCostsSql = QStringLiteral(
    "SELECT SUM(KOSZT) AS KOSZTY, COUNT(*) AS ILE FROM UCZESTNICY WHERE IDHARMONOGRAM=:IDHARMONOGRAM");
// A participant whose OBECNY is null is not listed, since the comparison with it is unknown rather
// than true.
const QString TmyDataBase::kSummaryAbsentSql = QStringLiteral(
    "SELECT (P.NAZWISKO || ' ' || P.IMIE || ' (' || P.NREW || ')') AS PRACOWNIK FROM UCZESTNICY U, PRACOWNICY P "
    "WHERE U.NREW=P.NREW AND U.IDHARMONOGRAM=:IDHARMONOGRAM AND U.OBECNY<>\"T\" ORDER BY U.IDUCZESTNICY");

namespace {

// Ends with a comma so the next column line can follow it directly; the column reads as NAZWISKO,
// a space, IMIE and then NREW in brackets.
const char *kEmployeeName = "(P.NAZWISKO || ' ' || P.IMIE || ' (' || P.NREW || ')') AS PRACOWNIK,";

// Employees with a catalogue training required for their cost group,
// position or grading category, and no finished, attended run of it that is
// still valid on :TODAY (validity 0: for ever).
const BrowseTemplate kDemandTemplate{
    {"SELECT DISTINCT P.NREW,",
     kEmployeeName,
     "S.SYMBOL AS O_SYMBOL, S.NAZWA AS O_NAZWA, S.RODZAJ, S4.OPIS AS O_RODZAJ,",
     "P.CK, S1.OPIS AS O_CK, P.STANOWISKO, S2.OPIS AS O_STANOWISKO, P.KATEGORIA, S3.OPIS AS O_KATEGORIA",
     "FROM WYMAGANIA W",
     "JOIN SZKOLENIA S ON W.IDSZKOLENIA=S.IDSZKOLENIA",
     "LEFT OUTER JOIN SLOWNIKI S4 ON S.RODZAJ=S4.IDSLOWNIKI",
     "JOIN PRACOWNICY P ON ((W.CK=P.CK AND W.CK<>0) OR (W.STANOWISKO=P.STANOWISKO AND W.STANOWISKO<>0) OR "
     "(W.KATEGORIA=P.KATEGORIA AND W.KATEGORIA<>0))",
     "LEFT OUTER JOIN SLOWNIKI S1 ON P.CK=S1.IDSLOWNIKI",
     "LEFT OUTER JOIN SLOWNIKI S2 ON P.STANOWISKO=S2.IDSLOWNIKI",
     "LEFT OUTER JOIN SLOWNIKI S3 ON P.KATEGORIA=S3.IDSLOWNIKI",
     "WHERE NOT EXISTS (SELECT 1 FROM UCZESTNICY U2, HARMONOGRAM H2, SZKOLENIA S2",
     "WHERE U2.NREW=P.NREW AND S2.IDSZKOLENIA=S.IDSZKOLENIA AND U2.IDHARMONOGRAM=H2.IDHARMONOGRAM AND "
     "H2.IDSZKOLENIA=S2.IDSZKOLENIA",
     "AND H2.STATUS='T' AND U2.OBECNY='T' AND (U2.WAZNEDO=0 OR U2.WAZNEDO>=",
     ":TODAY",
     "))"},
    4};

// The select and join lines shared by the two participation reports; each caller appends its own
// WHERE line and any filter lines after them.
QStringList participationColumns(bool withStatus)
{
    QStringList lines;
    // Either way this first line carries SELECT, and with withStatus the run status and attendance
    // come first, each followed by a comma.
    lines << (withStatus ? "SELECT H.STATUS AS HSTATUS, U.OBECNY AS UOBECNY," : "SELECT");
    // UZALACZNIKI lists the names of a participant's attachments joined by ", ", cut to 1000
    // characters and cast so the column has one fixed type; it is null when there are none.
    lines << kEmployeeName
          << "(S.NAZWA || ' (' || COALESCE(S.SYMBOL, '') || ')') AS SZKOLENIE, H.DATAOD AS HDATAOD, "
             "H.DATADO AS HDATADO,"
          << "S1.OPIS AS O_RODZAJ, S2.OPIS AS O_ORGANIZATOR, S3.OPIS AS O_CK,"
          << "U.KOSZT AS UKOSZT, U.WAZNEDO AS UWAZNEDO, U.ZOBOWIAZANIEDO AS UZOBOWIAZANIEDO,"
          << "U.KWOTAZOBOWIAZANIA AS UKWOTAZOBOWIAZANIA, U.INNE AS UINNE,"
          << "(SELECT CAST(SUBSTRING(LIST(Z.NAZWA, ', ') FROM 1 FOR 1000) AS VARCHAR(1000)) FROM ZALACZNIKI Z"
          << " WHERE Z.IDUCZESTNICY=U.IDUCZESTNICY) AS UZALACZNIKI"
          << "FROM UCZESTNICY U"
          << "JOIN PRACOWNICY P ON U.NREW=P.NREW"
          << "JOIN HARMONOGRAM H ON U.IDHARMONOGRAM=H.IDHARMONOGRAM"
          << "JOIN SZKOLENIA S ON H.IDSZKOLENIA=S.IDSZKOLENIA"
          << "LEFT OUTER JOIN SLOWNIKI S1 ON S.RODZAJ=S1.IDSLOWNIKI"
          << "LEFT OUTER JOIN SLOWNIKI S2 ON H.ORGANIZATOR=S2.IDSLOWNIKI"
          << "LEFT OUTER JOIN SLOWNIKI S3 ON U.CK=S3.IDSLOWNIKI";
    return lines;
}

}  // namespace

// Creates the report datasets through makeDataset; the filter lines and sort line of the templated
// ones are filled later by the report that opens them.
void TmyDataBase::defineReportStatements()
{
    DBFZabotrzebowanie = makeDataset("DBFZabotrzebowanie");
    // Sorted by P.NREW until openDemand sets the report's own sort key.
    DBFZabotrzebowanie->setBrowseTemplate(kDemandTemplate, "P.NREW");

    DBFSZkoleniaPrac = makeDataset("DBFSZkoleniaPrac");
    // "WHERE 1=1" gives a condition that is always true, so every filter line the report adds can
    // start with AND; rows are sorted by run status.
    DBFSZkoleniaPrac->setBrowseTemplate(BrowseTemplate{participationColumns(true) << "WHERE 1=1", 6}, "H.STATUS");

    // Finished runs the employee attended, with a commitment amount.
    DBFZobowPrac = makeDataset("DBFZobowPrac");
    // Only finished runs the employee attended with a commitment amount above 0; the report's
    // filter lines follow the last fixed condition, and rows are sorted by employee.
    DBFZobowPrac->setBrowseTemplate(
        BrowseTemplate{participationColumns(false) << "WHERE H.STATUS='T' AND U.OBECNY='T' AND"
                                                   << "U.KWOTAZOBOWIAZANIA > 0",
                       2},
        "PRACOWNIK");

    // Participants of :IDHARMONOGRAM who take part in another run sharing at
    // least one day with it; each named once.
    DBFCzyWolny = makeDataset(
        "DBFCzyWolny",
        "SELECT DISTINCT (P.NAZWISKO || ' ' || P.IMIE || ' (' || P.NREW || ')') AS PRACOWNIK\n"
        "FROM UCZESTNICY U, PRACOWNICY P, HARMONOGRAM H\n"
        "WHERE U.NREW=P.NREW AND\n"
        "U.IDHARMONOGRAM=H.IDHARMONOGRAM AND\n"
        "U.IDHARMONOGRAM=:IDHARMONOGRAM\n"
        "AND EXISTS (SELECT 1 FROM UCZESTNICY U1, HARMONOGRAM H1\n"
        "WHERE U1.IDHARMONOGRAM=H1.IDHARMONOGRAM AND\n"
        "U1.NREW=P.NREW AND U1.IDHARMONOGRAM<>U.IDHARMONOGRAM\n"
        "AND H1.DATAOD<=H.DATADO AND H1.DATADO>=H.DATAOD\n"
        ")\n"
        "ORDER BY 1");

    // The summary reads its catalogue training by key, whatever filter the
    // catalogue tab holds.
    DBFSzkolenieRaport = makeDataset(
        "DBFSzkolenieRaport",
        "SELECT S.IDSZKOLENIA, S.NAZWA AS SNAZWA, S.SYMBOL, S4.OPIS AS O_RODZAJ, S.OPIS AS SOPIS, S.MINOSOB, "
        "S.MAXOSOB, (S.MINOSOB || '-' || S.MAXOSOB) AS OSOB, S5.OPIS AS O_RWAZNOSC, S.CZASTRWANIA, "
        "S6.OPIS AS O_RILEZOBOW, S.CENA\n"
        "FROM SZKOLENIA S\n"
        "LEFT OUTER JOIN SLOWNIKI S4 ON S.RODZAJ=S4.IDSLOWNIKI\n"
        "LEFT OUTER JOIN SLOWNIKI S5 ON S.RWAZNOSC=S5.IDSLOWNIKI\n"
        "LEFT OUTER JOIN SLOWNIKI S6 ON S.RILEZOBOW=S6.IDSLOWNIKI\n"
        "WHERE S.IDSZKOLENIA=:IDSZKOLENIA");
}

// Every filter line is emptied and the sort reset before the new ones are set, so a filter from an
// earlier call cannot stay in the statement.
bool TmyDataBase::openDemand(const DemandFilter &filter, const QString &sortKey, int today)
{
    Dataset *ds = DBFZabotrzebowanie;
    TqueryParam &q = ds->queryParam();
    q.filters.fill(QString());
    q.sortColumn = sortKey;
    q.ascending = true;
    // Bound on every call, because the template compares WAZNEDO against :TODAY to keep out
    // trainings still valid.
    ds->setParam("TODAY", today);
    // Puts the fragment into filter slot number-1 and binds its parameter. For example, filter.ck
    // = 5 fills slot 0 with "AND P.CK=:RAP_CK" and binds RAP_CK to 5.
    auto line = [&](int number, const char *fragment, const char *param, const fb::Value &value) {
        q.filters[size_t(number - 1)] = QLatin1String(fragment);
        ds->setParam(QLatin1String(param), value);
    };
    if (filter.ck)
        line(1, "AND P.CK=:RAP_CK", "RAP_CK", filter.ck);
    if (filter.stanowisko)
        line(2, "AND P.STANOWISKO=:RAP_STANOWISKO", "RAP_STANOWISKO", filter.stanowisko);
    if (filter.kategoria)
        line(3, "AND P.KATEGORIA=:RAP_KATEGORIA", "RAP_KATEGORIA", filter.kategoria);
    // An employee number of blanks only counts as empty; otherwise the trimmed text is bound, so "
    // 12 " looks for "12".
    if (!filter.nrew.trimmed().isEmpty())
        line(4, "AND P.NREW=:RAP_NREW", "RAP_NREW", filter.nrew.trimmed());
    // reopen reports a failed read itself; whether the dataset is active afterwards tells the
    // caller if the read succeeded.
    reopen(ds);
    return ds->isActive();
}
