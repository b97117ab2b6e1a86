// "Zaloguj ponownie": another user takes over the running program without
// a restart.

#include "uMain.h"

#include "app/AppWindows.h"
#include "access/LoginState.h"
#include "access/Rights.h"
#include "data/TSettings.h"
#include "modules/uBiblioteka.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

bool TfMain::closeSessionWindows()
{
    // Every window of the program but this one: the search, sums, scratch
    // pad, lists and previews a user left open. Each closes as its own
    // close would, so a notebook keeps what was typed in it.
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            open.append(w);
    for (const QPointer<QWidget> &w : std::as_const(open))
        if (w && w->isVisible())
            w->close();
    for (const QPointer<QWidget> &w : std::as_const(open))
        if (w && w->isVisible())
            return false;
    return true;
}

void TfMain::logInAgain()
{
    if (!m_windows || m_startupPending || m_ended)
        return;
    // A window that refused to close keeps the session going.
    if (!closeSessionWindows())
        return;
    TSettings::current().writeSizeOnly();

    // Nothing of the previous user's session stays usable behind the login
    // window: no rights, no module, no commands.
    LoginState::current().clear();
    Rights::applyUserRights({this, m_windows->biblioteka.get()});
    showLoggedInUser();
    setToolbar(false, false);
    showStartPage();

    if (!openSession()) {
        endProgram(0);
        return;
    }
    welcomeUser();
}
