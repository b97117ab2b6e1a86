/*
 * Turns a QTableView into rows of texts and writes them out as a CSV sheet or an Excel workbook.
 * The first row holds the titles and each model row follows. When the grid shows row headers,
 * their texts come first in every row. tableOf and kindsOf both take their columns from
 * shownColumns and both put the row-header column first, so the n-th kind describes the n-th table
 * column. exportGrid wraps save() with the save dialog, the remembered folder, a message to the
 * user and a log line on failure.
 */
#include "GridExport.h"

#include "SaveFolder.h"
#include "ui/FileChooser.h"
#include "ui/DatasetModel.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/TmyDataBase.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace GridExport {

namespace {

// Code put on the error-log line when an export fails.
constexpr int kExportCode = 7401;
const QString kCsvFilter = QStringLiteral("Arkusz .CSV (*.csv)");
const QString kXlsxFilter = QStringLiteral("Skoroszyt Excel (*.xlsx)");
const QString kAllFilter = QStringLiteral("Wszystkie pliki (*)");

// Logical columns in the order the user sees them, hidden ones left out.
QList<int> shownColumns(const QTableView *grid)
{
    QList<int> columns;
    const QHeaderView *header = grid->horizontalHeader();
    // Walks visual positions and maps each one to its logical column, so columns the user dragged
    // keep their on-screen order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            columns << logical;
    }
    return columns;
}

// A grid that shows row headers (an employee beside each row) has them as
// its first column, titled by the model's vertical header section -1.
bool rowHeadersShown(const QTableView *grid) { return !grid->verticalHeader()->isHidden(); }

}  // namespace

TextTable tableOf(const QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    const QList<int> columns = shownColumns(grid);
    const bool rowHeaders = rowHeadersShown(grid);
    TextTable table;
    QStringList titles;
    if (rowHeaders)
        titles << model->headerData(-1, Qt::Vertical, Qt::DisplayRole).toString();
    for (int c : columns)
        // A title broken over two lines on screen is one line in a sheet.
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    table << titles;
    // When the model is a DatasetModel, each shown column is mapped once to its dataset field.
    // fields.at(i) belongs to columns.at(i) and is read only when ds is set.
    const auto *datasetModel = qobject_cast<const DatasetModel *>(model);
    const Dataset *ds = datasetModel ? datasetModel->dataset() : nullptr;
    QList<int> fields;
    if (ds)
        for (int c : columns)
            fields << datasetModel->datasetColumn(c);
    // Every row of the model is taken, including rows scrolled out of view.
    const int rows = model->rowCount();
    // Plus one for the title row.
    table.reserve(rows + 1);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(columns.size() + 1);
        if (rowHeaders)
            cells << model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        for (qsizetype i = 0; i < columns.size(); ++i)
            // The dataset's own display texts are what its model shows,
            // without a variant per cell.
            cells << (ds ? ds->displayText(r, fields.at(i))
                         : model->data(model->index(r, columns.at(i)), Qt::DisplayRole).toString());
        table << cells;
    }
    return table;
}

QList<XlsxExport::Kind> kindsOf(const QTableView *grid)
{
    QList<XlsxExport::Kind> kinds;
    if (rowHeadersShown(grid))
        kinds << XlsxExport::Kind::Text;
    const auto *model = qobject_cast<const DatasetModel *>(grid->model());
    for (int c : shownColumns(grid)) {
        XlsxExport::Kind kind = XlsxExport::Kind::Text;
        // A column with no DatasetModel, or one whose datasetColumn is negative, stays Text.
        const int field = model ? model->datasetColumn(c) : -1;
        if (field >= 0) {
            const Dataset::DisplayRule rule = model->dataset()->displayRule(field);
            if (rule == Dataset::DisplayRule::Money)
                kind = XlsxExport::Kind::Money;
            else if (rule == Dataset::DisplayRule::DateNumber)
                kind = XlsxExport::Kind::Date;
        }
        kinds << kind;
    }
    return kinds;
}

bool save(const QTableView *grid, const QString &fileName, QString *error, const QString &sheetName)
{
    // The suffix test ignores case, so "Plan.XLSX" becomes a workbook. Any other name, including
    // one with no suffix, is written as CSV.
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return XlsxExport::write(tableOf(grid), kindsOf(grid), fileName, error, sheetName);
    return TVtExportToCSV::write(tableOf(grid), fileName, error);
}

void exportGrid(QWidget *parent, const QTableView *grid, const QString &proposedName)
{
    QFileDialog chooser(parent, QStringLiteral("Eksportuj dane do arkusza .CSV"));
    chooser.setObjectName("CSVFileName");
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilters({kCsvFilter, kXlsxFilter, kAllFilter});
    // A name typed without a suffix gets ".csv" until another type is picked.
    chooser.setDefaultSuffix("csv");
    // Picking the workbook type turns the proposed name into a workbook's.
    QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser, proposedName](const QString &filter) {
        const QString suffix = filter == kXlsxFilter ? QStringLiteral("xlsx") : QStringLiteral("csv");
        chooser.setDefaultSuffix(suffix);
        if (filter != kAllFilter)
            chooser.selectFile(QFileInfo(proposedName).completeBaseName() + '.' + suffix);
    });
    chooser.selectFile(SaveFolder::proposal(proposedName));
    // A cancelled dialog, or one with no file chosen, ends the command with nothing written.
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    // The folder is remembered once a file is chosen, before saving, so it is kept even when the
    // save fails.
    SaveFolder::remember(chooser.selectedFiles().constFirst());
    QString error;
    // The proposed name is the grid's own (the tab's caption), whatever
    // the user calls the file.
    if (save(grid, chooser.selectedFiles().constFirst(), &error, QFileInfo(proposedName).completeBaseName())) {
        TinfoForm::showInformation("Informacja", "Eksport zakończony poprawnie");
    } else {
        // The error text goes only to the log; the user sees the general message.
        TmyDataBase::appendLog(ErrorLog::codedLine(kExportCode, error));
        TinfoForm::showInformation("Informacja", "Nie udało się wyeksportować danych");
    }
}

}  // namespace GridExport
