// The "Macierz szkoleń" page of the requirements tab, driven as a user
// would: its filters, what each cell shows and in which colours, the header
// counts, where a double click leads, the sheet it saves and the pages it
// prints, over a demonstration database with a small fixture of its own.

#include "app/BrowseModules.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "data/fb/Win1250.h"
#include "modules/RequirementsModule.h"
#include "modules/TrainingMatrixModel.h"
#include "modules/TrainingMatrixPage.h"
#include "modules/uSzkoleniaPrompt.h"
#include "modules/uWymagania.h"
#include "reports/TrainingMatrixPrint.h"
#include "reports/uDMRaporty.h"
#include "support/MessageBoxTestSupport.h"
#include "support/ModuleFixture.h"
#include "support/UserSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Shown = TrainingMatrixModel::Shown;

// The dates are day numbers counted from the day of the run, so the states and texts checked stay
// the same on any day.
int today() { return TVtUtilities::todayNumber(); }
int inDays(int days) { return TVtUtilities::addDays(today(), days); }
// The text form of a day number, used to build the expected cell texts.
QString date(int number) { return TVtUtilities::dateTextOfNumber(number, true); }

// Cost group 9001, position 9002 and category 9003 belong to the fixture
// alone. Trainings MX01..MX12 are required for the cost group, except MX07,
// required for the position. Adamski (T001) holds the position, Bielska
// (T002) does not, Cichy (T003) holds it but has left. Position 9009, held
// by nobody, has a long name, as real positions often have.
QStringList fixtureSql()
{
    // Run once in initTestCase, before the main window opens; each statement must succeed on its
    // own.
    QStringList sql{
        "INSERT INTO SLOWNIKI VALUES (9001, 'CKNUM', 'GK macierzy', '')",
        "INSERT INTO SLOWNIKI VALUES (9002, 'STANO', 'Stanowisko macierzy', '')",
        "INSERT INTO SLOWNIKI VALUES (9003, 'ZASZE', 'Kategoria macierzy', '')",
        "INSERT INTO SLOWNIKI VALUES (9009, 'STANO', 'Specjalista do spraw bezpieczeństwa i higieny pracy oraz "
        "ochrony przeciwpożarowej zakładu produkcyjnego', '')",
        "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
        "VALUES ('T001', 'Adam', 'Adamski', 9001, 9002, 9003, ' ')",
        "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
        "VALUES ('T002', 'Beata', 'Bielska', 9001, 0, 9003, ' ')",
        "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, STATUS) "
        "VALUES ('T003', 'Cezary', 'Cichy', 9001, 9002, 9003, 'T')",
    };
    // Training 9100+i gets the symbol MX plus i padded to two digits, so i = 7 gives "MX07".
    for (int i = 1; i <= 12; ++i) {
        sql << QStringLiteral("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, MAXOSOB, RWAZNOSC, "
                              "CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, OCENA, STATUS) VALUES (%1, "
                              "'Szkolenie macierzy %2', 'MX%3', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T')")
                   .arg(9100 + i)
                   .arg(i)
                   .arg(i, 2, 10, QChar('0'));
        // The requirement row holds training, cost group and position: i = 7 gives (9407, 9107, 0,
        // 9002, 0, ''), and every other i gives cost group 9001 and position 0.
        sql << QStringLiteral("INSERT INTO WYMAGANIA VALUES (%1, %2, %3, %4, 0, '')")
                   .arg(9400 + i)
                   .arg(9100 + i)
                   .arg(i == 7 ? 0 : 9001)
                   .arg(i == 7 ? 9002 : 0);
    }
    // Runs: finished ("T") long ago, or not yet finished (" ") in a month.
    auto run = [&sql](int id, int training, bool finished) {
        // Finished runs get fixed day numbers long past; unfinished ones run from 20 to 21 days
        // ahead, which is what the "plan" texts expect.
        const int from = finished ? 20200101 : inDays(20);
        const int to = finished ? 20200102 : inDays(21);
        sql << QStringLiteral("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, ORGANIZATOR, "
                              "TRENER, OCENA, STATUS) VALUES (%1, %2, %3, %4, 0, 0, 0, 0, '%5')")
                   .arg(id)
                   .arg(training)
                   .arg(from)
                   .arg(to)
                   .arg(finished ? "T" : " ");
    };
    // Participant row: employee, run, valid-until day number (0 where the cell reads
    // "bezterminowo") and presence 'T' or ' '.
    auto took = [&sql](int id, const QString &nrew, int runId, int validUntil, bool present) {
        sql << QStringLiteral("INSERT INTO UCZESTNICY VALUES (%1, '%2', %3, 0, 9001, %4, 0, 0, '', '%5')")
                   .arg(id)
                   .arg(nrew)
                   .arg(runId)
                   .arg(validUntil)
                   .arg(present ? "T" : " ");
    };
    // MX01 is valid for both employees, MX02 without an end, MX03 ends within the 30 warning days,
    // MX04 has expired, MX06 has only an unfinished run, and MX07 has an expired run plus a
    // planned one; MX05 and MX08..MX12 have no rows, so they are missing.
    run(9201, 9101, true);
    took(9301, "T001", 9201, inDays(400), true);  // valid
    took(9311, "T002", 9201, 0, true);            // valid without end
    run(9202, 9102, true);
    took(9302, "T001", 9202, 0, true);
    run(9203, 9103, true);
    took(9303, "T001", 9203, inDays(10), true);  // expiring
    run(9204, 9104, true);
    took(9304, "T001", 9204, inDays(-10), true);  // expired
    run(9206, 9106, false);
    took(9306, "T001", 9206, 0, false);  // missing, but planned
    run(9207, 9107, true);
    took(9307, "T001", 9207, inDays(-100), true);  // expired, and planned
    run(9208, 9107, false);
    took(9308, "T001", 9208, 0, false);
    return sql;
}

}  // namespace

