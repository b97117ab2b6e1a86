// The reports over their own datasets, run by the report data module against
// a fresh database and written to PDF, read back with pdftotext; the
// runner's failures and the preview window.

#include "data/ParticipantFiles.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"
#include "reports/PageView.h"
#include "reports/uPreview.h"
#include "support/MessageBoxTestSupport.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using ReportCatalog::Id;

namespace {

// The amounts on the report's "Razem:" line.
QStringList totals(const QString &text)
{
    for (const QString &line : text.split('\n'))
        if (line.contains("Razem:")) {
            QStringList found;
            auto it = QRegularExpression("\\d+[.,]\\d\\d").globalMatch(line);
            while (it.hasNext())
                found << it.next().captured().replace(',', '.');
            return found;
        }
    return {};
}

}  // namespace

class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TDMRaporty> dm;
    int today = 0, yesterday = 0, tomorrow = 0;

    TmyDataBase &db() { return t->db(); }
    QString pdf() const { return t->env().path("out.pdf"); }

    void exec(const QString &sql)
    {
        const auto error = db().tryWrite(sql, {});
        QVERIFY2(!error, qPrintable(sql));
    }
    void employee(const QString &nrew, const QString &surname, int ck, int stanowisko = 0)
    {
        exec(QString("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
                     "VALUES ('%1', 'Jan', '%2', %3, %4, 0, ' ')")
                 .arg(QString(nrew).replace("'", "''"), surname)
                 .arg(ck)
                 .arg(stanowisko));
    }
    void training(int id, const QString &name, double price = 100)
    {
        exec(QString("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, "
                     "ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) "
                     "VALUES (%1, '%2', 'S%1', 0, 1, 10, 0, %3, 0, 0, 0, 0, 0, 'T')")
                 .arg(id)
                 .arg(name)
                 .arg(price));
    }
    void run(int id, int training, int from, int to, const QString &status = "T")
    {
        exec(QString("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
                     "OCENA, STATUS) VALUES (%1, %2, %3, %4, 100, 0, 0, 0, '%5')")
                 .arg(id)
                 .arg(training)
                 .arg(from)
                 .arg(to)
                 .arg(status));
    }
    void participant(int id, const QString &nrew, int run, int koszt, int wazne, int zobow, double kwota,
                     const QString &obecny = "T")
    {
        exec(QString("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
                     "KWOTAZOBOWIAZANIA, OBECNY) VALUES (%1, '%2', %3, %4, 0, %5, %6, %7, '%8')")
                 .arg(id)
                 .arg(QString(nrew).replace("'", "''"))
                 .arg(run)
                 .arg(koszt)
                 .arg(wazne)
                 .arg(zobow)
                 .arg(kwota)
                 .arg(obecny));
    }

    QString report(Id id, const ReportCatalog::Filters &filters = {})
    {
        QFile::remove(pdf());
        if (!ReportCatalog::run(*dm, id, filters))
            return QStringLiteral("NOT RUN: ") + dm->lastError();
        return pdfText(pdf());
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>(false);
        QVERIFY(t->isValid());
        dm = std::make_unique<TDMRaporty>(db());
        dm->setPdfTarget(pdf());
        today = TVtUtilities::todayNumber();
        yesterday = TVtUtilities::addDays(today, -1);
        tomorrow = TVtUtilities::addDays(today, 1);
    }
    void cleanup()
    {
        dm.reset();
        t.reset();
    }

    // Demand: a finished, attended run whose validity ended yesterday counts
    // no more; validity 0 lasts for ever; an unfinished or missed run does
    // not count; each employee and training pair is listed once however many
    // requirements name it; the employee filter takes a number with a quote.
    void demand()
    {
        exec("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA) VALUES (1, 1, 501, 0, 0)");
        exec("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA) VALUES (2, 1, 0, 601, 0)");
        training(1, "BHP ogólne");
        employee("E1", "Wygasły", 501, 601);
        employee("E2", "Bezterminowy", 501);
        employee("E3", "Ważny", 501);
        employee("E4", "Nieobecny", 501);
        employee("O'Hara", "Cytat", 501);
        employee("E6", "Inny", 502);
        run(10, 1, 20200101, 20200102);
        run(11, 1, 20200101, 20200102, "N");
        participant(1, "E1", 10, 0, yesterday, 0, 0);
        participant(2, "E2", 10, 0, 0, 0, 0);
        participant(3, "E3", 10, 0, today, 0, 0);
        participant(4, "E4", 10, 0, 0, 0, 0, "N");
        participant(5, "O'Hara", 11, 0, 0, 0, 0);

        const QString all = report(Id::Zapotrzebowanie);
        QVERIFY2(all.contains("Zapotrzebowanie na szkolenia"), qPrintable(all));
        QCOMPARE(all.count("Wygasły Jan (E1)"), 1);
        QVERIFY(all.contains("Nieobecny Jan (E4)"));
        QVERIFY(all.contains("Cytat Jan (O'Hara)"));
        QVERIFY(!all.contains("Bezterminowy"));
        QVERIFY(!all.contains("Ważny"));
        QVERIFY(!all.contains("Inny"));
        QVERIFY(all.contains("BHP ogólne"));

        ReportCatalog::Filters one;
        one.nrew = "O'Hara";
        one.description = "Pracownik: O'Hara";
        const QString quoted = report(Id::Zapotrzebowanie, one);
        QVERIFY2(quoted.contains("Cytat Jan (O'Hara)"), qPrintable(quoted));
        QVERIFY(quoted.contains("Filtry: Pracownik: O'Hara"));
        QVERIFY(!quoted.contains("E1"));
    }

    // Employees' trainings: every participation, with totals equal to the
    // printed costs and commitment amounts; the employee filter narrows it.
    void employeesTrainings()
    {
        training(1, "Spawanie");
        employee("E1", "Kowalski", 0);
        employee("E2", "Nowak", 0);
        run(10, 1, 20240301, 20240305);
        participant(1, "E1", 10, 150, 20250301, 20240901, 1000.5);
        participant(2, "E2", 10, 250, 0, 0, 0);

        const QString all = report(Id::SzkoleniaPracownikow);
        QVERIFY2(all.contains("Kowalski Jan (E1)") && all.contains("Nowak Jan (E2)"), qPrintable(all));
        QVERIFY(all.contains("Spawanie (S1)"));
        QVERIFY(all.contains(TVtUtilities::dateTextOfNumber(20240301, true) + " - "
                             + TVtUtilities::dateTextOfNumber(20240305, true)));
        QCOMPARE(totals(all), QStringList({"400.00", "1000.50"}));
        QVERIFY(all.contains("Strona 1"));
        QVERIFY(all.contains("Załączniki"));

        // A participation's attachments are named in its row.
        const QString file = t->env().path("BHP.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("%PDF") == 4);
        }
        QVERIFY(ParticipantFiles::add(db(), 1, file, "admin").ok());
        QVERIFY2(report(Id::SzkoleniaPracownikow).contains("BHP.pdf"), qPrintable(report(Id::SzkoleniaPracownikow)));

        ReportCatalog::Filters f;
        f.nrew = "E2";
        f.sortKey = "U.KOSZT";
        const QString one = report(Id::SzkoleniaPracownikow, f);
        QVERIFY(!one.contains("Kowalski"));
        QCOMPARE(totals(one), QStringList({"250.00", "0.00"}));
    }

    // Commitments: a commitment ending today is listed, one that ended
    // yesterday is not, nor one in an unfinished run or without an amount.
    void commitments()
    {
        training(1, "Kurs");
        for (const char *n : {"E1", "E2", "E3", "E4"})
            employee(n, QString("Nazw") + n, 0);
        run(10, 1, 20240301, 20240305);
        run(11, 1, 20240301, 20240305, "N");
        participant(1, "E1", 10, 100, 0, today, 500);
        participant(2, "E2", 10, 100, 0, yesterday, 700);
        participant(3, "E3", 11, 100, 0, tomorrow, 900);
        participant(4, "E4", 10, 100, 0, tomorrow, 0);

        const QString text = report(Id::Zobowiazania);
        QVERIFY2(text.contains("NazwE1"), qPrintable(text));
        QVERIFY(!text.contains("NazwE2"));
        QVERIFY(!text.contains("NazwE3"));
        QVERIFY(!text.contains("NazwE4"));
        QCOMPARE(totals(text), QStringList({"100.00", "500.00"}));
    }

    // A report without rows prints its layout with zero totals.
    void emptyReportHasZeroTotals()
    {
        const QString text = report(Id::SzkoleniaPracownikow);
        QVERIFY2(text.contains("Zestawienie szkoleń pracowników"), qPrintable(text));
        QCOMPARE(totals(text), QStringList({"0.00", "0.00"}));
    }

    // Many rows run over several pages, each numbered in its footer.
    void pagesAreNumbered()
    {
        training(1, "Kurs");
        run(10, 1, 20240301, 20240305);
        for (int i = 1; i <= 60; ++i) {
            employee(QString("N%1").arg(i, 3, 10, QChar('0')), "Pracownik", 0);
            participant(i, QString("N%1").arg(i, 3, 10, QChar('0')), 10, 10, 0, 0, 0);
        }
        const QString text = report(Id::SzkoleniaPracownikow);
        const int pages = dm->lastPages().pageCount();
        QVERIFY(pages >= 2);
        for (int p = 1; p <= pages; ++p)
            QVERIFY(text.contains(QString("Strona %1").arg(p)));
        QCOMPARE(totals(text), QStringList({"600.00", "0.00"}));
    }

    // A missing or malformed layout names the file and opens no preview.
    void badLayoutOpensNoPreview()
    {
        const QString folder = TDMRaporty::layoutPath(QString());
        const QString broken = "zepsuty_test.frf";
        {
            QFile f(folder + broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<report><band kind=\"masterData\"");
        }
        dm->setPdfTarget(QString());
        MessageBoxHookScope boxes;
        for (const QString &name : {QString("brak_takiego.frf"), broken}) {
            bool shown = true;
            const bool opened = UserSteps::opensModal([&] { shown = dm->run(dm->frReport1, name, {}); });
            QVERIFY(!shown);
            QVERIFY(!opened);
            QVERIFY(!boxes.records().isEmpty());
            QVERIFY2(boxes.records().last().text.contains(name), qPrintable(boxes.records().last().text));
        }
        QFile::remove(folder + broken);
    }

    // The preview shows the pages, finds a text page by page, brings it into
    // view highlighted, and saves the pages as PDF.
    void preview()
    {
        training(1, "Kurs");
        run(10, 1, 20240301, 20240305);
        for (int i = 1; i <= 60; ++i) {
            employee(QString("N%1").arg(i, 3, 10, QChar('0')), "Pracownik", 0);
            participant(i, QString("N%1").arg(i, 3, 10, QChar('0')), 10, 10, 0, 0, 0);
        }
        dm->setPdfTarget(QString());
        int pages = 0, foundPage = 0;
        QString title;
        std::pair<int, int> match{-1, -1}, footer{-1, -1};
        bool saved = false, inView = false, highlighted = false;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            auto *p = static_cast<TfPreview *>(w);
            title = p->windowTitle();
            pages = p->pageCount();
            typeInto(p->findEdit, "N055");
            QTest::keyClick(p->findEdit, Qt::Key_Return);
            foundPage = p->currentPage();
            match = p->match();
            // A text found at the foot of a page zoomed in is scrolled into
            // view, on its coloured background.
            QTest::mouseClick(p->btnZoomIn, Qt::LeftButton);
            QTest::mouseClick(p->btnZoomIn, Qt::LeftButton);
            typeInto(p->findEdit, "Strona 2");
            QTest::keyClick(p->findEdit, Qt::Key_Return);
            QCoreApplication::processEvents();
            footer = p->match();
            if (footer.first >= 0) {
                const qreal scale = p->view->pixelsPerMm();
                const QRectF mm = dm->lastPages().pages[footer.first].texts[footer.second].rect;
                const QRect page = p->view->pageRect(footer.first + 1);
                const QRect text = QRectF(page.x() + mm.x() * scale, page.y() + mm.y() * scale, mm.width() * scale,
                                          mm.height() * scale).toAlignedRect();
                const QImage shown = p->view->viewport()->grab().toImage();
                // Its whole height; a text as wide as the page may show in part.
                const QRect seen = text & p->view->viewport()->rect();
                inView = !seen.isEmpty() && seen.height() == text.height();
                for (int x = seen.left(); inView && !highlighted && x <= seen.right(); ++x)
                    highlighted = shown.pixelColor(x, text.center().y()) == QColor(255, 230, 90);
            }
            QTest::keyClick(p, Qt::Key_PageUp);
            saved = p->savePdf(pdf());
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(ReportCatalog::run(*dm, Id::SzkoleniaPracownikow, {}));
        QCOMPARE(title, QString("Wydruk z programu Trenova"));
        QCOMPARE(pages, dm->lastPages().pageCount());
        QVERIFY(pages >= 2);
        QVERIFY(match.first >= 1);
        QCOMPARE(foundPage, match.first + 1);
        QVERIFY(dm->lastPages().pages[match.first].texts[match.second].text.contains("N055"));
        QCOMPARE(footer.first, 1);
        QVERIFY(inView);
        QVERIFY(highlighted);
        QVERIFY(saved);
        QVERIFY(pdfText(pdf()).contains("Pracownik Jan (N055)"));
    }

    // The preview opens wholly on the screen it opens on, "Cała strona"
    // shows the whole current page, the find field holds a readable text,
    // and a preview opened again starts at the top of the first page
    // wherever the last one was left.
    void previewFitsTheScreenAndReopensAtTheTop()
    {
        training(1, "Kurs");
        run(10, 1, 20240301, 20240305);
        for (int i = 1; i <= 60; ++i) {
            employee(QString("N%1").arg(i, 3, 10, QChar('0')), "Pracownik", 0);
            participant(i, QString("N%1").arg(i, 3, 10, QChar('0')), 10, 10, 0, 0, 0);
        }
        dm->setPdfTarget(QString());
        QRect room, frame;
        int findWidth = 0, needed = 0;
        bool wholePage = false;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            auto *p = static_cast<TfPreview *>(w);
            room = p->screen()->availableGeometry();
            frame = p->frameGeometry();
            findWidth = p->findEdit->width();
            needed = p->findEdit->fontMetrics().horizontalAdvance("Szukany tekst");
            QTest::mouseClick(p->btnWholePage, Qt::LeftButton);
            QCoreApplication::processEvents();
            const QRect viewport = p->view->viewport()->rect();
            const QRect shown = p->view->pageRect(p->currentPage());
            wholePage = shown.height() > viewport.height() / 2 && viewport.contains(shown);
            // Left on the last page, scrolled down.
            QTest::mouseClick(p->btnPageWidth, Qt::LeftButton);
            QTest::mouseClick(p->btnLast, Qt::LeftButton);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(ReportCatalog::run(*dm, Id::SzkoleniaPracownikow, {}));
        QVERIFY2(room.contains(frame), qPrintable(QString("%1x%2+%3+%4 on %5x%6")
                                                      .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                                                      .arg(room.width()).arg(room.height())));
        QVERIFY2(findWidth >= needed, qPrintable(QString("%1 < %2").arg(findWidth).arg(needed)));
        QVERIFY(wholePage);

        int page = 0, scrolled = -1, top = 0;
        onModalWindowNamed("fPreview", [&](QWidget *w) {
            auto *p = static_cast<TfPreview *>(w);
            QCoreApplication::processEvents();
            page = p->currentPage();
            scrolled = p->view->verticalScrollBar()->value();
            top = p->view->verticalScrollBar()->minimum();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QVERIFY(ReportCatalog::run(*dm, Id::SzkoleniaPracownikow, {}));
        QCOMPARE(page, 1);
        QCOMPARE(scrolled, top);
    }

    // "Zapisz jako PDF" proposes the report's own name, first in the
    // documents folder, then in the folder the user saved to last. The user
    // types the path into the name field, which has the focus, and the
    // suggestion list that typing opens is gone once the dialog closes,
    // before the file is written.
    void saveAsPdfProposesTheReportsName()
    {
        training(1, "Kurs");
        dm->setPdfTarget(QString());
        MessageBoxHookScope boxes;
        QTemporaryDir first;
        // An older file of the same beginning: typing the name offers it.
        QFile older(first.filePath("drugi.pdf - kopia.pdf"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();
        QStringList proposed;
        QList<bool> typedIntoFocus, suggestionsShown, suggestionsLeft;
        auto saveFromPreview = [&](const QString &chosenPath) {
            UserSteps::on("fPreview", [&](QWidget *w) {
                auto *p = static_cast<TfPreview *>(w);
                UserSteps::on("PDFFileName", [&](QWidget *d) {
                    auto *chooser = static_cast<QFileDialog *>(d);
                    proposed << chooser->selectedFiles().value(0);
                    auto *name = chooser->findChild<QLineEdit *>("fileNameEdit");
                    // The user types once the dialog is up and its name
                    // field has the focus.
                    typedIntoFocus << (QTest::qWaitForWindowActive(chooser) &&
                                       QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 2000));
                    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                    // The folder is read while the user types; the last
                    // letter comes when the list of its files is there.
                    typeText(name, chosenPath.chopped(1));
                    QTest::qWait(300);
                    typeText(name, chosenPath.right(1));
                    QAbstractItemView *suggestions = name->completer() ? name->completer()->popup() : nullptr;
                    suggestionsShown << (suggestions && QTest::qWaitFor([&] { return suggestions->isVisible(); }, 1000));
                    auto *buttons = chooser->findChild<QDialogButtonBox *>("buttonBox");
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
                    suggestionsLeft << (suggestions && suggestions->isVisible());
                    if (chooser->isVisible())
                        chooser->reject();
                });
                QTest::mouseClick(p->btnSavePdf, Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Escape);
            });
            QVERIFY(ReportCatalog::run(*dm, Id::Katalog, {}));
            QCOMPARE(UserSteps::cancelPending(), 0);
        };
        saveFromPreview(first.filePath("pierwszy.pdf"));
        saveFromPreview("drugi.pdf");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(proposed, QStringList({QDir(start).filePath("Katalog szkoleń.pdf"),
                                        QDir(first.path()).filePath("Katalog szkoleń.pdf")}));
        QCOMPARE(typedIntoFocus, QList<bool>({true, true}));
        QCOMPARE(suggestionsShown, QList<bool>({false, true}));
        QCOMPARE(suggestionsLeft, QList<bool>({false, false}));
        QVERIFY(pdfText(first.filePath("pierwszy.pdf")).contains("Kurs"));
        QVERIFY(pdfText(first.filePath("drugi.pdf")).contains("Kurs"));
        QCOMPARE(QDir(first.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"drugi.pdf", "drugi.pdf - kopia.pdf", "pierwszy.pdf"}));
        QVERIFY(boxes.records().isEmpty());
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
