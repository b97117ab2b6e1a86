#pragma once

#include "app/AppWindows.h"
#include "app/uMain.h"

// One start of the program in the test's environment: the main window with
// every window of the program, and the exit code the program asked for
// instead of ending the test process.
struct ProgramStart {
    TfMain main{{"trenova", "ENABLEMULTIRUN"}};
    AppWindows windows{main};
    int exitCode = -1;

    ProgramStart()
    {
        TfMain::setExitHandler([this](int code) { exitCode = code; });
        main.setWindows(&windows);
    }
    ~ProgramStart() { TfMain::setExitHandler([](int) {}); }
    ProgramStart(const ProgramStart &) = delete;
    ProgramStart &operator=(const ProgramStart &) = delete;
};
