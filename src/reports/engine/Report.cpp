#include "Report.h"

#include "data/SafeFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace ReportEngine {

namespace {

constexpr qreal kMmPerInch = 25.4;
// Texts are laid out once, in units of this resolution, and drawn in the
// same units on every device (screen, preview, printer, PDF) scaled to it:
// the line breaks measured for a page are the ones drawn everywhere, so a
// wrapped cell never needs a line more on screen than its row was given.
// 288 = 4 x 72 makes a point size a whole pixel size.
constexpr int kMeasureDpi = 288;
constexpr qreal kUnitsPerMm = kMeasureDpi / kMmPerInch;
// A small inner gap keeps a text off its frame, mm on each side.
constexpr qreal kTextGap = 0.6;
// A dataset whose end never comes would lay out pages until memory runs out.
constexpr qint64 kMaxRows = 5'000'000;

QFont fontOf(const TextObject &t)
{
    QFont f(t.fontFamily);
    f.setPixelSize(std::max(1, qRound(t.fontSize * kMeasureDpi / 72.0)));
    // Unhinted outlines advance alike at every scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(t.bold);
    f.setItalic(t.italic);
    // Latin text needs no shaping: without it no ligatures are formed, so
    // a PDF holds "fi" as two letters and a search for them finds them.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int flagsOf(const TextObject &t) { return t.alignment | (t.wrap ? Qt::TextWordWrap : 0); }

const QFontMetricsF &metricsOf(const QFont &font)
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    static QHash<QString, QFontMetricsF> cache;
    const QString key = font.key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(font, &device));
    return *it;
}

// The height in mm the text needs in its width, below its textTop.
qreal neededHeight(const PlacedText &t)
{
    // Measured in the width the text is drawn in: inside the inner gap.
    const qreal width = std::max<qreal>(t.rect.width() - 2 * kTextGap, 0.1);
    const QRectF r = metricsOf(t.font).boundingRect(QRectF(0, 0, width * kUnitsPerMm, 1e6), t.flags, t.text);
    // As much room below the last line as above the first.
    return t.textTop + r.height() / kUnitsPerMm + std::max<qreal>(t.textTop, 0.4);
}

