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

}  // namespace SchemaUpgrade
