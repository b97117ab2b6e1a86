// The report engine: layouts read from files, pages laid out from
// user datasets, PDF output read back with pdftotext, and the preview
// window over a long report.

#include "reports/PageView.h"
#include "reports/engine/Report.h"
#include "reports/uPreview.h"
#include "support/HostileFiles.h"
#include "support/PdfText.h"
#include "support/UserSteps.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <malloc.h>

using namespace ReportEngine;

namespace {

const char *kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margin="10" size="9">
  <band kind="title" height="12">
    <text x="0" y="0" width="190" height="10" size="14" bold="true" align="center">Zażółć gęślą jaźń</text>
  </band>
  <band kind="pageHeader" height="6">
    <text x="0" y="0" width="60" height="6" bold="true">Nazwa</text>
    <line x1="0" y1="6" x2="190" y2="6"/>
  </band>
  <band kind="masterData" dataset="rows" height="10">
    <text x="0" y="0" width="100" height="10" frame="LTRB">Wiersz [NR]</text>
    <text x="100" y="0" width="40" height="10" align="right">[KWOTA]</text>
  </band>
  <band kind="detailData" dataset="details" height="6">
    <text x="10" y="0" width="100" height="6">Szczegół [NR].[D]</text>
  </band>
  <band kind="summary" height="8">
    <text x="0" y="0" width="100" height="8">Razem [SUMA]</text>
  </band>
  <band kind="pageFooter" height="8">
    <text x="0" y="0" width="190" height="8" align="right">Strona [STRONA]</text>
  </band>
</report>
)";

// A paint device that keeps the lines of text drawn on it: where each
// starts on the device and what it says. Everything else is dropped.
class TextRecorder : public QPaintDevice {
public:
    struct Line {
        QPointF at;  // device pixels
        QString text;
        qreal width = 0;  // device pixels
    };
    explicit TextRecorder(int dpi) : m_dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Line> &lines() const { return m_engine.lines; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return qRound(297 * m_dpi / 25.4);
        case PdmHeight: return qRound(297 * m_dpi / 25.4);
        case PdmWidthMM:
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            lines << Line{transform.map(p), item.text(), item.width() * transform.m11()};
        }
        Type type() const override { return User; }
        QTransform transform;
        QList<Line> lines;
    };
    int m_dpi;
    mutable Engine m_engine;
};

// Heap in use, small blocks and large ones alike.
qint64 heapInUse()
{
    const auto m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Page `index` as the preview's view shows it now: the part of the page in
// its viewport, against the same part of the page drawn by the report at
// the view's zoom. Empty when they are alike, else what differs.
QString pageShown(PageView *view, const PreparedReport &report, int index)
{
    const QRect page = view->pageRect(index + 1);
    const QRect shown = page & view->viewport()->rect();
    if (shown.isEmpty())
        return QStringLiteral("page %1 not in view").arg(index + 1);
    const QImage seen = view->viewport()->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(page.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        report.paintPage(p, index, view->pixelsPerMm());
    }
    drawn = drawn.copy(shown.translated(-page.topLeft()));
    if (seen != drawn)
        return QStringLiteral("page %1 shown otherwise than drawn").arg(index + 1);
    int ink = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            ink += qGray(seen.pixel(x, y)) < 128;
    return ink > 100 ? QString() : QStringLiteral("page %1 blank").arg(index + 1);
}

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return f.fileName();
    }

    // Pages of the test layout with `rows` numbered rows.
    PreparedReport prepared(int rows)
    {
        int row = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > rows; }});
        report.setDataset("details", {[] {}, [] {}, [] { return true; }});
        report.onGetValue = [&](const QString &name) { return name == "NR" ? QString::number(row) : QString(); };
        if (!report.loadFromFile(write("p.xml", kLayout)) || !report.prepare())
            return {};
        return report.prepared();
    }

