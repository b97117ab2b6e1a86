#include "app/CommandLine.h"
#include "app/ExceptionHook.h"
#include "app/Startup.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Administrator commands need no display.
    if (isCommandLineRequest(arguments)) {
        QCoreApplication app(argc, argv);
        return *runCommandLine(arguments);
    }
    TrenovaApplication app(argc, argv);
    return runTrenova(app);
}
