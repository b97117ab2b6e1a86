#pragma once

#include <QStringList>
#include <memory>

class TfArchiwum;

// Who may use the archiving tool. A backup holds the whole database, every
// user's password included, and a restore brings back any earlier state:
// only an administrator of the program (the account admin, or right 0) may
// do either. The tool asks for a login itself, since anyone who can start
// the program file could start it without Trenova.
namespace ArchiveAccess {

// The start of the tool ("sejfix TR"): the stored connection, then the
// program's own login window. An administrator gets the archiving window;
// anyone else is told why not and gets none, with `exitCode` set. The
// connection used for the login is closed again before the window opens,
// so gbak can open an embedded database file.
std::unique_ptr<TfArchiwum> open(const QStringList &arguments, int &exitCode);

}  // namespace ArchiveAccess
