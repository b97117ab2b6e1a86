#pragma once

#include <QString>
#include <vector>

// An entry of a pick list: the caption the user sees and the text the
// program acts on (for the report sort lists, the column to order by).
struct TComboItemMap {
    QString caption;
    QString keyText;

    friend bool operator==(const TComboItemMap &, const TComboItemMap &) = default;
};

// The lists own their entries and keep them in the order they were added,
// which is the order the list shows.
using TComboItemMapList = std::vector<TComboItemMap>;
