/*
 * Shows a prepared report's pages as a vertical strip inside a scroll area, drawn at m_scale
 * pixels per millimetre. All geometry comes from pageSizePx, pitch and origin: each page sits one
 * pitch below the previous one, and a strip smaller than the viewport is centred. relayout sets
 * the scale and the scroll-bar ranges while keeping the same spot at the top of the view.
 * paintEvent draws only the pages that meet the dirty rectangle, through rendered(), which keeps a
 * short most-recent-first cache. m_turning marks scrolls made by the code itself, so that only the
 * user's scrolling recomputes the current page.
 */
#include "PageView.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Room around and between the pages, pixels.
constexpr int kGap = 12;
// Pages kept drawn: the two or three a viewport shows and one either side.
constexpr int kCachedPages = 4;
// No page image above this is kept (a page zoomed far in); such a page is
// drawn straight into the viewport, clipped to what is shown.
constexpr qint64 kMaxImageBytes = 24LL * 1024 * 1024;
// Zoom limits, times the real size.
constexpr qreal kMinZoom = 0.05;
constexpr qreal kMaxZoom = 8;
constexpr qreal kMmPerInch = 25.4;
}  // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Always there: a bar that came and went would change the width the
    // pages are fitted to, and with it whether the bar is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // relayout switches the horizontal bar on whenever the pages are wider than the viewport.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    // paintEvent fills the damaged area itself, so no automatic fill is needed.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

PageView::~PageView() = default;

// Cached images belong to the previous report, so they are cleared. m_turning stops the scroll
// resets from picking a current page; page 1, or 0 with no pages, is set afterwards.
void PageView::setReport(const ReportEngine::PreparedReport *report)
{
    m_report = report;
    m_cache.clear();
    m_highlightPage = m_highlightText = -1;
    m_turning = true;
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_turning = false;
    setCurrent(pageCount() > 0 ? 1 : 0);
    viewport()->update();
}

int PageView::pageCount() const { return m_report ? m_report->pageCount() : 0; }

void PageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

// Example: m_scale 3.78 at 96 dpi gives a factor of 1.0.
qreal PageView::zoomFactor() const { return m_scale / (logicalDpiY() / kMmPerInch); }

void PageView::setZoomFactor(qreal factor)
{
    m_mode = CustomZoom;
    relayout(std::clamp(factor, kMinZoom, kMaxZoom) * logicalDpiY() / kMmPerInch);
}

// Each step multiplies the factor, so two zoomIn calls from 1.0 give 1.25 and then 1.5625.
void PageView::zoomIn(qreal step) { setZoomFactor(zoomFactor() * step); }
void PageView::zoomOut(qreal step) { setZoomFactor(zoomFactor() / step); }

qreal PageView::fitScale(ZoomMode mode) const
{
    // With no report or an empty page size, the current scale stays.
    if (!m_report || m_report->pageSize.isEmpty())
        return m_scale;
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // The room is at least 16 px so that a tiny viewport still gives a positive scale. Example: an
    // 800 px wide viewport and a 210 mm page give (800 − 24) / 210 ≈ 3.70 px/mm. FitInView takes
    // the smaller of the width and height fits.
    const qreal width = std::max(room.width(), 16) / m_report->pageSize.width();
    if (mode == FitToWidth)
        return width;
    return std::min(width, std::max(room.height(), 16) / m_report->pageSize.height());
}

QSize PageView::pageSizePx() const
{
    if (!m_report)
        return {};
    // Each side is at least 1 px, so pitch and the divisions by it never reach zero.
    return QSize(std::max(1, qRound(m_report->pageSize.width() * m_scale)),
                 std::max(1, qRound(m_report->pageSize.height() * m_scale)));
}

qint64 PageView::pitch() const { return pageSizePx().height() + kGap; }
// One gap above the first page, and one gap below each page.
qint64 PageView::contentHeight() const { return kGap + pageCount() * pitch(); }
int PageView::contentWidth() const { return pageSizePx().width() + 2 * kGap; }

QPoint PageView::origin() const
{
    const QSize room = viewport()->size();
    // Example: an 800 px viewport with 500 px of content puts the content at x = 150. Wider
    // content moves left by the scroll value instead.
    const int x = contentWidth() < room.width() ? (room.width() - contentWidth()) / 2 : -horizontalScrollBar()->value();
    const int y = contentHeight() < room.height() ? int(room.height() - contentHeight()) / 2
                                                  : -verticalScrollBar()->value();
    return {x, y};
}

