/*
 * Chooses how to run from the arguments before any application object exists. A report request
 * gets a GUI application that needs no display, any other command-line request gets a core
 * application, and everything else runs the windowed program.
 */
#include "app/CommandLine.h"
#include "app/ExceptionHook.h"
#include "app/Startup.h"
#include "data/AppPaths.h"
#include "reports/ReportCommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    AppPaths::useSharedFirebirdLock();
    // Administrator commands need no display.
    // A report written to PDF needs fonts, not a display.
    if (ReportCommandLine::isRequest(arguments)) {
        // A platform the caller already chose is kept; only an unset one becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return *runCommandLine(arguments);
    }
    if (isCommandLineRequest(arguments)) {
        QCoreApplication app(argc, argv);
        return *runCommandLine(arguments);
    }
    TrenovaApplication app(argc, argv);
    return runTrenova(app);
}
