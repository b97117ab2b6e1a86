/*
 * Turns a report layout's XML into a Layout. Layout::load reads the file within SizeLimit and
 * hands the bytes to parse(). parse() walks the stream once, keeping the band being filled, and
 * checks each attribute as it meets it through the Reader. Reader keeps only the first problem and
 * stops the XML reader there. Any problem, whether from the checks or from malformed XML, yields
 * no layout and one message that names the file and the line.
 */
#include "ReportLayout.h"

#include "data/SafeFile.h"

#include <QColor>
#include <QDir>
#include <QXmlStreamReader>

namespace ReportEngine {

namespace {

// Collects the first problem met; the reader stops at it.
struct Reader {
    // Raising an error makes atEnd() true, so the parse loop ends on the first failure.
    QXmlStreamReader xml;
    QString problem;

    void fail(const QString &why)
    {
        // Later failures keep the first message and its line; raiseError() still runs each time.
        if (problem.isEmpty())
            problem = QStringLiteral("%1 (wiersz %2)").arg(why).arg(xml.lineNumber());
        xml.raiseError(why);
    }

    // Returns the attribute as a number from 0 to 10000. An absent or blank attribute gives
    // `fallback`, and fails only when `required`. Text that is not a number, or is out of range,
    // fails and also gives `fallback`. For example, "-1" and "abc" both fail and return the
    // default.
    qreal number(const QXmlStreamAttributes &a, const char *name, qreal fallback, bool required = false)
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed();
        if (v.isEmpty()) {
            if (required)
                fail(QStringLiteral("brak atrybutu %1 w elemencie %2").arg(QLatin1String(name), xml.name()));
            return fallback;
        }
        bool ok = false;
        const qreal n = v.toDouble(&ok);
        if (!ok || n < 0 || n > 10000) {
            fail(QStringLiteral("niepoprawna wartość %1=\"%2\"").arg(QLatin1String(name), v));
            return fallback;
        }
        return n;
    }

    // Case-insensitive after trimming: "true", "1" and "yes" are true; blank, "false", "0" and
    // "no" are false. Any other value fails and counts as false.
    bool flag(const QXmlStreamAttributes &a, const char *name)
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
        if (v.isEmpty() || v == "false" || v == "0" || v == "no")
            return false;
        if (v == "true" || v == "1" || v == "yes")
            return true;
        fail(QStringLiteral("niepoprawna wartość %1=\"%2\"").arg(QLatin1String(name), v));
        return false;
    }
};

// Band names are matched exactly, with case. An unknown name gives nothing, and the caller rejects
// the band.
std::optional<BandKind> bandKind(const QString &name)
{
    static const QList<QPair<QString, BandKind>> kinds = {
        {"title", BandKind::Title},           {"pageHeader", BandKind::PageHeader},
        {"masterData", BandKind::MasterData}, {"detailData", BandKind::DetailData},
        {"header", BandKind::Header},         {"footer", BandKind::Footer},
        {"summary", BandKind::Summary},       {"pageFooter", BandKind::PageFooter}};
    for (const auto &k : kinds)
        if (k.first == name)
            return k.second;
    return std::nullopt;
}

// A missing horizontal or vertical value means left and vertically centred. For example,
// align="right" with no valign gives AlignRight | AlignVCenter. An unknown value fails, but the
// flags built so far are still returned.
int alignmentOf(const QString &h, const QString &v, Reader &r)
{
    int a = 0;
    if (h.isEmpty() || h == "left")
        a |= Qt::AlignLeft;
    else if (h == "right")
        a |= Qt::AlignRight;
    else if (h == "center")
        a |= Qt::AlignHCenter;
    else
        r.fail(QStringLiteral("niepoprawne wyrównanie \"%1\"").arg(h));
    if (v.isEmpty() || v == "center")
        a |= Qt::AlignVCenter;
    else if (v == "top")
        a |= Qt::AlignTop;
    else if (v == "bottom")
        a |= Qt::AlignBottom;
    else
        r.fail(QStringLiteral("niepoprawne wyrównanie \"%1\"").arg(v));
    return a;
}

}  // namespace

// Missing files and other read failures get different messages. The path goes on to parse() in
// native form so that messages show it that way.
std::optional<Layout> Layout::load(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Read as every file of the program: a regular file, bounded, never
    // waiting on a FIFO nor following a link.
    const SafeFile::Content file = SafeFile::readRegular(path, SizeLimit);
    if (file.status == SafeFile::Content::Missing) {
        if (error)
            *error = QStringLiteral("Nie znaleziono pliku układu raportu %1.").arg(shown);
        return std::nullopt;
    }
    if (!file.ok()) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku układu raportu. %1").arg(file.error);
        return std::nullopt;
    }
    return parse(file.bytes, shown, error);
}

