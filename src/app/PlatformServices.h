#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The desktop services the program hands work to: opening a file or an
// address with its default application, and starting a command line
// without waiting. Tests replace them to see what would have been opened.
namespace PlatformServices {

// False when the system found nothing to open it with.
bool openUrl(const QUrl &url);
bool openFile(const QString &path);
// Starts the command line (program and arguments split as a shell would)
// and does not wait; false when it could not be started.
bool startDetached(const QString &commandLine);

struct Hooks {
    std::function<bool(const QUrl &)> openUrl;
    std::function<bool(const QString &)> startDetached;
};
// Replaces the services; an empty member keeps the real one.
void setHooksForTests(Hooks hooks);

}  // namespace PlatformServices