private slots:
    // Rows, details and the summary each appear once, in order; a band that
    // does not fit moves to the next page; the page-start event numbers the
    // pages; the PDF holds the texts with their Polish letters.
    void laysOutPagesAndWritesPdf()
    {
        const int rowCount = 40;
        int row = 0, detail = 0, page = 0, sum = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > rowCount; }});
        // Every third row has two details.
        report.setDataset("details", {[&] { detail = row % 3 == 0 ? 1 : 3; }, [&] { ++detail; },
                                      [&] { return detail > 2; }});
        report.onBeginPage = [&] { ++page; };
        report.onGetValue = [&](const QString &name) -> QString {
            if (name == "NR")
                return QString::number(row);
            if (name == "D")
                return QString::number(detail);
            if (name == "KWOTA") {
                sum += row;
                return QString::number(row) + ".00";
            }
            if (name == "SUMA")
                return QString::number(sum) + ".00";
            if (name == "STRONA")
                return QString::number(page);
            return {};
        };
        QVERIFY(report.loadFromFile(write("a.xml", kLayout)));
        QVERIFY2(report.prepare(), qPrintable(report.errorString()));

        const PreparedReport &pr = report.prepared();
        QVERIFY(pr.pageCount() >= 2);
        QCOMPARE(page, pr.pageCount());
        QStringList order;
        for (int p = 0; p < pr.pageCount(); ++p) {
            for (const PlacedText &t : pr.pages[p].texts) {
                if (t.text.startsWith("Wiersz") || t.text.startsWith("Szczegół") || t.text.startsWith("Razem"))
                    order << t.text;
                // Nothing runs into the footer or off the page.
                if (!t.text.startsWith("Strona"))
                    QVERIFY2(t.rect.bottom() <= 297 - 10 - 8 + 0.01, qPrintable(t.text));
            }
            QCOMPARE(pr.pages[p].texts.last().text, QString("Strona %1").arg(p + 1));
        }
        QStringList expected;
        for (int r = 1; r <= rowCount; ++r) {
            expected << QString("Wiersz %1").arg(r);
            if (r % 3 == 0)
                expected << QString("Szczegół %1.1").arg(r) << QString("Szczegół %1.2").arg(r);
        }
        expected << QString("Razem %1.00").arg(rowCount * (rowCount + 1) / 2);
        QCOMPARE(order, expected);
        // The title only on the first page, the header on every page.
        QCOMPARE(pr.pages[0].texts.first().text, QString("Zażółć gęślą jaźń"));
        QCOMPARE(pr.pages[1].texts.first().text, QString("Nazwa"));

        const QString pdf = dir.filePath("a.pdf");
        QString error;
        QVERIFY2(pr.writePdf(pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("Zażółć gęślą jaźń"));
        QVERIFY(text.contains("Wiersz 40"));
        QVERIFY(text.contains("Razem 820.00"));
        QCOMPARE(text.count('\f'), pr.pageCount());

        // A page image at screen resolution has the page's proportions.
        const QImage img = pr.pageImage(0, 96);
        QCOMPARE(img.width(), qRound(210 * 96 / 25.4));
        QCOMPARE(img.height(), qRound(297 * 96 / 25.4));
    }

    // Letters are written one by one, never joined into ligatures, so
    // "fi" and "fl" are found in the PDF as typed.
    void pdfTextWithoutLigatures()
    {
        Report report;
        QVERIFY(report.loadFromFile(write("l.xml", R"(<report><band kind="title" height="20">
            <text x="0" y="0" width="190" height="8">Certyfikat fizyki: ofiara, fluor, efficiency</text>
            <text x="0" y="8" width="190" height="8" bold="true" size="12">Profilaktyka zawodowa</text></band></report>)")));
        QVERIFY(report.prepare());
        const QString pdf = dir.filePath("l.pdf");
        QString error;
        QVERIFY2(report.prepared().writePdf(pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Certyfikat fizyki: ofiara, fluor, efficiency"), qPrintable(text));
        QVERIFY2(text.contains("Profilaktyka zawodowa"), qPrintable(text));
    }

    // Another member of the group put a link, a FIFO or a folder where the
    // PDF goes: saving, or printing to a file, refuses the name and leaves
    // what it points to alone; nothing is left beside it either.
    void pdfIsNotWrittenThroughAPlantedName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printed");
        const char *names[] = {"FIFO", "link to /dev/zero", "link to another file", "", "folder"};
        for (HostileFiles::Kind kind : HostileFiles::ForWriters) {
            QTest::addRow("%s, saved", names[kind]) << int(kind) << false;
            QTest::addRow("%s, printed to a file", names[kind]) << int(kind) << true;
        }
    }
    void pdfIsNotWrittenThroughAPlantedName()
    {
        QFETCH(int, kind);
        QFETCH(bool, printed);
        const auto k = HostileFiles::Kind(kind);
        QTemporaryDir folder;
        const QString path = folder.filePath("raport.pdf");
        const QString decoy = dir.filePath("cudzy.txt");
        QVERIFY(HostileFiles::plant(k, path, decoy, "cudza treść"));
        const PreparedReport pr = prepared(3);
        QCOMPARE(pr.pageCount(), 1);
        QString error;
        bool written = true;
        {
            const HangGuard guard("writing a PDF");
            if (printed) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                written = pr.print(&printer, &error);
            } else {
                written = pr.writePdf(path, &error);
            }
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(HostileFiles::unchanged(k, path, decoy, "cudza treść"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"raport.pdf"});
    }

    // Printing to a file writes the pages of the chosen range, and replaces
    // an earlier file only when the new one is whole.
    void printingToAFileWritesTheChosenPages()
    {
        const PreparedReport pr = prepared(60);
        QVERIFY(pr.pageCount() >= 3);
        const QString path = dir.filePath("wydruk.pdf");
        QVERIFY(write("wydruk.pdf", "wcześniejszy plik") == path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QString error;
        QVERIFY2(pr.print(&printer, &error), qPrintable(error));
        const QString text = pdfText(path);
        QCOMPARE(text.count('\f'), 2);
        QVERIFY(!text.contains("Zażółć gęślą jaźń"));  // the title is on page 1
        QVERIFY(text.contains("Strona"));
    }

    // A long wrapped text in a stretching band grows the band instead of
    // being cut; framed cells of the row grow with it.
    void stretchesBands()
    {
        int row = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > 1; }});
        report.onGetValue = [](const QString &) { return QString(200, 'x').replace(QRegularExpression("x{10}"), "słowo123 "); };
        QVERIFY(report.loadFromFile(write("s.xml", R"(<report><band kind="masterData" dataset="rows" height="5" stretch="true">
            <text x="0" y="0" width="30" height="5" wrap="true" frame="LTRB">[OPIS]</text>
            <text x="30" y="0" width="20" height="5" frame="LTRB">x</text></band></report>)")));
        QVERIFY(report.prepare());
        const auto &texts = report.prepared().pages[0].texts;
        QVERIFY(texts[0].rect.height() > 15);
        QCOMPARE(texts[1].rect.height(), texts[0].rect.height());
    }

    // A row whose cells wrap to different heights is one row: every framed
    // cell ends at the row's bottom (no side or bottom line stands
    // mid-row), and the first lines of all cells, wrapped or not, stand on
    // one line.
    void rowCellsShareHeightAndFirstLine()
    {
        int row = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > 2; }});
        report.onGetValue = [&](const QString &name) {
            if (name == "LONG")
                return row == 1 ? QString("Szkolenie okresowe z zakresu bezpieczeństwa i higieny pracy") : QString("BHP");
            if (name == "MID")
                return QString("Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.");
            return QString("150,00");
        };
        QVERIFY(report.loadFromFile(write("row.xml", R"(<report size="8"><band kind="masterData" dataset="rows" height="5" stretch="true">
            <text x="0" y="0" width="20" height="5" valign="top" wrap="true" frame="LRB">[LONG]</text>
            <text x="20" y="0" width="24" height="5" valign="top" wrap="true" frame="LRB">[MID]</text>
            <text x="44" y="0" width="18" height="5" align="right" frame="LRB">[KWOTA]</text>
            <text x="62" y="0" width="18" height="5" wrap="true" frame="LRB">[KWOTA]</text>
            </band></report>)")));
        QVERIFY(report.prepare());
        const auto &texts = report.prepared().pages[0].texts;
        QCOMPARE(texts.size(), 8);
        for (int r = 0; r < 2; ++r) {
            const auto cells = texts.mid(r * 4, 4);
            QVERIFY2(cells[1].rect.height() > 6, qPrintable(QString::number(cells[1].rect.height())));
            if (r == 0)
                QVERIFY(cells[0].rect.height() > cells[1].rect.height() - 0.001);
            for (const PlacedText &c : cells) {
                QCOMPARE(c.rect.top(), cells[0].rect.top());
                QCOMPARE(c.rect.bottom(), std::max(cells[0].rect.bottom(), cells[1].rect.bottom()));
            }
            // Each row starts where the one above ends.
            if (r == 1)
                QCOMPARE(cells[0].rect.top(), texts[0].rect.bottom());
        }

        // Drawn at any resolution, each line of the row's first cell starts
        // at the same height as the first line of every other cell.
        TextRecorder device(300);
        {
            QPainter p(&device);
            report.prepared().paintPage(p, 0, 300 / 25.4);
        }
        QHash<QString, qreal> firstBaseline;
        for (const auto &line : device.lines())
            if (!firstBaseline.contains(line.text))
                firstBaseline.insert(line.text, line.at.y());
        const qreal baseline = firstBaseline.value("Szkolenie");
        QVERIFY(baseline > 0);
        QVERIFY2(qAbs(firstBaseline.value("Ośrodek") - baseline) < 1, qPrintable(QString::number(firstBaseline.value("Ośrodek") - baseline)));
        QVERIFY2(qAbs(firstBaseline.value("150,00") - baseline) < 1, qPrintable(QString::number(firstBaseline.value("150,00") - baseline)));
    }

    // The line breaks of a wrapped cell are the ones its row was measured
    // with, on a screen as on paper: the preview never needs a line more
    // than the row holds, so it cuts nothing.
    void wrapsAlikeAtEveryResolution_data()
    {
        QTest::addColumn<int>("dpi");
        for (int dpi : {72, 96, 120, 150, 300, 600})
            QTest::addRow("%d dpi", dpi) << dpi;
    }
    void wrapsAlikeAtEveryResolution()
    {
        QFETCH(int, dpi);
        const QStringList names = {"Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.", "Asekuracja sp. z o.o.",
                                   "Centrum Kształcenia Ustawicznego \"Wiedza\"", "Zielińska-Wiśniewska Magdalena (0007)"};
        for (const qreal width : {18.0, 22.0, 24.0, 26.0, 30.0}) {
            for (const QString &name : names) {
                int row = 0;
                Report report;
                report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > 1; }});
                report.onGetValue = [&](const QString &) { return name; };
                QVERIFY(report.loadFromFile(write("w.xml", QString(R"(<report size="8"><band kind="masterData" dataset="rows" height="5" stretch="true">
                    <text x="0" y="0" width="%1" height="5" valign="top" wrap="true" frame="LRB">[N]</text></band></report>)")
                                                                .arg(width)
                                                                .toUtf8())));
                QVERIFY(report.prepare());
                const PlacedText cell = report.prepared().pages[0].texts.first();
                TextRecorder device(dpi);
                {
                    QPainter p(&device);
                    report.prepared().paintPage(p, 0, dpi / 25.4);
                }
                QStringList drawn;
                const qreal dpmm = dpi / 25.4;
                for (const auto &line : device.lines()) {
                    drawn << line.text.trimmed();
                    // Each baseline inside the cell, above its bottom line.
                    QVERIFY2(line.at.y() > cell.rect.top() * dpmm && line.at.y() < cell.rect.bottom() * dpmm,
                             qPrintable(QString("%1 mm, %2: %3").arg(width).arg(name, line.text)));
                }
                // Every letter drawn, in order (a line may end at a hyphen).
                QCOMPARE(drawn.join(QString()).remove(' '), QString(name).remove(' '));
            }
        }
    }

    // A text that does not wrap is drawn whole inside its cell, smaller
    // when it must be: an amount of ten millions in a narrow total cell kept
    // only its last digits, a long name lost its end.
    void unwrappedTextsAreDrawnWholeInTheirCells_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("text");
        QTest::newRow("total of ten millions") << "right" << "10966800,00";
        QTest::newRow("amount that fits") << "right" << "150,00";
        QTest::newRow("long name") << "left" << "Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.";
        QTest::newRow("centred number") << "center" << "123456789012345";
    }
    void unwrappedTextsAreDrawnWholeInTheirCells()
    {
        QFETCH(QString, align);
        QFETCH(QString, text);
        int row = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > 1; }});
        report.onGetValue = [&](const QString &name) { return name == "SUMA" ? text : QString(); };
        QVERIFY(report.loadFromFile(write("fit.xml", QString(R"(<report size="8"><band kind="masterData" dataset="rows" height="5">
            <text x="0" y="0" width="20" height="5">x</text>
            <text x="112" y="0" width="20" height="5" bold="true" align="%1" frame="LTRB">[SUMA]</text></band></report>)")
                                                          .arg(align)
                                                          .toUtf8())));
        QVERIFY(report.prepare());
        const PlacedText cell = report.prepared().pages[0].texts.last();
        QCOMPARE(cell.text, text);
        for (int dpi : {96, 300, 600}) {
            TextRecorder device(dpi);
            {
                QPainter p(&device);
                report.prepared().paintPage(p, 0, dpi / 25.4);
            }
            const qreal dpmm = dpi / 25.4;
            const auto drawn = std::find_if(device.lines().cbegin(), device.lines().cend(),
                                            [&](const TextRecorder::Line &l) { return l.text == text; });
            QVERIFY(drawn != device.lines().cend());
            const QString where = QString("%1 dpi: %2 to %3 px in a cell of %4 to %5 px")
                                      .arg(dpi)
                                      .arg(drawn->at.x())
                                      .arg(drawn->at.x() + drawn->width)
                                      .arg(cell.rect.left() * dpmm)
                                      .arg(cell.rect.right() * dpmm);
            QVERIFY2(drawn->at.x() >= cell.rect.left() * dpmm - 0.5, qPrintable(where));
            QVERIFY2(drawn->at.x() + drawn->width <= cell.rect.right() * dpmm + 0.5, qPrintable(where));
        }
        // A text that fits keeps the layout's size.
        if (text == "150,00")
            QCOMPARE(cell.font.pixelSize(), report.prepared().pages[0].texts.first().font.pixelSize());
    }

    // "Znajdź następny" goes on from the text found last, over the pages
    // after it, round to the first page and back to that text.
    void findGoesOnFromTheLastTextRoundTheReport()
    {
        const PreparedReport pr = prepared(60);
        QVERIFY(pr.pageCount() >= 3);
        const auto at = [&](const QString &needle, std::pair<int, int> from) {
            return pr.find(needle, from.first, from.second).value_or(std::make_pair(-1, -1));
        };
        const auto first = at("Wiersz 5", {0, -1});
        QVERIFY(first.first == 0 && pr.pages.at(0).texts.at(first.second).text == "Wiersz 5");
        // "Wiersz 5" and "Wiersz 50..59": the next one is on a later page.
        const auto second = at("Wiersz 5", first);
        QVERIFY(second.first > 0);
        QVERIFY(pr.pages.at(second.first).texts.at(second.second).text.startsWith("Wiersz 5"));
        // From the last text of the last page it comes round to the first page.
        const int last = pr.pageCount() - 1;
        QCOMPARE(at("Wiersz 5", {last, int(pr.pages.at(last).texts.size()) - 1}), first);
        // The only match is found again from itself; nothing is nothing.
        const auto title = at("Zażółć", {0, -1});
        QCOMPARE(title.first, 0);
        QCOMPARE(at("Zażółć", title), title);
        QCOMPARE(at("nie ma takiego", {1, 2}), std::make_pair(-1, -1));
    }

    // A repeated header comes back on every page its rows run on to; a band
    // marked for a new page starts one even when there is room left; a
    // background given by a variable fills the text's frame.
    void repeatsHeadersAndBreaksPages()
    {
        int row = 0, part = 0;
        Report report;
        const UserDataset rows{[&] { row = 1; }, [&] { ++row; }, [&] { return row > 30; }};
        report.setDataset("a", rows);
        report.setDataset("b", {[&] { row = 1; part = 2; }, [&] { ++row; }, [&] { return row > 2; }});
        report.onGetValue = [&](const QString &name) {
            return name == "KOLOR" ? QString(row % 2 ? "#ff0000" : "") : QString::number(part ? part : 1) + "." + QString::number(row);
        };
        QVERIFY(report.loadFromFile(write("r.xml", R"(<report margin="10">
            <band kind="header" height="10" repeat="true"><text x="0" y="0" width="50" height="10">Nagłówek</text></band>
            <band kind="masterData" dataset="a" height="10"><text x="0" y="0" width="50" height="10" background="[KOLOR]">[N]</text></band>
            <band kind="header" height="10"><text x="0" y="0" width="50" height="10">Druga część</text></band>
            <band kind="masterData" dataset="b" height="10" newPage="true"><text x="0" y="0" width="50" height="10">[N]</text></band>
            </report>)")));
        QVERIFY(report.prepare());
        const PreparedReport &out = report.prepared();
        // 26 rows of 10 mm fit a page under a header: 30 rows take two pages,
        // the second part a third.
        QCOMPARE(out.pageCount(), 3);
        QCOMPARE(out.pages[0].texts.first().text, QString("Nagłówek"));
        QCOMPARE(out.pages[1].texts.first().text, QString("Nagłówek"));
        QCOMPARE(out.pages[1].texts.at(1).text, QString("1.27"));
        QCOMPARE(out.pages[2].texts.first().text, QString("Druga część"));
        QCOMPARE(out.pages[2].texts.size(), 3);
        QCOMPARE(out.pages[0].texts.at(1).background, QColor("#ff0000"));
        QVERIFY(!out.pages[0].texts.at(2).background.isValid());
    }

    // A missing or broken layout is refused with a message naming the file.
    void refusesBadLayouts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QByteArray() << "Nie znaleziono pliku układu raportu";
        QTest::newRow("not xml") << QByteArray("<report><band kind=\"summary\" height=\"5\">")
                                 << "jest uszkodzony";
        QTest::newRow("unknown band") << QByteArray("<report><band kind=\"odd\" height=\"5\"/></report>")
                                      << "nieznany rodzaj pasma";
        QTest::newRow("bad number") << QByteArray("<report><band kind=\"summary\" height=\"x\"/></report>")
                                    << "niepoprawna wartość height";
        QTest::newRow("other root") << QByteArray("<html/>") << "oczekiwano elementu report";
        QTest::newRow("bad colour")
            << QByteArray("<report><band kind=\"summary\" height=\"5\"><text width=\"5\" height=\"5\" "
                          "background=\"nijaki\">x</text></band></report>")
            << "niepoprawny kolor";
    }
    void refusesBadLayouts()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = content.isEmpty() ? dir.filePath("none.frf") : write("bad.frf", content);
        Report report;
        QVERIFY(!report.loadFromFile(path));
        QVERIFY2(report.errorString().contains(expected), qPrintable(report.errorString()));
        QVERIFY2(report.errorString().contains(QFileInfo(path).fileName()), qPrintable(report.errorString()));
        QVERIFY(!report.prepare());
    }

    // What another hand can put where a layout belongs is refused without
    // waiting or reading it: a FIFO, links, a folder, a file of 2 GB (sparse,
    // as a careless copy or a full disk leaves one).
    void refusesLayoutThatIsNotARegularFile_data()
    {
        HostileFiles::addRows({HostileFiles::Fifo, HostileFiles::LinkToZero, HostileFiles::LinkToFile,
                               HostileFiles::Folder});
        QTest::newRow("2 GB") << -1;
    }
    void refusesLayoutThatIsNotARegularFile()
    {
        QFETCH(int, kind);
        const QString path = dir.filePath("obcy.frf");
        const QString other = dir.filePath("cudzy.frf");
        if (kind >= 0) {
            QVERIFY(HostileFiles::plant(HostileFiles::Kind(kind), path, other, kLayout));
        } else {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(big.write(kLayout) > 0);
            QVERIFY(big.resize(qint64(2) << 30));
        }
        Report report;
        {
            const HangGuard guard("loading the layout");
            QVERIFY(!report.loadFromFile(path));
        }
        QVERIFY2(report.errorString().startsWith("Nie można odczytać pliku układu raportu"),
                 qPrintable(report.errorString()));
        QVERIFY2(report.errorString().contains("obcy.frf"), qPrintable(report.errorString()));
        QVERIFY(!report.isLoaded());
        if (kind >= 0)
            QVERIFY(HostileFiles::unchanged(HostileFiles::Kind(kind), path, other, kLayout));
        if (kind == HostileFiles::Folder)
            QVERIFY(QDir().rmdir(path));
        else
            QVERIFY(QFile::remove(path));
        QFile::remove(other);
    }

    void refusesUnknownDataset()
    {
        Report report;
        QVERIFY(report.loadFromFile(
            write("u.xml", "<report><band kind=\"masterData\" dataset=\"inny\" height=\"5\"/></report>")));
        QVERIFY(!report.prepare());
        QVERIFY(report.errorString().contains("inny"));
    }

    // A long report does not hold its pages in memory: the heap in use
    // after laying out 4000 pages of a table is about what one page takes,
    // not 4000 times that, and every page still reads back and prints as
    // it was laid out.
    void pagesOfALongReportAreNotKeptInMemory()
    {
        const int rowCount = 4000 * 27;
        int row = 0;
        Report report;
        report.setDataset("rows", {[&] { row = 1; }, [&] { ++row; }, [&] { return row > rowCount; }});
        report.setDataset("details", {[] {}, [] {}, [] { return true; }});
        int page = 0;
        report.onBeginPage = [&] { ++page; };
        report.onGetValue = [&](const QString &name) -> QString {
            if (name == "NR" || name == "KWOTA")
                return QStringLiteral("%1 pozycja szkolenia okresowego").arg(row);
            if (name == "STRONA")
                return QString::number(page);
            return {};
        };
        QVERIFY(report.loadFromFile(write("long.xml", kLayout)));
        const size_t before = mallinfo2().uordblks;
        QVERIFY2(report.prepare(), qPrintable(report.errorString()));
        const size_t after = mallinfo2().uordblks;
        const PreparedReport &pr = report.prepared();
        QVERIFY(pr.pageCount() >= 4000);
        // Held in memory, these pages take some 60 MB.
        QVERIFY2(after < before + 8 * 1024 * 1024, qPrintable(QString::number(qint64(after - before))));
        const Page middle = pr.pages.at(pr.pageCount() / 2);
        QCOMPARE(middle.texts.last().text, QString("Strona %1").arg(pr.pageCount() / 2 + 1));
        QCOMPARE(middle.texts.at(1).frame, QString("LTRB"));
        QVERIFY(middle.texts.at(1).font.bold() == false && middle.texts.first().font.bold());
        QCOMPARE(middle.lines.size(), 1);
        QCOMPARE(pr.pages.last().texts.last().text, QString("Strona %1").arg(pr.pageCount()));
        QCOMPARE(pr.find(QString("%1 pozycja").arg(rowCount), 0, -1).value_or(std::make_pair(-1, -1)).first, pr.pageCount() - 1);
        const QString pdf = dir.filePath("long.pdf");
        QString error;
        QVERIFY2(pr.writePdf(pdf, &error, pr.pageCount() - 1), qPrintable(error));
        QVERIFY(pdfText(pdf).contains(QString("%1 pozycja").arg(rowCount)));
    }

    // The preview of a long report draws only the pages it shows: open, it
    // takes no more heap for 3000 pages than for 30, and the pages it shows
    // are the ones it names: the first at the top, the whole page, the last
    // page (the window needing no more room than for page 1), the page
    // scrolled back to with the wheel, and the first again with Home;
    // Ctrl+wheel zooms in.
    void previewOfALongReportDrawsOnlyThePagesShown()
    {
        const PreparedReport few = prepared(30 * 27);
        const PreparedReport many = prepared(3000 * 27);
        QVERIFY(few.pageCount() >= 30 && many.pageCount() >= 3000);
        TfPreview preview;
        auto open = [&](const PreparedReport &report, const std::function<void(TfPreview *)> &steps) {
            bool shown = false;
            UserSteps::on("fPreview", [&](QWidget *w) {
                shown = true;
                steps(static_cast<TfPreview *>(w));
                QTest::keyClick(w, Qt::Key_Escape);
            });
            preview.showReport(report);
            QVERIFY(shown);
        };
        // What opening takes: the window with its first page drawn.
        auto heapWhenShown = [&](const PreparedReport &report) {
            qint64 grown = -1;
            const qint64 before = heapInUse();
            open(report, [&](TfPreview *p) {
                QCoreApplication::processEvents();
                p->view->viewport()->grab();
                grown = heapInUse() - before;
            });
            return grown;
        };
        const qint64 forFew = heapWhenShown(few);
        const qint64 forMany = heapWhenShown(many);
        QVERIFY2(forFew >= 0 && forMany < forFew + 4 * 1024 * 1024,
                 qPrintable(QString("%1 pages: %2 bytes, %3 pages: %4 bytes")
                                .arg(few.pageCount()).arg(forFew).arg(many.pageCount()).arg(forMany)));

        const int last = many.pageCount();
        const QString ofAll = QStringLiteral(" z %1").arg(last);
        QStringList labels, faults;
        bool whole = false, zoomed = false, roomKept = false;
        int top = -1;
        open(many, [&](TfPreview *p) {
            QCoreApplication::processEvents();
            labels << p->pageLabel->text();
            faults << pageShown(p->view, many, 0);
            const QSize firstLeast = p->minimumSizeHint();
            QTest::mouseClick(p->btnWholePage, Qt::LeftButton);
            QCoreApplication::processEvents();
            labels << p->pageLabel->text();
            whole = p->view->viewport()->rect().contains(p->view->pageRect(1));
            faults << pageShown(p->view, many, 0);
            QTest::mouseClick(p->btnLast, Qt::LeftButton);
            QCoreApplication::processEvents();
            labels << p->pageLabel->text();
            faults << pageShown(p->view, many, last - 1);
            roomKept = p->minimumSizeHint() == firstLeast;
            // Back up with the wheel until the page before takes most of
            // the view.
            QTest::mouseClick(p->btnPageWidth, Qt::LeftButton);
            QWidget *viewport = p->view->viewport();
            const QPoint middle = viewport->rect().center();
            for (int turn = 0; turn < 100 && p->view->currentPage() == last; ++turn) {
                QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
            QCoreApplication::processEvents();
            labels << p->pageLabel->text();
            faults << pageShown(p->view, many, last - 2);
            const qreal zoom = p->view->zoomFactor();
            QWheelEvent closer(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &closer);
            zoomed = p->view->zoomFactor() > zoom;
            QCoreApplication::processEvents();
            faults << pageShown(p->view, many, p->currentPage() - 1);
            p->view->setFocus();
            QTest::keyClick(p->view, Qt::Key_Home);
            QCoreApplication::processEvents();
            labels << p->pageLabel->text();
            top = p->view->verticalScrollBar()->value();
            faults << pageShown(p->view, many, 0);
        });
        QCOMPARE(labels, QStringList({"Strona 1" + ofAll, "Strona 1" + ofAll, QString("Strona %1").arg(last) + ofAll,
                                      QString("Strona %1").arg(last - 1) + ofAll, "Strona 1" + ofAll}));
        QCOMPARE(faults, QStringList(labels.size() + 1, QString()));
        QVERIFY(whole);
        QVERIFY(roomKept);
        QVERIFY(zoomed);
        QCOMPARE(top, 0);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
