#pragma once

#include <QWidget>

// A closing the program forces (a signal arrived) closes dialogs as their
// own close would, but nobody is there to answer a question or correct a
// field. A dialog that would refuse to close asks here first: when the
// closing is forced, it keeps what it can and closes anyway.
namespace ForcedClose {

inline constexpr char kProperty[] = "trenovaForcedClose";

inline void request(QWidget *dialog)
{
    dialog->setProperty(kProperty, true);
}

inline bool isRequested(const QWidget *dialog)
{
    return dialog->property(kProperty).toBool();
}

}  // namespace ForcedClose
