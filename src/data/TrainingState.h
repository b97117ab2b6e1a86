#pragma once

#include "fb/FbError.h"

#include <QString>
#include <optional>

class Dataset;
class TmyDataBase;

// Statement texts of what the training year looks like at a glance: the
// validities and commitments that end soon, the organised trainings of a
// month and this year's budget and plan per cost group.
namespace TrainingState {

// Validities (WAZNEDO) and commitments (ZOBOWIAZANIEDO) ending between
// :OD and :DO, both included, sorted by that date (DATADO), then employee.
// Only finished runs the employee attended count, commitments only with an
// amount, dismissed employees not at all; a validity renewed by a later one
// of the same training is left out. RODZAJ tells the two apart.
extern const QString kEndingSql;
// RODZAJ of the two kinds of row.
extern const QString kValidity;
extern const QString kCommitment;

// Organised trainings that begin and end within :OD1..:DO1 (column
// TEN_MIESIAC) and within :OD2..:DO2 (NASTEPNY_MIESIAC), counted as the
// organised-trainings page lists them for that date range.
extern const QString kMonthCountsSql;

// Per cost group of year :ROK: BUDZET (allocated), PLANOWANE (sum of the plan),
// WYDANE (spent: the participants' costs of finished runs ended from :OD to
// :DO, the year's first and last day, as PlanningSql::spendingSql counts
// them), cost group key CK and name O_CK; groups with any of them.
extern const QString kYearBudgetSql;

// The period the login warns about: from the last login day (today when
// there was none, or when it lies ahead) up to `days` days ahead. Rows
// before `today` have ended (STAN "Minęło"), the others end soon
// ("Kończy się").
struct Range {
    int from = 0;
    int to = 0;
    int today = 0;
};
Range warningRange(int today, int lastLogin, int days);

// The data module's datasets of these statements, made on first use and
// read with readTogether(): the ending list of the warnings window, and the
// three of the start page (which has its own ending list, so reading one
// never changes what the other shows).
Dataset *endingList(TmyDataBase &db);
Dataset *startEndingList(TmyDataBase &db);
Dataset *monthCounts(TmyDataBase &db);
Dataset *yearBudget(TmyDataBase &db);

// Opens the ending list over the range in its own read-only transaction;
// the failure, unreported, when it could not be read.
std::optional<fb::Error> readEnding(TmyDataBase &db, Dataset *ds, const Range &range);

}  // namespace TrainingState
