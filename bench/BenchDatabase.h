#pragma once

#include <QString>
#include <vector>

// What the benchmarks share: a database with many employees and the bare
// client-library fetch they are measured against.
namespace bench {

// The demonstration database plus `rows` generated employees.
bool createEmployeeDatabase(const QString &location, int rows);
// Prepares the statement and fetches every row into the client's message
// buffer, nothing else; milliseconds.
double bareFetchMs(const QString &location, const QString &sql);
double median(std::vector<double> values);

}  // namespace bench