// A text that does not wrap is drawn smaller rather than cut: an amount too
// wide for its cell would otherwise lose its leading digits, a name its end.
void shrinkToFit(PlacedText &t)
{
    const qreal room = std::max<qreal>(t.rect.width() - 2 * kTextGap, 0.1) * kUnitsPerMm;
    // Most cells hold a few letters: no letter is wider than maxWidth(), so
    // those need no measuring.
    if (t.text.size() * metricsOf(t.font).maxWidth() <= room)
        return;
    const QStringList lines = t.text.split(QLatin1Char('\n'));
    const auto widest = [&lines](const QFont &font) {
        const QFontMetricsF &m = metricsOf(font);
        qreal w = 0;
        for (const QString &line : lines)
            w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    const qreal natural = widest(t.font);
    if (natural <= room)
        return;
    QFont font = t.font;
    int size = std::max(1, int(font.pixelSize() * room / natural));
    font.setPixelSize(size);
    while (size > 1 && widest(font) > room)
        font.setPixelSize(--size);
    t.font = font;
}

// The height in mm of one line of the font.
qreal lineHeight(const QFont &font) { return metricsOf(font).height() / kUnitsPerMm; }

// One run's page building.
class Builder {
public:
    Builder(const Layout &layout, const Report &report, PreparedReport &out, const std::function<void()> &onBeginPage)
        : m_layout(layout), m_report(report), m_out(out), m_onBeginPage(onBeginPage)
    {
        const QSizeF size = layout.pageSize();
        m_top = layout.margin;
        m_bottom = size.height() - layout.margin;
        for (const Band &b : layout.bands)
            if (b.kind == BandKind::PageFooter)
                m_bottom -= b.height;
    }

    void startPage()
    {
        m_out.pages.append(Page());
        if (m_onBeginPage)
            m_onBeginPage();
        m_y = m_top;
        if (m_out.pages.size() == 1)
            for (const Band &b : m_layout.bands)
                if (b.kind == BandKind::Title)
                    put(b);
        for (const Band &b : m_layout.bands)
            if (b.kind == BandKind::PageHeader)
                put(b);
        m_contentStart = m_y;
    }

    void endPage()
    {
        qreal y = m_bottom;
        for (const Band &b : m_layout.bands)
            if (b.kind == BandKind::PageFooter) {
                const auto placed = resolveBand(b);
                place(placed, y);
                y += b.height;
            }
    }

    // Resolves the band once (its variables may add to running sums), then
    // puts it on this page or, when it does not fit, on a new one.
    void addBand(const Band &b)
    {
        const Resolved r = resolveBand(b);
        if (m_y + r.height > m_bottom + 0.001 && m_y > m_contentStart + 0.001) {
            endPage();
            startPage();
            if (m_repeatedHeader)
                put(*m_repeatedHeader);
        }
        place(r, m_y);
        m_y += r.height;
    }

    // Ends the page unless nothing was put on it yet.
    void breakPage()
    {
        if (m_y <= m_contentStart + 0.001)
            return;
        endPage();
        startPage();
    }

    // The header printed again on each page the current rows continue on.
    void setRepeatedHeader(const Band *header) { m_repeatedHeader = header; }

    qreal pageWidth() const { return m_layout.pageSize().width(); }

private:
    // One font per text object of the layout, shared by every text placed
    // from it: a font of its own for each of them would make each page of a
    // long list cost tens of kilobytes more.
    const QFont &fontFor(const TextObject &t) const
    {
        auto it = m_fonts.constFind(&t);
        if (it == m_fonts.constEnd())
            it = m_fonts.insert(&t, fontOf(t));
        return *it;
    }

    struct Resolved {
        QList<PlacedText> texts;
        QList<PlacedLine> lines;
        qreal height = 0;
    };

    Resolved resolveBand(const Band &b) const
    {
        Resolved r;
        r.height = b.height;
        // The framed cells that end at the band's bottom are the cells of a
        // table row: they all end at the row's bottom when it grows.
        QList<bool> rowCell;
        for (const TextObject &t : b.texts) {
            rowCell << (!t.frame.isEmpty() && qAbs(t.rect.bottom() - b.height) < 0.001);
            PlacedText p;
            p.rect = t.rect;
            // Values may break lines with a bare carriage return.
            p.text = m_report.resolve(t.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            p.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            p.font = fontFor(t);
            p.flags = flagsOf(t);
            if (!t.wrap && !p.text.isEmpty())
                shrinkToFit(p);
            p.frame = t.frame;
            p.frameWidth = t.frameWidth;
            if (!t.background.isEmpty())
                p.background = QColor(m_report.resolve(t.background));
            // In a row that may grow every text (but one set to the bottom)
            // starts where a single line of it stands centred in the
            // layout's height: a one-line amount and the first line of a
            // wrapped name share their baseline, and a grown row leaves no
            // text floating in its middle.
            if (b.stretch && !(p.flags & Qt::AlignBottom)) {
                p.flags = (p.flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
                p.textTop = std::max<qreal>(0, (p.rect.height() - lineHeight(p.font)) / 2);
            }
            if (b.stretch && t.wrap && !p.text.isEmpty()) {
                const qreal need = neededHeight(p);
                if (need > p.rect.height())
                    p.rect.setHeight(need);
                r.height = std::max(r.height, p.rect.bottom());
            }
            r.texts << p;
        }
        for (const LineObject &l : b.lines)
            r.lines << PlacedLine{QLineF(l.x1, l.y1, l.x2, l.y2), l.width};
        // A stretched band keeps its framed cells one height, as a table
        // row: the cells that grew less than the tallest as well as those
        // that did not grow.
        if (b.stretch && r.height > b.height)
            for (qsizetype i = 0; i < r.texts.size(); ++i)
                if (rowCell.at(i))
                    r.texts[i].rect.setBottom(r.height);
        return r;
    }

    void place(const Resolved &r, qreal y)
    {
        Page &page = m_out.pages.building();
        const QPointF offset(m_layout.margin, y);
        for (PlacedText t : r.texts) {
            t.rect.translate(offset);
            page.texts << t;
        }
        for (PlacedLine l : r.lines) {
            l.line.translate(offset);
            page.lines << l;
        }
    }

    void put(const Band &b)
    {
        const Resolved r = resolveBand(b);
        place(r, m_y);
        m_y += r.height;
    }

    const Layout &m_layout;
    const Report &m_report;
    PreparedReport &m_out;
    const std::function<void()> &m_onBeginPage;
    qreal m_top = 0, m_bottom = 0, m_y = 0, m_contentStart = 0;
    const Band *m_repeatedHeader = nullptr;
    mutable QHash<const TextObject *, QFont> m_fonts;
};

}  // namespace

// --- PageStore -------------------------------------------------------------------

struct PageStore::Impl {
    // Finished pages: where each lies in the file (or in `kept`).
    struct Span {
        qint64 offset = 0;
        qint64 length = 0;
    };
    QList<Span> spans;
    QTemporaryFile file;
    bool fileTried = false;
    bool inFile = false;
    QByteArray kept;  // the pages' bytes where no temporary file could be made
    // Fonts are few (one per text object of the layout); a page names them
    // by number.
    QList<QFont> fonts;
    QHash<QString, qint32> fontNumbers;
    Page open;
    bool hasOpen = false;
    // The page read last: drawing, finding and tests read one page a few
    // times in a row.
    int cachedIndex = -1;
    Page cached;

    qint32 fontNumber(const QFont &font)
    {
        const QString key = font.key();
        auto it = fontNumbers.constFind(key);
        if (it != fontNumbers.constEnd())
            return *it;
        fonts << font;
        return *fontNumbers.insert(key, qint32(fonts.size() - 1));
    }

    void store(const Page &page)
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << qint32(page.texts.size());
            for (const PlacedText &t : page.texts)
                out << t.rect << t.text << fontNumber(t.font) << qint32(t.flags) << t.textTop << t.frame
                    << t.frameWidth << t.background;
            out << qint32(page.lines.size());
            for (const PlacedLine &l : page.lines)
                out << l.line << l.width;
            out << qint32(page.images.size());
            for (const PlacedImage &i : page.images)
                out << i.rect << i.image;
        }
        // Texts repeat from page to page (fonts, frames, captions): packed,
        // a page of a long list takes a few kilobytes of the disk.
        bytes = qCompress(bytes, 1);
        if (!fileTried) {
            fileTried = true;
            file.setFileTemplate(QDir::tempPath() + QStringLiteral("/trenova-report-XXXXXX"));
            inFile = file.open();
        }
        Span span;
        span.length = bytes.size();
        if (inFile) {
            span.offset = file.size();
            if (file.seek(span.offset) && file.write(bytes) == bytes.size()) {
                spans << span;
                return;
            }
            // A full disk: the pages written so far stay readable there,
            // the rest are kept in memory.
            inFile = false;
        }
        span.offset = -1 - kept.size();
        kept += bytes;
        spans << span;
    }

    Page load(int index)
    {
        const Span span = spans.at(index);
        QByteArray bytes;
        if (span.offset >= 0) {
            if (file.seek(span.offset))
                bytes = file.read(span.length);
        } else {
            bytes = kept.mid(-1 - span.offset, span.length);
        }
        bytes = qUncompress(bytes);
        Page page;
        QDataStream in(bytes);
        qint32 count = 0;
        in >> count;
        page.texts.reserve(count);
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PlacedText t;
            qint32 font = 0, flags = 0;
            in >> t.rect >> t.text >> font >> flags >> t.textTop >> t.frame >> t.frameWidth >> t.background;
            t.font = fonts.value(font);
            t.flags = flags;
            page.texts << t;
        }
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PlacedLine l;
            in >> l.line >> l.width;
            page.lines << l;
        }
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PlacedImage image;
            in >> image.rect >> image.image;
            page.images << image;
        }
        return page;
    }
};

