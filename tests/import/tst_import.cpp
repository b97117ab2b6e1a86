// The employee import: the sheet reader's rules, and the import window
// driven as a user drives it against a demonstration database from the
// program's own script.

#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "import/CsvSheet.h"
#include "import/uImportPracownik.h"
#include "ui/QtTranslations.h"
#include "support/HostileFiles.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTableView>
#include <QTreeView>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Drives the employee import as a user would and checks what the window shows and what reaches the
// PRACOWNICY table. Each window slot calls start() for a fresh TestDatabase and import window,
// writes a sheet into the test environment, loads it, assigns sheet columns to the lists, then
// presses verify and import and reads the status and remark cells, the message texts and the
// stored rows. Dialogs are answered ahead of the click that opens them: chooseFile queues a
// handler for the next file dialog, and MessageBoxTestHook holds queued yes/no answers and records
// every message shown. The static CsvSheet functions are tested directly through data-driven
// slots. init enables the hook before each slot; cleanup destroys the window before its database
// and checks that no queued step was left unused.
QByteArray cp1250(const QString &text) { return QStringEncoder("windows-1250").encode(text); }

// An unopenable file reads as an empty array, so a missing file and an empty one look alike here;
// the settings tests call QFile::exists separately for that reason.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the open succeeded and every byte was written; Truncate makes shorter content
// replace a longer file whole.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Answers the next file dialog with the name, typed as the user types it;
// `replace`: the file exists, and the dialog's question is answered yes.
void chooseFile(const QString &path, bool replace = false)
{
    // The handler runs on whatever modal window comes next; anything that is not a Qt file dialog
    // with its "fileNameEdit" field is closed, so the clicking test does not wait on it.
    onNextModalWindow([path, replace](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        // The user goes to the folder and types the name.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // Cleared first so a name the dialog proposes is not joined to the typed one.
        name->clear();
        QTest::keyClicks(name, QFileInfo(path).fileName());
        // The overwrite question is itself modal and opens during accept, so its handler must be
        // queued before accept is invoked.
        if (replace)
            onNextModalWindow([](QWidget *question) {
                auto *box = qobject_cast<QMessageBox *>(question);
                // A box without a Yes button, or any other window, is closed, which answers no.
                if (box && box->button(QMessageBox::Yes))
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                else
                    question->close();
            });
        // accept is a slot of QFileDialog; invoking it by name does what pressing the dialog's
        // confirm button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Remark given by verification when the number is already in the register.
const QString kExists = QStringLiteral("Pracownik o podanym numerze ewidencyjnym już istnieje");
// Remark given by the import itself when the sheet repeats a number among its own rows, as
// sameNumberTwiceAddsNothing expects.
const QString kDuplicate = QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym");

}  // namespace

// Acts on the first window of that name once it is shown, from the event
// loop's next turn, then removes itself.
class ShownWindowWatcher : public QObject {
public:
    ShownWindowWatcher(QString name, std::function<void(QWidget *)> action)
        : m_name(std::move(name)), m_action(std::move(action))
    {
    }
    // Installed on the application, the filter sees Show for every widget; it uninstalls itself at
    // the first match so a later window of the same name is left alone. The action waits for the
    // next event-loop turn so the Show is fully handled first, QPointer skips it if the window was
    // destroyed meanwhile, and the watcher deletes itself either way. Returning false never
    // swallows the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == m_name) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(static_cast<QWidget *>(watched))] {
                if (window)
                    m_action(window);
                deleteLater();
            });
        }
        return false;
    }

private:
    QString m_name;
    std::function<void(QWidget *)> m_action;
};

