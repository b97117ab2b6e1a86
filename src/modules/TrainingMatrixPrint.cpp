/*
 * Lays out and runs the training matrix print on ReportEngine. layoutFor builds a landscape
 * layout: a page header, then one repeating header band and one master-data band for each group of
 * columns that fits across a page, then a legend footer. The texts carry bracketed names ([E],
 * [Hn], [Cn], [Bn], [Ln], [KOLUMNY]) that the handler in print() resolves from the model. Each
 * group's dataset walks all employees, using a row counter and group index shared with the
 * handler, so the groups print one after another. estimatedPages predicts the count from the same
 * columnsPerPage.
 */
#include "TrainingMatrixPrint.h"

#include "modules/TrainingMatrixModel.h"
#include "reports/uDMRaporty.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

namespace TrainingMatrixPrint {

namespace {

using ReportEngine::Band;
using ReportEngine::BandKind;
using ReportEngine::Layout;
using ReportEngine::TextObject;
using Shown = TrainingMatrixModel::Shown;

constexpr qreal kMargin = 10;
constexpr qreal kEmployeeWidth = 58;
constexpr qreal kCellWidth = 21;
constexpr qreal kRowHeight = 6;
constexpr qreal kFontSize = 6.5;
const QString kFont = QStringLiteral("DejaVu Sans");

// 297 is the long side of an A4 page in millimetres, so the content is 277 mm wide on the
// landscape page.
qreal contentWidth() { return 297 - 2 * kMargin; }

TextObject text(qreal x, qreal y, qreal w, qreal h, const QString &content, qreal size = kFontSize,
                int align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextObject t;
    t.rect = QRectF(x, y, w, h);
    t.text = content;
    t.fontFamily = kFont;
    t.fontSize = size;
    t.alignment = align;
    return t;
}

TextObject cell(qreal x, qreal w, qreal h, const QString &content, int align)
{
    TextObject t = text(x, 0, w, h, content, kFontSize, align);
    // Grid cells wrap and carry a frame on all four sides; they sit at the top of their band.
    t.wrap = true;
    t.frame = QStringLiteral("LTRB");
    return t;
}

const QList<Shown> kLegend{Shown::Valid, Shown::Expiring, Shown::Expired, Shown::Missing, Shown::Planned,
                           Shown::NotRequired};

// The legend's example text of each state.
QString legendSample(Shown s)
{
    switch (s) {
    case Shown::Valid:
    case Shown::Expiring: return QStringLiteral("do dd.mm.rrrr");
    case Shown::Expired: return QStringLiteral("wygasło ...");
    case Shown::Missing: return QStringLiteral("brak");
    case Shown::Planned: return QStringLiteral("plan od–do");
    case Shown::NotRequired: return QString();
    }
    return {};
}

// The width in millimetres a text takes in the report font of that size;
// measured large, so the screen's resolution and hinting do not matter.
qreal textWidth(const QString &content, qreal pointSize)
{
    QFont font(kFont);
    constexpr int kPixels = 1000;
    font.setPixelSize(kPixels);
    return QFontMetricsF(font).horizontalAdvance(content) / kPixels * pointSize * 25.4 / 72;
}

}  // namespace

// (277 − 58) / 21 = 10.4, so 10 training columns fit beside the employee column; a page always
// holds at least one.
int columnsPerPage() { return std::max(1, int((contentWidth() - kEmployeeWidth) / kCellWidth)); }

int estimatedPages(int employees, int trainings)
{
    // A landscape page holds the title, the column titles, the legend and
    // rows of one line; rows with planned dates take more.
    constexpr int kRowsPerPage = 27;
    const int groups = std::max(1, (trainings + columnsPerPage() - 1) / columnsPerPage());
    // For example, 25 trainings and 60 employees give 3 column groups times 3 pages of rows, so 9
    // pages. Zero trainings or employees still count as one.
    return groups * std::max(1, (employees + kRowsPerPage - 1) / kRowsPerPage);
}

Layout layoutFor(int trainings, int warningDays)
{
    Layout layout;
    layout.landscape = true;
    layout.margin = kMargin;

    Band title;
    title.kind = BandKind::PageHeader;
    title.height = 14;
    TextObject heading = text(0, 0, 150, 7, QStringLiteral("Macierz szkoleń"), 12);
    heading.bold = true;
    title.texts << heading;
    title.texts << text(150, 0, contentWidth() - 150, 5, QStringLiteral("Wydruk z dnia [DATAWYDRUKU]"), 7,
                        Qt::AlignRight | Qt::AlignVCenter);
    title.texts << text(150, 5, contentWidth() - 150, 5, QStringLiteral("[KOLUMNY]"), 7,
                        Qt::AlignRight | Qt::AlignVCenter);
    title.texts << text(0, 8, 150, 5, QStringLiteral("[FILTRY]"), 7);
    layout.bands << title;

    const int perPage = columnsPerPage();
    // This group count must match the one in print(), which creates the datasets "macierz1" to
    // "macierzN" that these bands name.
    const int groups = std::max(1, (trainings + perPage - 1) / perPage);
    for (int g = 0; g < groups; ++g) {
        const int first = g * perPage;
        const int last = std::min(trainings, first + perPage);
        Band header;
        header.kind = BandKind::Header;
        header.height = 8;
        header.stretch = true;
        header.repeat = true;
        TextObject who = cell(0, kEmployeeWidth, header.height, QStringLiteral("Pracownik\ndo uzupełnienia/wymagane"),
                              Qt::AlignLeft | Qt::AlignVCenter);
        who.bold = true;
        header.texts << who;
        Band rows;
        rows.kind = BandKind::MasterData;
        rows.dataset = QStringLiteral("macierz%1").arg(g + 1);
        rows.height = kRowHeight;
        rows.stretch = true;
        // Every column group after the first starts on a new page.
        rows.newPage = g > 0;
        rows.texts << cell(0, kEmployeeWidth, kRowHeight, QStringLiteral("[E]"), Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = first; c < last; ++c) {
            // Positions restart in each group. Column 13 in the group starting at 10 sits at 58 +
            // 3 × 21 = 121 mm.
            const qreal x = kEmployeeWidth + (c - first) * kCellWidth;
            // The placeholders use the absolute column index, so the handler can look it up
            // directly whatever group it is in.
            TextObject h = cell(x, kCellWidth, header.height, QStringLiteral("[H%1]").arg(c), Qt::AlignCenter);
            h.bold = true;
            header.texts << h;
            TextObject v = cell(x, kCellWidth, kRowHeight, QStringLiteral("[C%1]").arg(c), Qt::AlignCenter);
            // The background is a placeholder too, resolved per row to the colour name of that
            // cell's state.
            v.background = QStringLiteral("[B%1]").arg(c);
            rows.texts << v;
        }
        layout.bands << header << rows;
    }

    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 11;
    footer.texts << text(0, 2, 16, 4, QStringLiteral("Legenda:"), 7);
    // Six entries of a sample cell and its name, each name as wide as its
    // text and a gap before the next sample.
    constexpr qreal kSample = 18, kGap = 3;
    qreal x = 16;
    for (Shown s : kLegend) {
        TextObject sample = text(x, 2, kSample, 4, legendSample(s), kFontSize, Qt::AlignCenter);
        sample.frame = QStringLiteral("LTRB");
        sample.background = TrainingMatrixModel::background(s).name();
        footer.texts << sample;
        // Each legend name is as wide as its measured text, rounded up, plus 1 mm. A 7.2 mm name
        // gets 9 mm, and x moves on by 18 + 1 + 9 + 3 = 31.
        const qreal name = std::ceil(textWidth(TrainingMatrixModel::legendName(s, warningDays), kFontSize)) + 1;
        footer.texts << text(x + kSample + 1, 2, name, 4, QStringLiteral("[L%1]").arg(int(s)), kFontSize);
        x += kSample + 1 + name + kGap;
    }
    footer.texts << text(0, 7, contentWidth(), 4,
                         QStringLiteral("Liczby przy pracowniku i szkoleniu: do uzupełnienia (wygasłe i brakujące) / "
                                        "wymagane."),
                         kFontSize);
    footer.texts << text(contentWidth() - 30, 7, 30, 4, QStringLiteral("Strona [STRONA]"), 7,
                         Qt::AlignRight | Qt::AlignVCenter);
    layout.bands << footer;
    return layout;
}

bool print(TDMRaporty &reports, const TrainingMatrixModel &model, const QString &filters)
{
    const int trainings = model.columnCount();
    const int employees = model.rowCount();
    const int perPage = columnsPerPage();
    const int groups = std::max(1, (trainings + perPage - 1) / perPage);

    ReportEngine::Report report;
    // The matrix's own warning period names the expiring state, so the legend matches how the
    // cells were judged.
    const int warningDays = model.matrix().warningDays;
    report.setLayout(layoutFor(trainings, warningDays), QStringLiteral("Macierz szkoleń"));
    // row and group are shared by reference with the dataset callbacks and the handler; runLoaded
    // runs inside this call, so they outlive every use.
    int row = 0;
    int group = 0;
    for (int g = 0; g < groups; ++g)
        report.setDataset(QStringLiteral("macierz%1").arg(g + 1),
                          ReportEngine::UserDataset{[&row, &group, g] {
                                                        row = 0;
                                                        group = g;
                                                    },
                                                    [&row] { ++row; }, [&row, employees] { return row >= employees; }});
    // Each new page advances the reports' page counter.
    report.onBeginPage = [&reports] { ++reports.pageCounter; };
    reports.filterDescription = filters;

    auto handler = [&](const QString &name) -> std::optional<QString> {
        if (name == QLatin1String("E"))
            return row < employees ? model.employeeTitle(row) : QString();
        if (name.startsWith(QLatin1Char('L')) && name.size() == 2)
            return TrainingMatrixModel::legendName(Shown(name.at(1).digitValue()), warningDays);
        if (name == QLatin1String("KOLUMNY")) {
            if (groups < 2)
                return QString();
            const int first = group * perPage + 1;
            // With 10 columns a page and 25 trainings, the third group reads "Szkolenia 21–25 z 25
            // (część 3 z 3)". A single group prints nothing here.
            return QStringLiteral("Szkolenia %1–%2 z %3 (część %4 z %5)")
                .arg(first)
                .arg(std::min(trainings, first + perPage - 1))
                .arg(trainings)
                .arg(group + 1)
                .arg(groups);
        }
        if (name.size() < 2)
            return std::nullopt;
        bool ok = false;
        // The rest of the name must be a column index in range. "H7" gives 7, while a name like
        // "STRONA" fails to parse and returns nullopt.
        const int column = name.mid(1).toInt(&ok);
        if (!ok || column < 0 || column >= trainings)
            return std::nullopt;
        switch (name.at(0).unicode()) {
        case 'H': return model.trainingTitle(column);
        case 'C': return row < employees ? model.cellText(row, column) : QString();
        case 'B':
            return row < employees ? TrainingMatrixModel::background(model.shown(row, column)).name() : QString();
        default: return std::nullopt;
        }
    };
    reports.documentName = QStringLiteral("Macierz szkoleń");
    // The result of runLoaded is what print returns.
    return reports.runLoaded(report, handler);
}

}  // namespace TrainingMatrixPrint