PageStore::PageStore() : d(std::make_shared<Impl>()) {}
PageStore::~PageStore() = default;
PageStore::PageStore(const PageStore &) = default;
PageStore &PageStore::operator=(const PageStore &) = default;

int PageStore::size() const { return int(d->spans.size()) + (d->hasOpen ? 1 : 0); }

Page PageStore::at(int index) const
{
    if (index < 0 || index >= size())
        return {};
    if (d->hasOpen && index == int(d->spans.size()))
        return d->open;
    if (d->cachedIndex != index) {
        d->cached = d->load(index);
        d->cachedIndex = index;
    }
    return d->cached;
}

void PageStore::append(Page page)
{
    if (d->hasOpen)
        d->store(d->open);
    d->open = std::move(page);
    d->hasOpen = true;
}

Page &PageStore::building()
{
    if (!d->hasOpen)
        append(Page());
    return d->open;
}

// --- Report ---------------------------------------------------------------------

void Report::setLayout(Layout layout, const QString &name)
{
    m_layout = std::move(layout);
    m_fileName = name;
    m_error.clear();
}

bool Report::loadFromFile(const QString &path)
{
    m_layout.reset();
    m_fileName = path;
    m_error.clear();
    m_layout = Layout::load(path, &m_error);
    return m_layout.has_value();
}

