#pragma once

#include <QString>

// Where this machine keeps Trenova's files. Both locations can be moved with
// environment variables, which the tests and the checkout-local start use.
namespace AppPaths {

// Machine data directory (settings file, error log, databases), without a
// trailing separator: $TRENOVA_DATA_DIR or /var/lib/Veltrano/Trenova.
// Computed on first use and kept for the whole run unless reset.
QString dataDirectory();

// Machine-wide connection store: $TRENOVA_CONFIG_FILE or
// /etc/Veltrano/Trenova/database.conf.
QString configFile();

// The program's own folder (where raporty/ lies), without a trailing separator.
QString programDirectory();

// The embedded engine's lock folder for this process: lock/ in the data
// directory, which the installation makes for the trenova group, so that
// its members need no access to the engine's default folder (/tmp/firebird,
// which the Firebird server package keeps for the firebird group). Not for
// root, whose engine hands its lock files to the firebird user and would
// lock the group out of them, nor when FIREBIRD_LOCK is set already or the
// folder is missing (a build tree). Called before the first connection.
void useSharedFirebirdLock();

// Forget the cached values, so a test can point the program elsewhere.
void resetForTests();

}  // namespace AppPaths
