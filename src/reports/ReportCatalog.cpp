/*
 * Builds and runs each report that reports() lists. run() checks the sort key, narrows a dataset
 * by filling numbered filter slots of its query parameters and binding their values, then reopens
 * it. It hands the dataset to TDMRaporty::run as the master dataset, together with a handler that
 * turns layout variable names into text. Browse datasets are lent through Borrowed, which puts
 * their parameters back when the case ends; the demand and participant datasets are set up and
 * closed here instead. runSummary opens the catalogue row of one organised training, can fill four
 * check texts through computeChecks, and points the summary fields of TDMRaporty at its datasets
 * only while its layout runs.
 */
#include "ReportCatalog.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/uDMRaporty.h"

#include <QSet>

namespace ReportCatalog {

namespace {

using Handler = TDMRaporty::VariableHandler;

// Shared by the two participant reports; the commitments report takes it from the third pair on,
// so the status and attendance keys are not among its sort keys and run() refuses them for it.
const SortPairs kParticipationSort = {
    {"Zakończone?", "H.STATUS"},       {"Obecność", "U.OBECNY"},
    {"Pracownik", "PRACOWNIK"},        {"Nazwa szkol.", "SZKOLENIE"},
    {"Data szkol.", "H.DATAOD,H.DATADO"}, {"Rodzaj szkol.", "O_RODZAJ"},
    {"Organizator", "O_ORGANIZATOR"},  {"Grupa kosztów", "O_CK"},
    {"Koszt", "U.KOSZT"},              {"Do kiedy ważne", "U.WAZNEDO"},
    {"Data do zobow.", "U.ZOBOWIAZANIEDO"}, {"Kwota zobow.", "U.KWOTAZOBOWIAZANIA"},
    {"Inne", "U.INNE"}};

// A function-local static keeps the installed text source for the whole program run; it stays
// empty until setBudgetBalanceText is called, and the plan report then adds no text.
std::function<QString()> &balanceProvider()
{
    static std::function<QString()> provider;
    return provider;
}

// Formats a date-number column of the current row, or gives empty text when there is no dataset or
// no current row, so a handler can call it before the first row or after the last.
QString date(const Dataset *ds, const QString &name)
{
    if (!ds || ds->eof())
        return {};
    return TVtUtilities::dateTextOfNumber(int(ds->integer(name)), true);
}

// The first of the columns the dataset has (the participant lists name some
// columns with a U prefix).
QString columnOf(const Dataset *ds, std::initializer_list<const char *> names)
{
    // Example: for {"OBECNY", "UOBECNY"} on a participant list that has only UOBECNY, the first
    // name is skipped and UOBECNY is returned.
    for (const char *n : names)
        if (ds && ds->columnIndex(QLatin1String(n)) >= 0)
            return QLatin1String(n);
    // With no dataset, or no matching column, the first name is returned, so `names` must not be
    // empty.
    return QLatin1String(*names.begin());
}

// The variable names a handler answers with the column of the same name.
Handler plainColumns(TDMRaporty &dm, const QStringList &names, std::function<std::optional<QString>(const QString &)> own)
{
    // Copied into the handler, so the list may be a temporary.
    const QSet<QString> set(names.begin(), names.end());
    // The handler keeps `dm` by reference, so it must not be called after `dm` is gone.
    return [&dm, set, own](const QString &name) -> std::optional<QString> {
        // The report's own answers come first: a name answered there is never looked up as a plain
        // column, and a null `own` skips this step.
        if (own)
            if (auto v = own(name))
                return v;
        if (set.contains(name))
            return TDMRaporty::column(dm.masterDataset, name);
        // nullopt tells the caller the name is not a variable of this report.
        return std::nullopt;
    };
}

// The two running sums are printed as money; any other name is left to the caller.
std::optional<QString> sumVariables(TDMRaporty &dm, const QString &name)
{
    if (name == QLatin1String("SUMA1"))
        return Money::format(dm.sums[0]);
    if (name == QLatin1String("SUMA2"))
        return Money::format(dm.sums[1]);
    return std::nullopt;
}

// A browse dataset lent to a report: its query parameters are saved and put
// back afterwards without re-reading, so the grid keeps the report's rows
// until its tab reads again.
class Borrowed {
public:
    // m_saved is copied before the constructor body changes anything, so the destructor restores
    // the query exactly as the dataset's own tab left it.
    Borrowed(Dataset *ds, const QString &sortKey) : m_ds(ds), m_saved(ds->queryParam())
    {
        TqueryParam &q = ds->queryParam();
        // Every slot is cleared first, so no filter the tab had set can narrow the report's rows.
        q.filters.fill(QString());
        q.sortColumn = sortKey;
        q.ascending = true;
    }
    // Only the parameters are put back; the dataset is not reopened, so it keeps holding the
    // report's rows.
    ~Borrowed() { m_ds->queryParam() = m_saved; }
    // Slot from 1, as the filter table numbers them.
    void filter(int slot, const QString &fragment, const QString &param, const fb::Value &value)
    {
        // Slot 1 goes to index 0; a slot outside the table's size is not checked here.
        m_ds->queryParam().filters[size_t(slot - 1)] = fragment;
        m_ds->setParam(param, value);
    }

private:
    Dataset *m_ds;
    TqueryParam m_saved;
};

// Prepares a dataset that no tab shares: nothing is saved, and run() closes the dataset once its
// report has run.
void setOwn(Dataset *ds, const QString &sortKey)
{
    TqueryParam &q = ds->queryParam();
    q.filters.fill(QString());
    q.sortColumn = sortKey;
    q.ascending = true;
}

void ownFilter(Dataset *ds, int line, const QString &fragment, const QString &param, const fb::Value &value)
{
    ds->queryParam().filters[size_t(line - 1)] = fragment;
    ds->setParam(param, value);
}

// The master dataset is set only for the length of the run and reset to null afterwards, so a
// handler called later finds no current row.
bool runOn(TDMRaporty &dm, Dataset *ds, const Info &inf, Handler handler)
{
    dm.masterDataset = ds;
    dm.documentName = inf.caption;
    const bool shown = dm.run(dm.frReport1, inf.name + QStringLiteral(".frf"), std::move(handler));
    dm.masterDataset = nullptr;
    return shown;
}

// The organised trainings and the employees' trainings share their date filter.
QString dateRangeFragment(const QString &prefix)
{
    // With the prefix "H." the fragment reads "AND H.DATAOD >= :RAP_DATAOD AND H.DATADO<=
    // :RAP_DATADO". Both parameters have to be bound, because the slot holding this fragment sets
    // only RAP_DATAOD.
    return QStringLiteral("AND %1DATAOD >= :RAP_DATAOD AND %1DATADO<= :RAP_DATADO").arg(prefix);
}

}  // namespace

const QList<Info> &reports()
{
    // Built once on first use. The first Info is what info() falls back to, and the first sort
    // pair of each entry is the default order when no key is given.
    static const QList<Info> list = {
        {Id::Katalog,
         "katalogSzkolen",
         "Katalog szkoleń",
         {{"Status", "STATUS"},
          {"Symbol", "SYMBOL"},
          {"Nazwa", "SNAZWA"},
          {"Rodzaj", "O_RODZAJ"},
          {"Ilość osób", "OSOB"},
          {"Organizator", "O_ORGANIZATOR"},
          {"Czas trwania", "CZASTRWANIA"},
          {"Ile ważne", "O_RWAZNOSC"},
          {"Ile obowiąz.", "O_RILEZOBOW"},
          {"Kwota zobow.", "KWOTAZOBOW"},
          {"Trener", "O_TRENER"},
          {"Ocena", "O_OCENA"},
          {"Opis", "SOPIS"},
          {"Inne", "SINNE"}}},
        {Id::Budzet,
         "podzialBudzetu",
         "Roczny budżet szkoleniowy",
         {{"Rok", "ROK"}, {"Grupa kosztów", "O_CK"}, {"Kwota", "KWOTA"}, {"Inne", "INNE"}}},
        {Id::Plan,
         "planSzkolen",
         "Roczny plan szkoleń",
         {{"Rok", "ROK"},
          {"Miesiąc", "MIESIAC"},
          {"Grupa kosztów", "O_CK"},
          {"Szkolenie", "O_IDSZKOLENIA"},
          {"Cena", "PCENA"},
          {"Inne", "INNE"}}},
        {Id::Wymagania,
         "wymagania",
         "Zestawienie szkoleń wymaganych",
         {{"Szkolenie", "O_IDSZKOLENIA"},
          {"Grupa kosztów", "O_CK"},
          {"Grupa Stanowisko", "O_STANOWISKO"},
          {"Kateg. zaszer.", "O_KATEGORIA"},
          {"Inne", "WINNE"}}},
        {Id::Zapotrzebowanie,
         "zapotrzebowanie",
         "Zapotrzebowanie na szkolenia",
         {{"Nr ewid.", "P.NREW"},
          {"Nazwisko", "PRACOWNIK"},
          {"Symbol szk.", "S.SYMBOL"},
          {"Nazwa szk.", "S.NAZWA"},
          {"Rodzaj szk.", "O_RODZAJ"},
          {"Grupa kosztów", "O_CK"},
          {"Stanowisko", "O_STANOWISKO"},
          {"Kat. zaszer.", "O_KATEGORIA"}}},
        {Id::Zorganizowane,
         "szkoleniaZorganizowane",
         "Zestawienie szkoleń zorganizowanych",
         {{"Zakończone?", "HSTATUS"},
          {"Data", "DATAOD,DATADO"},
          {"Nazwa szk.", "O_IDSZKOLENIA"},
          {"Rodzaj szk.", "O_RODZAJ"},
          {"Organizator", "O_ORGANIZATOR"},
          {"Cena", "HCENA"},
          {"Trener", "O_TRENER"},
          {"Lokalizacja", "LOKALIZACJA"},
          {"Ocena", "O_OCENA"},
          {"Inne", "HINNE"}}},
        {Id::SzkoleniaPracownikow, "szkoleniaPracownikow", "Zestawienie szkoleń pracowników", kParticipationSort},
        {Id::Zobowiazania, "zobowiazaniaPracownikow", "Zobowiązania pracowników", kParticipationSort.mid(2)},
    };
    return list;
}

// Matches with or without the layout extension, ignoring case: "PlanSzkolen.FRF" finds
// planSzkolen.
const Info *find(const QString &name)
{
    for (const Info &i : reports())
        if (i.name.compare(name, Qt::CaseInsensitive) == 0
            || (i.name + QStringLiteral(".frf")).compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

const Info &info(Id id)
{
    for (const Info &i : reports())
        if (i.id == id)
            return i;
    // An id with no entry gets the first report instead of failing.
    return reports().first();
}

std::optional<int> yearFilter(const QString &typed, QString *refusal)
{
    // Spaces around the text are ignored: " 42 " gives 42, an empty text gives 0, and "10000" or
    // "abc" give nullopt with `refusal` set.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int year = text.toInt(&ok);
    if (ok && year >= 1 && year <= 9999)
        return year;
    if (refusal)
        *refusal = QStringLiteral("\"%1\" nie jest poprawnym rokiem. Rok musi być liczbą od 1 do 9999.").arg(text);
    return std::nullopt;
}

void setBudgetBalanceText(std::function<QString()> provider) { balanceProvider() = std::move(provider); }

bool run(TDMRaporty &dm, Id id, const Filters &f)
{
    TmyDataBase &db = dm.db;
    const Info &inf = info(id);
    // An empty key takes the report's first pair; Katalog then sorts by "STATUS".
    QString sortKey = f.sortKey.isEmpty() ? inf.sort.first().second : f.sortKey;
    // The sort key is written into the statement, so only the report's own
    // keys are accepted.
    if (std::none_of(inf.sort.begin(), inf.sort.end(), [&](const auto &p) { return p.second == sortKey; })) {
        return dm.refuse("Uwaga", QStringLiteral("Nieznany porządek sortowania: %1.").arg(sortKey));
    }
    // Set before any refusal, so the description is already in place when the layout prints its
    // header.
    dm.filterDescription = f.description;
    // Today as a date number, used both as an integer parameter and as a bound.
    const QString today = QString::number(TVtUtilities::todayNumber());
    const bool hasEmployee = !f.nrew.trimmed().isEmpty();
    if (f.nrew.trimmed().size() > 20)
        return dm.refuse("Uwaga", "Numer ewidencyjny pracownika ma najwyżej 20 znaków.");

    switch (id) {
    // Slot 1 stays empty here; each filter goes into its own slot and is bound only when it has a
    // value.
    case Id::Katalog: {
        Dataset *ds = db.DBFKatalogSzkolen;
        Borrowed b(ds, sortKey);
        if (f.rodzaj)
            b.filter(2, "AND RODZAJ=:RAP_RODZAJ", "RAP_RODZAJ", f.rodzaj);
        if (f.organizator)
            b.filter(3, "AND ORGANIZATOR=:RAP_ORGANIZATOR", "RAP_ORGANIZATOR", f.organizator);
        if (f.tylkoAktywne)
            b.filter(4, "AND STATUS=:RAP_STATUS", "RAP_STATUS", QStringLiteral("T"));
        db.reopenBrowse(ds, 720101);
        // CENA and KWOTAZOBOW go through dm.amount rather than as plain text; SUMA1 and SUMA2 come
        // from the running sums.
        return runOn(dm, ds, inf,
                     plainColumns(dm,
                                  {"STATUS", "SYMBOL", "SNAZWA", "O_RODZAJ", "OSOB", "O_ORGANIZATOR", "CZASTRWANIA",
                                   "O_RWAZNOSC", "O_RILEZOBOW", "O_TRENER", "O_OCENA", "SOPIS", "SINNE"},
                                  [&dm](const QString &n) -> std::optional<QString> {
                                      if (n == "CENA")
                                          return dm.amount(dm.masterDataset, n, 1);
                                      if (n == "KWOTAZOBOW")
                                          return dm.amount(dm.masterDataset, n, 2);
                                      return sumVariables(dm, n);
                                  }));
    }
    case Id::Budzet:
    case Id::Plan: {
        // The budget and plan reports share their year filter and most variables, and differ in
        // dataset, in the extra filters and in the additional text.
        const bool plan = id == Id::Plan;
        Dataset *ds = plan ? db.DBFPlanSzkolen : db.DBFPodzialBudzetu;
        Borrowed b(ds, sortKey);
        QString refusal;
        const std::optional<int> year = yearFilter(f.rok, &refusal);
        // A year that cannot be read refuses the report rather than print rows of every year.
        if (!year)
            return dm.refuse("Uwaga", refusal);
        // 0 is the year filter left empty: no slot is filled.
        if (*year)
            b.filter(2, "AND ROK=:RAP_ROK", "RAP_ROK", *year);
        if (plan) {
            // Cleared first so that, with no provider installed, the plan does not print text left
            // by an earlier run.
            dm.additionalText.clear();
            if (f.ck)
                b.filter(3, "AND CK=:RAP_CK", "RAP_CK", f.ck);
            // A month outside 1..12, including 0, filters nothing.
            if (f.miesiac >= 1 && f.miesiac <= 12)
                b.filter(4, "AND MIESIAC=:RAP_MIESIAC", "RAP_MIESIAC", f.miesiac);
        }
        db.reopenBrowse(ds, plan ? 720103 : 720102);
        // The provider is called after the reopen, so the text it gives is the one current when
        // the report is shown.
        if (plan && balanceProvider())
            dm.additionalText = balanceProvider()();
        return runOn(dm, ds, inf,
                     plainColumns(dm, {"ROK", "O_CK", "O_IDSZKOLENIA", "INNE", "PINNE"},
                                  [&dm](const QString &n) -> std::optional<QString> {
                                      // The month is printed by name; with no current row the text
                                      // is empty.
                                      if (n == "MIESIAC") {
                                          const Dataset *m = dm.masterDataset;
                                          return m && !m->eof() ? TVtUtilities::monthName(int(m->integer(n)))
                                                                : QString();
                                      }
                                      if (n == "PCENA" || n == "KWOTA")
                                          return dm.amount(dm.masterDataset, n, 1);
                                      if (n == "SUMA1")
                                          return Money::format(dm.sums[0]);
                                      if (n == "ADDITIONALTEXT1")
                                          return dm.additionalText;
                                      return std::nullopt;
                                  }));
    }
    case Id::Wymagania: {
        Dataset *ds = db.DBFWymagania;
        Borrowed b(ds, sortKey);
        if (f.ck)
            b.filter(2, "AND CK=:RAP_CK", "RAP_CK", f.ck);
        if (f.stanowisko)
            b.filter(3, "AND STANOWISKO=:RAP_STANOWISKO", "RAP_STANOWISKO", f.stanowisko);
        if (f.kategoria)
            b.filter(4, "AND KATEGORIA=:RAP_KATEGORIA", "RAP_KATEGORIA", f.kategoria);
        db.reopenBrowse(ds, 720104);
        return runOn(dm, ds, inf,
                     plainColumns(dm, {"O_IDSZKOLENIA", "O_CK", "O_STANOWISKO", "O_KATEGORIA", "WINNE"}, {}));
    }
    case Id::Zapotrzebowanie: {
        Dataset *ds = db.DBFZabotrzebowanie;
        // openDemand opens this dataset itself from the filters, the sort key and today's number;
        // when it fails the report is not run.
        if (!db.openDemand({f.ck, f.stanowisko, f.kategoria, f.nrew}, sortKey, today.toInt()))
            return false;
        const bool shown = runOn(dm, ds, inf,
                                 plainColumns(dm, {"PRACOWNIK", "O_RODZAJ", "O_CK", "O_STANOWISKO", "O_KATEGORIA"},
                                              [&dm](const QString &n) -> std::optional<QString> {
                                                  if (n == "SYMBOL")
                                                      return TDMRaporty::column(dm.masterDataset, "O_SYMBOL");
                                                  if (n == "NAZWA")
                                                      return TDMRaporty::column(dm.masterDataset, "O_NAZWA");
                                                  return std::nullopt;
                                              }));
        // Closed after the run because no tab reads this dataset.
        ds->close();
        return shown;
    }
    case Id::Zorganizowane: {
        Dataset *ds = db.DBFHarmonogram;
        Borrowed b(ds, sortKey);
        if (f.idSzkolenia > 0)
            b.filter(1, "AND H.IDSZKOLENIA=:RAP_IDSZKOLENIA", "RAP_IDSZKOLENIA", f.idSzkolenia);
        // The date range is always applied. With dataOd 0 the lower bound lets every start date
        // through.
        b.filter(2, dateRangeFragment(QString()), "RAP_DATAOD", f.dataOd);
        // A missing end becomes 99999999, so dataDo 0 puts no upper limit on the end date.
        ds->setParam("RAP_DATADO", f.dataDo == 0 ? 99999999 : f.dataDo);
        if (f.rodzaj)
            b.filter(3, "AND RODZAJ=:RAP_RODZAJ", "RAP_RODZAJ", f.rodzaj);
        if (f.organizator)
            b.filter(4, "AND H.ORGANIZATOR=:RAP_ORGANIZATOR", "RAP_ORGANIZATOR", f.organizator);
        if (f.tylkoZakonczone)
            b.filter(5, "AND H.STATUS=:RAP_STATUS", "RAP_STATUS", QStringLiteral("T"));
        db.reopenBrowse(ds, 720106);
        return runOn(dm, ds, inf,
                     plainColumns(dm,
                                  {"HSTATUS", "O_IDSZKOLENIA", "O_RODZAJ", "O_ORGANIZATOR", "O_TRENER", "O_OCENA",
                                   "HINNE"},
                                  [&dm](const QString &n) -> std::optional<QString> {
                                      const Dataset *m = dm.masterDataset;
                                      if (n == "DATA")
                                          return date(m, "DATAOD") + " - " + date(m, "DATADO");
                                      if (n == "LOKALIZACJA")
                                          return TDMRaporty::column(m, "O_LOKALIZACJA");
                                      if (n == "HCENA")
                                          return dm.amount(m, n, 1);
                                      if (n == "SUMA1")
                                          return Money::format(dm.sums[0]);
                                      return std::nullopt;
                                  }));
    }
    case Id::SzkoleniaPracownikow:
    case Id::Zobowiazania: {
        const bool commitments = id == Id::Zobowiazania;
        Dataset *ds = commitments ? db.DBFZobowPrac : db.DBFSZkoleniaPrac;
        setOwn(ds, sortKey);
        if (commitments) {
            // Only commitments running until today or later are listed: with today's number as N,
            // a row whose ZOBOWIAZANIEDO is below N is left out.
            ownFilter(ds, 1, "AND U.ZOBOWIAZANIEDO>=:RAP_TODAY", "RAP_TODAY", today.toLongLong());
            if (hasEmployee)
                ownFilter(ds, 2, "AND P.NREW=:RAP_NREW", "RAP_NREW", f.nrew.trimmed());
        } else {
            if (f.idSzkolenia > 0)
                ownFilter(ds, 1, "AND S.IDSZKOLENIA=:RAP_IDSZKOLENIA", "RAP_IDSZKOLENIA", f.idSzkolenia);
            // As in Zorganizowane, the date range is always set; here it is on the schedule
            // columns of the joined query.
            ownFilter(ds, 2, dateRangeFragment("H."), "RAP_DATAOD", f.dataOd);
            ds->setParam("RAP_DATADO", f.dataDo == 0 ? 99999999 : f.dataDo);
            if (f.rodzaj)
                ownFilter(ds, 3, "AND S.RODZAJ=:RAP_RODZAJ", "RAP_RODZAJ", f.rodzaj);
            if (f.organizator)
                ownFilter(ds, 4, "AND H.ORGANIZATOR=:RAP_ORGANIZATOR", "RAP_ORGANIZATOR", f.organizator);
            if (f.tylkoZakonczone)
                ownFilter(ds, 5, "AND H.STATUS=:RAP_STATUS", "RAP_STATUS", QStringLiteral("T"));
            if (hasEmployee)
                ownFilter(ds, 6, "AND P.NREW=:RAP_NREW", "RAP_NREW", f.nrew.trimmed());
        }
        // A plain reopen: these datasets are set up from scratch each time and closed after the
        // run.
        db.reopen(ds);
        const bool shown = runOn(
            dm, ds, inf,
            plainColumns(dm, {"HSTATUS", "UOBECNY", "PRACOWNIK", "SZKOLENIE", "O_RODZAJ", "O_ORGANIZATOR", "O_CK", "UINNE",
                              "UZALACZNIKI"},
                         [&dm](const QString &n) -> std::optional<QString> {
                             const Dataset *m = dm.masterDataset;
                             if (n == "DATA")
                                 return date(m, "HDATAOD") + " - " + date(m, "HDATADO");
                             if (n == "UWAZNEDO" || n == "UZOBOWIAZANIEDO")
                                 return date(m, n);
                             if (n == "UKOSZT")
                                 return dm.amount(m, n, 1);
                             if (n == "UKWOTAZOBOWIAZANIA")
                                 return dm.amount(m, n, 2);
                             return sumVariables(dm, n);
                         }));
        ds->close();
        return shown;
    }
    }
    // Reached only for an id that no case handles.
    return false;
}

void computeChecks(TDMRaporty &dm, qint64 idHarmonogram, double price, qint64 minOsob, qint64 maxOsob)
{
    TmyDataBase &db = dm.db;
    // Every check starts as "OK", so a check that passes, or is skipped because a query failed,
    // still prints "OK".
    dm.checkTexts.fill(QStringLiteral("OK"));
    const SqlParams key = {{"IDHARMONOGRAM", idHarmonogram}};
    const auto costs = db.helperQuery(TmyDataBase::kSummaryCostsSql, key, 720110);
    // With no summary of costs there are no checks, and all four texts stay "OK".
    if (!costs)
        return;
    // A null or missing sum counts as 0.0, so a training with no participants is compared with a
    // cost sum of zero.
    const double sum = costs->rowCount() > 0 && !costs->isNull(0, 0) ? costs->floating(0, 0) : 0.0;
    const qint64 count = costs->rowCount() > 0 ? costs->integer(0, 1) : 0;
    // Rounded as money before the comparison: with price 1000 and a cost sum of 999.995, the
    // rounded difference decides, so sub-cent noise from floating point does not count as a
    // mismatch.
    const double diff = Money::round(price - sum);
    if (diff > 0)
        dm.checkTexts[0] = "Suma kosztów szkolenia na poszczegłónych uczestników mniejsza niż cena szkolenia";
    else if (diff < 0)
        dm.checkTexts[0] = "Suma kosztów szkolenia na poszczegłónych uczestników większa niż cena szkolenia";
    // Example: with minOsob 5, maxOsob 12 and 3 participants, the second text reads that there are
    // too few.
    if (count < minOsob)
        dm.checkTexts[1] = "Za mało uczestników szkolenia";
    else if (count > maxOsob)
        dm.checkTexts[1] = "Za dużo uczestników szkolenia";

    // Joins the first column of each row with its suffix, one row per line, with a carriage return
    // only between rows.
    auto list = [](const fb::ResultSet &rows, const QString &suffix) {
        QString text;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            if (!text.trimmed().isEmpty())
                text += QChar(13);
            text += rows.text(r, 0) + suffix;
        }
        return text;
    };
    const auto absent = db.helperQuery(TmyDataBase::kSummaryAbsentSql, key, 720111);
    // A failed query here leaves checks 3 and 4 as "OK", while checks 1 and 2 are already set.
    if (!absent)
        return;
    if (absent->rowCount() > 0)
        dm.checkTexts[3] = list(*absent, " nieobecny na szkoleniu");

    // Check 3 at index 2 lists people with another training planned at the same time; this dataset
    // is reopened for the one schedule id and closed at the end.
    Dataset *busy = db.DBFCzyWolny;
    busy->setParam("IDHARMONOGRAM", idHarmonogram);
    db.reopen(busy);
    if (busy->rowCount() > 0)
        dm.checkTexts[2] = list(busy->rows(), " ma zaplanowane inne szkolenie w danym czasie");
    busy->close();
}

bool runSummary(TDMRaporty &dm, Dataset *training, Dataset *participants, SummaryOptions options)
{
    TmyDataBase &db = dm.db;
    // Cleared first so that the early return below leaves every section switched off.
    dm.includeDetails = dm.includeParticipants = dm.includeCheck = false;
    // There is no summary without a current training row.
    if (!training || training->eof())
        return false;
    Dataset *catalogue = db.DBFSzkolenieRaport;
    catalogue->setParam("IDSZKOLENIA", training->integer("IDSZKOLENIA"));
    db.reopen(catalogue);
    dm.summaryTraining = training;
    dm.summaryCatalogue = catalogue;
    dm.summaryParticipants = participants;
    dm.includeDetails = options.details;
    dm.includeParticipants = options.participants;
    dm.includeCheck = options.check;
    // A training list from the schedule tab names the price HCENA, while another list may name it
    // CENA.
    const QString priceColumn = columnOf(training, {"HCENA", "CENA"});
    if (dm.includeCheck)
        computeChecks(dm, training->integer("IDHARMONOGRAM"), training->value(priceColumn).toFloat(),
                      catalogue->integer("MINOSOB"), catalogue->integer("MAXOSOB"));
    const QStringList catalogueNames = {"SYMBOL", "SNAZWA", "O_RODZAJ", "SOPIS", "OSOB", "CZASTRWANIA", "O_RWAZNOSC", "O_RILEZOBOW"};
    const QStringList trainingNames = {"O_ORGANIZATOR", "O_TRENER", "O_LOKALIZACJA", "O_OCENA", "HINNE"};
    // The lists and the price column are copied in, while the datasets are read through `dm`, so
    // the handler follows whatever `dm` points at when it is called.
    Handler handler = [&dm, catalogueNames, trainingNames, priceColumn](const QString &n) -> std::optional<QString> {
        const Dataset *t = dm.summaryTraining;
        const Dataset *u = dm.summaryParticipants;
        if (catalogueNames.contains(n))
            return TDMRaporty::column(dm.summaryCatalogue, n);
        if (trainingNames.contains(n))
            return TDMRaporty::column(t, n);
        if (n == "DATA")
            return date(t, "DATAOD") + " - " + date(t, "DATADO");
        // Printed as a word after "Zakończone:": a blank flag would leave
        // the line looking unfilled.
        if (n == "STATUS")
            return t && !t->eof() ? (t->text(columnOf(t, {"HSTATUS", "STATUS"})).trimmed() == "T"
                                         ? QStringLiteral("Tak")
                                         : QStringLiteral("Nie"))
                                  : QString();
        // With no current row the price prints as 0.00 rather than empty.
        if (n == "HCENA")
            return Money::format(t && !t->eof() ? t->value(priceColumn).toFloat() : 0.0);
        if (n == "UOBECNY")
            return TDMRaporty::column(u, columnOf(u, {"OBECNY", "UOBECNY"}));
        if (n == "UPRACOWNIK")
            return TDMRaporty::column(u, "PRACOWNIK");
        if (n == "UO_CK")
            return TDMRaporty::column(u, "O_CK");
        if (n == "UINNE")
            return TDMRaporty::column(u, columnOf(u, {"UINNE", "INNE"}));
        if (n == "UZALACZNIKI")
            return TDMRaporty::column(u, "UZALACZNIKI");
        if (n == "UWAZNEDO")
            return date(u, columnOf(u, {"WAZNEDO", "UWAZNEDO"}));
        if (n == "UZOBOWIAZANIEDO")
            return date(u, columnOf(u, {"ZOBOWIAZANIEDO", "UZOBOWIAZANIEDO"}));
        if (n == "UKOSZT")
            return dm.amount(u, columnOf(u, {"KOSZT", "UKOSZT"}), 1);
        if (n == "UKWOTAZOBOWIAZANIA")
            return dm.amount(u, columnOf(u, {"KWOTAZOBOWIAZANIA", "UKWOTAZOBOWIAZANIA"}), 2);
        // SPRAWDZ1..SPRAWDZ4 map to checkTexts 0..3: SPRAWDZ3 gives index 2, the text about
        // trainings planned at the same time.
        if (n.startsWith("SPRAWDZ") && n.size() == 8 && n.at(7) >= '1' && n.at(7) <= '4')
            return dm.checkTexts[size_t(n.at(7).digitValue() - 1)];
        return sumVariables(dm, n);
    };
    dm.documentName = QStringLiteral("Podsumowanie szkolenia");
    const bool shown = dm.run(dm.frReport2, QStringLiteral("podsumowanieSzkolenia.frf"), handler);
    catalogue->close();
    // Cleared so that a later report's handler cannot read this summary's datasets.
    dm.summaryTraining = dm.summaryCatalogue = dm.summaryParticipants = nullptr;
    return shown;
}

}  // namespace ReportCatalog
