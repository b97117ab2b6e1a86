#include "StartupConnection.h"

#include "data/TmyDataBase.h"

namespace {

// The outcome begin() left for take(); -1: none.
int g_early = -1;

}  // namespace

void StartupConnection::begin(TmyDataBase &db)
{
    db.disconnect();
    g_early = db.connectFromStore(true);
}

int StartupConnection::take(TmyDataBase &db)
{
    const int early = g_early;
    g_early = -1;
    // A connection lost since is made anew, as is one never begun.
    if (early == TmyDataBase::Connected ? db.isConnected() : early >= 0)
        return early;
    db.disconnect();
    return db.connectFromStore(true);
}