QString Report::resolve(const QString &text) const
{
    static const QRegularExpression placeholder(QStringLiteral("\\[([A-Za-z0-9_]+)\\]"));
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += onGetValue ? onGetValue(m.captured(1)) : QString();
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

bool Report::prepare()
{
    m_prepared = PreparedReport();
    m_error.clear();
    m_cancelled = false;
    bool limitAsked = false;
    if (!m_layout) {
        m_error = QStringLiteral("Nie wczytano układu raportu.");
        return false;
    }
    const Layout &layout = *m_layout;
    const QString shown = QFileInfo(m_fileName).fileName();
    for (const Band &b : layout.bands)
        if (!b.dataset.isEmpty() && !m_datasets.contains(b.dataset)) {
            m_error = QStringLiteral("Układ raportu %1 odwołuje się do nieznanego zbioru danych %2.")
                          .arg(shown, b.dataset);
            return false;
        }

    m_prepared.pageSize = layout.pageSize();
    Builder builder(layout, *this, m_prepared, onBeginPage);
    builder.startPage();

    // Walks one data band, and for each of its rows the detail bands that
    // follow it (index of the band; returns the index after its details).
    std::function<bool(qsizetype)> runData = [&](qsizetype i) -> bool {
        const Band &band = layout.bands.at(i);
        const UserDataset &ds = m_datasets[band.dataset];
        qint64 rows = 0;
        const bool master = band.kind == BandKind::MasterData;
        const Band *header = master && i > 0 && layout.bands.at(i - 1).kind == BandKind::Header
                                 ? &layout.bands.at(i - 1)
                                 : nullptr;
        qsizetype after = i + 1;
        while (master && after < layout.bands.size() && layout.bands.at(after).kind == BandKind::DetailData)
            ++after;
        const Band *footer = master && after < layout.bands.size() && layout.bands.at(after).kind == BandKind::Footer
                                 ? &layout.bands.at(after)
                                 : nullptr;
        ds.first();
        while (!ds.eof()) {
            if (++rows > kMaxRows) {
                m_error = QStringLiteral("Zbiór danych %1 raportu %2 nie kończy się.").arg(band.dataset, shown);
                return false;
            }
            if (rows == 1 && band.newPage)
                builder.breakPage();
            if (rows == 1 && header) {
                builder.addBand(*header);
                if (header->repeat)
                    builder.setRepeatedHeader(header);
            }
            builder.addBand(band);
            if (master && pageLimit > 0 && !limitAsked && m_prepared.pageCount() > pageLimit) {
                limitAsked = true;
                if (onPageLimit && !onPageLimit(m_prepared.pageCount(), rows)) {
                    m_cancelled = true;
                    m_prepared = PreparedReport();
                    m_error = QStringLiteral("Przygotowanie raportu przerwano.");
                    return false;
                }
            }
            for (qsizetype d = i + 1; d < layout.bands.size() && layout.bands.at(d).kind == BandKind::DetailData;
                 ++d) {
                if (band.kind == BandKind::DetailData)
                    break;
                if (!runData(d))
                    return false;
            }
            ds.next();
        }
        if (master)
            builder.setRepeatedHeader(nullptr);
        if (rows > 0 && footer)
            builder.addBand(*footer);
        return true;
    };

    for (qsizetype i = 0; i < layout.bands.size(); ++i) {
        const Band &b = layout.bands.at(i);
        if (b.kind == BandKind::MasterData) {
            if (!runData(i))
                return false;
        } else if (b.kind == BandKind::Summary) {
            builder.addBand(b);
        }
    }
    builder.endPage();
    return true;
}

// --- PreparedReport ----------------------------------------------------------------

void PreparedReport::paintPage(QPainter &p, int index, qreal deviceDpmm, int highlighted) const
{
    if (index < 0 || index >= pageCount())
        return;
    const Page &page = pages.at(index);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Drawn in the layout's own units, scaled to the device.
    const qreal scale = deviceDpmm / kUnitsPerMm;
    p.scale(scale, scale);
    constexpr qreal dpmm = kUnitsPerMm;
    auto px = [](const QRectF &r) { return QRectF(r.x() * dpmm, r.y() * dpmm, r.width() * dpmm, r.height() * dpmm); };

    // Lines and frames are drawn in batches per width: a page of a long list
    // has thousands of cell sides, and one call per side dominates writing
    // a PDF.
    QHash<qreal, QList<QLineF>> lines;
    for (const PlacedLine &l : page.lines)
        lines[l.width] << QLineF(l.line.p1() * dpmm, l.line.p2() * dpmm);
    for (int i = 0; i < page.texts.size(); ++i) {
        const PlacedText &t = page.texts.at(i);
        if (t.frame.isEmpty())
            continue;
        const QRectF r = px(t.rect);
        QList<QLineF> &sides = lines[t.frameWidth];
        if (t.frame.contains('L'))
            sides << QLineF(r.topLeft(), r.bottomLeft());
        if (t.frame.contains('T'))
            sides << QLineF(r.topLeft(), r.topRight());
        if (t.frame.contains('R'))
            sides << QLineF(r.topRight(), r.bottomRight());
        if (t.frame.contains('B'))
            sides << QLineF(r.bottomLeft(), r.bottomRight());
    }
    for (const PlacedImage &i : page.images)
        p.drawImage(px(i.rect), i.image);
    for (const PlacedText &t : page.texts)
        if (t.background.isValid())
            p.fillRect(px(t.rect), t.background);
    if (highlighted >= 0 && highlighted < page.texts.size())
        p.fillRect(px(page.texts.at(highlighted).rect), QColor(255, 230, 90));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        p.setPen(QPen(Qt::black, std::max<qreal>(it.key() * dpmm, 0.5 / scale)));
        p.drawLines(it.value());
    }

    p.setPen(Qt::black);
    const QFont *current = nullptr;
    for (const PlacedText &t : page.texts) {
        if (t.text.isEmpty())
            continue;
        if (!current || *current != t.font) {
            p.setFont(t.font);
            current = &t.font;
        }
        p.drawText(px(t.rect).adjusted(kTextGap * dpmm, t.textTop * dpmm, -kTextGap * dpmm, 0), t.flags, t.text);
    }
    p.restore();
}

