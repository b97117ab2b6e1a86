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

}  // namespace SchemaUpgrade
