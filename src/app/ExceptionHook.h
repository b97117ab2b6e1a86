#pragma once

#include <QApplication>
#include <QString>

// The last line of defence: an exception that no operation caught is
// reported and the program goes on, except when the database connection is
// gone, where the user may stop the program at once.
namespace ExceptionHook {

// Handles one uncaught exception; `senderClass` names the object whose event
// was being delivered.
void handle(const QString &message, const QString &senderClass, int lastSystemError);

}  // namespace ExceptionHook

// Delivers every event inside the hook.
class TrenovaApplication : public QApplication {
public:
    TrenovaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
