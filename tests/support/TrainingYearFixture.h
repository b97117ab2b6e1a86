#pragma once

#include "support/TestEnvironment.h"

#include <QList>
#include <QString>

class TmyDataBase;

// A small training year around today on an empty database made by the
// program's script: employees E01.., one catalogue training per employee
// (and a shared one for a renewal), finished runs they attended, and the
// ends of validities and commitments at the edges of a 30-day warning
// period with the last login 10 days ago. Also two cost groups with this
// year's budget and plan, one of them over its budget, and organised runs
// in this month and the next.
namespace TrainingYearFixture {

constexpr int kWarningDays = 30;
constexpr int kLastLoginDaysAgo = 10;

// Date number `days` from today.
int day(int days);

// What the warnings list shows for the fixture, in its order: the end date
// offset from today, the employee number and whether it is a commitment.
struct Expected {
    int days;
    QString nrew;
    bool commitment;
};
QList<Expected> expectedWarnings();

// Creates the database at `file`, stores it as the connection and writes
// the rows; the settings file gets the tip of the day off, the warning
// period and the last login day. False (with a warning) on failure.
bool prepare(TestEnvironment &env, const QString &file, int warningDays = kWarningDays,
             int lastLogin = day(-kLastLoginDaysAgo));
// Runs statements on the stored connection; false on failure.
bool run(const QStringList &statements);

}  // namespace TrainingYearFixture
