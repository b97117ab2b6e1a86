// The dictionary window and its entry dialog against a demonstration
// database from the program's own script, driven as a user drives them.

#include "access/LoginState.h"
#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using MessageBoxTestHook::Kind;

namespace {

// Keys passed to UserSteps::on that attach steps to the dictionary window and to the entry dialog.
const QString kWindow = QStringLiteral("fBiblioteka");
const QString kEntry = QStringLiteral("fEditBibliotekaAll");

// Reads column 0 only. That is the column whose header the tests compare with a dictionary's
// title, and the one holding the text the user types.
QString cellText(QTableView *grid, int row)
{
    return grid->model()->index(row, 0).data().toString();
}

// Collects column 0 of every model row, including rows scrolled out of view. Tests use this to
// find a row by its text with indexOf before clicking it.
QStringList gridTexts(QTableView *grid)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << cellText(grid, r);
    return texts;
}

// Scrolls first so that visualRect gives an on-screen rectangle. Clicking the cell's centre makes
// the row current, and the window's Edit, Copy and Delete act on the current row.
void clickRow(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 0);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Keeps the order in which the hook recorded the boxes, so a test can compare the whole sequence
// of questions asked.
QStringList titles(const QList<MessageBoxTestHook::Record> &records)
{
    QStringList list;
    for (const auto &r : records)
        list << r.title;
    return list;
}

}  // namespace

