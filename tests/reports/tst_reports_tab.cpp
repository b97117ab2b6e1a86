// The "Raporty" tab of the main window: filters read from the controls,
// the additional reports of raporty.cfg and the login hand-over.

#include "access/LoginState.h"
#include "ui/PlatformServices.h"
#include "app/uMain.h"
#include "data/AppPaths.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/ReportsTab.h"
#include "reports/uDMRaporty.h"
#include "support/HostileFiles.h"
#include "support/MessageBoxTestSupport.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <memory>

// Each test gets a new test database, a main window, a report module and a tab built on the
// window's host. The platform hooks record each URL and command instead of opening or starting
// anything, so tests can check what would have been launched.
class TestReportsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Reset in cleanup after dm, because dm is built with main.get() and must not outlive it.
    std::unique_ptr<TfMain> main;
    std::unique_ptr<TDMRaporty> dm;
    // A raw pointer the tests never delete; init creates it anew on main->host() for each test.
    ReportsTab *tab = nullptr;
    // Commands handed to the platform's start hook, in call order; init clears it.
    QStringList started;
    // URLs handed to the platform's open hook, in call order; init clears it.
    QList<QUrl> opened;

    TmyDataBase &db() { return t->db(); }

    // Writes the list of additional reports to raporty.cfg in the data folder. WriteOnly
    // truncates, so each call replaces the whole list. A failed QVERIFY here returns only from
    // this helper, so the calling test still goes on.
    void writeList(const QByteArray &content)
    {
        QFile f(t->env().dataDir() + "/raporty.cfg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes when f leaves scope, so the content is on disk before the caller
        // activates the tab.
        f.write(content);
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>(false);
        QVERIFY(t->isValid());
        // TfMain is built from this argument list, as a program started with it would be.
        main = std::make_unique<TfMain>(QStringList{"trenova", "ENABLEMULTIRUN"});
        dm = std::make_unique<TDMRaporty>(db(), main.get());
        tab = new ReportsTab(main->host(), db(), *dm);
        // Puts the tab in its after-login state before any test touches it.
        tab->resetAfterLogin();
        started.clear();
        opened.clear();
        // Both hooks report success, so the code under test takes its success path while nothing
        // real starts.
        PlatformServices::setHooksForTests({[this](const QUrl &u) {
                                                opened << u;
                                                return true;
                                            },
                                            [this](const QString &c) {
                                                started << c;
                                                return true;
                                            }});
    }
    // Hooks go first, then objects in reverse order of creation: report module, window, database.
    void cleanup()
    {
        PlatformServices::setHooksForTests({});
        dm.reset();
        main.reset();
        t.reset();
    }

    // A third line without a program ends the list after two titles.
    void listEndsAtLineWithoutProgram()
    {
        // Line two keeps the comma inside its title and loses its surrounding spaces and CR. Line
        // three has an empty program, so reading stops there and line four is never listed.
        writeList("raport1.sh, Pierwszy raport\n raport2.sh ,Drugi, z przecinkiem \r\n , Trzeci\nraport4.sh, Czwarty\n");
        tab->activate();
        QCOMPARE(tab->CBraportyPrywatne->count(), 2);
        QCOMPARE(tab->CBraportyPrywatne->itemText(0), QString("Pierwszy raport"));
        QCOMPARE(tab->CBraportyPrywatne->itemText(1), QString("Drugi, z przecinkiem"));
        QCOMPARE(tab->CBraportyPrywatne->currentIndex(), 0);

        // A shorter file read later leaves nothing of the longer one.
        writeList("a.sh, Jeden\n");
        // Activating again re-reads the file, and the list is rebuilt rather than appended to.
        tab->activate();
        QCOMPARE(tab->CBraportyPrywatne->count(), 1);
    }

    // Anything but a regular file of sensible size under the list's name is
    // neither waited on nor read: the tab opens at once with an empty list,
    // the error log says why, and so does the button that would open a report.
    void listOnlyFromARegularFile_data()
    {
        // Adds the hostile-file kinds as int rows of "kind". The extra -1 row stands for an
        // oversized regular file.
        HostileFiles::addRows(HostileFiles::ForReaders);
        QTest::newRow("2 GB") << -1;
    }
    void listOnlyFromARegularFile()
    {
        QFETCH(int, kind);
        const QString path = t->env().dataDir() + "/raporty.cfg";
        const QString other = t->env().path("cudze.cfg");
        const QByteArray content = "raport1.sh, Pierwszy raport\n";
        // Planted kinds get the content placed by HostileFiles. The -1 row writes a valid list,
        // then grows it to qint64(2) << 30 = 2147483648 bytes.
        if (kind >= 0) {
            QVERIFY(HostileFiles::plant(HostileFiles::Kind(kind), path, other, content));
        } else {
            writeList(content);
            QFile big(path);
            QVERIFY(big.resize(qint64(2) << 30));
        }
        // Only messages from the coming activation should count.
        t->env().clearErrorLog();
        {
            // The braces end the guard right after the click, so only activating the tab is
            // covered.
            const HangGuard guard("activating the reports tab");
            QTest::mouseClick(child<QToolButton>(main.get(), "SBRaporty"), Qt::LeftButton);
        }
        // Whatever the kind, nothing from the file reaches the list.
        QCOMPARE(tab->CBraportyPrywatne->count(), 0);
        QVERIFY2(t->env().readErrorLog().contains("Lista raportów dodatkowych: "), qPrintable(t->env().readErrorLog()));
        QVERIFY(t->env().readErrorLog().contains("raporty.cfg"));

        // Message boxes during the scope are recorded rather than shown.
        MessageBoxHookScope boxes;
        click(child<QWidget>(main.get(), "RaportyTabDodatkowe"), "SpeedButton18");
        QVERIFY(started.isEmpty());
        QCOMPARE(boxes.records().size(), 1);
        QVERIFY2(boxes.records().first().text.startsWith("Nie wczytano listy raportów dodatkowych. "),
                 qPrintable(boxes.records().first().text));
        QVERIFY(boxes.records().first().text.contains("raporty.cfg"));

        // Visiting the tab again does not log the same reason twice.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBRaporty"), Qt::LeftButton);
        // The second visit reads again but must not add a second log entry.
        QCOMPARE(t->env().readErrorLog().count("Lista raportów dodatkowych: "), 1);
        // Only planted kinds have an outside file to compare; the oversized row planted nothing.
        if (kind >= 0)
            QVERIFY(HostileFiles::unchanged(HostileFiles::Kind(kind), path, other, content));
    }

    // Opening a report publishes 60 bytes for a 20-character name (the key,
    // then name and password padded and scrambled) and starts the program.
    void handsOverLogin()
    {
        // Another local user holding the old fixed name in the shared
        // temporary folder: a socket there cannot be removed, as this
        // folder with a file in it cannot.
        const QString taken = QDir::tempPath() + "/TrenovaDDEServer";
        // Plants the folder only when the path is free, so an existing path that belongs to
        // someone else is never removed.
        const bool planted = !QFileInfo::exists(taken) && QDir().mkpath(taken + "/held");
        // Removes only what this test planted, even if a check below fails.
        auto unplant = qScopeGuard([&] {
            if (planted)
                QDir(taken).removeRecursively();
        });
        // The hand-over socket is expected in the per-user runtime folder, not under the taken
        // temporary path.
        const QString runtimeSocket =
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/TrenovaDDEServer";
        writeList("raport1.sh, Pierwszy raport\n");
        tab->activate();
        // Exactly 20 characters, so the login part needs no padding.
        LoginState::current().loginCopy = "abcdefghijklmnopqrst";
        LoginState::current().passwordCopy = "hasło";
        click(child<QWidget>(main.get(), "RaportyTabDodatkowe"), "SpeedButton18");
        QCOMPARE(started.size(), 1);
        // The started command names the listed program under include in the data folder, with
        // native separators.
        QVERIFY(started.first().contains(QDir::toNativeSeparators(t->env().dataDir() + "/include/raport1.sh")));

        QVERIFY(QFileInfo(runtimeSocket).exists());
        QLocalSocket socket;
        socket.connectToServer(runtimeSocket);
        QVERIFY(socket.waitForConnected(3000));
        // The newline ends the item name the server answers to.
        socket.write("TrenovaDDEServerItem\n");
        QByteArray text;
        // Polls at most 300 times 10 ms, about three seconds, until all 60 bytes are in.
        for (int i = 0; i < 300 && text.size() < 60; ++i) {
            QTest::qWait(10);
            text += socket.readAll();
        }
        QCOMPARE(text.size(), 60);
        // What the socket serves matches what the tab itself holds.
        QCOMPARE(text, tab->handOver().text());
        const QByteArray key = text.left(20);
        auto unscramble = [&](const QByteArray &part) {
            QByteArray plain(part.size(), ' ');
            for (int i = 0; i < part.size(); ++i)
                plain[i] = char(quint8(quint8(part[i]) - quint8(key[i % 20])));
            return plain;
        };
        QCOMPARE(unscramble(text.mid(20, 20)), QByteArray("abcdefghijklmnopqrst"));
        // "hasło" comes out as five bytes, with ł as the single byte 0xB3, then padded with 15
        // spaces to 20.
        QCOMPARE(unscramble(text.mid(40, 20)), QByteArray("has\xB3o               "));
        // Every key byte is printable ASCII.
        for (char c : key)
            QVERIFY(c >= 32 && c <= 126);
        // Clears the login copies so they cannot reach a later test.
        LoginState::current() = LoginState();
    }

    // No raporty.cfg was written, so the list is empty after activation.
    void emptyListTellsAndStartsNothing()
    {
        tab->activate();
        MessageBoxHookScope boxes;
        click(child<QWidget>(main.get(), "RaportyTabDodatkowe"), "SpeedButton18");
        QVERIFY(started.isEmpty());
        QCOMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().first().text,
                 QString("Brak raportu. Wskaż żądany raport bądź zamów raport u producenta."));

        // The other button of the page opens one URL through the open hook.
        click(child<QWidget>(main.get(), "RaportyTabDodatkowe"), "SpeedButton48");
        QCOMPARE(opened.size(), 1);
    }

    // The demand report takes its filters from the page's controls: the
    // employee chosen in the list (a number with a quote), the cost group;
    // a clear button sets its list to none.
    void demandFromControls()
    {
        // tryWrite yields a value that is false on success; on failure QVERIFY2 prints the SQL and
        // returns from the lambda only.
        auto exec = [&](const QString &sql) { QVERIFY2(!db().tryWrite(sql, {}), qPrintable(sql)); };
        // Cost group 501 named Produkcja. The requirement below ties training 1 to it, and both
        // employees belong to it.
        exec("INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS) VALUES (501, 'CKNUM', 'Produkcja')");
        exec("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, "
             "TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) VALUES (1, 'BHP', 'B1', 0, 1, 9, 0, 10, 0, 0, 0, 0, 0, 'T')");
        exec("INSERT INTO WYMAGANIA (IDWYMAGANIA, IDSZKOLENIA, CK, STANOWISKO, KATEGORIA) VALUES (1, 1, 501, 0, 0)");
        // The doubled quote is SQL escaping, so the stored number is X'1.
        exec("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
             "VALUES ('X''1', 'Anna', 'Zięba', 501, 0, 0, ' ')");
        exec("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
             "VALUES ('Y2', 'Piotr', 'Lis', 501, 0, 0, ' ')");
        tab->activate();
        const QString pdf = t->env().path("tab.pdf");
        // The report goes to this PDF, whose text is read back below.
        dm->setPdfTarget(pdf);

        QComboBox *employees = tab->rf3Pracownik;
        // The list is filled only when opened, so it must be opened before an item can be chosen.
        openList(employees);
        // Chooses the employee by item data holding the number, quote included.
        employees->setCurrentIndex(employees->findData("X'1"));
        openList(tab->rf3CK);
        tab->rf3CK->setCurrentIndex(tab->rf3CK->findText("Produkcja"));
        click(child<QWidget>(main.get(), "RaportyTab3"), "rap3ZapotrzebowaniaNaSzkolenia");
        QString text = pdfText(pdf);
        QVERIFY2(text.contains("Zięba Anna (X'1)"), qPrintable(text));
        QVERIFY(!text.contains("Lis Piotr"));
        QVERIFY(text.contains("Grupa kosztów: Produkcja"));

        // The clear button empties the choice. The next run then covers both employees of the
        // group.
        click(child<QWidget>(main.get(), "RaportyTab3"), "SpeedButton10");
        QCOMPARE(employees->currentIndex(), -1);
        click(child<QWidget>(main.get(), "RaportyTab3"), "rap3ZapotrzebowaniaNaSzkolenia");
        text = pdfText(pdf);
        QVERIFY(text.contains("Zięba Anna") && text.contains("Lis Piotr"));
    }

    // A year that is not a whole number from 1 to 9999 is refused by both
    // reports of the page, so no header claims a year the rows were not
    // selected by; a good year selects and is named.
    void yearFilterRefusedOrApplied_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // "" when the report runs
        // Each bad entry is refused with the same message, quoting the text as typed.
        for (const char *bad : {"abc", "0", "10000", "2011.5", "-2011"})
            QTest::newRow(bad) << bad
                               << QString("\"%1\" nie jest poprawnym rokiem. Rok musi być liczbą od 1 do 9999.").arg(bad);
        // Spaces around a good year are accepted.
        QTest::newRow("2011") << " 2011 " << "";
    }
    void yearFilterRefusedOrApplied()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto exec = [&](const QString &sql) { QVERIFY2(!db().tryWrite(sql, {}), qPrintable(sql)); };
        // Two years whose remarks differ, so leaking rows from 2012 into a 2011 report would show.
        exec("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (1, 0, 2011, 100, 'budzet-2011')");
        exec("INSERT INTO BUDZET (IDBUDZET, CK, ROK, KWOTA, INNE) VALUES (2, 0, 2012, 200, 'budzet-2012')");
        // The window must be exposed before tab rects have geometry to click.
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTest::mouseClick(child<QToolButton>(main.get(), "SBRaporty"), Qt::LeftButton);
        QTabBar *pages = child<QTabWidget>(main.get(), "RaportyTab")->tabBar();
        // The page is chosen by clicking its tab, as a user would.
        QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(child<QTabWidget>(main.get(), "RaportyTab")->indexOf(child<QWidget>(main.get(), "RaportyTab2"))).center());
        QCOMPARE(child<QTabWidget>(main.get(), "RaportyTab")->currentWidget(), child<QWidget>(main.get(), "RaportyTab2"));
        typeInto(tab->rf2Rok, typed);
        for (const char *button : {"rap2RocznyBudzetSzkoleniowy", "rap2RocznyPlanSzkolen"}) {
            MessageBoxHookScope boxes;
            QStringList texts;
            // The step collects the printed texts and closes the preview. It waits up to 3000 ms.
            UserSteps::on("fPreview", [&](QWidget *w) {
                for (const auto &page : dm->lastPages().pages)
                    for (const auto &text : page.texts)
                        texts << text.text;
                QTest::keyClick(w, Qt::Key_Escape);
            }, 3000);
            click(child<QWidget>(main.get(), "RaportyTab2"), button);
            if (!refusal.isEmpty()) {
                QVERIFY2(texts.isEmpty(), button);
                QCOMPARE(boxes.records().size(), 1);
                QCOMPARE(boxes.records().first().text, refusal);
                // No preview came: its step must not act in a later test.
                UserSteps::cancelPending();
                continue;
            }
            QVERIFY2(!texts.isEmpty(), button);
            QVERIFY(boxes.records().isEmpty());
            QVERIFY2(texts.join("|").contains("Rok: 2011"), qPrintable(texts.join("|")));
            // Only the budget report has rows tagged by year to check.
            if (QByteArray(button) == "rap2RocznyBudzetSzkoleniowy") {
                QVERIFY2(texts.contains("budzet-2011"), qPrintable(texts.join("|")));
                QVERIFY(!texts.contains("budzet-2012"));
            }
        }
    }

    // A date of the organised trainings' page that names no real day, or is
    // typed in part, is refused by both reports of the page with the field
    // named, and neither runs; a real day runs and is named in the header.
    void organisedDateRefusedOrApplied_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // "" when the report runs
        // Messages use the program's date separator, so expected texts replace the dots with it.
        const QChar sep = TVtUtilities::dateSeparator();
        // Feb 30, Apr 31, day 00, month 13, and a two-digit year typed in part. Row names keep
        // dots.
        for (const auto &[typed, shown] : QList<std::pair<const char *, const char *>>{{"30022011", "30.02.2011"},
                                                                                      {"31042011", "31.04.2011"},
                                                                                      {"00012011", "00.01.2011"},
                                                                                      {"01132011", "01.13.2011"},
                                                                                      {"280220", "28.02.20"}})
            QTest::newRow(shown) << QString(typed) << QString(shown).replace('.', sep);
        QTest::newRow("28.02.2011") << "28022011" << "";
    }
    void organisedDateRefusedOrApplied()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto exec = [&](const QString &sql) { QVERIFY2(!db().tryWrite(sql, {}), qPrintable(sql)); };
        exec("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, "
             "TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) VALUES (1, 'BHP', 'B1', 0, 1, 9, 0, 10, 0, 0, 0, 0, 0, 'T')");
        // A training dated inside 01.01.2011 to 28.02.2011, so the good range has a row to print.
        exec("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, TRENER, "
             "LOKALIZACJA, OCENA, INNE, STATUS) VALUES (1, 1, 20110110, 20110111, 10, 0, 0, '0', 0, 'styczen', 'T')");
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTest::mouseClick(child<QToolButton>(main.get(), "SBRaporty"), Qt::LeftButton);
        QTabBar *pages = child<QTabWidget>(main.get(), "RaportyTab")->tabBar();
        QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(child<QTabWidget>(main.get(), "RaportyTab")->indexOf(child<QWidget>(main.get(), "RaportyTab4"))).center());
        QCOMPARE(child<QTabWidget>(main.get(), "RaportyTab")->currentWidget(), child<QWidget>(main.get(), "RaportyTab4"));
        // A valid start date, so only the end date can be the cause of a refusal.
        typeInto(child<QLineEdit>(main.get(), "rf4DataOd"), "01012011");
        typeInto(child<QLineEdit>(main.get(), "rf4DataDo"), typed);
        const QChar sep = TVtUtilities::dateSeparator();
        for (const char *button : {"rap4ZestawienieSzkolenZorganizowanych", "rap4ZestawienieSzkolenPracownikow"}) {
            MessageBoxHookScope boxes;
            QStringList texts;
            UserSteps::on("fPreview", [&](QWidget *w) {
                for (const auto &page : dm->lastPages().pages)
                    for (const auto &text : page.texts)
                        texts << text.text;
                QTest::keyClick(w, Qt::Key_Escape);
            }, 3000);
            click(child<QWidget>(main.get(), "RaportyTab4"), button);
            if (!shown.isEmpty()) {
                QVERIFY2(texts.isEmpty(), button);
                QCOMPARE(boxes.records().size(), 1);
                QCOMPARE(boxes.records().first().text,
                         QString("Data do: \"%1\" nie jest poprawną datą. Wpisz istniejący dzień w postaci dd%2mm%2rrrr.")
                             .arg(shown, QString(sep)));
                // Focus goes back to the refused field.
                QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(main.get(), "rf4DataDo"));
                UserSteps::cancelPending();
                continue;
            }
            QVERIFY2(!texts.isEmpty(), button);
            QVERIFY(boxes.records().isEmpty());
            const QString range = QString("Data: 01.01.2011 - 28.02.2011").replace('.', sep);
            QVERIFY2(texts.join("|").contains(range), qPrintable(texts.join("|")));
        }
    }

    // A report of more than 50 pages asks first, with about how many pages
    // it will take: "Nie" shows nothing, "Tak" shows every page.
    void longReportAsksFirst()
    {
        // H gives 0..99 and T gives 0..29, so I = H*30 + T + 1 yields 3000 distinct trainings,
        // 1..3000.
        QVERIFY(!db().tryWrite(
            "INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, "
            "TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) "
            "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 99), "
            "T AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM T WHERE X < 29), "
            "N AS (SELECT H.X * 30 + T.X + 1 AS I FROM H CROSS JOIN T) "
            "SELECT I, 'Szkolenie ' || I, 'S' || I, 0, 1, 9, 0, 10, 0, 0, 0, 0, 0, 'T' FROM N",
            {}));
        tab->activate();
        MessageBoxHookScope boxes;
        int shown = 0;
        // Counts previews that opened and closes each one, so the click returns.
        auto previewCloses = [&shown](QWidget *preview) {
            ++shown;
            preview->close();
        };

        // The queued answer plays "Nie" to the page-count question.
        MessageBoxTestHook::queueAnswer(false);
        UserSteps::on("fPreview", previewCloses, 3000);
        click(child<QWidget>(main.get(), "RaportyTab1"), "rap1KatalogSzkolen");
        // A consumed answer proves the question was asked.
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Pytanie"));
        const QString question = MessageBoxTestHook::lastText();
        QVERIFY2(question.startsWith("Raport zajmie około ") && question.endsWith(" stron. Czy mimo to przygotować "
                                                                                 "wydruk? Mniej stron dadzą filtry."),
                 qPrintable(question));
        QCOMPARE(shown, 0);
        // No preview came, so the step is withdrawn before the next click.
        UserSteps::cancelPending();

        MessageBoxTestHook::queueAnswer(true);
        // With "Tak" queued, the preview is awaited and closed.
        UserSteps::on("fPreview", previewCloses);
        click(child<QWidget>(main.get(), "RaportyTab1"), "rap1KatalogSzkolen");
        QCOMPARE(shown, 1);
        const int pages = dm->lastPages().pageCount();
        QVERIFY(pages > 50);
        // The estimate from the first pages is close to the real count.
        const int estimate = question.section(' ', 3, 3).toInt();
        // Allowed error is a tenth of the real count; for 120 pages, estimates from 108 to 132
        // pass.
        QVERIFY2(qAbs(estimate - pages) <= pages / 10, qPrintable(QString("%1 / %2").arg(estimate).arg(pages)));
    }
};

// Creates the application and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(TestReportsTab)
#include "tst_reports_tab.moc"
