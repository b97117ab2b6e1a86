#pragma once

#include "access/LoginState.h"
#include "data/TmyDataBase.h"

#include <QList>
#include <QString>

class QObject;

// The numbered rights of UPRAWNIENIA and how they enable the commands of
// the main window. The rules find the commands by object name, so any
// window that names its controls as the main window does can be governed.
namespace Rights {

enum Code : int {
    Administrator = 0,     // user management, add-on installer
    KatalogOdczyt = 1,
    KatalogZapis = 2,
    BudzetOdczyt = 3,
    BudzetZapis = 4,       // budget allocation and training plan
    WymaganiaOdczyt = 5,
    WymaganiaZapis = 6,
    OrganizacjaOdczyt = 7,
    OrganizacjaZapis = 8,
    BibliotekaOdczyt = 9,  // employees and dictionaries
    BibliotekaZapis = 10,
    Raporty = 11,
    Notatnik = 12,
};
constexpr int FirstCode = Administrator;
constexpr int LastCode = Notatnik;
constexpr int NoRight = -1;

// Fills the rights of the logged-in login: every flag for "admin" (exactly
// that spelling) without reading the table, otherwise the rows of
// UPRAWNIENIA. A database error is reported (121842); flags set so far stay.
void loadUserRights(TmyDataBase &db, LoginState &state = LoginState::current());

// Enables or disables the governed commands found under the roots (the main
// window, and the dictionary window for its edit commands): each is first
// enabled, then disabled when a code it needs is missing.
void applyUserRights(const QList<QObject *> &roots, const LoginState &state = LoginState::current());
inline void applyUserRights(QObject *root, const LoginState &state = LoginState::current())
{
    applyUserRights(QList<QObject *>{root}, state);
}

// Grants a right unless the user already holds it: the check and the insert
// run in one write transaction, so a held right never gets a second row.
// Nothing when stored; a failure is rolled back and returned, and the
// caller reports it (TmyDataBase::reportFailure, which tells a lost
// connection in the data module's own words).
std::optional<fb::Error> grant(TmyDataBase &db, const QString &user, int code);
// Removes the right; holding nothing is no error.
std::optional<fb::Error> revoke(TmyDataBase &db, const QString &user, int code);
// The statements that store a new account with the rights every new account
// gets (1 to 12, not user management), for one write transaction. Rows left
// under the name by older versions are cleared first.
QList<WriteStep> newUserStatements(TmyDataBase &db, const QString &user, const QString &password,
                                  const QString &description);

// After the user-management window: re-reads the description of the
// logged-in login (121836) and reloads the rights, so changes to one's own
// account take effect at once.
void refreshLoginState(TmyDataBase &db, LoginState &state = LoginState::current());

}  // namespace Rights
