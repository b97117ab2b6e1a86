#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class Dataset;
class TDMRaporty;

// The reports of the "Raporty" tab and the training summary: each selects
// its rows with its filters and sort order, names its layout and resolves
// its variables. Every filter value enters the statement as a bound
// parameter.
namespace ReportCatalog {

enum class Id {
    Katalog,
    Budzet,
    Plan,
    Wymagania,
    Zapotrzebowanie,
    Zorganizowane,
    SzkoleniaPracownikow,
    Zobowiazania
};

using SortPairs = QList<QPair<QString, QString>>;  // caption shown, sort key

struct Info {
    Id id;
    QString name;    // layout file name without ".frf"; the command line's report name
    QString caption; // button caption
    SortPairs sort;
};
const QList<Info> &reports();
const Info *find(const QString &name);
const Info &info(Id id);

// What the filter controls hold; an empty or zero value filters nothing.
struct Filters {
    qint64 rodzaj = 0, organizator = 0, ck = 0, stanowisko = 0, kategoria = 0;
    bool tylkoAktywne = false, tylkoZakonczone = false;
    QString rok;  // as typed
    int miesiac = 0;  // 1..12, 0 none
    QString nrew;
    qint64 idSzkolenia = 0;
    int dataOd = 0, dataDo = 0;  // date numbers, 0 none
    QString sortKey;  // one of the report's sort keys; empty: the first
    // The filters in words, as the report's header shows them ("Rodzaj:
    // Kurs; Tylko aktywne"); empty when nothing is filtered.
    QString description;
};

// The year filter as typed: empty filters nothing (0); a whole number from
// 1 to 9999 is the year; anything else is refused with `refusal` set, so a
// report never claims a year it did not select by.
std::optional<int> yearFilter(const QString &typed, QString *refusal);

// The plan report's additional text: the budget balance label's text when
// it is visible, else empty. The plan module installs it.
void setBudgetBalanceText(std::function<QString()> provider);

// Runs the report (Part of the runner's sequence: rows, master dataset,
// handler, layout, show, restore). False when it did not show.
bool run(TDMRaporty &dm, Id id, const Filters &filters);

// The training summary of the organised training at the current row of
// `training` (its IDHARMONOGRAM and IDSZKOLENIA), with the participants as
// `participants` lists them.
struct SummaryOptions {
    bool details = true, participants = true, check = true;
};
bool runSummary(TDMRaporty &dm, Dataset *training, Dataset *participants, SummaryOptions options);
// The check texts 1..4 for a training (what runSummary prints as SPRAWDZ1..4).
void computeChecks(TDMRaporty &dm, qint64 idHarmonogram, double price, qint64 minOsob, qint64 maxOsob);

}  // namespace ReportCatalog
