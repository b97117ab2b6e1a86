#pragma once

#include <QStringList>
#include <optional>

// Administrator commands that run without a window:
//   trenova --help (-h)
//   trenova --version
//   trenova --create-database LOCATION [--demo] [--user NAME] [--password-stdin]
//     [--remove-leftover]
//     (the password from TRENOVA_PASSWORD or the first line of standard
//     input; --password is refused, as the process list shows arguments)
// Returns the exit code when the arguments name such a command, nothing
// when the program should start its window. An option without its value, or
// a value that looks like an option, is a usage error (exit code 2); so is an
// option of a command given without the command's own option (--pdf without
// --report).
std::optional<int> runCommandLine(const QStringList &arguments);
// Whether the arguments name such a command.
bool isCommandLineRequest(const QStringList &arguments);
