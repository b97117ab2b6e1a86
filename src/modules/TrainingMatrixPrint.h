#pragma once

#include "reports/engine/ReportLayout.h"

#include <QString>

class TDMRaporty;
class TrainingMatrixModel;

// The training matrix on paper: A4 landscape, the employee column and as
// many training columns as fit the page width; the columns that do not fit
// continue on further pages, each group of pages repeating the employee
// column and the column titles. A legend and the page number close every
// page.
namespace TrainingMatrixPrint {

// Training columns that fit beside the employee column on one page.
int columnsPerPage();

// About how many pages a matrix of that size prints on.
int estimatedPages(int employees, int trainings);

// The layout for a matrix of that many training columns; the legend's
// names are sized for the warning period they will show.
ReportEngine::Layout layoutFor(int trainings, int warningDays);

// Lays the matrix out through the report module, which shows the preview
// (or writes the PDF it is told to). `filters` describes the filters in
// words; false when the report could not be made (already told).
bool print(TDMRaporty &reports, const TrainingMatrixModel &model, const QString &filters);

}  // namespace TrainingMatrixPrint