// Each slot owns its database through t and its window through w; both are created in start(), and
// cleanup() resets w first because the window was built on t's database.
class TestImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TfImportPracownik> w;

    TmyDataBase &db() { return t->db(); }

    // A failing QVERIFY here returns from start() only; the slot goes on, but the test is already
    // marked failed.
    void start()
    {
        t = std::make_unique<TestDatabase>(true);
        QVERIFY(t->isValid());
        installDatabaseMessageSink(db());
        w = std::make_unique<TfImportPracownik>(db());
        w->show();
        // Clicks are sent only after the window is exposed, so they reach visible widgets.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // With the default name each call overwrites arkusz.csv in the environment's folder, so a
    // test's second sheet needs its own name if the first must stay.
    QString sheetFile(const QByteArray &bytes, const QString &name = "arkusz.csv")
    {
        const QString path = t->env().path(name);
        writeBytes(path, bytes);
        return path;
    }

    // "Załaduj arkusz .CSV", the file chosen in the dialog; the question
    // about the previous configuration answered.
    void load(const QString &path, bool restore = false)
    {
        // Queued before the click; checking afterwards that no answer is pending proves the
        // question was actually asked and consumed.
        MessageBoxTestHook::queueAnswer(restore);
        chooseFile(path);
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
    }

    // Item k of list cbN means sheet column k; 0 is "Brak danych".
    void assign(const QList<int> &items)
    {
        for (int i = 0; i < items.size(); ++i) {
            // Focus is given first, as a user picks from a list; position i of items goes to
            // cb[i]. The tests read cb[0] as the number and cb[2] as the surname, so assign({1, 0,
            // 2}) takes the number from column 1, leaves cb[1] at "Brak danych" and the surname
            // from column 2.
            w->cb[size_t(i)]->setFocus();
            w->cb[size_t(i)]->setCurrentIndex(items[i]);
        }
    }

    void verify()
    {
        QVERIFY(w->zweryfikuj->isEnabled());
        // Records are cleared so lastText afterwards can only be this verification's verdict.
        MessageBoxTestHook::clearRecords();
        QTest::mouseClick(w->zweryfikuj, Qt::LeftButton);
    }

    void runImport()
    {
        QVERIFY(w->rozpocznij->isEnabled());
        MessageBoxTestHook::clearRecords();
        // The yes answers the confirmation question the import asks before it starts;
        // cutConnectionIsToldAndTheNextImportWorks counts that question among the three messages.
        MessageBoxTestHook::queueAnswer(true);
        QTest::mouseClick(w->rozpocznij, Qt::LeftButton);
    }

    // Status and remark are cells of the sheet model itself, in the columns it keeps for results.
    QString status(int row) { return w->sheet()->cell(row, w->sheet()->statusColumn()); }
    QString remark(int row) { return w->sheet()->cell(row, w->sheet()->remarkColumn()); }

    int employees()
    {
        auto rows = db().helperQuery("SELECT COUNT(*) FROM PRACOWNICY", {}, 1);
        // -1 when the query fails or yields no row, a value no real count can take, so a broken
        // query cannot pass a before/after comparison.
        return rows && rows->rowCount() ? int(rows->integer(0, 0)) : -1;
    }

    // PRACOWNICY as "NREW|IMIE|NAZWISKO|CK|STANOWISKO|KATEGORIA|INNE|STATUS".
    QString stored(const QString &nrew)
    {
        // The number is wrapped in brackets so blanks around it stay visible, e.g. " N1 " reads "[
        // N1 ]" while "N1" reads "[N1]".
        auto rows = db().helperQuery("SELECT '[' || NREW || ']', IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, INNE, "
                                     "STATUS FROM PRACOWNICY WHERE NREW=:NREW",
                                     {{"NREW", nrew}}, 1);
        // No row gives an empty string; importStoresRowsAsVerified uses that to show the skipped
        // header "Nr" was never stored.
        if (!rows || rows->rowCount() == 0)
            return {};
        QStringList values;
        for (int c = 0; c < rows->columnCount(); ++c)
            values << rows->text(0, c);
        return values.join('|');
    }

private slots:
    void init()
    {
        // Reset here because cleanup() requires it to be still zero after the slot.
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
        // Failures the hook reports become failures of the running test.
        MessageBoxTestHook::setFailureHandler([](const QString &why) { QFAIL(qPrintable(why)); });
    }

    void cleanup()
    {
        // Hidden before destruction, then the database goes, then the hook is disabled;
        // cancelPending() at zero means every queued window handler was used.
        if (w) {
            w->hide();
            w.reset();
        }
        t.reset();
        MessageBoxTestHook::disable();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // The tests run in the C locale, where Qt's file dialog alone writes
    // "100 bytes" and "07 Dec 2026 14:05": the sheet's folder is listed as
    // the program writes its own dates, with Polish units.
    void fileDialogListsInPolish()
    {
        // Qt's translations are installed before the window exists so its file dialog is built
        // with them.
        installQtTranslations(*qApp);  // as the program's start does
        start();
        const QString path = sheetFile(QByteArray(100, 'x'), "lista.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // A fixed modification time gives the listed date a known expected value.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 7), QTime(14, 5)), QFileDevice::FileModificationTime));
        }
        QString size, modified;
        onModalWindowNamed("OpenDialog1", [&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            auto *view = dialog ? dialog->findChild<QTreeView *>("treeView") : nullptr;
            if (view) {
                dialog->setDirectory(QFileInfo(path).absolutePath());
                QModelIndex row;
                // The dialog's file system model fills its rows asynchronously, so the row is
                // searched for until it appears.
                QTest::qWaitFor([&] {
                    const QAbstractItemModel *m = view->model();
                    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                        if (m->index(r, 0, view->rootIndex()).data().toString() == "lista.csv")
                            row = m->index(r, 0, view->rootIndex());
                    return row.isValid();
                });
                // In Qt's file dialog tree the columns are name, size, type and date modified;
                // column 1 is the size and column 3 the date.
                size = row.siblingAtColumn(1).data().toString();
                modified = row.siblingAtColumn(3).data().toString();
            }
            // Rejected, so no file is loaded and the window is left as it was.
            dialog->reject();
        });
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QCOMPARE(modified, QString("07.12.2026 14:05"));
        QCOMPARE(size, QString("100 B"));
    }

    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // Rows cover the quote rules: a quoted field may hold the separator, a pair of quotes in a
        // bare field is removed only once, a quote right before a separator closes a field, and a
        // quote that is never closed keeps the rest of the line.
        QTest::newRow("plain") << "a;b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted with separator inside") << "\"a;b\";c" << QStringList{"a;b", "c"};
        QTest::newRow("quoted last field") << "x;\"a;b\"" << QStringList{"x", "a;b"};
        QTest::newRow("letter, two quotes, letter") << "a\"\"b;c" << QStringList{"ab", "c"};
        QTest::newRow("two pairs: first removed only") << "a\"\"b\"\"c" << QStringList{"ab\"\"c"};
        QTest::newRow("empty line") << "" << QStringList{""};
        QTest::newRow("trailing separator") << "a;b;" << QStringList{"a", "b", ""};
        // Traced: the opening quote starts field one, the quote before the first ";" ends it as
        // "a", "b\"" keeps its quote because it was not opened by one, and "c" follows.
        QTest::newRow("quote right before a separator ends the field") << "\"a\";b\";c"
                                                                       << QStringList{"a", "b\"", "c"};
        QTest::newRow("unterminated quote keeps its last letter") << "\"abc;def" << QStringList{"abc;def"};
        QTest::newRow("lone quote") << "a;\"" << QStringList{"a", ""};
    }

    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(CsvSheet::splitLine(line, ';'), fields);
    }

    void decodeAndLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString polish = QStringLiteral("Łódź;Świętokrzyska");
        // A byte-order mark selects UTF-8, valid UTF-8 without it is still UTF-8, and anything
        // else is read as Windows-1250; a final line end adds no empty line, an empty line in
        // between is kept.
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + polish.toUtf8() << QStringList{polish};
        QTest::newRow("UTF-8") << polish.toUtf8() + "\r\n" << QStringList{polish};
        QTest::newRow("Windows-1250") << cp1250(polish + "\nb") << QStringList{polish, "b"};
        QTest::newRow("CR LF and LF, empty line kept") << QByteArray("a\r\n\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }

    void decodeAndLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(CsvSheet::lines(CsvSheet::decode(bytes)), lines);
    }

    void unreadableSheetIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A file of line ends only counts as empty; the other two rows are given as raw bytes in
        // hex.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("line ends only") << QByteArray("\r\n\n\r\n");
        QTest::newRow("UTF-16") << QByteArray::fromHex("fffe4e0031003b004b006f0073000d000a00");
        QTest::newRow("binary") << QByteArray::fromHex("504b03041400000008003b613b62");
    }

    void unreadableSheetIsRefused()
    {
        QFETCH(QByteArray, bytes);
        start();
        // A good two-column sheet is loaded first, so the test can show the refusal keeps it.
        load(sheetFile("a;b\r\n"));
        MessageBoxTestHook::clearRecords();
        chooseFile(sheetFile(bytes, "zly.csv"));
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        // Only one message: the refusal comes before the question about the sheet already loaded.
        QCOMPARE(MessageBoxTestHook::records().size(), 1);  // no question about a loaded sheet
        QVERIFY(MessageBoxTestHook::lastText().endsWith("Niepoprawny format arkusza .CSV"));
        // Nothing of it was taken: the sheet loaded before is still there.
        QCOMPARE(w->sheet()->cell(0, 1), QStringLiteral("b"));
        // Three items: "Brak danych" plus one per column of the two-column sheet.
        QCOMPARE(w->cb[0]->count(), 3);
        QVERIFY(w->zweryfikuj->isEnabled());
    }

    // Every list within the sheet's columns, and verification offered only
    // for a sheet of two columns or more.
    void checkListsFitTheSheet(bool verifiable)
    {
        // Each list either holds "Brak danych" alone or one item per sheet column plus it, e.g.
        // six items for five columns, and its current item never names a column past the last.
        for (QComboBox *list : w->cb)
            QVERIFY2(list->currentIndex() <= w->sheet()->sheetColumns() && list->count() <= w->sheet()->sheetColumns() + 1
                         && (list->count() == 1 || list->count() == w->sheet()->sheetColumns() + 1),
                     qPrintable(list->objectName()));
        QCOMPARE(w->zweryfikuj->isEnabled(), verifiable);
    }

    void listsNeverPointPastTheSheet()
    {
        start();
        const int before = employees();
        // A fresh window: no sheet to verify, whatever is ticked.
        tick(w.get(), "pominPierwszy");
        QVERIFY(w->pominPierwszy->isChecked());
        checkListsFitTheSheet(false);

        // One line of five columns, so "Kolumna #5" exists to be chosen.
        load(sheetFile("N1;Anna;Nowak;x;Jan\r\n", "piec.csv"));
        chooseFromList(w->cb[0], "Kolumna #5");
        chooseFromList(w->cb[2], "Kolumna #3");
        checkListsFitTheSheet(true);

        // A load refused for its separator leaves an empty grid.
        typeInto(w->separator->lineEdit(), QString());
        MessageBoxTestHook::clearRecords();
        chooseFile(t->env().path("piec.csv"));
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Niepoprawny separator kolumn!"));
        checkListsFitTheSheet(false);
        w->cb[1]->setFocus();
        // Key Down on a list of the empty grid must not reach a column that no longer exists.
        QTest::keyClick(w->cb[1], Qt::Key_Down);
        tick(w.get(), "pominPierwszy");
        checkListsFitTheSheet(false);

        // One column, "Nie czyść" ticked: the lists are those of this sheet.
        typeInto(w->separator->lineEdit(), ";");
        // A fresh window has "Nie czyść" ticked, yet a sheet with another column count still gets
        // lists of its own size.
        QVERIFY(w->nieCzysc->isChecked());
        load(sheetFile("N1\r\n", "jedna.csv"));
        // Two items: "Brak danych" and the one column.
        QCOMPARE(w->cb[0]->count(), 2);
        checkListsFitTheSheet(false);
        chooseFromList(w->cb[0], "Kolumna #1");
        chooseFromList(w->cb[2], "Kolumna #1");
        // Even with number and surname both assigned, a one-column sheet stays unverifiable.
        checkListsFitTheSheet(false);
        QCOMPARE(employees(), before);
    }

    void emptyNumberOrSurnameIsAnError()
    {
        start();
        const int before = employees();
        // Row three's number is a blank and a tab, row four's surname only blanks and tabs: both
        // count as missing. Row five lacks only the first name, which is allowed.
        load(sheetFile("N1;;Anna\r\n;Kos;Ewa\r\n \t;Kos;Ewa\r\nN4; \t ;Jan\r\nN5;Lis;\r\n"));
        assign({1, 3, 2});
        verify();
        const QStringList expected{"Brak nazwiska", "Brak numeru ewidencyjnego", "Brak numeru ewidencyjnego",
                                   "Brak nazwiska", ""};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(remark(row), expected[row]);
        // Only row five is free of errors, so exactly one employee is added.
        runImport();
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Operacja zakończona. Dodano wierszy: 1."));
        QCOMPARE(employees(), before + 1);
        // Group, position and category are unassigned and store -1, the other-field column is
        // empty and the status a single blank.
        QCOMPARE(stored("N5"), QStringLiteral("[N5]||Lis|-1|-1|-1|| "));
    }

    void verificationSaysWhatIsWrongWithEachRow()
    {
        start();
        // The first row is correct and each later row carries one fault: "0001" is already in the
        // demonstration register, "produkcja" differs from the valid "Produkcja" only in case, and
        // the last number has 21 characters.
        load(sheetFile(cp1250("N1;Anna;Nowak;;Produkcja;Magazynier;I - pracownicy fizyczni;x\r\n"
                              "0001;Jan;Kowalski;;;;;\r\n"
                              "N\"3;A;B;;;;;\r\n"
                              "N4;A;B;;produkcja;;;\r\n"
                              "N5;A;B;;;Nieznane;;\r\n"
                              "N6;A;B;;;; Zła ;\r\n"
                              "N7890123456789012345X;A;B;;;;;\r\n")));
        // Lists cb[3] to cb[7] take columns 4 to 8; column 5 is the cost group, 6 the position and
        // 7 the category, as the expected remarks show.
        assign({1, 2, 3, 4, 5, 6, 7, 8});
        verify();
        // The status column's title is shown whole.
        const int statusTitle = int(w->CSV->model()->columnCount()) - 2;
        QCOMPARE(w->CSV->model()->headerData(statusTitle, Qt::Horizontal).toString(), QString("Zaimportowano?"));
        // The margin of 4 pixels beyond the title's text width proves the title is not cut off.
        QVERIFY(w->CSV->columnWidth(statusTitle) > w->CSV->horizontalHeader()->fontMetrics().horizontalAdvance("Zaimportowano?") + 4);
        const QList<QPair<QString, QString>> expected{
            {"Ok", ""},
            {"Błędy", kExists},
            {"Błędy", "Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole"},
            {"Błędy", "Brak wskazanej grupy kosztów w słownikach"},
            {"Błędy", "Brak wskazanego stanowiska w słownikach"},
            {"Błędy", "Brak wskazanej kategorii zaszeregowania w słownikach"},
            {"Błędy", "Pole „Numer ewidencyjny” może mieć najwyżej 20 znaków"}};
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(status(row), expected[row].first);
            QCOMPARE(remark(row), expected[row].second);
        }
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Uwaga"));
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Wykryto błędy weryfikacji danych. Sprawdź komentarz "
                                                                "w kolumnie po prawo w tabeli .CSV"));
        // After verification, verify is disabled and import offered, even though rows have errors.
        QVERIFY(!w->zweryfikuj->isEnabled());
        QVERIFY(w->rozpocznij->isEnabled());

        // The two required lists, each left unassigned in turn.
        assign({0});
        QVERIFY(!w->rozpocznij->isEnabled());
        verify();
        QCOMPARE(remark(0), QStringLiteral("Brak numeru ewidencyjnego"));
        assign({1, 2, 0});
        verify();
        QCOMPARE(remark(0), QStringLiteral("Brak nazwiska"));
    }

    void importStoresRowsAsVerified()
    {
        start();
        const int before = employees();
        // Header line skipped; the number with blanks around it kept as it
        // is; the dismissal symbol compared without regard to a-z case but
        // with blanks; positions missing or unassigned become -1.
        load(sheetFile(cp1250("Nr;Imię;Nazwisko;Zw;Grupa;Stanowisko;Kategoria\r\n"
                              " N1 ;Zażółć;Gęślą-Jaźń;tak;Produkcja;Magazynier;I - pracownicy fizyczni\r\n"
                              "N2; Ewa ;Kos; TAK;;;\r\n"
                              "N3;Olga;Lis;nie;Logistyka;;\r\n")));
        // cb[3] takes the dismissal column 4, cb[4] to cb[6] group, position and category; cb[7]
        // is unassigned.
        assign({1, 2, 3, 4, 5, 6, 7, 0});
        // "TAK" also matches "tak" in row one; " TAK" in row two does not, because its leading
        // blank counts, and that row stores a blank status.
        w->symbolZW->setCurrentText("TAK");
        // Clicked at x 8, on the box itself, as a user clicks it.
        QTest::mouseClick(w->pominPierwszy, Qt::LeftButton, {}, QPoint(8, w->pominPierwszy->height() / 2));
        QVERIFY(w->pominPierwszy->isChecked());
        verify();
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Nie wykryto problemów. Arkusz .CSV wydaje się być "
                                                                "poprawny."));
        runImport();
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Operacja zakończona. Dodano wierszy: 3."));
        QCOMPARE(employees(), before + 3);
        // The number keeps its blanks; the dictionary fields store the entries' keys from the
        // demonstration database.
        QCOMPARE(stored(" N1 "), QStringLiteral("[ N1 ]|Zażółć|Gęślą-Jaźń|5|11|18||T"));
        // " Ewa " is stored as "Ewa", so the first name loses its blanks where the number keeps
        // them.
        QCOMPARE(stored("N2"), QStringLiteral("[N2]|Ewa|Kos|-1|-1|-1|| "));
        QCOMPARE(stored("N3"), QStringLiteral("[N3]|Olga|Lis|6|-1|-1|| "));
        // The skipped header row was neither verified nor imported.
        QCOMPARE(status(0), QString());
        QCOMPARE(remark(0), QString());
        QCOMPARE(stored("Nr"), QString());

        // Dictionary lists left unassigned import as -1 as well.
        load(sheetFile("Nr;Nazwisko\r\nN9;Sowa\r\n", "drugi.csv"));
        assign({1, 0, 2});
        verify();
        runImport();
        QCOMPARE(stored("N9"), QStringLiteral("[N9]||Sowa|-1|-1|-1|| "));
    }

    void utf8SheetReadAsUtf8()
    {
        start();
        // The byte-order mark makes the whole file UTF-8, including letters Windows-1250 lacks.
        load(sheetFile("\xEF\xBB\xBF" + QStringLiteral("N1;Zażółć\r\nN2;Жуков\r\n").toUtf8()));
        QCOMPARE(w->sheet()->cell(0, 1), QStringLiteral("Zażółć"));
        assign({1, 0, 2});
        verify();
        QCOMPARE(status(0), QStringLiteral("Ok"));
        // The Cyrillic surname is refused at verification, not discovered only when written.
        QCOMPARE(remark(1), QStringLiteral("Pole „Nazwisko” zawiera znaki, których baza danych nie przechowuje"));
    }

    // Numbers already in the register compare as the database compares
    // them: trailing blanks do not count, leading ones do, and a number the
    // database could not store is not taken by one that differs in that
    // letter.
    void takenNumbersCompareAsTheDatabaseDoes()
    {
        start();
        // tryWrite returning no error means the row was inserted; "N?1" holds the number as the
        // database would have stored one with an unstorable letter.
        QVERIFY(db().tryWrite("INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, INNE, STATUS) "
                              "VALUES ('N?1', 'A', 'B', -1, -1, -1, '', ' ')",
                              {}, true)
                 == std::nullopt);
        // "0001  " is taken, its trailing blanks not counting; " 0001" is free; "N?1" is taken;
        // "NЖ1" is not taken by "N?1" but cannot be stored.
        load(sheetFile(QStringLiteral("0001  ;Nowak\r\n 0001;Kos\r\nN?1;Lis\r\nNЖ1;Sowa\r\n").toUtf8()));
        assign({1, 0, 2});
        verify();
        const QStringList expected{kExists, "", kExists,
                                   "Pole „Numer ewidencyjny” zawiera znaki, których baza danych nie przechowuje"};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(remark(row), expected[row]);
    }

    void sameNumberTwiceAddsNothing()
    {
        start();
        const int before = employees();
        // Rows one and three share "N1", which neither the register nor verification flags.
        load(sheetFile("N1;Nowak\r\nN2;Kos\r\nN1;Lis\r\nN3;Wrona\r\n"));
        assign({1, 0, 2});
        verify();
        for (int row = 0; row < 4; ++row)
            QCOMPARE(status(row), QStringLiteral("Ok"));
        runImport();
        // The third row fails at import time, and the remark counts rows from 1.
        QCOMPARE(status(2), QStringLiteral("Błędy"));
        QCOMPARE(remark(2), kDuplicate);
        // Nothing of the import stayed: no row says it was imported.
        for (int row : {0, 1, 3}) {
            QCOMPARE(status(row), QStringLiteral("Nie"));
            // The whole import is rolled back, so the rows before and after the failing one are
            // all marked "Nie".
            QCOMPARE(remark(row), QStringLiteral("Nie zaimportowano: import wycofano z powodu błędu w wierszu 3"));
        }
        QCOMPARE(employees(), before);
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QStringLiteral("Operacja zakończona Podczas importu pojawiły się błędy. Prosze sprawdzić ich opis w "
                                "tabeli .CSV. Dodano wierszy: 0."));
    }

    void cutConnectionIsToldAndTheNextImportWorks()
    {
        start();
        const int before = employees();
        load(sheetFile("N1;Nowak\r\nN2;Kos\r\n"));
        assign({1, 0, 2});
        verify();
        // Another connection cuts this one off between verification and import.
        QVERIFY(OtherWorkstation(*t).cutOthers());
        runImport();
        const QList<MessageBoxTestHook::Record> said = MessageBoxTestHook::records();
        QCOMPARE(said.size(), 3);  // the question, the failure, the outcome
        QCOMPARE(said.at(1).title, QStringLiteral("Błąd bazy danych"));
        QVERIFY(said.at(1).text.startsWith("Połączenie z bazą danych zostało przerwane."));
        QCOMPARE(said.at(2).text, QStringLiteral("Operacja zakończona. Dodano wierszy: 0."));
        // No row was to blame, and none was imported.
        for (int row : {0, 1}) {
            QCOMPARE(status(row), QStringLiteral("Nie"));
            QCOMPARE(remark(row), QStringLiteral("Nie zaimportowano: import wycofano z powodu błędu bazy danych"));
        }
        // The same window and sheet import both rows once reconnected, and the results replace the
        // earlier "Nie" marks.
        runImport();
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Operacja zakończona. Dodano wierszy: 2."));
        QCOMPARE(status(0), QStringLiteral("Ok"));
        QCOMPARE(remark(1), QString());
        QCOMPARE(employees(), before + 2);
    }

    void secondSheetKeepsAssignmentsWhenAsked()
    {
        start();
        load(sheetFile("a;b;c\r\n", "trzy.csv"));
        // List cb[0] takes column 2 and cb[2] column 3 of a three-column sheet.
        assign({2, 0, 3});
        // Same column count with "Nie czyść" ticked: the assignments carry over and only the cells
        // change.
        load(sheetFile("d;e;f\r\n", "inne.csv"));
        QCOMPARE(w->cb[0]->currentIndex(), 2);
        QCOMPARE(w->cb[2]->currentIndex(), 3);
        QCOMPARE(w->sheet()->cell(0, 0), QStringLiteral("d"));
        // Four columns differ from three, so the lists reset and now hold five items.
        load(sheetFile("a;b;c;d\r\n", "cztery.csv"));
        QCOMPARE(w->cb[0]->currentIndex(), 0);
        QCOMPARE(w->cb[0]->count(), 5);
        // Unticked, even a sheet with the same column count resets the lists.
        w->nieCzysc->setChecked(false);
        assign({2});
        load(sheetFile("a;b;c;d\r\n", "znowu.csv"));
        QCOMPARE(w->cb[0]->currentIndex(), 0);
    }

    void configurationKeptBesideTheProgram()
    {
        const QString path = ImportSettings::fileName();
        const bool existed = QFile::exists(path);
        const QByteArray kept = readBytes(path);
        // The guard puts the settings file back, or removes it, when the slot leaves, also when a
        // failed check returns early.
        auto restore = qScopeGuard([&] {
            if (existed)
                writeBytes(path, kept);
            else
                QFile::remove(path);
        });
        start();
        load(sheetFile("a;b;c\r\n"));
        assign({3, 0, 1});
        w->symbolZW->setCurrentText("+");
        // Escape closes the window and asks whether to save the configuration; the queued yes
        // saves it.
        MessageBoxTestHook::queueAnswer(true);
        QTest::keyClick(w->CSV, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Czy zapamiętać konfigurację imporu?"));

        w->show();
        // Unticked, so the assignments can come only from the saved configuration and not from the
        // sheet loaded before.
        w->nieCzysc->setChecked(false);
        load(sheetFile("x;y;z\r\n", "nowy.csv"), true);
        QCOMPARE(w->cb[0]->currentIndex(), 3);
        QCOMPARE(w->cb[2]->currentIndex(), 1);
        QCOMPARE(w->symbolZW->currentText(), QStringLiteral("+"));
        QVERIFY(w->zweryfikuj->isEnabled());
    }

    // Restoring a configuration from a damaged settings file says so, in the
    // window and in the log, and leaves every list at "Brak danych".
    void damagedConfigurationIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("named");
        // The first row's list item is not a number; the second row's box holds a value other than
        // 0 or 1.
        QTest::newRow("list item no number") << QByteArray("[IMPORTS1]\r\ncb1=trzecia\r\ncb2=1\r\n")
                                             << QString("[IMPORTS1] cb1=trzecia");
        QTest::newRow("box neither 0 nor 1") << QByteArray("[IMPORTS1]\ncb1=2\npominPierwszy=tak\n")
                                             << QString("[IMPORTS1] pominPierwszy=tak");
    }
    void damagedConfigurationIsNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        const QString path = ImportSettings::fileName();
        const bool existed = QFile::exists(path);
        const QByteArray kept = readBytes(path);
        auto restore = qScopeGuard([&] {
            if (existed)
                writeBytes(path, kept);
            else
                QFile::remove(path);
        });
        // Written before the window exists, so the damaged file is what the restore reads.
        writeBytes(path, content);
        start();
        load(sheetFile("a;b;c\r\n"), true);
        const QString text = MessageBoxTestHook::lastText();
        QVERIFY2(text.startsWith("Ustawienia importu w pliku " + QDir::toNativeSeparators(path) + " są uszkodzone: "),
                 qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY(text.endsWith("Przyjęto ustawienia domyślne."));
        QVERIFY2(t->env().readErrorLog().contains(named), qPrintable(t->env().readErrorLog()));
        // All ListCount lists are checked, not only those named in the damaged file.
        for (int i = 0; i < TfImportPracownik::ListCount; ++i)
            QCOMPARE(w->cb[size_t(i)]->currentIndex(), 0);
        QVERIFY(!w->pominPierwszy->isChecked());
    }

    void cancelledImportLeavesDatabaseUnchanged()
    {
        start();
        const int before = employees();
        QByteArray sheet;
        // 6000 rows, enough for the import to be caught while its progress window is up.
        for (int i = 0; i < 6000; ++i)
            sheet += "K" + QByteArray::number(i) + ";Nazwisko;Produkcja\r\n";
        load(sheetFile(sheet));
        // cb[4] takes column 3, "Produkcja", a valid group, so every row verifies.
        assign({1, 0, 2, 0, 3});
        // No delay, so the progress window appears at once.
        w->progressDelayMs = 0;
        verify();
        QCOMPARE(status(5999), QStringLiteral("Ok"));
        bool cancelled = false;
        // The cancel is queued before the import starts and waits up to 20000 ms for the "postep"
        // window.
        waitForModal(
            "postep",
            [&cancelled](QWidget *modal) {
                auto *progress = qobject_cast<QProgressDialog *>(modal);
                if (progress) {
                    progress->cancel();
                    cancelled = true;
                }
            },
            20000);
        runImport();
        QVERIFY(cancelled);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Import przerwano. Nie dodano żadnego pracownika."));
        QCOMPARE(employees(), before);
    }

    // "Przerwij" clicked once, press and release at once as a quick click
    // delivers them, during the verification and during the import.
    void shortClickOnCancelStops()
    {
        start();
        const int before = employees();
        constexpr int kRows = 120000;
        QByteArray sheet;
        // Long enough for the progress window to take a click between two
        // of its updates (30 ms apart) on a fast machine.
        for (int i = 0; i < kRows; ++i)
            sheet += "K" + QByteArray::number(i) + ";Nazwisko;Produkcja\r\n";
        load(sheetFile(sheet));
        assign({1, 0, 2, 0, 3});
        w->progressDelayMs = 0;
        // The click comes as soon as the progress window is shown, at the
        // first moment the work lets the user act: however fast the work,
        // the window is on screen then.
        auto clickCancel = [](bool &clicked) {
            // Cancel is found as the window's push button and clicked only when visible.
            auto *watcher = new ShownWindowWatcher(QStringLiteral("postep"), [&clicked](QWidget *window) {
                auto *cancel = window->findChild<QPushButton *>();
                if (cancel && cancel->isVisible()) {
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    clicked = true;
                }
            });
            // Installed before the click that opens the window, since the watcher must be in place
            // when it shows.
            qApp->installEventFilter(watcher);
        };
        bool clicked = false;
        clickCancel(clicked);
        verify();
        QVERIFY(clicked);
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QStringLiteral("Weryfikację przerwano. Arkusz trzeba zweryfikować ponownie."));
        // A cancelled verification leaves the sheet unverified, so import is not offered.
        QVERIFY(!w->rozpocznij->isEnabled());

        // Run again without a watcher, so this verification finishes.
        verify();
        QCOMPARE(status(kRows - 1), QStringLiteral("Ok"));
        clicked = false;
        clickCancel(clicked);
        runImport();
        QVERIFY(clicked);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Import przerwano. Nie dodano żadnego pracownika."));
        QCOMPARE(employees(), before);

        // The screen and the saved log say that no row was imported.
        const QString undone = QStringLiteral("Nie zaimportowano: import przerwano");
        // First, middle and last rows, enough to show the mark reached the whole sheet.
        for (int row : {0, kRows / 2, kRows - 1}) {
            QCOMPARE(status(row), QStringLiteral("Nie"));
            QCOMPARE(remark(row), undone);
        }
        const QString log = t->env().path("wynik.csv");
        chooseFile(log);
        QTest::mouseClick(w->zapisz, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Arkusz wynikowy zapisano."));
        const QByteArray saved = readBytes(log);
        QVERIFY(!saved.contains("\"Ok\""));
        // Each of the kRows rows ends with the quoted "Nie" and its quoted remark in Windows-1250,
        // so the count proves every row was written with it.
        QCOMPARE(saved.count(cp1250("\"Nie\";\"" + undone + "\"\r\n")), kRows);
    }

    // A named pipe, a link to a zero-length target and a folder, each planted under the sheet's
    // name.
    void unsafeSheetIsRefused_data() { HostileFiles::addRows({HostileFiles::Fifo, HostileFiles::LinkToZero,
                                                               HostileFiles::Folder}); }

    void unsafeSheetIsRefused()
    {
        QFETCH(int, kind);
        start();
        load(sheetFile("a;b\r\n"));
        MessageBoxTestHook::clearRecords();
        const QString path = t->env().path("wrogi.csv");
        QVERIFY(HostileFiles::plant(HostileFiles::Kind(kind), path, t->env().path("cel")));
        {
            HangGuard guard("loading a hostile sheet");
            // Called directly rather than through the file dialog, so the file kind reaches
            // loadSheet unchanged.
            w->loadSheet(path);
        }
        QVERIFY(MessageBoxTestHook::lastText().contains("Błąd podczas otwierania pliku."));
        // The sheet loaded before is still there to verify.
        QCOMPARE(w->sheet()->cell(0, 1), QStringLiteral("b"));
        QVERIFY(w->zweryfikuj->isEnabled());
    }

    void menuOpensTheWindowAndThenTheRegister()
    {
        // Program-wide state is reset so this slot does not depend on earlier ones.
        ProgramStart::resetProgramState();
        // The main window is not shown: that would run the start-up.
        ProgramStart program;
        QString opened;
        // The window opens modal; Escape closes it, and the queued no answers the question about
        // saving the configuration.
        onModalWindowNamed("fImportPracownik", [&opened](QWidget *modal) {
            opened = modal->windowTitle();
            MessageBoxTestHook::queueAnswer(false);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        program.main.menuImportujPracownikow->trigger();
        QCOMPARE(opened, QStringLiteral("Import pracowników"));
        // After the window closes, the main window is expected on its dictionaries tab and the
        // personnel page.
        QCOMPARE(program.main.zakladki->currentWidget(), child<QWidget>(&program.main, "slownikiTab"));
        QCOMPARE(child<QStackedWidget>(&program.main, "SlZakladki")->currentWidget(), child<QWidget>(&program.main, "slOsobowa"));
    }

    void savedLogReadsBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QByteArray>("opening");
        // Cells with quotes anywhere, pairs of them, separators inside
        // quotes; a remark with a quote (the number "N\"4").
        const QString cells = QStringLiteral("Ząb;Łukasz \"Łuk\" Żółw;a\"b;q\"\r\n"
                                             "\"x;y\";a\"\"\"\"b;c\"\"d\"\"e;\"\"\r\n"
                                             "N\"4;\"\"\"\";\"\"\"\"\"\";\";\"\r\n"
                                             ";;;\r\n");
        // A Windows-1250 log begins with the quoted first title; a UTF-8 log begins with a
        // byte-order mark before it.
        QTest::newRow("Windows-1250") << cp1250(cells) << ";" << QByteArray("\"Kolumna #1\";");
        QTest::newRow("UTF-8, letters Windows-1250 lacks") << (cells + "Жуков;ü€;;\r\n").toUtf8() << ";"
                                                           << QByteArray("\xEF\xBB\xBF\"Kolumna #1\";");
        // Read with ",", quotes and ";" inside cells must still come back after the log is read
        // with ";".
        QTest::newRow("read with \",\"") << QByteArray("a;b,\"c;d\",\"\",e\"\r\n") << "," << QByteArray("\"Kolumna");
    }

    void savedLogReadsBackUnchanged()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, separator);
        QFETCH(QByteArray, opening);
        start();
        typeInto(w->separator->lineEdit(), separator);
        load(sheetFile(sheet));
        assign({1, 0, 2});
        verify();
        // What the grid showed after verification, titles and result columns included, is the
        // expected content of the reloaded log.
        const QList<QStringList> shown = w->sheet()->table();
        QVERIFY(shown.size() >= 2);
        QVERIFY(shown.at(1).size() >= 4);

        const QString log = t->env().path("wynik.csv");
        chooseFile(log);
        QTest::mouseClick(w->zapisz, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Arkusz wynikowy zapisano."));
        QVERIFY(readBytes(log).startsWith(opening));

        // The log is a sheet with ";": every cell of it, the titles and the
        // results included, comes back as it was shown.
        typeInto(w->separator->lineEdit(), ";");
        load(log);
        QCOMPARE(w->sheet()->rowCount(), shown.size());
        QCOMPARE(w->sheet()->sheetColumns(), shown.at(0).size());
        for (int row = 0; row < shown.size(); ++row)
            for (int column = 0; column < shown.at(row).size(); ++column)
                QCOMPARE(w->sheet()->cell(row, column), shown.at(row).at(column));
    }

    // The reason a log could not be written is said in Polish; the system's
    // own text is in the error log.
    void logThatCannotBeWrittenSaysWhyInPolish()
    {
        start();
        load(sheetFile("N1;Kos\r\n"));
        assign({1, 0, 2});
        verify();
        // The folder "brak" is never created, so the file cannot be opened for writing.
        const QString log = t->env().path("brak/wynik.csv");
        MessageBoxTestHook::clearRecords();
        w->saveLog(log);
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QStringLiteral("Wystąpił błąd podczas zapisu arkusza wynikowego. Nie można zapisać pliku %1: plik "
                                "lub folder nie istnieje").arg(log));
        // The system's own English text goes only to the error log.
        QVERIFY(t->env().readErrorLog().contains("No such file or directory"));
    }

    void logThatWouldNotReadBackIsRefused()
    {
        start();
        const QString log = t->env().path("wynik.csv");
        // Earlier content, to show the refused save leaves the file as it was.
        QVERIFY(writeBytes(log, "earlier"));
        // Read with ",", a cell may hold a quote right before ";", which no
        // sheet with ";" can hold.
        typeInto(w->separator->lineEdit(), ",");
        // Read with ",", the third cell holds a quote right before ";".
        load(sheetFile("N1,Kos,x\";y\r\n"));
        assign({1, 0, 2});
        verify();
        // The file exists, so the overwrite question is answered yes.
        chooseFile(log, true);
        QTest::mouseClick(w->zapisz, Qt::LeftButton);
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QStringLiteral("Wystąpił błąd podczas zapisu arkusza wynikowego. Komórki w wierszu 1, w kolumnie "
                                "„Kolumna #3” nie da się zapisać tak, by import odczytał ją bez zmian (znak końca "
                                "wiersza lub cudzysłów przed średnikiem)."));
        // The cell is refused before anything is written, so the earlier content survives.
        QCOMPARE(readBytes(log), QByteArray("earlier"));
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
