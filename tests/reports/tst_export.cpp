// Saving grids as CSV sheets and Excel workbooks, and the column sums, from
// the main window's toolbar against a demonstration database from the
// program's own script, driven as a user drives them.

#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "import/uImportPracownik.h"
#include "modules/EmployeesModule.h"
#include "modules/PlanModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "modules/uPlanSzkolen.h"
#include "modules/uSzkoleniaPrompt.h"
#include "reports/GridExport.h"
#include "reports/TableCommands.h"
#include "reports/TVtExportToCSV.h"
#include "reports/XlsxExport.h"
#include "reports/uSumy.h"
#include "support/HostileFiles.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Encodes text as Windows-1250, the encoding the CSV writer is expected to use, so expected byte
// strings with Polish letters can be compared byte for byte.
QByteArray cp1250(const QString &text) { return QStringEncoder("windows-1250").encode(text); }

// Returns an empty array when the file cannot be opened, so a missing file simply compares unequal
// to any non-empty expected content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next file dialog: notes what it proposed, goes to the folder
// and types the name.
void chooseFile(const QString &path, QString *proposed = nullptr, QString *title = nullptr,
                std::function<void()> beforeAccepting = {})
{
    // The handler acts on whichever modal window opens next; a window that is not a file dialog
    // with a "fileNameEdit" field is closed rather than answered, so it cannot leave the
    // triggering click waiting.
    onNextModalWindow([=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        // The suggested name and the title are read before the field is cleared, because clearing
        // would lose the name the program proposed.
        if (proposed)
            *proposed = name->text();
        if (title)
            *title = dialog->windowTitle();
        // The folder is set first and only the bare file name is typed, key by key as a user
        // would, so the dialog resolves that name against this folder.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        name->clear();
        QTest::keyClicks(name, QFileInfo(path).fileName());
        // Runs after the name is typed but before acceptance, which lets a caller change the file
        // system while the dialog is still open; unwritableFileIsReported removes the target
        // folder here.
        if (beforeAccepting)
            beforeAccepting();
        // Accepting through the meta-object ends the dialog with the typed name without locating
        // and clicking its button.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// What Python's own readers make of a file: "csv" reads a sheet written in
// Windows-1250 with ";", "xlsx" reads the first sheet with openpyxl. The
// rows as JSON, each cell as [value, type, number format, bold].
QJsonArray pythonRead(const QString &kind, const QString &path)
{
    // For "xlsx" the returned array ends with an object holding the sheet title, the frozen-pane
    // cell and the column widths, not a row, so callers read rows from index 0 and this object
    // with last(). Dates become "YYYY-MM-DD" strings so JSON can carry them, while the type slot
    // keeps the original Python type name.
    static const char *script = R"(
import csv, json, sys, datetime
kind, path = sys.argv[1], sys.argv[2]
rows = []
if kind == 'csv':
    with open(path, newline='', encoding='cp1250') as f:
        rows = [[[c, 'str', '', False] for c in r] for r in csv.reader(f, delimiter=';')]
else:
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    out = {'title': ws.title, 'freeze': ws.freeze_panes, 'widths': [ws.column_dimensions[chr(65 + i)].width for i in range(ws.max_column)]}
    for r in ws.iter_rows():
        cells = []
        for c in r:
            v = c.value
            if isinstance(v, datetime.datetime):
                v = v.strftime('%Y-%m-%d')
            cells.append([v, type(c.value).__name__, c.number_format, bool(c.font.b)])
        rows.append(cells)
    rows.append(out)
print(json.dumps(rows))
)";
    QProcess python;
    // The system interpreter, where the Debian packages install their modules.
    python.start("/usr/bin/python3", {"-c", script, kind, path});
    // A timeout after 60 s or a non-zero exit prints the interpreter's stderr and yields an empty
    // array, so later row-count comparisons fail instead of reading garbage.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Keeps only the value slot of each cell; toVariant().toString() gives numbers as text and a JSON
// null as an empty string.
QStringList texts(const QJsonArray &row)
{
    QStringList list;
    for (const QJsonValue &cell : row)
        list << cell.toArray().at(0).toVariant().toString();
    return list;
}

}  // namespace

// Each test builds its forms in start() and the fixture's main window, then tears them down in
// cleanup(), so no window or database state carries over between test functions.
class TestExport : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfOsobowa> card;
    // The plan form receives the picker by reference, so the picker must outlive it; cleanup
    // resets planForm before picker.
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::unique_ptr<TfPlanSzkolen> planForm;
    // Built last in start(), after the modules are installed into browse, and reset first in
    // cleanup().
    std::unique_ptr<TableCommands> commands;

    // Looked up by object name on every call because the main window is recreated for each test.
    QTableView *grid() { return child<QTableView>(main.get(), "osobowaGrid"); }

    // Order matters: the database must be open before the forms built on db(), the modules must be
    // installed before TableCommands is made over the same browse and host, and the window is
    // shown last. A failed QVERIFY here returns from start() only; the failure is still recorded.
    void start(bool withDemoData = true)
    {
        QVERIFY(openDatabase(withDemoData));
        openMainWindow();
        card = std::make_unique<TfOsobowa>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        planForm = std::make_unique<TfPlanSzkolen>(db(), *biblioteka, *picker);
        installEmployeesModule(*browse, main->host(), db(), *card);
        installPlanModule(*browse, main->host(), db(), *planForm);
        installDictionaries(main->host(), *biblioteka, *browse);
        commands = std::make_unique<TableCommands>(*browse, main->host(), db());
        QVERIFY(showMainWindow());
    }

    void openRegister()
    {
        // The group button must be clicked before the page button; the check confirms the stacked
        // widget really switched to the register page.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBSlowniki"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(main.get(), "SBOsobowa"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(main.get(), "SlZakladki")->currentWidget(), child<QWidget>(main.get(), "slOsobowa"));
    }

    void openPlan()
    {
        QTest::mouseClick(child<QToolButton>(main.get(), "SBBudzet"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(main.get(), "SBPlanSzkolen"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(main.get(), "pbZakladki")->currentWidget(), child<QWidget>(main.get(), "pbPlanSzkolen"));
    }

    // "do CSV" with the file typed in the save dialog.
    void exportTo(const QString &path, QString *proposed = nullptr, QString *title = nullptr,
                  std::function<void()> beforeAccepting = {})
    {
        // Records are cleared so that lastTitle() and lastText() afterwards refer only to this
        // export; the dialog handler is registered before the click because the dialog opens
        // during it.
        MessageBoxTestHook::clearRecords();
        chooseFile(path, proposed, title, std::move(beforeAccepting));
        QTest::mouseClick(main->SBcsv, Qt::LeftButton);
    }

    // The first row holds the header titles, the rest the display text of each row as the model
    // presents it, which is exactly what the CSV export is compared against.
    TextTable shownTable()
    {
        TextTable table;
        QStringList titles;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
        table << titles;
        for (int r = 0; r < grid()->model()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid()->model()->columnCount(); ++c)
                row << grid()->model()->index(r, c).data().toString();
            table << row;
        }
        return table;
    }

    // Sum and count of the query, as the sums window writes them.
    QStringList direct(const QString &sql)
    {
        // The query must return the count first and a possibly NULL sum second; a NULL sum, as
        // when no row matches, becomes 0.00, so COUNT 0 with SUM NULL gives {"0", "0.00"}, the
        // same as the sums window shows. No result row gives an empty list.
        auto rows = db().helperQuery(sql, {}, 1);
        if (!rows || rows->rowCount() == 0)
            return {};
        return {QString::number(rows->integer(0, 0)), QString::number(rows->isNull(0, 1) ? 0.0 : rows->floating(0, 1), 'f', 2)};
    }

    void typeYear(const QString &year)
    {
        QLineEdit *field = child<QLineEdit>(main.get(), "filtrPlanSzkolenRok");
        // Focus moves to the plan grid after typing; the callers check the grid's row count right
        // afterwards, so the filter is expected to be applied by then.
        field->setFocus();
        typeInto(field, year);
        child<QTableView>(main.get(), "planSzkolenGrid")->setFocus();
    }

private slots:
    void initTestCase() { new TVtUtilities; }

    // Both separators are fixed to '.' so expected texts such as "12.50" and "05.03.2024" do not
    // depend on the machine's settings; the timeout counter is zeroed so cleanup's check sees only
    // this test's timeouts.
    void init()
    {
        setRights({4, 9, 10});
        TVtUtilities::setDecimalSeparator('.');
        TVtUtilities::setDateSeparator('.');
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
    }

    void cleanup()
    {
        MessageBoxTestHook::disable();
        // Forms are released before the main window is closed, and cleanup then requires that no
        // user step is left pending and none timed out.
        commands.reset();
        planForm.reset();
        picker.reset();
        card.reset();
        closeMainWindow();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    void sheetFormat_data()
    {
        QTest::addColumn<TextTable>("table");
        QTest::addColumn<QByteArray>("bytes");
        // Every cell is quoted, cells are joined with ';' with none after the last, and each line
        // ends in CRLF; a quote is doubled, so a"b;c becomes "a""b;c".
        QTest::newRow("titles only") << TextTable{{"A", "B"}} << QByteArray("\"A\";\"B\"\r\n");
        QTest::newRow("one column, no separator") << TextTable{{"Kwota"}, {"12.50"}}
                                                  << QByteArray("\"Kwota\"\r\n\"12.50\"\r\n");
        QTest::newRow("decimal comma inside its quotes") << TextTable{{"1234,50", "x"}}
                                                         << QByteArray("\"1234,50\";\"x\"\r\n");
        QTest::newRow("quote doubled, separator kept") << TextTable{{"a\"b;c"}} << QByteArray("\"a\"\"b;c\"\r\n");
        QTest::newRow("Polish letters in Windows-1250") << TextTable{{"Zażółć gęślą jaźń"}}
                                                        << "\"" + cp1250("Zażółć gęślą jaźń") + "\"\r\n";
    }

    void sheetFormat()
    {
        QFETCH(TextTable, table);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TVtExportToCSV::format(table), bytes);
    }

    void quotesSurviveARoundTripThroughPython()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cytaty.csv");
        // Python's csv reader, with ';' and cp1250, must get back every cell unchanged, including
        // doubled quotes, separators inside quotes and the empty last cell.
        const TextTable table{{"Nazwa", "Opis"}, {"Szkolenie \"BHP\"", "a;b \"c\" ;\"d"}, {"Łódź", ""}};
        QVERIFY(TVtExportToCSV::write(table, path));
        const QJsonArray rows = pythonRead("csv", path);
        QCOMPARE(rows.size(), table.size());
        for (int r = 0; r < table.size(); ++r)
            QCOMPARE(texts(rows.at(r).toArray()), table.at(r));
    }

    void registerSavedAsShownKeepingTheCurrentRow()
    {
        start();
        openRegister();
        // Row 4 is selected by clicking its second column, so the test can check that exporting
        // moves neither the view's current row nor the dataset's.
        const QModelIndex fourth = grid()->model()->index(4, 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(fourth).center());
        QCOMPARE(grid()->currentIndex().row(), 4);
        const QString path = t->env().path("pracownicy.csv");
        QString proposed, title;
        exportTo(path, &proposed, &title);
        QCOMPARE(title, QStringLiteral("Eksportuj dane do arkusza .CSV"));
        QCOMPARE(proposed, QStringLiteral("Pracownicy.csv"));
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Informacja"));
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Eksport zakończony poprawnie"));
        QCOMPARE(grid()->currentIndex().row(), 4);
        QCOMPARE(db().DBFEmployees->currentRow(), 4);

        const TextTable shown = shownTable();
        // Fourteen lines: the title line plus the thirteen employees of the demonstration data.
        QCOMPARE(shown.size(), 14);
        QCOMPARE(readBytes(path), TVtExportToCSV::format(shown));

        // The import reads the sheet back letter for letter.
        TfImportPracownik import(db());
        // A "no" answer is queued before loading, so any question asked while the sheet loads is
        // answered rather than left waiting.
        MessageBoxTestHook::queueAnswer(false);
        import.loadSheet(path);
        QCOMPARE(import.sheet()->rowCount(), shown.size());
        for (int r = 0; r < shown.size(); ++r)
            for (int c = 0; c < shown.at(r).size(); ++c)
                QCOMPARE(import.sheet()->cell(r, c), shown.at(r).at(c));
    }

    void emptyRegisterWritesTheTitleLineOnly()
    {
        start(false);
        openRegister();
        QCOMPARE(grid()->model()->rowCount(), 0);
        const QString path = t->env().path("pusta.csv");
        exportTo(path);
        // With no demonstration data only the column titles are written, still in Windows-1250 and
        // ending in CRLF.
        QCOMPARE(readBytes(path), cp1250("\"Zw.?\";\"Nr ewid.\";\"Nazwisko\";\"Gr. kosztów\";\"Stanowisko\";"
                                         "\"Kat. zaszereg.\";\"Inne\"\r\n"));
    }

    void unwritableFileIsReported()
    {
        start();
        openRegister();
        // The folder goes away (a drive pulled out) while the dialog is open.
        const QString folder = t->env().path("pendrive");
        QVERIFY(QDir().mkpath(folder));
        exportTo(folder + "/pracownicy.csv", nullptr, nullptr, [folder] { QDir(folder).removeRecursively(); });
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Nie udało się wyeksportować danych"));
        // After the failure message the register still shows all thirteen rows.
        QCOMPARE(grid()->model()->rowCount(), 13);
    }

    // A link, a FIFO or a folder at the chosen name is refused for both
    // kinds of sheet: what a link points to stays as it was, nothing is
    // left beside the name, and the user hears that the export failed.
    void aPlantedNameIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        // Row labels take the entry at the kind's numeric value, so this array follows the order
        // of HostileFiles::Kind.
        const char *names[] = {"FIFO", "link to /dev/zero", "link to another file", "", "folder"};
        for (HostileFiles::Kind kind : HostileFiles::ForWriters)
            for (const char *suffix : {"csv", "xlsx"})
                QTest::addRow("%s, %s", names[kind], suffix) << int(kind) << QString(suffix);
    }
    void aPlantedNameIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        const auto k = HostileFiles::Kind(kind);
        start();
        openRegister();
        const QString folder = t->env().path("arkusze");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/pracownicy." + suffix;
        const QString decoy = t->env().path("cudzy.txt");
        QVERIFY(HostileFiles::plant(k, path, decoy, "cudza treść"));
        QString error;
        {
            // The save is scoped by a HangGuard because, under POSIX, opening a FIFO for writing
            // blocks while nothing reads it.
            const HangGuard guard("saving a sheet");
            QVERIFY(!GridExport::save(grid(), path, &error));
        }
        // The error must name the path; the listing must hold only the planted name, so no
        // temporary or side file is left in the folder.
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(HostileFiles::unchanged(k, path, decoy, "cudza treść"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"pracownicy." + suffix});
    }

    void nameNearTheSystemLimitIsWritten()
    {
        start();
        openRegister();
        // 250 bytes with the extension, as long as a name may be.
        const QString base = t->env().path(QString(245, QLatin1Char('p')));
        for (const QString &path : {base + ".csv", base + ".xlsx"}) {
            QString error;
            QVERIFY2(GridExport::save(grid(), path, &error), qPrintable(error));
            QVERIFY(QFileInfo(path).size() > 0);
        }
    }

    void workbookHoldsTheSameCells()
    {
        start();
        openRegister();
        const QString path = t->env().path("pracownicy.xlsx");
        exportTo(path);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Eksport zakończony poprawnie"));
        const QJsonArray rows = pythonRead("xlsx", path);
        const TextTable shown = shownTable();
        // One extra element because pythonRead appends the sheet information object after the
        // rows.
        QCOMPARE(rows.size(), shown.size() + 1);
        for (int r = 0; r < shown.size(); ++r) {
            QStringList expected = shown.at(r);
            QCOMPARE(texts(rows.at(r).toArray()), expected);
        }
        // The first header cell must be bold, and freezing at A2 keeps the title row in view while
        // scrolling.
        QVERIFY(rows.at(0).toArray().at(0).toArray().at(3).toBool());
        QCOMPARE(rows.last().toObject().value("freeze").toString(), QStringLiteral("A2"));
        // The sheet is named after the grid, not "Sheet1".
        QCOMPARE(rows.last().toObject().value("title").toString(), QStringLiteral("Pracownicy"));
    }

    void workbookKeepsAmountsAndDatesAsValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("plan.xlsx");
        const TextTable table{{"Szkolenie", "Cena", "Data od"}, {"BHP", "1234.50", "05.03.2024"}, {"Brak", "", ""}};
        using K = XlsxExport::Kind;
        // A name Excel could not take is made into one it can.
        QVERIFY(XlsxExport::write(table, {K::Text, K::Money, K::Date}, path, nullptr,
                                  "Plan szkoleń: 2024/2025 [wersja robocza]"));
        const QJsonArray rows = pythonRead("xlsx", path);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.last().toObject().value("title").toString(), QStringLiteral("Plan szkoleń_ 2024_2025 _wersja"));
        const QJsonArray cells = rows.at(1).toArray();
        // The Money cell holds the number 1234.5 with format "0.00", the Date cell "05.03.2024"
        // holds a real date read back as 2024-03-05 with format dd.mm.yyyy, and an empty money
        // cell stays empty rather than becoming 0.
        QCOMPARE(cells.at(1).toArray().at(0).toDouble(), 1234.5);
        QCOMPARE(cells.at(1).toArray().at(2).toString(), QStringLiteral("0.00"));
        QCOMPARE(cells.at(2).toArray().at(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(cells.at(2).toArray().at(2).toString(), QStringLiteral("dd.mm.yyyy"));
        QVERIFY(rows.at(2).toArray().at(1).toArray().at(0).isNull());
        const QJsonArray widths = rows.last().toObject().value("widths").toArray();
        // The first column must fit its header without growing past 20; the date column needs at
        // least 10 to show a full date.
        QVERIFY(widths.at(0).toDouble() >= 9 && widths.at(0).toDouble() < 20);
        QVERIFY(widths.at(2).toDouble() >= 10);
    }

    void sumsCoverTheFilteredRows()
    {
        start();
        openPlan();
        // The second column is a constant 0 only because direct() reads two columns; the earliest
        // year gives a filter that surely matches rows.
        const int year = int(direct("SELECT MIN(ROK), 0 FROM PLANSZKOLEN").value(0).toInt());
        QVERIFY(year > 0);
        typeYear(QString::number(year));
        const QStringList expected =
            direct(QStringLiteral("SELECT COUNT(*), SUM(CENA) FROM PLANSZKOLEN WHERE ROK=%1").arg(year));
        QVERIFY(expected.value(0).toInt() > 0);
        QCOMPARE(child<QTableView>(main.get(), "planSzkolenGrid")->model()->rowCount(), expected.value(0).toInt());
        // The filtered totals must differ from the whole table's, otherwise a sums window ignoring
        // the filter would still pass.
        QVERIFY(direct("SELECT COUNT(*), SUM(CENA) FROM PLANSZKOLEN") != expected);

        QTest::mouseClick(main->SBSuma, Qt::LeftButton);
        TfSumy *sums = commands->sums();
        QVERIFY(sums->isVisible());
        // The sums window is not modal, so it stays open while the user changes the filter, and a
        // second click reuses it.
        QVERIFY(!sums->isModal());
        QCOMPARE(sums->windowTitle(), QStringLiteral("Sumy dla tabeli Plan Szkoleń"));
        QCOMPARE(sums->titles(), (QStringList{"Ilość rekordów", "Cena"}));
        QCOMPARE(sums->values(), expected);

        // Given again with the window open: the same window, new values.
        typeYear("1999");
        QCOMPARE(child<QTableView>(main.get(), "planSzkolenGrid")->model()->rowCount(), 0);
        QTest::mouseClick(main->SBSuma, Qt::LeftButton);
        QCOMPARE(commands->sums(), sums);
        // Year 1999 matches nothing, giving count 0 and sum 0.00, which is the NULL handling in
        // direct().
        QCOMPARE(sums->values(), (QStringList{"0", "0.00"}));

        // The register counts its rows.
        openRegister();
        QTest::mouseClick(main->SBSuma, Qt::LeftButton);
        QCOMPARE(sums->windowTitle(), QStringLiteral("Sumy dla tabeli Pracownicy"));
        QCOMPARE(sums->titles(), (QStringList{"Ilość rekordów"}));
        QCOMPARE(sums->values(), (QStringList{"13"}));

        // A page without a list.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBSlowniki"), Qt::LeftButton);
        // With no list page active, sumActive() leaves an instruction in the title and a single
        // empty value; Escape then hides the window.
        commands->sumActive();
        QCOMPARE(sums->windowTitle(), QStringLiteral("Włącz odpowiednią tabelę i ponownie kliknij \"Przelicz sumy\""));
        QCOMPARE(sums->values(), QStringList{QString()});
        QTest::keyClick(sums->SumyGrid, Qt::Key_Escape);
        QVERIFY(!sums->isVisible());
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
