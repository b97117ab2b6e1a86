#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The browse state of one module: filter fragments (each empty or starting
// with "AND "), the sort column and the direction. Written into the browse
// statement's line template whenever the module's dataset is re-read.
struct TqueryParam {
    static constexpr int kMaxFilters = 6;

    std::array<QString, kMaxFilters> filters;
    QString sortColumn;
    bool ascending = true;

    // Values applied before every login.
    QString resetSortColumn;
    bool resetAscending = true;

    void reset()
    {
        filters.fill(QString());
        sortColumn = resetSortColumn;
        ascending = resetAscending;
    }
    QString direction() const { return ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"); }
};

// A browse statement as lines: the select list, joins and "WHERE 1=1" (or
// the fixed condition), then one line per filter slot, "ORDER BY", the sort
// column line and the direction line.
struct BrowseTemplate {
    QStringList head;
    int filterSlots = 5;

    QString compose(const TqueryParam &state) const
    {
        QStringList lines = head;
        for (int i = 0; i < filterSlots; ++i)
            lines << state.filters[size_t(i)];
        lines << QStringLiteral("ORDER BY") << state.sortColumn << state.direction();
        return lines.join('\n');
    }
};
