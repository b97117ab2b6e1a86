#pragma once

class QWidget;

// Switches an edit window between editing and the read-only preview: text
// fields become read-only, lists, check boxes and date pickers disabled,
// buttons hidden except the cancel button, which becomes "&OK" ("Zamknij").
namespace EditWindowMode {

void setEditable(QWidget *window, bool editable);

}  // namespace EditWindowMode
