#pragma once

#include "data/fb/FbError.h"

#include <QApplication>
#include <QString>

// The last line of defence: an exception that no operation caught is
// reported and the program goes on, except when the database connection is
// gone, where the user may stop the program at once.
namespace ExceptionHook {

// Handles one uncaught exception; `senderClass` names the object whose event
// was being delivered.
void handle(const QString &message, const QString &senderClass, int lastSystemError);
// The same for a database error: a lost connection is told once, in the
// data module's words, and made again by the next action.
void handleDatabaseError(const fb::Error &error, const QString &senderClass, int lastSystemError);

}  // namespace ExceptionHook

// Delivers every event inside the hook.
class TrenovaApplication : public QApplication {
public:
    TrenovaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
