#pragma once

#include "app/AppWindows.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "access/LoginState.h"
#include "data/TSettings.h"

#include <QtTest>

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

    // What one start leaves behind for the next: options, login, the closing
    // flag of the message boxes; boxes are recorded, an unanswered question
    // fails the test.
    static void resetProgramState()
    {
        TinfoForm::setQuitting(false);
        MessageBoxTestHook::enable();
        MessageBoxTestHook::setFailureHandler([](const QString &why) { QFAIL(qPrintable(why)); });
        TSettings::current() = TSettings();
        LoginState::current() = LoginState();
    }
    ProgramStart &operator=(const ProgramStart &) = delete;
};
