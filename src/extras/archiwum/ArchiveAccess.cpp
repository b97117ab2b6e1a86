/*
 * Decides whether the archiving window may open. It checks the start argument, reads the stored
 * connection, connects to the database, runs the login window, loads the user's rights and
 * requires the administrator right. Each refusal shows a message and returns no window. Only the
 * last step sets `exitCode` to 0. The database object lives in an inner block, so it is destroyed
 * before the window is built from the same location, user and password.
 */
#include "ArchiveAccess.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "access/uLogin.h"
#include "ui/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/TmyDataBase.h"
#include "extras/ExtrasMenus.h"
#include "uArchiwum.h"

#include <QToolButton>

namespace {
const QString kTitle = QStringLiteral("Archiwizacja bazy danych");
}

std::unique_ptr<TfArchiwum> ArchiveAccess::open(const QStringList &arguments, int &exitCode)
{
    // Each early return below leaves this at 1, except the missing-argument case, which sets 2.
    exitCode = 1;
    // mid(1) skips the program path, so only a real argument counts: {path, "TR"} passes, while
    // {path} alone exits with 2.
    if (!arguments.mid(1).contains(QStringLiteral("TR"))) {
        TinfoForm::showInformation(kTitle, QStringLiteral("Program archiwizacji uruchamia się z programu Trenova: "
                                                          "menu Dodatki, Archiwizacja bazy danych."));
        exitCode = 2;
        return {};
    }
    ConnectionStore::Parameters params;
    QString error;
    // An empty location counts as missing settings even when reading succeeded. The reader's error
    // text is appended only when it has one.
    if (!ConnectionStore::read(params, &error) || params.location.isEmpty()) {
        TinfoForm::showInformation(kTitle,
                                   QStringLiteral("Nie znaleziono ustawień połączenia z bazą danych. Uruchom program "
                                                  "Trenova i wskaż w nim bazę danych.")
                                       + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
        return {};
    }
    {
        TmyDataBase db;
        installDatabaseMessageSink(db);
        if (!db.connect(params.location, params.user, params.password)) {
            TinfoForm::showInformation(QStringLiteral("Błąd bazy danych"), db.lastConnectMessage());
            return {};
        }
        TfLogin login(db);
        // The database is chosen in Trenova, not here.
        login.SpeedButton3->hide();
        // Any result other than a login, such as a cancelled window, ends with exit code 1 and no
        // window.
        if (login.execLogin(false) != TfLogin::Result::LoggedIn)
            return {};
        LoginState &state = LoginState::current();
        Rights::loadUserRights(db, state);
        if (!state.hasRight(Rights::Administrator)) {
            TinfoForm::showInformation(kTitle, ExtrasMenus::kArchiveForAdministrators);
            return {};
        }
    }
    exitCode = 0;
    return std::make_unique<TfArchiwum>(params.location, params.user, params.password);
}