// Default family and size come from the report element and apply to every text that does not set
// its own.
std::optional<Layout> Layout::parse(const QByteArray &data, const QString &fileName, QString *error)
{
    Reader r;
    r.xml.addData(data);
    Layout layout;
    QString defaultFamily = QStringLiteral("DejaVu Sans");
    qreal defaultSize = 9;
    bool sawReport = false;
    // Points into layout.bands. It stays valid because nothing is appended to that list until this
    // band's end tag clears it, and a nested band fails first.
    Band *band = nullptr;

    while (!r.xml.atEnd() && r.problem.isEmpty()) {
        r.xml.readNext();
        // Only the end of a band matters here. Other end tags, character data and comments are
        // skipped.
        if (r.xml.isEndElement() && r.xml.name() == QLatin1String("band")) {
            band = nullptr;
            continue;
        }
        if (!r.xml.isStartElement())
            continue;
        const auto a = r.xml.attributes();
        const QString name = r.xml.name().toString();
        // The report element must be the first element and must appear only once. Any other
        // element before it fails.
        if (name == "report") {
            if (sawReport) {
                r.fail("drugi element report");
                break;
            }
            sawReport = true;
            const QString o = a.value("orientation").toString();
            if (!o.isEmpty() && o != "portrait" && o != "landscape")
                r.fail(QStringLiteral("niepoprawna orientacja \"%1\"").arg(o));
            // Only "landscape" turns the page; blank or "portrait" keeps it upright.
            layout.landscape = o == "landscape";
            layout.margin = r.number(a, "margin", 10);
            if (a.hasAttribute("font"))
                defaultFamily = a.value("font").toString();
            // A size on the report sets the default for texts. When absent, the default stays at
            // 9.
            defaultSize = r.number(a, "size", defaultSize);
        } else if (!sawReport) {
            r.fail(QStringLiteral("oczekiwano elementu report, jest %1").arg(name));
        } else if (name == "band") {
            if (band) {
                r.fail("pasmo wewnątrz pasma");
                break;
            }
            const auto kind = bandKind(a.value("kind").toString());
            if (!kind) {
                r.fail(QStringLiteral("nieznany rodzaj pasma \"%1\"").arg(a.value("kind").toString()));
                break;
            }
            Band b;
            b.kind = *kind;
            b.height = r.number(a, "height", 0, true);
            b.stretch = r.flag(a, "stretch");
            b.repeat = r.flag(a, "repeat");
            b.newPage = r.flag(a, "newPage");
            b.dataset = a.value("dataset").toString().trimmed();
            const bool isData = b.kind == BandKind::MasterData || b.kind == BandKind::DetailData;
            if (isData && b.dataset.isEmpty())
                r.fail("pasmo danych bez atrybutu dataset");
            // Checks only the band directly before: a detail band may follow a master band or
            // another detail band.
            if (b.kind == BandKind::DetailData
                && (layout.bands.isEmpty()
                    || (layout.bands.last().kind != BandKind::MasterData
                        && layout.bands.last().kind != BandKind::DetailData)))
                r.fail("pasmo detailData musi następować po paśmie masterData");
            layout.bands << b;
            band = &layout.bands.last();
        } else if (name == "text") {
            if (!band) {
                r.fail("element text poza pasmem");
                break;
            }
            TextObject t;
            t.rect = QRectF(r.number(a, "x", 0), r.number(a, "y", 0), r.number(a, "width", 0, true),
                            r.number(a, "height", 0, true));
            t.fontFamily = a.hasAttribute("font") ? a.value("font").toString() : defaultFamily;
            t.fontSize = r.number(a, "size", defaultSize);
            // number() already rejects negative values, so only a zero size reaches this check.
            if (t.fontSize <= 0)
                r.fail("rozmiar czcionki musi być większy od zera");
            t.bold = r.flag(a, "bold");
            t.italic = r.flag(a, "italic");
            t.wrap = r.flag(a, "wrap");
            t.alignment = alignmentOf(a.value("align").toString(), a.value("valign").toString(), r);
            // An empty frame passes and means no sides. The check runs per character, so "lt"
            // becomes "LT" and passes.
            t.frame = a.value("frame").toString().toUpper();
            for (QChar c : std::as_const(t.frame))
                if (!QStringLiteral("LTRB").contains(c))
                    r.fail(QStringLiteral("niepoprawna ramka \"%1\"").arg(t.frame));
            t.frameWidth = r.number(a, "frameWidth", 0.2);
            t.background = a.value("background").toString().trimmed();
            // A value holding '[' is a placeholder, resolved only when the report runs, so its
            // colour cannot be checked here.
            if (!t.background.isEmpty() && !t.background.contains('[') && !QColor(t.background).isValid())
                r.fail(QStringLiteral("niepoprawny kolor \"%1\"").arg(t.background));
            // Reads through to this element's end tag, so the loop never sees it. A child element
            // inside a text is an XML error.
            t.text = r.xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            band->texts << t;
        } else if (name == "line") {
            if (!band) {
                r.fail("element line poza pasmem");
                break;
            }
            LineObject l;
            l.x1 = r.number(a, "x1", 0);
            l.y1 = r.number(a, "y1", 0);
            l.x2 = r.number(a, "x2", 0);
            l.y2 = r.number(a, "y2", 0);
            l.width = r.number(a, "width", 0.2);
            band->lines << l;
        } else {
            r.fail(QStringLiteral("nieznany element %1").arg(name));
        }
    }
    // Covers malformed XML and also a stream that ends before the document is complete. A problem
    // from fail() always comes first.
    if (r.problem.isEmpty() && r.xml.hasError())
        r.problem = QStringLiteral("%1 (wiersz %2)").arg(r.xml.errorString()).arg(r.xml.lineNumber());
    if (r.problem.isEmpty() && !sawReport)
        r.problem = QStringLiteral("brak elementu report");
    if (!r.problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("Plik układu raportu %1 jest uszkodzony: %2.").arg(fileName, r.problem);
        return std::nullopt;
    }
    return layout;
}

}  // namespace ReportEngine