QImage PreparedReport::pageImage(int index, int dpi) const
{
    const qreal dpmm = dpi / kMmPerInch;
    QImage img(QSize(qRound(pageSize.width() * dpmm), qRound(pageSize.height() * dpmm)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, index, dpmm);
    p.end();
    return img;
}

namespace {
QPageLayout pageLayoutOf(QSizeF size)
{
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
}  // namespace

bool PreparedReport::writePdf(const QString &path, QString *error, int from, int to) const
{
    from = std::max(1, from);
    to = to <= 0 ? pageCount() : std::min(to, pageCount());
    // Written beside its place and renamed over it when whole: a failure
    // leaves an earlier file as it was, and a link or a FIFO at the name is
    // refused rather than written through.
    SafeFile::Replacement file(path, {SafeFile::documentMode(), false});
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(file.device());
        writer.setCreator(QStringLiteral("Trenova"));
        writer.setTitle(QStringLiteral("Wydruk z programu Trenova"));
        writer.setResolution(300);
        writer.setPageLayout(pageLayoutOf(pageSize));
        QPainter p;
        if (!p.begin(&writer)) {
            file.discard();
            if (error)
                *error = QStringLiteral("Nie można utworzyć pliku PDF %1.").arg(path);
            return false;
        }
        const qreal dpmm = writer.resolution() / kMmPerInch;
        for (int i = from; i <= to; ++i) {
            if (i > from)
                writer.newPage();
            paintPage(p, i - 1, dpmm);
        }
        p.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool PreparedReport::print(QPrinter *printer, QString *error) const
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayoutOf(pageSize));
    int from = 1, to = pageCount();
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::max(1, printer->fromPage());
        to = std::min(pageCount(), printer->toPage() > 0 ? printer->toPage() : pageCount());
    }
    // "Print to file" of the print dialog: QPrinter would open the name
    // itself and write through a link or into a FIFO found there.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return writePdf(printer->outputFileName(), error, from, to);
    QPainter p;
    if (!p.begin(printer))
        return false;
    const qreal dpmm = printer->resolution() / kMmPerInch;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer->newPage();
        paintPage(p, i - 1, dpmm);
    }
    return p.end();
}

std::optional<std::pair<int, int>> PreparedReport::find(const QString &needle, int page, int text) const
{
    if (needle.isEmpty() || pages.isEmpty())
        return std::nullopt;
    // Every text once, starting right after the current one and coming back
    // round to it; each page is read from the store once.
    const int count = pageCount();
    const int start = std::clamp(page, 0, count - 1);
    for (int visited = 0; visited <= count; ++visited) {
        const int p = (start + visited) % count;
        const Page pg = pages.at(p);
        const int first = visited == 0 ? std::max(text + 1, 0) : 0;
        const int end = visited == count ? std::min<int>(text + 1, int(pg.texts.size())) : int(pg.texts.size());
        for (int t = first; t < end; ++t)
            if (pg.texts.at(t).text.contains(needle, Qt::CaseInsensitive))
                return std::make_pair(p, t);
    }
    return std::nullopt;
}

}  // namespace ReportEngine