// One main window, page and fixture serve all tests, set up in initTestCase; filters left by one
// test stay on the page, so each test sets the ones it needs through showWith.
class TestTrainingMatrixPage : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TDMRaporty> reports;
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::unique_ptr<TfWymagania> form;
    TrainingMatrixPage *page = nullptr;  // owned by the main window
    // Created after the window is shown and deleted first in cleanupTestCase; cleanup() fails a
    // test if it collected anything during it.
    MessageBoxHookScope *boxes = nullptr;

    QTableView *grid() { return page->macierzGrid; }
    // Its matrix() gives the employees in the order of the grid's rows.
    const TrainingMatrixModel &model() { return page->model(); }

    // Page 1 of wymaganiaZakladki is the matrix; page 0 is the list of requirements.
    void openMatrix()
    {
        QTest::mouseClick(main->SBWymagania, Qt::LeftButton);
        openPage(main.get(), 1, "wymaganiaZakladki");
        QCOMPARE(main->wymaganiaZakladki->currentWidget(), main->macierzPage);
    }

    // The page's filters as a user sets them, then "Pokaż".
    void showWith(const QString &ck, const QString &position, const QString &category, const QString &employee,
                  bool dismissed)
    {
        // An empty text clicks the list's clear button instead of choosing, so a filter left by an
        // earlier test is removed.
        auto set = [this](QComboBox *list, const QString &clear, const QString &text) {
            if (text.isEmpty())
                click(main->macierzPage, clear);
            else
                chooseFromList(list, text);
        };
        set(page->macierzCK, "macierzBezCK", ck);
        set(page->macierzStanowisko, "macierzBezStanowiska", position);
        set(page->macierzKategoria, "macierzBezKategorii", category);
        // The employee filter is always cleared first, and only then is the number or the list
        // text typed, if one is given.
        click(main->macierzPage, "macierzBezPracownika");
        if (!employee.isEmpty())
            typeText(page->macierzPracownik->lineEdit(), employee);
        // The check box toggles on each click, so it is clicked only when its state differs from
        // the one wanted.
        if (page->macierzZwolnieni->isChecked() != dismissed)
            tick(main->macierzPage, "macierzZwolnieni");
        click(main->macierzPage, "macierzPokaz");
    }

    // Read from the model's matrix, not the row headers, so each entry is the employee number
    // alone.
    QStringList rowNumbers()
    {
        QStringList numbers;
        for (const TrainingMatrix::Employee &e : model().matrix().employees)
            numbers << e.nrew;
        return numbers;
    }

    // A column header reads "MX01\n0/2"; the first line is the training symbol.
    QStringList columnSymbols()
    {
        QStringList symbols;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            symbols << grid()->model()->headerData(c, Qt::Horizontal).toString().section('\n', 0, 0);
        return symbols;
    }

    int columnOf(const QString &symbol) { return int(columnSymbols().indexOf(symbol)); }

