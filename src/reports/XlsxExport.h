#pragma once

#include "reports/TVtExportToCSV.h"

#include <QList>
#include <QString>

// Writes a table of texts as an Excel workbook of one sheet: titles bold,
// amounts as numbers with two decimals, dates as dates, columns as wide as
// their texts, the title row frozen. The cells are the texts a grid shows;
// the kind of each column says how to read them back into values.
namespace XlsxExport {

enum class Kind { Text, Money, Date };

// False (with the reason) when the workbook was not written; an existing
// file stays as it was until the new one is complete. The sheet is named
// `sheetName` as far as a sheet name may hold it ("Arkusz1" when empty).
bool write(const TextTable &table, const QList<Kind> &kinds, const QString &fileName, QString *error = nullptr,
           const QString &sheetName = {});

// A sheet name from any text: at most 31 characters, none of []:*?/\ and
// no apostrophe at either end; "Arkusz1" when nothing is left.
QString sheetNameOf(const QString &text);

}  // namespace XlsxExport
