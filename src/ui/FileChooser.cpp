/*
 * Hides any visible completer popup of the dialog when it finishes, through a connection that
 * lives only for this one exec call.
 */
#include "FileChooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

int execFileChooser(QFileDialog &chooser)
{
    const auto connection = QObject::connect(&chooser, &QDialog::finished, &chooser, [&chooser] {
        for (QCompleter *completer : chooser.findChildren<QCompleter *>())
            if (QAbstractItemView *suggestions = completer->popup(); suggestions && suggestions->isVisible())
                suggestions->hide();
    });
    const int result = chooser.exec();
    // Disconnected after exec, so a dialog run again elsewhere keeps no stray handler.
    QObject::disconnect(connection);
    return result;
}
