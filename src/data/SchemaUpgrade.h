#pragma once

#include "fb/FbError.h"

#include <QStringList>
#include <optional>

class TmyDataBase;

// Bringing a database made by an earlier version up to the current schema.
namespace SchemaUpgrade {

// Money columns still in single precision ("TABLE.COLUMN", in name order):
// they keep about seven digits, so 12345678.91 is stored as 12345679. Empty
// when there are none or the catalogue cannot be read (reported, 121901).
QStringList narrowMoneyColumns(TmyDataBase &db);

// Widens the given columns (as narrowMoneyColumns names them) to double
// precision in one transaction; each stored value is kept exactly. Nothing
// on success, else the error, with every column left as it was.
std::optional<fb::Error> widenMoneyColumns(TmyDataBase &db, const QStringList &columns);

// One budget per year and cost group, kept by a unique index that databases
// made by earlier versions lack. The index is added only when the table
// holds no such pair twice: rows are never removed or changed here, so a
// database with doubled budgets keeps them (and the program's own checks)
// until someone corrects them, and the index follows at a later start.
struct BudgetUniqueness {
    enum Result { Present, Added, Duplicates, Failed };
    Result result = Failed;
    // Each doubled pair: "year - cost group text (n pozycje)".
    QStringList duplicates;
    QString error;
};
BudgetUniqueness ensureUniqueBudgets(TmyDataBase &db);
// One employee once per organised training, kept by the database itself so
// that two workstations adding him at the same moment cannot both succeed.
// Databases made before the rule have no unique index on UCZESTNICY
// (IDHARMONOGRAM, NREW); it is made when the rows allow it. Rows that break
// the rule are never deleted here: they are counted, and the index waits
// until the user has removed them.
struct ParticipantRule {
    bool indexed = false;        // the index exists (made now or before)
    int repeatedInTrainings = 0;  // employee-training pairs listed twice or more
    int repeatedInDeleted = 0;    // of those, pairs under trainings deleted meanwhile
    std::optional<fb::Error> failure;  // the check or the creation failed
};
ParticipantRule ensureParticipantRule(TmyDataBase &db);

// The change history (ChangeHistory.h): databases made before it lack the
// table and its triggers, and those made by later versions lack the
// triggers of tables it has come to cover since. What is missing is made in
// one transaction from the creation script's own statements, so an older
// database records exactly as a new one; no row of any table is touched. A
// trigger of a table the database does not have yet waits for the table.
// Nothing when the history is complete (made now or before), else the
// error, with nothing made.
std::optional<fb::Error> ensureChangeHistory(TmyDataBase &db);

// The indexes the employee register and the training catalogue are read in
// order by, which databases made by earlier versions lack. Only an index
// that is missing is made, each in its own transaction; no row is touched.
// Nothing when both are there (made now or before), else the last error.
std::optional<fb::Error> ensureReadingOrderIndexes(TmyDataBase &db);

}  // namespace SchemaUpgrade