QRect PageView::pageRect(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const QPoint at = origin();
    // Page n's top lies at origin.y + kGap + (n − 1) × pitch.
    return QRect(QPoint(at.x() + kGap, int(at.y() + kGap + (page - 1) * pitch())), pageSizePx());
}

void PageView::applyScale(qreal scale)
{
    const qreal realSize = logicalDpiY() / kMmPerInch;
    scale = std::clamp(scale, kMinZoom * realSize, kMaxZoom * realSize);
    // The strip must fit a scroll bar's range.
    if (m_report && pageCount() > 0 && m_report->pageSize.height() > 0) {
        // Keeps gap + pages × pitch under INT_MAX / 2. Example: 10,000 pages 297 mm high allow at
        // most about (107,374 − 12) / 297 ≈ 361 px/mm.
        const qreal most = (INT_MAX / 2.0 / pageCount() - kGap) / m_report->pageSize.height();
        scale = std::min(scale, most);
    }
    // Cached images are drawn at the old scale, so they are dropped only when the scale really
    // changes.
    if (scale != m_scale)
        m_cache.clear();
    m_scale = scale;
}

void PageView::relayout(qreal customScale)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    // The spot at the top of the viewport, as a page and a share of its
    // pitch, and the horizontal middle as a share of the width.
    const qint64 oldPitch = std::max<qint64>(1, pitch());
    const qint64 top = v->value();
    const qint64 topPage = std::max<qint64>(0, (top - kGap) / oldPitch);
    const qreal within = qreal(top - kGap - topPage * oldPitch) / oldPitch;
    const qreal middle = contentWidth() > 0 ? (h->value() + h->pageStep() / 2.0) / contentWidth() : 0.5;

    // The fit modes recompute the scale. CustomZoom uses customScale when it is given, and
    // otherwise keeps m_scale.
    applyScale(m_mode != CustomZoom ? fitScale(m_mode) : customScale > 0 ? customScale : m_scale);
    // The previous flag is restored at the end, so a caller such as setReport that has already set
    // it keeps its own.
    const bool turning = std::exchange(m_turning, true);
    // The horizontal bar is shown or hidden now rather than on the next
    // pass of the event loop: the viewport's height is then the one the
    // pages are placed in, and a text scrolled into view stays there. The
    // width the pages are fitted to does not depend on it.
    const Qt::ScrollBarPolicy across = contentWidth() > viewport()->width() ? Qt::ScrollBarAlwaysOn
                                                                            : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != across)
        setHorizontalScrollBarPolicy(across);
    const QSize room = viewport()->size();
    v->setRange(0, int(std::max<qint64>(0, contentHeight() - room.height())));
    v->setPageStep(std::max(1, room.height()));
    h->setRange(0, std::max(0, contentWidth() - room.width()));
    h->setPageStep(std::max(1, room.width()));
    // A view at the very top stays at the top rather than moving to the first page's gap.
    if (top > 0)
        v->setValue(int(kGap + topPage * pitch() + within * pitch()));
    h->setValue(qRound(middle * contentWidth() - h->pageStep() / 2.0));
    m_turning = turning;
    viewport()->update();
}

// The signal is emitted only when the page really changes.
void PageView::setCurrent(int page)
{
    if (page == m_current)
        return;
    m_current = page;
    emit currentPageChanged(page);
}

void PageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    const int height = pageSizePx().height();
    const int room = viewport()->height();
    const qint64 top = (page - 1) * pitch();
    // A page that fits stands in the middle, one that does not shows its
    // top with the gap above it.
    const qint64 value = height + 2 * kGap <= room ? top + kGap - (room - height) / 2 : top;
    m_turning = true;
    verticalScrollBar()->setValue(int(std::clamp<qint64>(value, 0, INT_MAX)));
    // Turning a page always brings the view back to the strip's left edge.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    m_turning = false;
    setCurrent(page);
    viewport()->update();
}

void PageView::ensureVisible(int page, const QRectF &rectMm)
{
    if (page < 0 || page >= pageCount())
        return;
    const QRect onPage = pageRect(page + 1);
    // Millimetres on the page become viewport pixels at the current scale, with a kGap margin
    // around them.
    const QRect r = QRectF(onPage.left() + rectMm.left() * m_scale, onPage.top() + rectMm.top() * m_scale,
                           rectMm.width() * m_scale, rectMm.height() * m_scale)
                        .toAlignedRect()
                        .adjusted(-kGap, -kGap, kGap, kGap);
    const QRect room = viewport()->rect();
    m_turning = true;
    QScrollBar *v = verticalScrollBar();
    if (r.bottom() > room.bottom())
        v->setValue(v->value() + std::min(r.bottom() - room.bottom(), r.top() - room.top()));
    else if (r.top() < room.top())
        v->setValue(v->value() + r.top() - room.top());
    QScrollBar *h = horizontalScrollBar();
    if (r.right() > room.right())
        h->setValue(h->value() + std::min(r.right() - room.right(), r.left() - room.left()));
    else if (r.left() < room.left())
        h->setValue(h->value() + r.left() - room.left());
    m_turning = false;
}

