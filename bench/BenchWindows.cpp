/*
 * Connects the shared benchmark windows to one database. The browse's rights check asks the
 * current login state on each call, and open then grants every right.
 */
#include "BenchWindows.h"

#include "access/LoginState.h"
#include "ui/uMessageBoxes.h"

bench::Windows::Windows() : browse(main.host(), db, [](int right) { return LoginState::current().hasRight(right); })
{
}

bool bench::Windows::open(const QString &location)
{
    installDatabaseMessageSink(db);
    if (!db.connect(location, "SYSDBA", "masterkey"))
        return false;
    LoginState::current().rights.fill(true);
    return true;
}
