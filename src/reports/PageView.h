#pragma once

#include "reports/engine/Report.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

// The pages of a prepared report one below the other, as a scrolled strip.
// Only the page count and the page size are known up front; a paint draws
// the few pages that meet the viewport, read one at a time from the
// report's page store. The last pages drawn are kept as images at the
// current zoom, a handful whatever the page count, so scrolling back and
// forth does not draw them again.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { FitToWidth, FitInView, CustomZoom };

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // The pages shown; nullptr shows none. The report must outlive its use.
    void setReport(const ReportEngine::PreparedReport *report);
    int pageCount() const;

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // Times the page's real size on this screen.
    qreal zoomFactor() const;
    // Pixels per millimetre the pages are drawn at now.
    qreal pixelsPerMm() const { return m_scale; }
    void setZoomFactor(qreal factor);
    void zoomIn(qreal step = 1.25);
    void zoomOut(qreal step = 1.25);

    // The page the view is on, from 1: the one last turned to, or, after
    // the user scrolled, the one taking most of the viewport.
    int currentPage() const { return m_current; }
    // Scrolls page `page` (from 1, clamped) to the top of the viewport, or
    // to its middle where the whole page fits.
    void setCurrentPage(int page);
    // Scrolls the least that brings `rectMm` of page `page` (from 0) into
    // view; the current page stays.
    void ensureVisible(int page, const QRectF &rectMm);

    // A text (page and index from 0) drawn highlighted; -1: none.
    void setHighlight(int page, int text);

    // Where page `page` (from 1) lies in the viewport's coordinates.
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Rendered {
        int page = -1;
        int highlight = -1;
        QImage image;
    };

    qreal fitScale(ZoomMode mode) const;
    // Sets the scale (the zoom mode's, or `customScale` pixels per mm when
    // zoomed by hand; 0: the one set) and the scroll ranges, keeping the
    // same spot of the same page at the top of the viewport.
    void relayout(qreal customScale = 0);
    void applyScale(qreal scale);
    QSize pageSizePx() const;
    qint64 pitch() const;
    qint64 contentHeight() const;
    int contentWidth() const;
    QPoint origin() const;
    void setCurrent(int page);
    void updateCurrentFromScroll();
    int highlightOn(int index) const { return index == m_highlightPage ? m_highlightText : -1; }
    // Page `index` (from 0) as an image at the current zoom, from the cache
    // or drawn now; a null image when it would be too large to keep.
    QImage rendered(int index);
    void dropRendered(int index);

    const ReportEngine::PreparedReport *m_report = nullptr;
    ZoomMode m_mode = FitToWidth;
    qreal m_scale = 1;
    int m_current = 0;
    bool m_turning = false;
    int m_highlightPage = -1;
    int m_highlightText = -1;
    QList<Rendered> m_cache;  // most recent first
};
