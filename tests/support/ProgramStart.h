#pragma once

#include "app/AppWindows.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "access/LoginState.h"
#include "data/TSettings.h"
#include "support/UserSteps.h"

#include <QLineEdit>
#include <QToolButton>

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

    // Shows the main window and logs in through the login window as a user
    // types; true once the start-up after the login is done and the program
    // goes on.
    bool logIn(const QString &user = QStringLiteral("admin"), const QString &password = QStringLiteral("mrowa"))
    {
        onModalWindowNamed("fLogin", [user, password](QWidget *login) {
            typeInto(login->findChild<QLineEdit *>("user"), user);
            typeInto(login->findChild<QLineEdit *>("pwd"), password);
            click(login, "SpeedButton4");
        });
        main.show();
        return QTest::qWaitFor([this] { return !main.startupPending() || main.hasEnded(); }, 30000)
               && !main.hasEnded();
    }
};
