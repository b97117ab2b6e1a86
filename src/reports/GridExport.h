#pragma once

#include "reports/TVtExportToCSV.h"
#include "reports/XlsxExport.h"

#include <QList>
#include <QString>

class QTableView;
class QWidget;

// Saving a grid as the user sees it: its row headers when it shows them,
// its visible columns in their order on screen, their titles and the texts
// of every row of its model. The grid
// and its dataset are only read, so the current row stays where it was.
namespace GridExport {

TextTable tableOf(const QTableView *grid);
// How a workbook shows each column of tableOf(): amounts and dates where
// the grid's dataset formats them so, text elsewhere.
QList<XlsxExport::Kind> kindsOf(const QTableView *grid);

// Writes the grid to the file: an Excel workbook when the name ends in
// ".xlsx" (its sheet named `sheetName`, the grid's name), a CSV sheet
// otherwise.
bool save(const QTableView *grid, const QString &fileName, QString *error = nullptr, const QString &sheetName = {});

// The whole command: the save dialog with the proposed name, the file, and
// the message saying how it went. Nothing happens when the dialog is
// cancelled.
void exportGrid(QWidget *parent, const QTableView *grid, const QString &proposedName);

}  // namespace GridExport