private slots:
    // ostrzegajDni = 30 is set before any matrix is read: MX03, ending in 10 days, falls inside it
    // and is expiring, MX01, ending in 400, does not, and the legend reads "(30 dni)".
    void initTestCase()
    {
        TSettings::current().ostrzegajDni = 30;
        QVERIFY(openDatabase());
        for (const QString &sql : fixtureSql())
            QVERIFY2(!db().tryWrite(sql, {}), qPrintable(sql));
        openMainWindow();
        reports = std::make_unique<TDMRaporty>(db(), main.get());
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        form = std::make_unique<TfWymagania>(db(), *biblioteka, *picker);
        installRequirementsModule(*browse, *main, db(), *form);
        // Created with new and not deleted here: the main window owns it and deletes it in
        // closeMainWindow().
        page = new TrainingMatrixPage(*main, db(), *reports);
        QVERIFY(showMainWindow());
        boxes = new MessageBoxHookScope;
        // Tests start with the matrix page showing.
        openMatrix();
    }

    // The hook scope goes first, then the forms and reports, and the main window with the page
    // last.
    void cleanupTestCase()
    {
        delete boxes;
        form.reset();
        picker.reset();
        reports.reset();
        closeMainWindow();
    }

    // Anything the hook scope recorded as a failure during the test fails it here.
    void cleanup() { QVERIFY(boxes->failures().isEmpty()); }

    void toolbarFollowsThePage()
    {
        QTest::mouseClick(main->SBWymagania, Qt::LeftButton);
        openPage(main.get(), 0, "wymaganiaZakladki");
        QVERIFY(main->bottomEditPanel->isVisible());
        QVERIFY(main->SBDodaj->isVisible());
        // On page 0 the requirements module is active and its edit panel is shown.
        QCOMPARE(browse->activeModule()->name, QString("requirements"));
        openPage(main.get(), 1, "wymaganiaZakladki");
        // Nothing of the register is offered over the matrix.
        QVERIFY(!main->bottomEditPanel->isVisible());
        // With the matrix showing no module is active, so the toolbar offers nothing that would
        // act on the register.
        QCOMPARE(browse->activeModule(), nullptr);
        openPage(main.get(), 0, "wymaganiaZakladki");
        QVERIFY(main->bottomEditPanel->isVisible());
        QVERIFY(main->SBEdytuj->isVisible());
        // Leaves the matrix page showing for the tests that follow.
        openPage(main.get(), 1, "wymaganiaZakladki");
    }

    void filters_data()
    {
        QTest::addColumn<QString>("ck");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("columns");
        // Cost group 9001 covers all three employees; Cichy has left and is listed only when the
        // dismissed are included.
        QTest::newRow("cost group") << "GK macierzy" << "" << "" << "" << false << QStringList{"T001", "T002"} << 12;
        QTest::newRow("with the dismissed")
            << "GK macierzy" << "" << "" << "" << true << QStringList{"T001", "T002", "T003"} << 12;
        // Twelve columns still: Adamski is also in cost group 9001, which requires MX01..MX12
        // except MX07, and the position adds MX07.
        QTest::newRow("position") << "" << "Stanowisko macierzy" << "" << "" << false << QStringList{"T001"} << 12;
        QTest::newRow("position, dismissed")
            << "" << "Stanowisko macierzy" << "" << "" << true << QStringList{"T001", "T003"} << 12;
        QTest::newRow("category") << "" << "" << "Kategoria macierzy" << "" << false << QStringList{"T001", "T002"}
                                  << 12;
        // Not covered by the position's requirement, so MX07 is no column.
        QTest::newRow("typed number") << "" << "" << "" << "T002" << false << QStringList{"T002"} << 11;
        // The text of an entry picked from the list must select the same employee as the typed
        // number.
        QTest::newRow("picked employee")
            << "" << "" << "" << "Bielska Beata (T002)" << false << QStringList{"T002"} << 11;
    }

    void filters()
    {
        QFETCH(QString, ck);
        QFETCH(QString, position);
        QFETCH(QString, category);
        QFETCH(QString, employee);
        QFETCH(bool, dismissed);
        QFETCH(QStringList, rows);
        QFETCH(int, columns);
        showWith(ck, position, category, employee, dismissed);
        QCOMPARE(rowNumbers(), rows);
        QCOMPARE(grid()->model()->columnCount(), columns);
        // MX01 is the first column in every case, with or without MX07.
        QCOMPARE(columnSymbols().constFirst(), QString("MX01"));
    }

    void unknownEmployeeNumberIsRefused()
    {
        showWith("GK macierzy", "", "", "", false);
        // Records are cleared so that lastTitle and lastText refer to this click alone.
        MessageBoxTestHook::clearRecords();
        typeText(page->macierzPracownik->lineEdit(), "X999");
        click(main->macierzPage, "macierzPokaz");
        QCOMPARE(MessageBoxTestHook::lastTitle(), QString("Uwaga"));
        QVERIFY(MessageBoxTestHook::lastText().contains("X999"));
        // What was shown stays.
        QCOMPARE(rowNumbers(), (QStringList{"T001", "T002"}));
        // The unknown number is cleared again after the refusal.
        click(main->macierzPage, "macierzBezPracownika");
    }

    void cellsShowStateTextAndColours_data()
    {
        QTest::addColumn<QString>("nrew");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("valid") << "T001" << "MX01" << int(Shown::Valid) << "do " + date(inDays(400));
        QTest::newRow("valid without end") << "T002" << "MX01" << int(Shown::Valid) << "bezterminowo";
        QTest::newRow("expiring") << "T001" << "MX03" << int(Shown::Expiring) << "do " + date(inDays(10));
        QTest::newRow("expired") << "T001" << "MX04" << int(Shown::Expired) << "wygasło " + date(inDays(-10));
        QTest::newRow("missing") << "T001" << "MX05" << int(Shown::Missing) << "brak";
        // "plan " and the run's first and last days joined by an en dash (U+2013).
        QTest::newRow("planned") << "T001" << "MX06" << int(Shown::Planned)
                                 << "plan " + date(inDays(20)) + QChar(0x2013) + date(inDays(21));
        // Adamski's MX07 has an expired run and a planned one; the planned run decides the cell.
        QTest::newRow("planned over expired")
            << "T001" << "MX07" << int(Shown::Planned) << "plan " + date(inDays(20)) + QChar(0x2013) + date(inDays(21));
        // Bielska lacks position 9002, so MX07 does not apply to her and the cell is empty.
        QTest::newRow("not required") << "T002" << "MX07" << int(Shown::NotRequired) << "";
    }

    void cellsShowStateTextAndColours()
    {
        QFETCH(QString, nrew);
        QFETCH(QString, symbol);
        QFETCH(int, shown);
        QFETCH(QString, text);
        showWith("GK macierzy", "", "", "", false);
        const int row = int(rowNumbers().indexOf(nrew));
        const int column = columnOf(symbol);
        QVERIFY(row >= 0 && column >= 0);
        const QModelIndex cell = grid()->model()->index(row, column);
        QCOMPARE(cell.data().toString(), text);
        QCOMPARE(cell.data(TrainingMatrixModel::ShownRole).toInt(), shown);
        // Each state has a fixed background; a missing training is plain white.
        const QHash<int, QColor> backgrounds{{int(Shown::Valid), QColor("#c6efce")},
                                             {int(Shown::Expiring), QColor("#ffdf8a")},
                                             {int(Shown::Expired), QColor("#ffb3b3")},
                                             {int(Shown::Missing), QColor(Qt::white)},
                                             {int(Shown::Planned), QColor("#bdd7f5")},
                                             {int(Shown::NotRequired), QColor("#e4e4e4")}};
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), backgrounds.value(shown));
        QVERIFY(cell.data(Qt::ForegroundRole).value<QColor>().isValid());
        // The tooltip names the employee as "(number)", the training and the state's name from
        // shownName.
        const QString tip = cell.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("(" + nrew + ")") && tip.contains("Szkolenie macierzy")
                     && tip.contains(TrainingMatrixModel::shownName(Shown(shown))),
                 qPrintable(tip));
    }

    // A header counts the cells in need over the trainings required, and the status line sums
    // them.
    void headersCountCellsInNeed()
    {
        showWith("GK macierzy", "", "", "", false);
        const QAbstractItemModel *m = grid()->model();
        // Adamski: twelve required, MX04 and MX07 expired, MX05 and MX06
        // and MX08..MX12 missing.
        QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QString("Adamski Adam (T001)  9/12"));
        // Bielska: MX07 does not apply, so 11 are required; only MX01 is valid, so 10 are in need.
        // Added to Adamski's 9 this gives the 19 in the status line.
        QCOMPARE(m->headerData(1, Qt::Vertical).toString(), QString("Bielska Beata (T002)  10/11"));
        QCOMPARE(m->headerData(columnOf("MX01"), Qt::Horizontal).toString(), QString("MX01\n0/2"));
        // Expiring (MX03) is not counted as in need, while planned cells (MX06, MX07) are; MX07's
        // column is 1/1 because it applies to Adamski alone.
        QCOMPARE(m->headerData(columnOf("MX05"), Qt::Horizontal).toString(), QString("MX05\n2/2"));
        QCOMPARE(m->headerData(columnOf("MX07"), Qt::Horizontal).toString(), QString("MX07\n1/1"));
        QCOMPARE(page->macierzStan->text(), QString("Pracowników: 2, szkoleń: 12, do uzupełnienia: 19"));
        // Legend labels are named macierzLegenda followed by the state's number.
        QVERIFY(child<QLabel>(main->macierzPage, QString("macierzLegenda%1").arg(int(Shown::Expiring)))
                    ->text()
                    .contains("(30 dni)"));
    }

    void doubleClickOpensWhatIsBehindTheCell_data()
    {
        QTest::addColumn<QString>("nrew");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<qint64>("participant");
        QTest::addColumn<qint64>("runsOf");
        // A cell backed by a participant row opens that row's key, a missing cell lists the runs
        // of its training (9105 for MX05), and a cell not required opens nothing.
        QTest::newRow("valid") << "T001" << "MX01" << qint64(9301) << qint64(0);
        QTest::newRow("expired") << "T001" << "MX04" << qint64(9304) << qint64(0);
        QTest::newRow("planned") << "T001" << "MX06" << qint64(9306) << qint64(0);
        QTest::newRow("missing") << "T001" << "MX05" << qint64(0) << qint64(9105);
        QTest::newRow("not required") << "T002" << "MX07" << qint64(0) << qint64(0);
    }

    void doubleClickOpensWhatIsBehindTheCell()
    {
        QFETCH(QString, nrew);
        QFETCH(QString, symbol);
        QFETCH(qint64, participant);
        QFETCH(qint64, runsOf);
        // Category 9003 is held by Adamski and Bielska, and Cichy has left, so the same two rows
        // are shown as with the cost group.
        showWith("", "", "Kategoria macierzy", "", false);
        qint64 opened = 0, runs = 0;
        // Both callbacks are replaced by ones that only record the key, so no window opens, and
        // they are cleared again at the end.
        page->openParticipant = [&opened](qint64 key) { opened = key; };
        page->showRunsOf = [&runs](qint64 training) { runs = training; };
        const QModelIndex cell = grid()->model()->index(int(rowNumbers().indexOf(nrew)), columnOf(symbol));
        // Scrolled into view first, so the centre of visualRect is a point inside the viewport.
        grid()->scrollTo(cell);
        const QPoint at = grid()->visualRect(cell).center();
        // A double click is a press, a release and the second press.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(opened, participant);
        QCOMPARE(runs, runsOf);
        page->openParticipant = nullptr;
        page->showRunsOf = nullptr;
    }

    void exportSavesTheMatrixAsShown_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("sheet") << "macierz.csv";
        QTest::newRow("workbook") << "macierz.xlsx";
    }

    void exportSavesTheMatrixAsShown()
    {
        QFETCH(QString, fileName);
        showWith("GK macierzy", "", "", "", false);
        // A folder of its own: a file already there would be proposed again.
        const QString path = t->env().path(QStringLiteral("%1/%2").arg(QTest::currentDataTag(), fileName));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QString proposed;
        // Records the proposed name, points the dialog at the folder, types the data row's name
        // and accepts through invokeMethod instead of a button.
        UserSteps::on("CSVFileName", [&](QWidget *modal) {
            auto *dialog = static_cast<QFileDialog *>(modal);
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            proposed = name->text();
            dialog->setDirectory(QFileInfo(path).absolutePath());
            name->clear();
            QTest::keyClicks(name, fileName);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(main->macierzPage, "macierzDoCSV");
        // Both rows are proposed "macierz.csv"; the workbook is chosen only by the extension
        // typed.
        QCOMPARE(proposed, QString("macierz.csv"));
        QCOMPARE(MessageBoxTestHook::lastText(), QString("Eksport zakończony poprawnie"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (fileName.endsWith(".xlsx")) {
            // An .xlsx workbook is a ZIP archive, which begins with "PK".
            QVERIFY(bytes.startsWith("PK"));
            return;
        }
        // The sheet is Windows-1250 text with CRLF line ends, semicolon separators and quoted
        // fields: a header and the two employees give three lines.
        const QStringList lines = fb::win1250::decode(bytes.constData(), bytes.size()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // The header's line break becomes a space, so "MX01\n0/2" is saved as "MX01 0/2".
        QVERIFY2(lines.at(0).startsWith("\"Pracownik\";\"MX01 0/2\";\"MX02 1/2\";"), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith("\"Adamski Adam (T001)  9/12\";\"do " + date(inDays(400)) + "\";\"bezterminowo\""),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains("\"Bielska Beata (T002)  10/11\";\"bezterminowo\";\"brak\""),
                 qPrintable(lines.at(2)));
        // Twelve separators: the employee column plus twelve training columns.
        QCOMPARE(lines.at(1).count(';'), 12);
    }

    // On a wide window the three lists share the width: a short entry is
    // never cut while the longest list takes the room.
    void filterListsShareTheWidth()
    {
        const QSize before = main->size();
        main->resize(1280, before.height());
        // QTRY waits until the layout has followed the resize before any width is read.
        QTRY_COMPARE(main->width(), 1280);
        QTRY_VERIFY(page->macierzCK->width() > 250);
        const QList<QComboBox *> lists{page->macierzCK, page->macierzStanowisko, page->macierzKategoria};
        // Each of the three lists must be within 2 px of the position list's width.
        for (QComboBox *list : lists)
            QVERIFY2(qAbs(list->width() - page->macierzStanowisko->width()) <= 2,
                     qPrintable(QString("%1: %2 / %3").arg(list->objectName()).arg(list->width())
                                    .arg(page->macierzStanowisko->width())));
        // The old size is restored for the tests that follow.
        main->resize(before);
    }

    void printSplitsColumnsOverPages()
    {
        showWith("GK macierzy", "", "", "", false);
        QString seen;
        // The preview opens modally; its title is kept and the window closed so the click returns.
        UserSteps::on("fPreview", [&seen](QWidget *preview) {
            seen = preview->windowTitle();
            preview->close();
        });
        click(main->macierzPage, "macierzDrukuj");
        QCOMPARE(seen, QString("Wydruk z programu Trenova"));
        const ReportEngine::PreparedReport &pages = reports->lastPages();
        // With ten columns per page, twelve trainings need two pages: MX01..MX10, then MX11 and
        // MX12.
        QCOMPARE(TrainingMatrixPrint::columnsPerPage(), 10);
        QCOMPARE(pages.pageCount(), 2);
        QVERIFY(pages.pageSize.width() > pages.pageSize.height());
        // Joins one page's texts with '|' so a page can be searched as one string.
        auto textsOf = [&pages](int page) {
            QStringList texts;
            for (const ReportEngine::PlacedText &t : pages.pages.at(page).texts)
                texts << t.text;
            return texts.join('|');
        };
        const QString first = textsOf(0), second = textsOf(1);
        // Each page repeats the employee column, the legend and the filters line.
        for (const QString &page : {first, second}) {
            QVERIFY(page.contains("Adamski Adam (T001)  9/12"));
            QVERIFY(page.contains("Pracownik"));
            QVERIFY(page.contains("Legenda:"));
            QVERIFY(page.contains("kończy się (30 dni)"));
            QVERIFY(page.contains("Filtry: GK: GK macierzy"));
        }
        // Headers are the symbol plus a line break, so "MX10\n" cannot be matched by a longer or
        // shorter symbol's text.
        QVERIFY(first.contains("MX10\n") && !first.contains("MX11\n"));
        QVERIFY(second.contains("MX11\n") && second.contains("MX12\n") && !second.contains("MX01\n"));
        QVERIFY(first.contains("Szkolenia 1–10 z 12 (część 1 z 2)"));
        // The legend: each name stands whole beside its sample cell, clear
        // of the next sample.
        const QList<ReportEngine::PlacedText> &texts = pages.pages.at(0).texts;
        // The legend's texts are placed in a row at the same top as "Legenda:".
        qreal legendTop = -1;
        for (const ReportEngine::PlacedText &t : texts)
            if (t.text == "Legenda:")
                legendTop = t.rect.top();
        QVERIFY(legendTop > 0);
        QList<ReportEngine::PlacedText> row;
        // The row is gathered by top position within 0.01, the layout's own unit.
        for (const ReportEngine::PlacedText &t : texts)
            if (qAbs(t.rect.top() - legendTop) < 0.01)
                row << t;
        QSet<QString> found;
        for (const QString name : {"ważne", "kończy się (30 dni)", "wygasło", "brak", "plan", "nie wymagane"}) {
            for (const ReportEngine::PlacedText &t : std::as_const(row)) {
                if (t.text != name)
                    continue;
                found.insert(name);
                QFont font = t.font;
                // Measured at 1000 px and scaled to the text's point size, then points to mm: an
                // advance of 3000 at 1000 px in a 10 pt font needs 3 × 10 × 25.4 / 72 ≈ 10.58 mm.
                font.setPixelSize(1000);
                const qreal needed = QFontMetricsF(font).horizontalAdvance(name) / 1000.0 * t.font.pointSizeF() * 25.4 / 72;
                QVERIFY2(t.rect.width() >= needed, qPrintable(name));
                // Any text starting right of this name must start at least 0.99 beyond its right
                // edge, so the name never touches the next sample.
                for (const ReportEngine::PlacedText &other : std::as_const(row))
                    if (other.rect.left() > t.rect.left())
                        QVERIFY2(other.rect.left() >= t.rect.right() + 0.99, qPrintable(name + " / " + other.text));
            }
        }
        // All six state names are found in the legend row.
        QCOMPARE(found.size(), 6);
        QVERIFY(second.contains("Szkolenia 11–12 z 12 (część 2 z 2)"));
        QVERIFY(second.contains("Strona 2"));
        QVERIFY(first.contains("do " + date(inDays(400))));
        // A planned run's dates take three lines of their cell, and the row
        // grows to hold them.
        int planned = 0;
        // Page 1 has two planned cells, Adamski's MX06 and MX07; each needs a cell taller than 8
        // to hold three lines.
        for (const ReportEngine::PlacedText &t : pages.pages.at(0).texts)
            if (t.text.startsWith("plan " + date(inDays(20)))) {
                ++planned;
                QVERIFY2(t.rect.height() > 8, qPrintable(QString::number(t.rect.height())));
            }
        QCOMPARE(planned, 2);
    }

    // The next user sees neither the last user's filters nor the matrix
    // read with them; the page reads afresh when shown again.
    void newLoginForgetsFiltersAndMatrix()
    {
        // Sets an employee and the dismissed box, so the reset below has something to forget.
        showWith("GK macierzy", "", "", "T001", true);
        QCOMPARE(rowNumbers(), QStringList{"T001"});
        // Resetting the browse state, as at a new login, empties the grid and every filter.
        db().resetBrowseState();
        QCOMPARE(grid()->model()->rowCount(), 0);
        for (QComboBox *list : {page->macierzCK, page->macierzStanowisko, page->macierzKategoria, page->macierzPracownik})
            QVERIFY(list->currentText().isEmpty());
        QVERIFY(!page->macierzZwolnieni->isChecked());
        // Showing the page reads afresh with empty filters: more than two employees, and Cichy
        // hidden because the dismissed box is off.
        openMatrix();
        QVERIFY(grid()->model()->rowCount() > 2);
        QVERIFY(!rowNumbers().contains("T003"));
    }

    // A requirement deleted on the list leaves the matrix as soon as its
    // page is shown again, with the filters it showed; no "Pokaż" needed.
    void matrixIsReadAgainAfterAWrite()
    {
        // Set here and kept for any later test, since this class has no init().
        setRights({5, 6});
        showWith("GK macierzy", "", "", "", false);
        QVERIFY(columnSymbols().contains("MX12"));
        const QString counts = page->macierzStan->text();
        QTest::mouseClick(main->SBWymagania, Qt::LeftButton);
        openPage(main.get(), 0, "wymaganiaZakladki");
        QTableView *list = main->wymaganiaGrid;
        int row = -1;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString().contains("Szkolenie macierzy 12"))
                row = r;
        QVERIFY(row >= 0);
        list->setCurrentIndex(list->model()->index(row, 0));
        // The window must be active and the list focused so that the Delete key reaches the list
        // through focusWidget().
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        list->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
        // The deletion's question is answered yes; the count of 0 then proves it was asked and
        // used.
        MessageBoxTestHook::queueAnswer(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
        // Showing the page again reads it with the filters still set, and without MX12.
        openMatrix();
        QCOMPARE(page->macierzCK->currentText(), QString("GK macierzy"));
        QVERIFY(!columnSymbols().contains("MX12"));
        QVERIFY(page->macierzStan->text() != counts);
        // What the page shows after the read is the same as what "Pokaż" gives.
        const QStringList shown = columnSymbols() << page->macierzStan->text();
        click(main->macierzPage, "macierzPokaz");
        QCOMPARE(columnSymbols() << page->macierzStan->text(), shown);
        // Requirement 9412 is restored so the fixture again has MX12.
        QVERIFY(!db().tryWrite("INSERT INTO WYMAGANIA VALUES (9412, 9112, 9001, 0, 0, '')", {}));
    }

    void largeMatrixOpensAndScrollsAtOnce()
    {
        // Built in memory and set on the model directly: 10000 × 200 gives two million cells, all
        // valid.
        TrainingMatrix::Matrix big;
        big.today = today();
        for (int e = 0; e < 10000; ++e)
            big.employees.append({QStringLiteral("N%1").arg(e, 5, 10, QChar('0')), QStringLiteral("Pracownik %1").arg(e),
                                  false, 200, 0});
        for (int c = 0; c < 200; ++c)
            big.trainings.append({c + 1, QStringLiteral("S%1").arg(c), QStringLiteral("Szkolenie %1").arg(c), 10000, 0});
        // The cells form one flat list of employees × trainings; size_t keeps the product in the
        // type assign() takes.
        big.cells.assign(size_t(10000) * 200, TrainingMatrix::Cell{TrainingMatrix::CellState::Valid, false, 20991231});
        QElapsedTimer clock;
        clock.start();
        auto *m = static_cast<TrainingMatrixModel *>(grid()->model());
        m->setMatrix(std::move(big));
        QCoreApplication::processEvents();
        // Scrolling to both ends and grabbing the view forces the last cells to be laid out and
        // painted within the one second.
        grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
        grid()->horizontalScrollBar()->setValue(grid()->horizontalScrollBar()->maximum());
        grid()->grab();
        const qint64 ms = clock.elapsed();
        qInfo("10000 x 200 shown and scrolled to its end in %lld ms", ms);
        QVERIFY(ms < 1000);
        QCOMPARE(grid()->model()->index(9999, 199).data().toString(), "do " + date(20991231));
        // Printing all of it is asked about first; "Nie" prints nothing.
        MessageBoxTestHook::queueAnswer(false);
        QVERIFY(!UserSteps::opensModal([this] { click(main->macierzPage, "macierzDrukuj"); }));
        QCOMPARE(MessageBoxTestHook::records().constLast().kind, MessageBoxTestHook::Kind::Question);
        // The question gives an estimate of the page count.
        QVERIFY2(MessageBoxTestHook::lastText().contains("około 7420 stron"), qPrintable(MessageBoxTestHook::lastText()));
        // "Pokaż" reads the fixture's matrix from the database again in place of the large one.
        click(main->macierzPage, "macierzPokaz");
    }
};

// QTEST_MAIN creates the QApplication the main window and the dialogs need.
QTEST_MAIN(TestTrainingMatrixPage)
#include "tst_training_matrix_page.moc"
