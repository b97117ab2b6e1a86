#pragma once

#include "data/fb/FbError.h"

#include <functional>
#include <optional>

class QWidget;
class TmyDataBase;

// The one way an edit window's values reach the database, for every module:
// show the window; on OK write; when the write fails, say why and show the
// window again with the values as typed, so nothing typed is lost; on
// cancel stop. A text the database cannot store as it stands (characters
// Windows-1250 has no form for) is refused by the write itself; the flow
// says so as a refused field does and shows the window again on that field.
struct EditWriteFlow {
    // Shows the edit window modally with the values it holds; true on OK.
    std::function<bool()> show;
    // Writes the window's values; the failure, or nothing when written.
    std::function<std::optional<fb::Error>()> write;
    // Optional: tells the user about a failure the module knows better (a
    // taken number, say); true when it did.
    std::function<bool(const fb::Error &)> explain;
    // Error-log code of a failure the data module reports.
    int errorCode = 0;
    // The window whose fields are written: a refused text puts the focus on
    // the field that holds it. Without one the window keeps its own focus.
    QWidget *window = nullptr;

    // True when the values were written.
    bool run(TmyDataBase &db) const;
};