void PageView::setHighlight(int page, int text)
{
    // Both the page losing the highlight and the page gaining it are dropped from the cache, so
    // they are drawn again with their new state.
    dropRendered(m_highlightPage);
    m_highlightPage = page;
    m_highlightText = text;
    dropRendered(page);
    viewport()->update();
}

void PageView::updateCurrentFromScroll()
{
    const int count = pageCount();
    if (count == 0)
        return;
    const QRect room = viewport()->rect();
    const qint64 step = pitch();
    // The first page that can meet the viewport. Example: origin y −2512 and pitch 1000 give (2512
    // − 12) / 1000 = 2, so the search starts at page 3.
    int first = int(std::clamp<qint64>((-qint64(origin().y()) - kGap) / step, 0, count - 1));
    int best = -1;
    qint64 bestArea = -1;
    for (int page = first + 1; page <= count; ++page) {
        const QRect r = pageRect(page);
        if (r.top() > room.bottom())
            break;
        const QRect shown = r & room;
        const qint64 area = qint64(shown.width()) * shown.height();
        // The page with the largest visible area wins. On a tie, the earlier page stays, because
        // the test is strict.
        if (area > bestArea) {
            bestArea = area;
            best = page;
        }
    }
    if (best > 0)
        setCurrent(best);
}

void PageView::scrollContentsBy(int, int)
{
    // The whole viewport is painted again from origin() rather than shifted, so every scroll
    // repaints.
    if (!m_turning)
        updateCurrentFromScroll();
    viewport()->update();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size refits the fit modes and resets the scroll ranges.
    relayout();
}

void PageView::dropRendered(int index)
{
    if (index < 0)
        return;
    m_cache.removeIf([index](const Rendered &r) { return r.page == index; });
}

QImage PageView::rendered(int index)
{
    // A cache entry matches on both the page and its highlight.
    const int highlight = highlightOn(index);
    for (qsizetype i = 0; i < m_cache.size(); ++i)
        if (m_cache.at(i).page == index && m_cache.at(i).highlight == highlight) {
            // A hit moves to the front, so the entry least recently used sits last.
            m_cache.move(i, 0);
            return m_cache.constFirst().image;
        }
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = pageSizePx() * ratio;
    // At 4 bytes per RGB32 pixel, a 1000×1400 image (a 500×700 page at ratio 2) takes 5.6 MB, well
    // under the limit.
    if (qint64(size.width()) * size.height() * 4 > kMaxImageBytes)
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        m_report->paintPage(p, index, m_scale, highlight);
    }
    m_cache.prepend(Rendered{index, highlight, image});
    // Anything beyond the four most recent images is evicted.
    while (m_cache.size() > kCachedPages)
        m_cache.removeLast();
    return image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    const int count = pageCount();
    if (count == 0)
        return;
    const QRect dirty = event->rect();
    const int first = int(std::clamp<qint64>((-qint64(origin().y()) - kGap) / pitch(), 0, count - 1));
    for (int page = first + 1; page <= count; ++page) {
        const QRect r = pageRect(page);
        if (r.top() > dirty.bottom())
            break;
        // The 3 px widening takes in the shadow drawn below and to the right of the page.
        if (!r.adjusted(0, 0, 3, 3).intersects(dirty))
            continue;
        p.fillRect(r.translated(3, 3), palette().color(QPalette::Shadow));
        const QImage image = rendered(page - 1);
        if (!image.isNull()) {
            p.drawImage(r.topLeft(), image);
            continue;
        }
        // Too large to keep: drawn here, only what is shown of it.
        p.save();
        // Only the part of the page inside the damaged area is painted.
        p.setClipRect(r & dirty);
        p.fillRect(r, Qt::white);
        p.translate(r.topLeft());
        m_report->paintPage(p, page - 1, m_scale, highlightOn(page - 1));
        p.restore();
    }
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Home) {
        setCurrentPage(1);
        // setCurrentPage may centre page 1; setting the bar to its minimum then shows the very top
        // of the strip.
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    } else if (event->key() == Qt::Key_End) {
        setCurrentPage(pageCount());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PageView::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl, the wheel scrolls as usual. With Ctrl, each event zooms by one step, whatever
    // the size of the delta.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}
