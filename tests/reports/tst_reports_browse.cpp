// The reports over the modules' browse datasets, on the demonstration
// database, and the training summary with its four checks.

#include "data/Dataset.h"
#include "data/Money.h"
#include "data/ParticipantFiles.h"
#include "data/TmyDataBase.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>
#include <memory>

using ReportCatalog::Id;

// Each test gets a fresh TestDatabase and a report module built over it, with PDF output pointed
// at out.pdf. Tests run reports through ReportCatalog and judge them three ways: by the PDF text,
// by the laid-out pages kept in dm->lastPages(), and by the row counts that the run leaves in the
// database's browse datasets.
class TestReportsBrowse : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Built after t and reset before it in cleanup, since it is constructed over t's database.
    std::unique_ptr<TDMRaporty> dm;

    TmyDataBase &db() { return t->db(); }
    QString pdf() const { return t->env().path("out.pdf"); }

    // Reads the first column of the first row as an integer. A failed query or an empty result
    // gives -1, which no rowCount can equal, so such a comparison fails instead of passing on
    // zero.
    qint64 count(const QString &sql)
    {
        const auto rows = db().helperQuery(sql, {}, 1);
        return rows && rows->rowCount() ? rows->integer(0, 0) : -1;
    }
    // On a write error the test is marked failed and the SQL text is printed with the failure.
    void exec(const QString &sql) { QVERIFY2(!db().tryWrite(sql, {}), qPrintable(sql)); }

    // The old PDF is removed first so that a run which writes nothing cannot leave earlier text to
    // be read back. A failed run yields "NOT RUN: " plus the module's last error, which
    // planAndBudget tests with startsWith.
    QString report(Id id, const ReportCatalog::Filters &f = {})
    {
        QFile::remove(pdf());
        return ReportCatalog::run(*dm, id, f) ? pdfText(pdf()) : "NOT RUN: " + dm->lastError();
    }

    // The texts laid out at a column's left edge (mm from the page edge).
    QStringList column(qreal left)
    {
        QStringList texts;
        for (const auto &page : dm->lastPages().pages)
            for (const auto &text : page.texts)
                if (qAbs(text.rect.left() - left) < 0.01)
                    texts << text.text;
        return texts;
    }
    // The amounts of a money column: every row, then the total under them.
    void checkTotal(qreal left, int rows)
    {
        QStringList amounts = column(left).filter(QRegularExpression("^-?\\d+[.,]\\d\\d$"));
        QCOMPARE(amounts.size(), rows + 1);
        double sum = 0;
        for (int i = 0; i < rows; ++i)
            sum += *Money::parse(amounts[i]);
        QCOMPARE(amounts.last(), Money::format(sum));
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>(true);
        QVERIFY(t->isValid());
        dm = std::make_unique<TDMRaporty>(db());
        dm->setPdfTarget(pdf());
    }
    void cleanup()
    {
        dm.reset();
        t.reset();
    }

    // Every catalogue training once; both totals equal the printed amounts;
    // the browse dataset gets its own query parameters back.
    void catalogue()
    {
        // These query parameters are set on the browse dataset before the run, so the checks after
        // it show that the report hands the same values back.
        Dataset *ds = db().DBFKatalogSzkolen;
        ds->queryParam().filters[0] = "AND 1=1";
        ds->queryParam().sortColumn = "SYMBOL";
        ds->queryParam().ascending = false;
        const QString text = report(Id::Katalog);
        QVERIFY2(text.contains("Katalog szkoleń"), qPrintable(text));
        const int rows = int(count("SELECT COUNT(*) FROM SZKOLENIA"));
        // The report fills this browse dataset, so its row count after the run is the number of
        // rows printed. "AND 1=1" excludes nothing, so the count must match the whole table.
        QCOMPARE(ds->rowCount(), rows);
        // The left edges are written as sums of millimetre figures and must match the layout to
        // within 0.01 mm, or column() finds nothing and the size check fails.
        checkTotal(10 + 8 + 20 + 45 + 25 + 14, rows);                      // CENA
        checkTotal(10 + 8 + 20 + 45 + 25 + 14 + 20 + 30 + 18 + 16 + 16, rows);  // KWOTAZOBOW
        QCOMPARE(ds->queryParam().filters[0], QString("AND 1=1"));
        QCOMPARE(ds->queryParam().sortColumn, QString("SYMBOL"));
        QVERIFY(!ds->queryParam().ascending);

        // Only trainings with STATUS 'T' may remain.
        ReportCatalog::Filters active;
        active.tylkoAktywne = true;
        report(Id::Katalog, active);
        QCOMPARE(ds->rowCount(), count("SELECT COUNT(*) FROM SZKOLENIA WHERE STATUS='T'"));

        // The filter values are taken from an existing row, so at least that row matches.
        // tylkoAktywne is switched off so that inactive rows of that kind and organiser are
        // counted too.
        const auto first = db().helperQuery("SELECT FIRST 1 RODZAJ, ORGANIZATOR FROM SZKOLENIA", {}, 1);
        QVERIFY(first && first->rowCount() == 1);
        active.rodzaj = first->integer(0, 0);
        active.organizator = first->integer(0, 1);
        active.tylkoAktywne = false;
        report(Id::Katalog, active);
        QCOMPARE(ds->rowCount(), count(QString("SELECT COUNT(*) FROM SZKOLENIA WHERE RODZAJ=%1 AND ORGANIZATOR=%2")
                                           .arg(active.rodzaj)
                                           .arg(active.organizator)));
    }

    // With position and grading category set, only requirements matching both.
    void requiredTrainings()
    {
        // Both requirements name the lowest training id and the same position. Only the first also
        // names the category. The second has KATEGORIA 0, so it must not pass when a category
        // filter is set.
        exec("INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS) VALUES (9001, 'STANO', 'Spawacz')");
        exec("INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS) VALUES (9002, 'ZASZE', 'Kat. IX')");
        exec("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) "
             "SELECT 9001, MIN(IDSZKOLENIA), 0, 9001, 9002, 'oba' FROM SZKOLENIA");
        exec("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA, INNE) "
             "SELECT 9002, MIN(IDSZKOLENIA), 0, 9001, 0, 'tylko stanowisko' FROM SZKOLENIA");
        ReportCatalog::Filters f;
        f.stanowisko = 9001;
        f.kategoria = 9002;
        const QString text = report(Id::Wymagania, f);
        QVERIFY2(text.contains("oba"), qPrintable(text));
        QVERIFY(!text.contains("tylko stanowisko"));
        QCOMPARE(db().DBFWymagania->rowCount(), 1);
    }

    // Both dates empty: every run, its price total under the prices.
    void organisedTrainings()
    {
        // With no filters every HARMONOGRAM row is printed, and the price total sits under them.
        const QString text = report(Id::Zorganizowane);
        QVERIFY2(text.contains("Zestawienie szkoleń zorganizowanych"), qPrintable(text));
        const int rows = int(count("SELECT COUNT(*) FROM HARMONOGRAM"));
        QCOMPARE(db().DBFHarmonogram->rowCount(), rows);
        checkTotal(10 + 10 + 40 + 55 + 28 + 35, rows);

        // Every filter at once against the same conditions written by hand.
        const auto first = db().helperQuery("SELECT FIRST 1 H.IDSZKOLENIA, S.RODZAJ, H.ORGANIZATOR, H.DATAOD, H.DATADO "
                                            "FROM HARMONOGRAM H JOIN SZKOLENIA S ON S.IDSZKOLENIA=H.IDSZKOLENIA "
                                            "WHERE H.STATUS='T' ORDER BY H.IDHARMONOGRAM", {}, 1);
        QVERIFY(first && first->rowCount() == 1);
        ReportCatalog::Filters f;
        f.idSzkolenia = first->integer(0, 0);
        f.rodzaj = first->integer(0, 1);
        f.organizator = first->integer(0, 2);
        f.dataOd = int(first->integer(0, 3));
        f.dataDo = int(first->integer(0, 4));
        // tylkoZakonczone corresponds to the H.STATUS='T' condition in the hand-written query
        // below.
        f.tylkoZakonczone = true;
        report(Id::Zorganizowane, f);
        const qint64 expected = count(QString("SELECT COUNT(*) FROM HARMONOGRAM H JOIN SZKOLENIA S ON "
                                              "S.IDSZKOLENIA=H.IDSZKOLENIA WHERE H.IDSZKOLENIA=%1 AND S.RODZAJ=%2 "
                                              "AND H.ORGANIZATOR=%3 AND H.DATAOD>=%4 AND H.DATADO<=%5 AND H.STATUS='T'")
                                          .arg(f.idSzkolenia)
                                          .arg(f.rodzaj)
                                          .arg(f.organizator)
                                          .arg(f.dataOd)
                                          .arg(f.dataDo));
        QVERIFY(expected >= 1);
        QCOMPARE(db().DBFHarmonogram->rowCount(), expected);
    }

    // Both the plan and the budget stop on a year that is not a number;
    // the plan prints the balance text.
    void planAndBudget()
    {
        // A year that is not a number stops both reports, and the error names the text given.
        ReportCatalog::Filters f;
        f.rok = "dwa tysiące";
        for (Id id : {Id::Plan, Id::Budzet}) {
            QVERIFY(report(id, f).startsWith("NOT RUN"));
            QVERIFY(dm->lastError().contains("dwa tysiące"));
        }

        // No plan sheet here, so no balance under the total: the running
        // program's test prints it from the sheet's own label.
        const QString plan = report(Id::Plan);
        QVERIFY2(plan.contains("Roczny plan szkoleń"), qPrintable(plan));
        // No balance text is set here, so neither balance wording may appear.
        QVERIFY(dm->additionalText.isEmpty());
        QVERIFY(!plan.contains("Pozostalo") && !plan.contains("Przekroczono"));
        checkTotal(10 + 14 + 24 + 38 + 54, int(count("SELECT COUNT(*) FROM PLANSZKOLEN")));

        // The filter values come from a plan row with a month, so the filtered count is not empty
        // by construction.
        const auto first = db().helperQuery("SELECT FIRST 1 ROK, CK, MIESIAC FROM PLANSZKOLEN WHERE MIESIAC > 0", {}, 1);
        QVERIFY(first && first->rowCount() == 1);
        ReportCatalog::Filters g;
        g.rok = first->text(0, 0);
        g.ck = first->integer(0, 1);
        g.miesiac = int(first->integer(0, 2));
        report(Id::Plan, g);
        QCOMPARE(db().DBFPlanSzkolen->rowCount(),
                 count(QString("SELECT COUNT(*) FROM PLANSZKOLEN WHERE ROK=%1 AND CK=%2 AND MIESIAC=%3")
                           .arg(g.rok)
                           .arg(g.ck)
                           .arg(g.miesiac)));
        // The budget is compared by year alone, so the position and month filters are cleared
        // first.
        g.ck = 0;
        g.miesiac = 0;
        report(Id::Budzet, g);
        QCOMPARE(db().DBFPodzialBudzetu->rowCount(), count("SELECT COUNT(*) FROM BUDZET WHERE ROK=" + g.rok));
    }

    // The summary's checks: costs against the price to the grosz, head
    // count against the limits, absences one per line, overlapping runs
    // (touching on one day counts).
    void summaryChecks_data()
    {
        // A price of people × 100 is set against costs of 100 each, with the first participant off
        // by costDelta. The limits are 5 and 10. For example, 4 people give a price of 400 against
        // 99 + 300 = 399, so "less", and 4 < 5 gives too few. 11 people give 1100 against 1100, so
        // OK, and 11 > 10 gives too many.
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("costDelta");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("heads");
        const QString less = "Suma kosztów szkolenia na poszczegłónych uczestników mniejsza niż cena szkolenia";
        const QString more = "Suma kosztów szkolenia na poszczegłónych uczestników większa niż cena szkolenia";
        QTest::newRow("4, one below") << 4 << -1 << less << "Za mało uczestników szkolenia";
        QTest::newRow("5, exact") << 5 << 0 << "OK" << "OK";
        QTest::newRow("10, one above") << 10 << 1 << more << "OK";
        QTest::newRow("11, exact") << 11 << 0 << "OK" << "Za dużo uczestników szkolenia";
    }
    void summaryChecks()
    {
        QFETCH(int, people);
        QFETCH(int, costDelta);
        QFETCH(QString, cost);
        QFETCH(QString, heads);
        exec("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, "
             "TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) VALUES (9000, 'Próba', 'P', 0, 5, 10, 0, 1, 0, 0, 0, 0, 0, 'T')");
        // The run's price equals the sum of the costs before costDelta is applied.
        const int price = people * 100;
        exec(QString("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
                     "OCENA, STATUS) VALUES (9000, 9000, 20300110, 20300112, %1, 0, 0, 0, 'T')")
                 .arg(price));
        // Another run starting on the last day of this one.
        exec("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, OCENA, "
             "STATUS) VALUES (9001, 9000, 20300112, 20300120, 0, 0, 0, 0, 'T')");
        for (int i = 0; i < people; ++i) {
            exec(QString("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
                         "VALUES ('S%1', 'Ewa', 'Próbna%1', 0, 0, 0, ' ')")
                     .arg(i));
            // Only the first participant's cost is shifted by costDelta, so the total differs from
            // the price by exactly costDelta.
            const int koszt = 100 + (i == 0 ? costDelta : 0);
            exec(QString("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
                         "KWOTAZOBOWIAZANIA, OBECNY) VALUES (%1, 'S%2', 9000, %3, 0, 0, 0, 0, '%4')")
                     .arg(9000 + i)
                     .arg(i)
                     .arg(koszt)
                     .arg(i < 2 ? "N" : "T"));
        }
        exec("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
             "KWOTAZOBOWIAZANIA, OBECNY) VALUES (8999, 'S3', 9001, 0, 0, 0, 0, 0, 'T')");

        // The price and limits are passed in directly. They match the MINOSOB 5 and MAXOSOB 10
        // inserted above.
        ReportCatalog::computeChecks(*dm, 9000, price, 5, 10);
        QCOMPARE(dm->checkTexts[0], cost);
        QCOMPARE(dm->checkTexts[1], heads);
        QCOMPARE(dm->checkTexts[2], QString("Próbna3 Ewa (S3) ma zaplanowane inne szkolenie w danym czasie"));
        // Absences come one per line, joined by "\r", in participant order.
        QCOMPARE(dm->checkTexts[3], QString("Próbna0 Ewa (S0) nieobecny na szkoleniu\rPróbna1 Ewa (S1) nieobecny na "
                                            "szkoleniu"));
    }

    // A summary longer than a page numbers every page from 1, as the other
    // reports do.
    void summaryPagesAreNumbered()
    {
        // MAXOSOB 200 keeps 120 participants within the limit.
        exec("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, "
             "TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) VALUES (9000, 'Długie', 'D', 0, 1, 200, 0, 1, 0, 0, 0, 0, 0, 'T')");
        exec("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, OCENA, "
             "STATUS) VALUES (9000, 9000, 20300110, 20300112, 0, 0, 0, 0, 'T')");
        for (int i = 0; i < 120; ++i) {
            exec(QString("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
                         "VALUES ('D%1', 'Jan', 'Długi%1', 0, 0, 0, ' ')")
                     .arg(i));
            exec(QString("INSERT INTO UCZESTNICY (IDUCZESTNICY, NREW, IDHARMONOGRAM, KOSZT, CK, WAZNEDO, ZOBOWIAZANIEDO, "
                         "KWOTAZOBOWIAZANIA, OBECNY) VALUES (%1, 'D%2', 9000, 0, 0, 0, 0, 0, 'T')")
                     .arg(9000 + i)
                     .arg(i));
        }
        Dataset *training = db().DBFHarmonogram;
        // The run is located in the browse dataset, and the participants dataset is reopened for
        // it through KEYIDHARMONOGRAM. runSummary reads from both datasets, so both must be
        // positioned before the call.
        db().reopenBrowse(training, 1);
        QVERIFY(training->locate("IDHARMONOGRAM", 9000));
        Dataset *participants = db().DBFUczestnicy;
        participants->setParam("KEYIDHARMONOGRAM", 9000);
        db().reopen(participants);
        QCOMPARE(participants->rowCount(), 120);

        // The page footers of the last run, page by page.
        auto footers = [&] {
            QStringList texts;
            for (const auto &page : dm->lastPages().pages)
                for (const auto &text : page.texts)
                    if (text.text.startsWith("Strona "))
                        texts << text.text;
            return texts;
        };
        // The three flags select the summary's optional sections. summarySections shows that all
        // three set to false leaves only the title.
        QVERIFY(ReportCatalog::runSummary(*dm, training, participants, {true, true, true}));
        const int pages = dm->lastPages().pageCount();
        // With 120 participants the summary must run to at least three pages.
        QVERIFY(pages >= 3);
        QStringList expected;
        for (int p = 1; p <= pages; ++p)
            expected << QString("Strona %1").arg(p);
        QCOMPARE(footers(), expected);
        // The PDF text must carry the last page's number as well as the layout.
        QVERIFY(pdfText(pdf()).contains(QString("Strona %1").arg(pages)));
        // A second run counts from 1 again.
        QVERIFY(ReportCatalog::runSummary(*dm, training, participants, {true, true, true}));
        QCOMPARE(footers(), expected);
    }

    // The summary prints the sections asked for, none when none is.
    void summarySections()
    {
        // This uses the first run in the browse dataset, which must have participants for the
        // section checks to mean anything.
        Dataset *training = db().DBFHarmonogram;
        db().reopenBrowse(training, 1);
        QVERIFY(!training->eof());
        Dataset *participants = db().DBFUczestnicy;
        participants->setParam("KEYIDHARMONOGRAM", training->integer("IDHARMONOGRAM"));
        db().reopen(participants);
        QVERIFY(participants->rowCount() > 0);
        // Without attachments the summary has no section for them.
        QVERIFY(ReportCatalog::runSummary(*dm, training, participants, {true, true, true}));
        // Checked before any file is attached.
        QVERIFY(!pdfText(pdf()).contains("Załączniki uczestników"));
        // The first participant holds two files: the summary names them.
        const QString file = t->env().path("certyfikat.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4") == 8);
        }
        // The same file is attached twice. The expected "certyfikat.pdf, certyfikat.pdf" shows
        // that both entries are listed, joined by a comma.
        const qint64 first = participants->rows().integer(0, participants->columnIndex("IDUCZESTNICY"));
        QVERIFY(ParticipantFiles::add(db(), first, file, "admin").ok());
        QVERIFY(ParticipantFiles::add(db(), first, file, "admin").ok());
        // The dataset is reopened so that the attachments just added are seen by the next run.
        db().reopen(participants);

        QVERIFY(ReportCatalog::runSummary(*dm, training, participants, {true, true, true}));
        QString text = pdfText(pdf());
        QVERIFY2(text.contains("Szczegóły szkolenia") && text.contains("Uczestnicy") && text.contains("Sprawdzenie"),
                 qPrintable(text));
        // The first participant's PRACOWNIK text must appear in the printed participant list.
        QVERIFY(text.contains(participants->rows().text(0, participants->columnIndex("PRACOWNIK"))));
        QVERIFY2(text.contains("Załączniki uczestników") && text.contains("certyfikat.pdf, certyfikat.pdf"),
                 qPrintable(text));

        // With every flag false, only the title remains.
        QVERIFY(ReportCatalog::runSummary(*dm, training, participants, {false, false, false}));
        text = pdfText(pdf());
        QVERIFY(text.contains("Podsumowanie szkolenia"));
        QVERIFY(!text.contains("Szczegóły szkolenia"));
        QVERIFY(!text.contains("Uczestnicy"));
        QVERIFY(!text.contains("Sprawdzenie"));
    }
};

// Generates main for this test class.
QTEST_MAIN(TestReportsBrowse)
#include "tst_reports_browse.moc"
