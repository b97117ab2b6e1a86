/*
 * Lays out the planning-tab charts as a single landscape page. A report-engine run prints only a
 * title band (title, filters and figures) and a page-footer band, and it must come out as exactly
 * one page. The chart images are then placed by hand on that page, in the room left between the
 * heading and the footer. The title and figures are answered by onGetValue, while the filters go
 * into reports.filterDescription before the run. Every other variable name is passed on to
 * reports.commonValue.
 */
#include "BudgetChartsPrint.h"

#include "reports/uDMRaporty.h"

namespace BudgetChartsPrint {

namespace {

using ReportEngine::Band;
using ReportEngine::BandKind;
using ReportEngine::Layout;
using ReportEngine::TextObject;

constexpr qreal kMargin = 10;
// With a 10 mm margin on each side of a 297-wide landscape page, 277 is left for the heading, the
// footer and the charts.
constexpr qreal kWidth = 297 - 2 * kMargin;
constexpr qreal kHeadHeight = 22;  // title, filters, figures
constexpr qreal kFootHeight = 6;
constexpr qreal kGap = 4;
const QString kFont = QStringLiteral("DejaVu Sans");

// A text object spanning the whole printable width, placed at band height y and h high.
TextObject text(qreal y, qreal h, const QString &content, qreal size, bool bold = false,
                int align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextObject t;
    t.rect = QRectF(0, y, kWidth, h);
    t.text = content;
    t.fontFamily = kFont;
    t.fontSize = size;
    t.bold = bold;
    t.alignment = align;
    return t;
}

// The largest frame of the picture's proportions inside `box`, centred.
QRectF fitted(const QImage &image, const QRectF &box)
{
    // A null or empty picture gets an empty frame, which also keeps the ratio below from dividing
    // by zero.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const qreal ratio = qreal(image.width()) / image.height();
    // Tries the full box width first, then falls back to the full height. Example: a 400×200
    // picture (ratio 2) in a 277×100 box gives 277×138.5, which is too tall, so it becomes 200×100
    // at x + 38.5.
    QSizeF size(box.width(), box.width() / ratio);
    if (size.height() > box.height())
        size = QSizeF(box.height() * ratio, box.height());
    return QRectF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

}  // namespace

std::optional<ReportEngine::PreparedReport> layOut(TDMRaporty &reports, const Content &content, QString *error)
{
    Layout layout;
    layout.landscape = true;
    layout.margin = kMargin;
    Band head;
    head.kind = BandKind::Title;
    head.height = kHeadHeight;
    // Texts in brackets would be taken for variables: the figures come in
    // through variables of their own.
    head.texts << text(0, 8, QStringLiteral("[TYTUL]"), 14, true, Qt::AlignHCenter | Qt::AlignVCenter)
               << text(9, 5, QStringLiteral("[FILTRY]"), 8) << text(15, 5, QStringLiteral("[KWOTY]"), 8, true);
    layout.bands << head;
    Band foot;
    foot.kind = BandKind::PageFooter;
    foot.height = kFootHeight;
    foot.texts << text(1, 4, QStringLiteral("Wydrukowano [DATAWYDRUKU]"), 7)
               << text(1, 4, QStringLiteral("Strona [STRONA]"), 7, false, Qt::AlignRight | Qt::AlignVCenter);
    layout.bands << foot;

    ReportEngine::Report report;
    report.setLayout(layout, QStringLiteral("Wykresy"));
    // pageCounter is reset before prepare() and counted up on each page the run begins.
    report.onBeginPage = [&reports] { ++reports.pageCounter; };
    reports.pageCounter = 0;
    reports.filterDescription = content.filters;
    report.onGetValue = [&](const QString &name) {
        if (name == QLatin1String("TYTUL"))
            return content.title;
        if (name == QLatin1String("KWOTY"))
            return content.figures;
        return reports.commonValue(name);
    };
    // The charts are placed only on the first page, so a heading spilling onto a second page is
    // refused as well.
    if (!report.prepare() || report.prepared().pageCount() != 1) {
        if (error)
            *error = report.errorString().isEmpty() ? QStringLiteral("Nie udało się przygotować wydruku wykresów.")
                                                    : report.errorString();
        return std::nullopt;
    }
    ReportEngine::PreparedReport pages = report.prepared();
    ReportEngine::Page page = pages.pages.first();
    // The charts fill the room between the heading and the footer: the main
    // one three fifths of it, the others share the rest.
    const qreal top = kMargin + kHeadHeight;
    // Example: on a page 210 high, top is 32 and room is 210 − 32 − 10 − 6 − 4 = 158. The main
    // chart then gets 94.8 and the row below gets 158 − 94.8 − 4 = 59.2.
    const qreal room = pages.pageSize.height() - top - kMargin - kFootHeight - kGap;
    const qreal mainHeight = content.below.isEmpty() ? room : room * 0.6;
    page.images << ReportEngine::PlacedImage{fitted(content.main, QRectF(kMargin, top, kWidth, mainHeight)),
                                             content.main};
    if (!content.below.isEmpty()) {
        const qreal n = qreal(content.below.size());
        // The row's width is shared evenly, less a gap between neighbours. With three charts, (277
        // − 8) / 3 ≈ 89.7 each.
        const qreal width = (kWidth - kGap * (n - 1)) / n;
        const qreal y = top + mainHeight + kGap;
        for (int i = 0; i < content.below.size(); ++i) {
            const QRectF box(kMargin + i * (width + kGap), y, width, room - mainHeight - kGap);
            page.images << ReportEngine::PlacedImage{fitted(content.below.at(i), box), content.below.at(i)};
        }
    }
    // The laid-out page is shared with the run that made it: the charts go
    // into a store of their own.
    pages.pages = ReportEngine::PageStore();
    pages.pages.append(page);
    return pages;
}

}  // namespace BudgetChartsPrint
