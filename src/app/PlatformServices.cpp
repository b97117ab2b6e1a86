/*
 * Sends desktop opening and detached process starts through optional hooks kept in one
 * function-local static. A hook that is set replaces the real call. An empty hook falls through to
 * the Qt services.
 */
#include "PlatformServices.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
PlatformServices::Hooks &hooks()
{
    // The static is built on first use and shared by every call.
    static PlatformServices::Hooks h;
    return h;
}
}  // namespace

void PlatformServices::setHooksForTests(Hooks h) { hooks() = std::move(h); }

bool PlatformServices::openUrl(const QUrl &url)
{
    if (hooks().openUrl)
        return hooks().openUrl(url);
    return QDesktopServices::openUrl(url);
}

// Files go through openUrl as local-file URLs, so an openUrl hook also sees them.
bool PlatformServices::openFile(const QString &path) { return openUrl(QUrl::fromLocalFile(path)); }

bool PlatformServices::startDetached(const QString &commandLine)
{
    if (hooks().startDetached)
        return hooks().startDetached(commandLine);
    // An empty command line splits into nothing and gives false. Otherwise the first part is the
    // program and the rest are its arguments.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}
