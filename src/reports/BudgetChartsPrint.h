#pragma once

#include "reports/engine/Report.h"

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

class TDMRaporty;

// The charts of the planning tab on one landscape page: a heading, the
// filters and the figures in words, the large chart across the page and
// the smaller ones side by side below it, with the print date in the
// footer. The same page is previewed and printed, written to PDF and saved
// as a picture.
namespace BudgetChartsPrint {

struct Content {
    QString title;
    QString filters;   // the filters in words
    QString figures;   // the totals in words
    QImage main;       // across the page
    QList<QImage> below;  // side by side under it
};

// The laid-out page; nothing (with `error` set) when it cannot be laid out.
std::optional<ReportEngine::PreparedReport> layOut(TDMRaporty &reports, const Content &content, QString *error);

// The picture of a chart view in this many times its size on screen, for
// paper and files sharper than the screen.
constexpr qreal kSharpness = 3;

}  // namespace BudgetChartsPrint
