#pragma once

#include <QStringList>

// trenova --report NAME --pdf FILE [--user NAME --password TEXT] [filters]
// Writes the report to a PDF file with the program's own layouts and
// datasets, on the database of the connection store. The user logs in as at
// the login window (or through TRENOVA_USER and TRENOVA_PASSWORD). Exit code
// 0 when the file was written, 1 on a failure, 2 on a wrong argument.
namespace ReportCommandLine {

bool isRequest(const QStringList &arguments);
int run(const QStringList &arguments);
// Every option of the report command, "--report" first; the filters in the
// order of filterOptions().
QStringList options();
QStringList filterOptions();

}  // namespace ReportCommandLine
