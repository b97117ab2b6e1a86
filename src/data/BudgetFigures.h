#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

class TmyDataBase;

// The figures of the planning tab's charts for one year and one cost group
// (or all): the budget allotted, the plan month by month and the money
// actually spent. Amounts are kept in whole grosze and every row is
// rounded to grosze before it is added, exactly as the reports add their
// "Razem" totals, so a chart never shows a figure a report would not.
//
// What counts as spent: the cost (KOSZT) of every participant of a
// finished run, in the month the run ended (its "data do"), charged to the
// participant's cost group. A run not marked finished costs nothing yet;
// participants are counted whether they attended or not, since the cost is
// incurred either way; a participant whose employee is no longer in the
// register is left out, as the employees' trainings report leaves him.
namespace BudgetFigures {

struct Share {
    qint64 key = 0;   // dictionary key; 0 for none
    QString name;     // the dictionary entry, "(brak)" for none
    qint64 grosze = 0;
};

struct Year {
    int year = 0;
    qint64 costGroup = 0;  // 0: all
    qint64 budget = 0;
    // [0]: plan rows without a month, [1..12]: the months.
    std::array<qint64, 13> planned{};
    // [1..12]: by the month the run ended; [0] stays 0.
    std::array<qint64, 13> spent{};
    // The year's spending by kind of training and by organiser, the largest
    // first (equal amounts by name).
    QList<Share> byKind, byOrganiser;

    // Plan rows without a month belong to the whole year, so they count
    // from January on.
    qint64 plannedUpTo(int month) const;
    qint64 spentUpTo(int month) const;
    qint64 plannedTotal() const { return plannedUpTo(12); }
    qint64 spentTotal() const { return spentUpTo(12); }
};

// Reads the figures in one snapshot; nothing (with `error` set to a Polish
// message, the failure logged) when the database could not be read.
std::optional<Year> read(TmyDataBase &db, int year, qint64 costGroup, QString *error);

// A year's first and last day as date numbers, the spending's period.
int firstDay(int year);
int lastDay(int year);

}  // namespace BudgetFigures