// init builds a fresh database, editor and window for every test function and every data row, and
// cleanup tears them down, so no test sees another's writes.
class TestDictionaries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // The editor is created before the window because the window's constructor takes a reference
    // to it. cleanup resets the window first for the same reason.
    std::unique_ptr<TfEditBibliotekaAll> editor;
    std::unique_ptr<TfBiblioteka> window;

    TmyDataBase &db() { return t->db(); }

    // Rows of SLOWNIKI as "OPIS|DODATKOWE" for one type, by key.
    QStringList stored(const QString &typ)
    {
        QStringList list;
        // Ordering by key lets tests compare whole lists, and, as they do with last(), find the
        // newest row at the end.
        auto rows = db().helperQuery("SELECT OPIS, DODATKOWE FROM SLOWNIKI WHERE TYP=:TYP ORDER BY IDSLOWNIKI",
                                     {{"TYP", typ}}, 1);
        // The rows check turns a null result from helperQuery into an empty list. An empty
        // DODATKOWE still yields a trailing "|", as in "Wiśniewski Marek|".
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
            list << rows->text(r, 0) + "|" + rows->text(r, 1);
        return list;
    }

    // Runs the steps inside the dictionary window opened at the position,
    // then closes it with its button.
    void inWindow(int position, const std::function<void()> &steps)
    {
        // Both flags are checked only after openAt returns. A QVERIFY inside the callback would
        // leave only the callback.
        bool ran = false, active = false;
        UserSteps::on(kWindow, [&](QWidget *) {
            ran = true;
            // The grid's keys are shortcuts of the active window; on a busy
            // machine the window may be on screen a moment before it is.
            active = QTest::qWaitForWindowActive(window.get());
            // A failing check inside steps returns only from steps. The close button is still
            // clicked, so openAt returns and the test can report the failure.
            steps();
            QTest::mouseClick(window->ZamknijButton, Qt::LeftButton);
        });
        // The registered steps run while openAt is still running. openAt returns only after they
        // have closed the window, as the check that ran is true shows.
        window->openAt(position);
        QVERIFY(ran);
        QVERIFY(active);
        QVERIFY(!window->isVisible());
    }

    // The entry dialog's answer: the text typed into the field, then save.
    void nextEntry(const QString &text, QString *shownCaption = nullptr, QString *shownText = nullptr,
                   QString *shownLabel = nullptr)
    {
        // Register this before the action that opens the dialog. The pointers are copied into the
        // callback, so the strings they point to must live until the dialog shows. That holds for
        // the callers' locals, since the dialog opens inside their inWindow call.
        UserSteps::on(kEntry, [=, this](QWidget *dialog) {
            if (shownCaption)
                *shownCaption = dialog->windowTitle();
            if (shownText)
                *shownText = editor->FOpis->text();
            if (shownLabel)
                *shownLabel = editor->LOpisPola1->text();
            typeInto(editor->FOpis, text);
            // Return saves from the field itself, the keyboard path a user takes, rather than by a
            // button.
            QTest::keyClick(editor->FOpis, Qt::Key_Return);
        });
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDatabase>(true);
        QVERIFY(t->isValid());
        installDatabaseMessageSink(db());
        editor = std::make_unique<TfEditBibliotekaAll>();
        window = std::make_unique<TfBiblioteka>(db(), *editor);
        // Grants both rights. withoutWriteRightNothingChanges narrows them to the first to see the
        // window turn read-only.
        setRights({9, 10});
        // Deletion asks for confirmation by default. The deletion tests set it per case before
        // opening the window.
        TSettings::current().pytajPrzedKasowaniem = true;
        // Reset so that cleanup's check counts only this test's timeouts.
        UserSteps::timeouts() = 0;
        // From here on, message boxes are recorded, and answered from queueAnswer's queue, so
        // tests can check their titles and texts.
        MessageBoxTestHook::enable();
    }

    void cleanup()
    {
        MessageBoxTestHook::disable();
        // Reverse order of creation: the window holds the editor and the database, and the editor
        // is released before the database it may use.
        window.reset();
        editor.reset();
        t.reset();
        // Fails a test that registered steps which no window or dialog consumed, for example when
        // an expected dialog never opened.
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // position is the selector's index and also indexes TfBiblioteka::kinds(). page and grid are
    // object names. title is the grid header and item the selector's text; these can differ, as
    // "Kategorie zaszeregowania" against "Kategorie zaszeregowań" shows.
    void opensAtPositionWithItsPageAndGrid_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("firstEntries");
        QTest::newRow("cost groups") << 0 << "apCKNUM" << "GridCKNUM" << "Grupy kosztów" << "Grupy kosztów"
                                     << QStringList{"Administracja", "Logistyka", "Produkcja", "Sprzedaż",
                                                    "Utrzymanie ruchu"};
        QTest::newRow("categories") << 3 << "apZASZE" << "GridZASZE" << "Kategorie zaszeregowania"
                                    << "Kategorie zaszeregowań"
                                    << QStringList{"I - pracownicy fizyczni", "II - pracownicy wykwalifikowani",
                                                   "III - specjaliści", "IV - kadra kierownicza"};
        QTest::newRow("locations") << 6 << "apLOKAL" << "GridLOKAL" << "Lokalizacje, sale szkoleniowe"
                                   << "Lokalizacje, miejsca szkoleń"
                                   << QStringList{"Hotel Pod Żaglami - sala Bałtyk",
                                                  "Plac manewrowy przy magazynie wysokiego składowania"};
        QTest::newRow("ratings") << 7 << "apOCENA" << "gridOCENA" << "Oceny szkolenia" << "Oceny szkoleń"
                                 << QStringList{"Bardzo dobra", "Dobra", "Przeciętna", "Słaba", "Zła"};
    }

    // Opening at a position must select the matching selector item, page and grid together, with
    // the focus on the grid.
    void opensAtPositionWithItsPageAndGrid()
    {
        QFETCH(int, position);
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(QString, title);
        QFETCH(QString, item);
        QFETCH(QStringList, firstEntries);
        inWindow(position, [&] {
            QCOMPARE(window->windowTitle(), QString("Biblioteka"));
            QCOMPARE(window->CBSlownik->currentText(), item);
            QCOMPARE(window->BlZakladki->currentWidget()->objectName(), page);
            auto *view = window->findChild<QTableView *>(grid);
            QVERIFY(view);
            // Focus on the grid matters because its keys act as shortcuts only while it has focus.
            QCOMPARE(window->focusWidget(), view);
            QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), title);
            // Only a prefix of the rows is compared, so the check does not depend on what follows
            // them.
            QCOMPARE(gridTexts(view).mid(0, firstEntries.size()), firstEntries);
        });
        // Closing lets the dataset go.
        QVERIFY(!db().DBFDictionary->isActive());
    }

    void selectorSwitchesDictionary()
    {
        inWindow(0, [&] {
            // A keyboard choice with the list closed switches at once.
            window->CBSlownik->setFocus();
            // With the list closed, Down moves from item 0 to item 1. The page switches to apRDSZK
            // at once, and its grid holds 8 rows and takes the focus.
            QTest::keyClick(window->CBSlownik, Qt::Key_Down);
            QCOMPARE(window->BlZakladki->currentWidget(), window->apRDSZK);
            QCOMPARE(window->GridRDSZK->model()->rowCount(), 8);
            QCOMPARE(window->focusWidget(), window->GridRDSZK);

            // So does one made with the keyboard in the dropped-down list.
            window->CBSlownik->setFocus();
            // Alt+Down opens the combo box's popup. Down then Return picks the item after the
            // current one, index 2, which is apSTANO.
            QTest::keyClick(window->CBSlownik, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView *list = window->CBSlownik->view();
            QTRY_VERIFY(list->isVisible());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            // The popup closes asynchronously, so QTRY waits for it before the selection is
            // checked.
            QTRY_VERIFY(!list->isVisible());
            QCOMPARE(window->CBSlownik->currentIndex(), 2);
            QCOMPARE(window->BlZakladki->currentWidget(), window->apSTANO);
            QCOMPARE(cellText(window->GridSTANO, 0), QString("Elektryk"));
        });
    }

    void mouseChoiceInTheListTakesEffectAtOnce()
    {
        // Snapshots from before the window opens. The cost-group list must come back unchanged,
        // which shows the add went to the dictionary chosen with the mouse and not to the one
        // opened at.
        const QStringList costGroups = stored("CKNUM");
        const int trainers = stored("TRENE").size();
        inWindow(0, [&] {
            QTest::mouseClick(window->CBSlownik, Qt::LeftButton);
            QAbstractItemView *list = window->CBSlownik->view();
            QTRY_VERIFY(list->isVisible());
            // The list ignores a release that may still belong to the click
            // that opened it.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // Item 5 is the trainers dictionary, the same position addStoresTextAsTypedAndShowsIt
            // uses for TRENE.
            const QModelIndex trainersItem = list->model()->index(5, 0);
            list->scrollTo(trainersItem);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(trainersItem).center());
            QTRY_VERIFY(!list->isVisible());
            QCOMPARE(window->BlZakladki->currentWidget(), window->apTRENE);
            clickRow(window->GridTRENE, 0);
            // Registered before the Add click, which opens the dialog and runs these steps inside
            // it.
            nextEntry("Wiśniewski Marek");
            QTest::mouseClick(window->DodajButton, Qt::LeftButton);
        });
        QCOMPARE(stored("CKNUM"), costGroups);
        QCOMPARE(stored("TRENE").size(), trainers + 1);
        // A new entry carries an empty DODATKOWE, hence the bare trailing "|".
        QCOMPARE(stored("TRENE").last(), QString("Wiśniewski Marek|"));
    }

    void addStoresTextAsTypedAndShowsIt_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("cost group") << 0 << "CKNUM" << "Grupy kosztów" << "Grupa kosztów" << "Kontrola jakości";
        // Leading and trailing blanks must reach the database unchanged. A trimmed store would
        // fail the comparison below.
        QTest::newRow("trainer, blanks kept") << 5 << "TRENE" << "Trenerzy" << "Trener" << "  Nowak Anna ";
        QTest::newRow("rating") << 7 << "OCENA" << "Oceny szkoleń" << "Ocena" << "Polecane";
    }

    void addStoresTextAsTypedAndShowsIt()
    {
        QFETCH(int, position);
        QFETCH(QString, typ);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, text);
        const QStringList before = stored(typ);
        // shownText starts as "?", so comparing it with an empty string proves the callback ran
        // and the add dialog opened empty.
        QString shownCaption, shownText = "?", shownLabel;
        QTableView *view = nullptr;
        inWindow(position, [&] {
            // The grid is fetched inside the window, because its row count and current row change
            // only while the window is open.
            view = window->grid(position);
            nextEntry(text, &shownCaption, &shownText, &shownLabel);
            QTest::mouseClick(window->DodajButton, Qt::LeftButton);
            // The grid stands on the new entry.
            QCOMPARE(cellText(view, view->currentIndex().row()), text);
        });
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownLabel, label);
        QCOMPARE(shownText, QString());
        // Exactly one row is added, at the end, with an empty DODATKOWE. Nothing existing changes.
        QCOMPARE(stored(typ), before + QStringList{text + "|"});
        // A successful add shows no message box.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void entryOfSpacesIsRefused()
    {
        const QStringList before = stored("STANO");
        bool stayedOpen = false;
        QWidget *focus = nullptr;
        inWindow(2, [&] {
            UserSteps::on(kEntry, [&](QWidget *dialog) {
                // Three blanks count as an empty field. SpeedButton1 is clicked here instead of
                // Return, so the button path is checked too.
                typeInto(editor->FOpis, "   ");
                QTest::mouseClick(editor->SpeedButton1, Qt::LeftButton);
                // Read right after the click: a refused entry must keep the dialog open and put
                // the focus back into the field.
                stayedOpen = dialog->isVisible();
                focus = dialog->focusWidget();
                // Escape leaves the dialog without saving, so the window's close path can run and
                // the table stays as it was.
                QTest::keyClick(editor->FOpis, Qt::Key_Escape);
            });
            QTest::mouseClick(window->DodajButton, Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        QCOMPARE(focus, editor->FOpis);
        const auto records = MessageBoxTestHook::records();
        // Exactly one box is recorded: the refusal warning, and no save error after it.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, QString("Uwaga"));
        QCOMPARE(records[0].text, QString("Nie wypełniono pola"));
        QCOMPARE(stored("STANO"), before);
    }

    void editByDoubleClickAndEnter_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }

    void editByDoubleClickAndEnter()
    {
        QFETCH(bool, byEnter);
        QString shownText;
        inWindow(7, [&] {
            clickRow(window->gridOCENA, 1);  // "Dobra"
            // shownText must equal the clicked row's text. That proves the dialog opens on the
            // current row and not on the first.
            nextEntry("Dobra plus", nullptr, &shownText);
            if (byEnter)
                QTest::keyClick(window->gridOCENA, Qt::Key_Return);
            else
                QTest::mouseDClick(window->gridOCENA->viewport(), Qt::LeftButton, {},
                                   window->gridOCENA->visualRect(window->gridOCENA->model()->index(1, 0)).center());
            // After the save the grid's current row holds the edited text.
            QCOMPARE(cellText(window->gridOCENA, window->gridOCENA->currentIndex().row()), QString("Dobra plus"));
        });
        QCOMPARE(shownText, QString("Dobra"));
        // The edit replaces the entry: the new text is present and the old one is gone.
        QVERIFY(stored("OCENA").contains("Dobra plus|"));
        QVERIFY(!stored("OCENA").contains("Dobra|"));
    }

    void longStoredTextSurvivesAnEdit_data()
    {
        // Another program or the import may store up to the column's 255
        // characters, more than the field lets anyone type.
        const QString stored = QString("Sala konferencyjna ").repeated(9) + "koniec";
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("changeLastLetter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("saved unchanged") << stored << false << stored;
        // chopped(1) drops the final "c" and "A" is appended, so the result ends in "konieA". That
        // matches the End, Backspace, "A" keystrokes.
        QTest::newRow("last letter changed") << stored << true << stored.chopped(1) + "A";
    }

    void longStoredTextSurvivesAnEdit()
    {
        QFETCH(QString, original);
        QFETCH(bool, changeLastLetter);
        QFETCH(QString, expected);
        QVERIFY(original.size() > 100 && original.size() <= 255);
        // The row is written directly with an explicit key, bypassing the dialog, so the text can
        // be longer than the field lets anyone type.
        QVERIFY(db().execWrite("INSERT INTO SLOWNIKI (IDSLOWNIKI, TYP, OPIS, DODATKOWE) VALUES (5000, 'LOKAL', :OPIS, '')",
                               {{"OPIS", original}}, 1));
        QString shown;
        inWindow(6, [&] {
            // Found by text, because where the inserted row lands depends on the grid's order.
            clickRow(window->GridLOKAL, gridTexts(window->GridLOKAL).indexOf(original));
            UserSteps::on(kEntry, [&](QWidget *) {
                shown = editor->FOpis->text();
                if (changeLastLetter) {
                    // End, Backspace, then "A" replaces the last letter. If the field had cut the
                    // text on showing it, shown would differ and the saved text would lose its
                    // tail.
                    QTest::keyClick(editor->FOpis, Qt::Key_End);
                    QTest::keyClick(editor->FOpis, Qt::Key_Backspace);
                    typeText(editor->FOpis, "A");
                }
                QTest::keyClick(editor->FOpis, Qt::Key_Return);
            });
            QTest::mouseClick(window->EdytujButton, Qt::LeftButton);
        });
        // The dialog showed the whole stored text, not a shortened one.
        QCOMPARE(shown, original);
        QVERIFY(stored("LOKAL").contains(expected + "|"));
    }

    void copyCarriesAdditionalValue()
    {
        // A hidden value travels with the copy unchanged.
        QVERIFY(db().execWrite("UPDATE SLOWNIKI SET DODATKOWE='7' WHERE IDSLOWNIKI=40", {}, 1));  // Szymańska Ewa
        QString shownText;
        inWindow(5, [&] {
            // Looked up by text, because the grid's order need not match the key order.
            const int row = gridTexts(window->GridTRENE).indexOf("Szymańska Ewa");
            // Guards the click: indexOf returns -1 when the entry is missing.
            QVERIFY(row >= 0);
            clickRow(window->GridTRENE, row);
            nextEntry("Szymańska Ewa (2)", nullptr, &shownText);
            QTest::mouseClick(window->KopiujButton, Qt::LeftButton);
        });
        // Copy opens the dialog filled with the source row's text, which the user then changes.
        QCOMPARE(shownText, QString("Szymańska Ewa"));
        const QStringList trainers = stored("TRENE");
        QVERIFY(trainers.contains("Szymańska Ewa|7"));
        // The original keeps its DODATKOWE, and the copy, added last, carries the same "7".
        QCOMPARE(trainers.last(), QString("Szymańska Ewa (2)|7"));
    }

    void copyOnEmptyDictionaryDoesNothing()
    {
        QVERIFY(db().execWrite("DELETE FROM SLOWNIKI WHERE TYP='LOKAL'", {}, 1));
        // Starts true, so that the final !opened proves opensModal ran and reported that no dialog
        // appeared.
        bool opened = true;
        inWindow(6, [&] {
            QCOMPARE(window->GridLOKAL->model()->rowCount(), 0);
            // With no rows there is nothing to copy: the click must neither open the dialog nor
            // write anything.
            opened = UserSteps::opensModal([&] { QTest::mouseClick(window->KopiujButton, Qt::LeftButton); });
        });
        QVERIFY(!opened);
        QVERIFY(stored("LOKAL").isEmpty());
    }

    void deleteAsksAsTheDictionaryNeeds_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("askBeforeDeleting");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questionTitles");
        // Answers are consumed in the order the boxes appear. A cost group first shows the
        // "Ostrzeżenie" warning, then the "Pytanie" confirmation only when asking is on. A
        // position shows just the confirmation, or nothing when asking is off. Declining the
        // warning ends the deletion, so only one title is recorded.
        QTest::addColumn<bool>("deleted");
        using B = QList<bool>;
        QTest::newRow("cost group, asking on") << 0 << true << B{true, true} << QStringList{"Ostrzeżenie", "Pytanie"}
                                               << true;
        QTest::newRow("cost group, asking off") << 0 << false << B{true} << QStringList{"Ostrzeżenie"} << true;
        QTest::newRow("cost group, warning declined") << 0 << true << B{false} << QStringList{"Ostrzeżenie"} << false;
        QTest::newRow("cost group, confirmation declined")
            << 0 << true << B{true, false} << QStringList{"Ostrzeżenie", "Pytanie"} << false;
        QTest::newRow("position, asking on") << 2 << true << B{true} << QStringList{"Pytanie"} << true;
        QTest::newRow("position, No keeps") << 2 << true << B{false} << QStringList{"Pytanie"} << false;
        QTest::newRow("position, asking off") << 2 << false << B{} << QStringList{} << true;
    }

    void deleteAsksAsTheDictionaryNeeds()
    {
        QFETCH(int, position);
        QFETCH(bool, askBeforeDeleting);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questionTitles);
        QFETCH(bool, deleted);
        TSettings::current().pytajPrzedKasowaniem = askBeforeDeleting;
        // Queued before the window opens, so the boxes that appear during the Delete key find
        // their answers waiting.
        for (bool answer : answers)
            MessageBoxTestHook::queueAnswer(answer);
        // kinds() is indexed by the same position the window opens at, giving the SLOWNIKI type to
        // count.
        const QString typ = TfBiblioteka::kinds()[size_t(position)].typ;
        const int before = stored(typ).size();
        QString victim;
        inWindow(position, [&] {
            QTableView *view = window->grid(position);
            clickRow(view, 0);
            victim = cellText(view, 0);
            QTest::keyClick(view, Qt::Key_Delete);
            // The grid reflects the outcome at once: the deleted text is gone, and a declined one
            // stays.
            QCOMPARE(gridTexts(view).contains(victim), !deleted);
        });
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(titles(records), questionTitles);
        // The warning's text is checked only in rows where the warning comes first.
        if (!records.isEmpty() && records[0].title == "Ostrzeżenie")
            QCOMPARE(records[0].text, QString("Przed usunięciem upewnij się, że wskazana grupa nie jest używana w "
                                              "innych tabelach. Czy mimo to chcesz usunąć zaznaczoną pozycję?"));
        if (records.size() > 0 && records.last().title == "Pytanie")
            QCOMPARE(records.last().text, QString("Czy na pewno usunąć zaznaczoną pozycję?"));
        QCOMPARE(stored(typ).size(), deleted ? before - 1 : before);
        // Every queued answer was consumed, so none of the expected questions was skipped.
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
    }

    void deletedCostGroupShowsEmptyInEmployees()
    {
        // "Administracja" is the cost group of two demonstration employees.
        TSettings::current().pytajPrzedKasowaniem = false;
        MessageBoxTestHook::queueAnswer(true);
        inWindow(0, [&] {
            clickRow(window->GridCKNUM, 0);
            QCOMPARE(cellText(window->GridCKNUM, 0), QString("Administracja"));
            QTest::mouseClick(window->UsunButton, Qt::LeftButton);
        });
        Dataset *employees = db().DBFEmployees;
        // Reread after the deletion so the employees' looked-up cost-group names reflect it.
        QVERIFY(db().reopenBrowse(employees, 1));
        QStringList costGroups;
        for (employees->first(); !employees->eof(); employees->next())
            if (employees->integer("CK") == 7)
                costGroups << employees->text("O_CK");
        // Both matching employees remain, each with an empty O_CK. The deletion neither removed
        // them nor left the old name.
        QCOMPARE(costGroups, (QStringList{"", ""}));
    }

    void withoutWriteRightNothingChanges()
    {
        // Only the first right: the window must open read-only.
        setRights({9});
        const QStringList before = stored("CKNUM");
        bool opened = true;
        inWindow(0, [&] {
            for (QToolButton *b : {window->DodajButton, window->EdytujButton, window->UsunButton, window->KopiujButton})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            for (QAction *a : {window->Dodajpozycje1, window->EdytujPozycje1, window->UsunPozycje1,
                               window->KopiujPozycje1})
                QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            QTableView *view = window->GridCKNUM;
            // The rows are still readable without the write right: five cost groups, as
            // opensAtPositionWithItsPageAndGrid lists.
            QCOMPARE(view->model()->rowCount(), 5);
            clickRow(view, 0);
            // All four gestures that would edit, add or delete run inside one opensModal. None may
            // open the entry dialog.
            opened = UserSteps::opensModal([&] {
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                                   view->visualRect(view->model()->index(0, 0)).center());
                QTest::keyClick(view, Qt::Key_Return);
                QTest::keyClick(view, Qt::Key_Insert);
                QTest::keyClick(view, Qt::Key_Delete);
            });
        });
        QVERIFY(!opened);
        // No box at all, so Delete did not even reach its question.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        QCOMPARE(stored("CKNUM"), before);

        // The same window for a user with both rights.
        setRights({9, 10});
        inWindow(0, [&] {
            for (QToolButton *b : {window->DodajButton, window->EdytujButton, window->UsunButton, window->KopiujButton})
                QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(window->Dodajpozycje1->isEnabled());
        });
    }

    void escapeInGridClosesWindow()
    {
        bool ran = false;
        UserSteps::on(kWindow, [&](QWidget *) {
            ran = true;
            // Escape on the grid closes the window with no close-button click, and openAt returns.
            QTest::keyClick(window->GridCKNUM, Qt::Key_Escape);
        });
        window->openAt(0);
        QVERIFY(ran);
        QVERIFY(!window->isVisible());
    }

    void failedWriteShowsTheEntryAgainAsTyped_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("key generator fails") << true << "Nie udało się pobrać nowego klucza dla słowników"
                                             << "[0000000050]  Nie udało się pobrać nowego klucza dla słowników";
        // Only the log prefix is expected here. The message text is DbMessages::rowGone(), checked
        // against the box.
        QTest::newRow("entry deleted at another workstation") << false << DbMessages::rowGone() << "[0000000050]  ";
    }

    void failedWriteShowsTheEntryAgainAsTyped()
    {
        QFETCH(bool, adding);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        // A second connection to the same database, so changes made there are outside the window's
        // own session.
        OtherWorkstation other(t->location());
        // A key generator that fails on every request.
        if (adding)
            QCOMPARE(other.run("ALTER PROCEDURE GET_KEY (GENTYPE INTEGER) RETURNS (NEWKEY INTEGER) AS "
                               "BEGIN NEWKEY = 1 / (GENTYPE - GENTYPE); SUSPEND; END"),
                     qint64(0));
        QString shownAgain;
        inWindow(7, [&] {
            clickRow(window->gridOCENA, 1);  // "Dobra"
            // The first showing types the new text. For an edit, the other connection deletes the
            // row after the dialog opened, so the save meets a missing row.
            UserSteps::on(kEntry, [&](QWidget *) {
                typeInto(editor->FOpis, "Dobra plus");
                if (!adding)
                    QCOMPARE(other.run("DELETE FROM SLOWNIKI WHERE TYP='OCENA' AND OPIS='Dobra'"), qint64(1));
                // Registered before Return, because the failed save shows the dialog again while
                // that keypress is still being handled.
                UserSteps::on(kEntry, [&](QWidget *) {
                    shownAgain = editor->FOpis->text();
                    // shownAgain proves the typed text came back. SpeedButton2 then leaves the
                    // dialog, and stored shows that nothing was written.
                    QTest::mouseClick(editor->SpeedButton2, Qt::LeftButton);
                });
                QTest::keyClick(editor->FOpis, Qt::Key_Return);
            });
            QTest::mouseClick(adding ? window->DodajButton : window->EdytujButton, Qt::LeftButton);
        });
        QCOMPARE(shownAgain, QString("Dobra plus"));
        QVERIFY(!stored("OCENA").contains("Dobra plus|"));
        const auto records = MessageBoxTestHook::records();
        QVERIFY(!records.isEmpty());  // the failed key request reports itself first
        QCOMPARE(records.last().title, QString("Błąd bazy danych"));
        QCOMPARE(records.last().text, message);
        // The failure is also written to the error log, with the text from the data row.
        QVERIFY(t->env().readErrorLog().contains(logged));
    }

    // An entry in characters the database has no form for is refused with
    // the field's message and shown again as typed, with the focus in it;
    // nothing with question marks is stored.
    void entryTheDatabaseCannotStoreIsRefusedOnItsField()
    {
        const QString foreign = QString::fromUtf8("Курс ✓");
        QString shownAgain, focused;
        inWindow(7, [&] {
            clickRow(window->gridOCENA, 1);
            UserSteps::on(kEntry, [&](QWidget *) {
                typeInto(editor->FOpis, foreign);
                // Registered before Return, since the refusal shows the dialog again inside that
                // keypress.
                UserSteps::on(kEntry, [&](QWidget *dialog) {
                    QVERIFY(QTest::qWaitForWindowActive(dialog));
                    // QTRY, because the focus can reach the field a moment after the dialog
                    // becomes active.
                    QTRY_VERIFY(editor->FOpis->hasFocus());
                    shownAgain = editor->FOpis->text();
                    focused = QApplication::focusWidget()->objectName();
                    // The replacement uses only characters the database can store, so the second
                    // Return saves.
                    typeInto(editor->FOpis, "Kurs ł");
                    QTest::keyClick(editor->FOpis, Qt::Key_Return);
                });
                QTest::keyClick(editor->FOpis, Qt::Key_Return);
            });
            QTest::mouseClick(window->DodajButton, Qt::LeftButton);
        });
        QCOMPARE(shownAgain, foreign);
        QCOMPARE(focused, QString("FOpis"));
        const auto records = MessageBoxTestHook::records();
        // Exactly one box: the field's refusal, and no database error.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().title + ": " + records.first().text,
                 QString("Uwaga: Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole"));
        QVERIFY(stored("OCENA").contains("Kurs ł|"));
        // No stored text contains "?", so nothing was saved with its characters replaced.
        QVERIFY(!stored("OCENA").join(' ').contains('?'));
    }

    void lookupButtonRereadsTheFormsList()
    {
        // A form's rating list standing on "Dobra" (key 49), and its "[...]".
        QComboBox combo;
        QToolButton button;
        db().reopen(db().DBFOcenaPrompt);
        // The combo box is filled from the prompt dataset and set by key, not by text.
        LookupCombo::fill(&combo, db().DBFOcenaPrompt);
        LookupCombo::setKey(&combo, 49);
        QCOMPARE(combo.currentText(), QString("Dobra"));
        // Binding gives the button its tooltip and makes a click open the window at OCENA's
        // position, 7 as checked below. The combo box is refilled afterwards.
        window->bindDictionaryButton(&button, "OCENA", db().DBFOcenaPrompt, &combo);
        QCOMPARE(button.toolTip(), QString("Edytuj słowniki"));

        // In the window: a new rating, and the chosen one deleted.
        MessageBoxTestHook::queueAnswer(true);
        int shownPosition = -1;
        UserSteps::on(kWindow, [&](QWidget *) {
            shownPosition = window->BlZakladki->currentIndex();
            nextEntry("Polecane");
            QTest::mouseClick(window->DodajButton, Qt::LeftButton);
            clickRow(window->gridOCENA, gridTexts(window->gridOCENA).indexOf("Dobra"));
            QTest::mouseClick(window->UsunButton, Qt::LeftButton);
            QTest::mouseClick(window->ZamknijButton, Qt::LeftButton);
        });
        // The click opens the window. The registered steps add, delete and close, and the click
        // returns after the window has closed.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shownPosition, 7);
        // The combo box was refilled after the window closed: the new entry appears and the
        // deleted one is gone.
        QVERIFY(combo.findText("Polecane") >= 0);
        QCOMPARE(combo.findText("Dobra"), -1);
        // The key stays; its text is gone.
        QCOMPARE(combo.currentText(), QString());
        QCOMPARE(LookupCombo::key(&combo), qint64(49));
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init before and cleanup
// after every one and every data row.
QTEST_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
