#include "PlatformServices.h"

#include <QProcess>

namespace {

// Openers such as xdg-open and xdg-email fail within a moment when there is
// no program for the file or address; a program they start may keep them
// running for as long as it is open, so the wait is short.
constexpr int kFailureWindowMs = 1000;
constexpr int kStartMs = 3000;

PlatformServices::Hooks &hooks()
{
    static PlatformServices::Hooks h;
    return h;
}

}  // namespace

void PlatformServices::setHooksForTests(Hooks h) { hooks() = std::move(h); }

bool PlatformServices::launch(const QString &program, const QStringList &arguments)
{
    // Without a parent: a viewer still open when the program ends is not
    // closed with it.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kStartMs)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kFailureWindowMs)) {
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return ok;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

bool PlatformServices::openUrl(const QUrl &url)
{
    if (hooks().openUrl)
        return hooks().openUrl(url);
    // xdg-open is what the desktop opens things with; called directly, its
    // answer tells whether anything was opened.
    return launch(QStringLiteral("xdg-open"),
                  {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

bool PlatformServices::openFile(const QString &path) { return openUrl(QUrl::fromLocalFile(path)); }

bool PlatformServices::startDetached(const QString &commandLine)
{
    if (hooks().startDetached)
        return hooks().startDetached(commandLine);
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}
