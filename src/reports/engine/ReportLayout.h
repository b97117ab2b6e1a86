#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// A report layout as read from its XML file. Every length is in millimetres;
// object positions are relative to the band, bands are stacked inside the
// page margins.
//
//   <report orientation="portrait" margin="12" font="DejaVu Sans" size="8">
//     <band kind="title" height="14">
//       <text x="0" y="0" width="186" height="8" size="14" bold="true" align="center">Katalog</text>
//     </band>
//     <band kind="masterData" dataset="frUserDataset1" height="5" stretch="true">
//       <text x="0" y="0" width="40" height="5" wrap="true" frame="LTRB">[SNAZWA]</text>
//       <line x1="0" y1="5" x2="186" y2="5" width="0.2"/>
//     </band>
//   </report>
//
// Band kinds: title (first page, top), pageHeader (every page), masterData
// (one per row of its dataset), detailData (one per row of its dataset for
// each row of the master band before it), header and footer (right before
// and after a master band's rows, only when it has rows), summary (once
// after the data) and pageFooter (bottom of every page). Texts may hold [VARIABLE] placeholders.
// A header with repeat="true" is printed again at the top of every page its
// rows continue on; a master band with newPage="true" starts its rows on a
// new page. A text's background="#rrggbb" (or a [VARIABLE] giving one)
// fills its frame.
namespace ReportEngine {

enum class BandKind { Title, PageHeader, Header, MasterData, DetailData, Footer, Summary, PageFooter };

struct TextObject {
    QRectF rect;  // mm, within the band
    QString text;
    QString fontFamily;
    qreal fontSize = 0;  // points
    bool bold = false;
    bool italic = false;
    int alignment = 0;  // Qt::Alignment flags
    bool wrap = false;
    QString frame;  // sides: any of "LTRB"
    qreal frameWidth = 0.2;
    QString background;  // "#rrggbb" or a [VARIABLE] giving one; empty: none
};

struct LineObject {
    qreal x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qreal width = 0.2;
};

struct Band {
    BandKind kind = BandKind::Summary;
    QString dataset;
    qreal height = 0;
    bool stretch = false;  // grows to fit its wrapped texts
    bool repeat = false;   // header: again on every page its rows go on to
    bool newPage = false;  // master data: its rows start on a new page
    QList<TextObject> texts;
    QList<LineObject> lines;
};

struct Layout {
    bool landscape = false;
    qreal margin = 10;
    QList<Band> bands;

    QSizeF pageSize() const { return landscape ? QSizeF(297, 210) : QSizeF(210, 297); }

    // Reads a layout file. On failure returns nothing and sets `error` to a
    // message that names the file.
    static std::optional<Layout> load(const QString &path, QString *error);
    // The largest layout file read: the program's layouts hold a few KiB;
    // anything near this is not a layout, and reading it whole would only
    // cost memory.
    static constexpr qint64 SizeLimit = qint64(4) << 20;
    static std::optional<Layout> parse(const QByteArray &xml, const QString &fileName, QString *error);
};

}  // namespace ReportEngine
