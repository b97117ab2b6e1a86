#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The desktop services the program hands work to: opening a file or an
// address with its default application, and starting a command line
// without waiting. Tests replace them to see what would have been opened.
namespace PlatformServices {

// False when the system found nothing to open it with: the opener
// (xdg-open) is missing, or it gave up at once (no program for the file or
// address, or that program would not start).
bool openUrl(const QUrl &url);
bool openFile(const QString &path);
// Starts the command line (program and arguments split as a shell would)
// and does not wait; false when it could not be started.
bool startDetached(const QString &commandLine);
// Starts the program with the arguments exactly as given (no shell
// splitting, so texts with blanks or quotes arrive whole) and waits a moment
// for a failure; false when it could not be started or ended at once with
// an error. A program still running after that moment is left running.
bool launch(const QString &program, const QStringList &arguments);

struct Hooks {
    std::function<bool(const QUrl &)> openUrl;
    std::function<bool(const QString &)> startDetached;
};
// Replaces the services; an empty member keeps the real one.
void setHooksForTests(Hooks hooks);

}  // namespace PlatformServices
