#pragma once

#include "ReportLayout.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace ReportEngine {

// Rows the caller walks itself: the engine asks for the first row, the next
// row and whether the dataset is past its last row.
struct UserDataset {
    std::function<void()> first;
    std::function<void()> next;
    std::function<bool()> eof;
};

// A text as placed on a page: its frame in millimetres from the page's
// top-left corner, the resolved text and how it is drawn.
struct PlacedText {
    QRectF rect;
    QString text;
    QFont font;  // pixel size set, in units of the layout resolution
    int flags = 0;
    // Where the text starts below the frame's top, mm: the cells of a table
    // row start their first lines on one line, whatever their heights.
    qreal textTop = 0;
    QString frame;
    qreal frameWidth = 0.2;
    QColor background;  // invalid: none
};

struct PlacedLine {
    QLineF line;
    qreal width = 0.2;
};

// A picture drawn into its frame (mm), scaled to fill it: a chart.
struct PlacedImage {
    QRectF rect;
    QImage image;
};

struct Page {
    QList<PlacedText> texts;
    QList<PlacedLine> lines;
    QList<PlacedImage> images;
};

// The laid-out pages of one run. A long report has tens of thousands of
// pages of hundreds of texts each: only the page being built stays in
// memory, the finished ones go to a temporary file (in memory, compact,
// when none can be made) and are read back one at a time when a page is
// drawn, written or searched. What a run holds in memory thus does not grow
// with its page count. Copies share the pages; pages are added only while
// the report is laid out.
class PageStore {
public:
    PageStore();
    ~PageStore();
    PageStore(const PageStore &);
    PageStore &operator=(const PageStore &);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    // A copy of page i, from 0.
    Page at(int index) const;
    Page operator[](int index) const { return at(index); }
    Page first() const { return at(0); }
    Page last() const { return at(size() - 1); }

    // Starts a new page; the one before is stored away.
    void append(Page page);
    // The page appended last, to be filled.
    Page &building();

    class const_iterator {
    public:
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        const_iterator(const PageStore *store, int index) : m_store(store), m_index(index) {}
        Page operator*() const { return m_store->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const PageStore *m_store;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// The laid-out pages of one run; drawn on any paint device.
class PreparedReport {
public:
    QSizeF pageSize;  // mm
    PageStore pages;

    int pageCount() const { return pages.size(); }
    // Draws page `index` with its top-left corner at the painter's origin;
    // `dotsPerMm` maps millimetres to the device's units. A highlighted text
    // (page, index into texts) gets a coloured background.
    void paintPage(QPainter &painter, int index, qreal dotsPerMm, int highlighted = -1) const;
    QImage pageImage(int index, int dpi) const;
    // Writes pages `from` to `to` (1-based; 0: the last) to a PDF file, in
    // full or not at all; false with `error` set on failure.
    bool writePdf(const QString &path, QString *error, int from = 1, int to = 0) const;
    // Prints the pages the printer's range asks for; false when it cannot be
    // started. A printer set to write a PDF file writes it as writePdf() does.
    bool print(QPrinter *printer, QString *error = nullptr) const;

    // The next text after (page, text) whose content holds `needle` without
    // regard to case, continuing from the first page after the last.
    std::optional<std::pair<int, int>> find(const QString &needle, int page, int text) const;
};

// A report object: a layout, the user datasets it names, the variable
// resolver and the page-start event.
class Report {
public:
    void setDataset(const QString &name, UserDataset dataset) { m_datasets.insert(name, std::move(dataset)); }
    std::function<QString(const QString &name)> onGetValue;
    std::function<void()> onBeginPage;
    // Asked once when the pages laid out pass `pageLimit` (0: never), with
    // the pages and master rows laid out so far; false stops the run, and
    // prepare() fails with cancelled() set.
    int pageLimit = 0;
    std::function<bool(int pages, qint64 rows)> onPageLimit;
    bool cancelled() const { return m_cancelled; }

    bool loadFromFile(const QString &path);
    // A layout built in code; `name` stands for the file in messages.
    void setLayout(Layout layout, const QString &name);
    const QString &fileName() const { return m_fileName; }
    bool isLoaded() const { return m_layout.has_value(); }

    // Lays out every page; false with errorString() set on failure.
    bool prepare();
    const PreparedReport &prepared() const { return m_prepared; }
    const QString &errorString() const { return m_error; }

    // "[NAME]" placeholders of a text replaced by the resolver's values.
    QString resolve(const QString &text) const;

private:
    std::optional<Layout> m_layout;
    QString m_fileName;
    QHash<QString, UserDataset> m_datasets;
    PreparedReport m_prepared;
    QString m_error;
    bool m_cancelled = false;
};

}  // namespace ReportEngine
