/*
 * Shows the edit window until a write succeeds (true) or the user declines (false).
 */
#include "EditWriteFlow.h"

#include "data/TmyDataBase.h"

bool EditWriteFlow::run(TmyDataBase &db) const
{
    while (show()) {
        const std::optional<fb::Error> error = write();
        if (!error)
            return true;
        // An error the caller's explain does not take is reported with errorCode, then the window
        // shows again.
        if (!explain || !explain(*error))
            db.reportFailure(*error, errorCode);
    }
    return false;
}
