// The employee register on the main window's "Słowniki" tab: the grid, the
// shared toolbar commands and the employee card, against a demonstration
// database from the program's own script, driven as a user drives them.

#include "access/LoginState.h"
#include "ui/BrowseModules.h"
#include "ui/FindDialog.h"
#include "ui/LookupCombo.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "modules/EmployeesModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Drives the employee register through the real main window and employee card, as a user would,
// against a fresh database: start() opens the database, builds the main window and card, installs
// the employees and dictionary modules, then shows the window, and openRegister() brings up the
// employees sheet. Modal windows are handled by steps queued with UserSteps::on for a window's
// object name before the click that opens them, and a step queued inside another step applies to
// the next opening. MessageBoxTestHook records boxes and hands out queued answers. Results are
// read back from the grid model and from PRACOWNICY through helperQuery.
const QString kCard = QStringLiteral("fOsobowa");
// The warning expected whenever a save would give a row a number another row already holds,
// whether by adding or by editing.
const QString kDuplicate = QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym");

// Focus comes first so the list is the widget being worked in; if the text is not listed, findText
// gives -1 and the combo ends with no current item.
void pick(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->setCurrentIndex(combo->findText(text));
}

// The card's values as the user sees them.
QStringList shown(const TfOsobowa &card)
{
    // The order here is the order of the literal lists the tests compare against, and the status
    // box maps to "T" or a single blank, as STATUS is stored.
    return {card.fNREW->text(),
            card.fNAZWISKO->text(),
            card.fIMIE->text(),
            card.fCK->currentText(),
            card.fSTANOWISKO->currentText(),
            card.fKATEGORIA->currentText(),
            card.fINNE->text(),
            card.fSTATUS->isChecked() ? "T" : " "};
}

}  // namespace

// Each test slot builds its own database, main window and card through start(); the card member
// lives for one test and is dropped in cleanup before the main window closes.
class TestEmployees : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfOsobowa> card;

    // Looked up by object name on every call, so it keeps working after the main window is rebuilt
    // for the next test.
    QTableView *grid() { return child<QTableView>(main.get(), "osobowaGrid"); }

    // Order matters: the card needs the database and the dictionary window, which exist only after
    // openMainWindow; the employees module gets this card so its grid commands open it. Passing
    // false leaves PRACOWNICY empty.
    void start(bool withDemoData = true)
    {
        QVERIFY(openDatabase(withDemoData));
        openMainWindow();
        card = std::make_unique<TfOsobowa>(db(), *biblioteka);
        installEmployeesModule(*browse, main->host(), db(), *card);
        installDictionaries(main->host(), *biblioteka, *browse);
        QVERIFY(showMainWindow());
    }

    // The user opens the employees sheet of the "Słowniki" tab.
    void openRegister()
    {
        // Two clicks as a user makes them: the "Słowniki" tab button, then the employees button;
        // the compare proves the stacked widget switched to the employees page.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBSlowniki"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(main.get(), "SBOsobowa"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(main.get(), "SlZakladki")->currentWidget(), child<QWidget>(main.get(), "slOsobowa"));
    }

    // Linear search of the header titles; an unknown title gives -1, and cell() then reads an
    // invalid index, whose data is an empty string.
    int column(const QString &title)
    {
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            if (grid()->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }

    // Reads the display text, so dictionary columns yield texts such as "Produkcja", not stored
    // keys.
    QString cell(int row, const QString &title) { return grid()->model()->index(row, column(title)).data().toString(); }

    // Gives the column top to bottom in the grid's current order, which is what the sorting tests
    // compare.
    QStringList columnTexts(const QString &title)
    {
        QStringList texts;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            texts << cell(r, title);
        return texts;
    }

    // Exact text match, so "0001 " with a trailing blank is not "0001"; -1 when the number is not
    // shown.
    int rowOf(const QString &nrew) { return int(columnTexts("Nr ewid.").indexOf(nrew)); }
    // Follows the grid's current index, which after a save shows which row the register stands on.
    QString currentNumber() { return cell(grid()->currentIndex().row(), "Nr ewid."); }

    // Column 1 holds the number; scrollTo comes first because the visual rect of an index scrolled
    // out of view lies outside the viewport, and the compare confirms the click landed on the
    // intended row.
    void clickRow(int row)
    {
        const QModelIndex index = grid()->model()->index(row, 1);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
        QCOMPARE(grid()->currentIndex().row(), row);
    }

    // Clicks the middle of the section; sectionViewportPosition already allows for horizontal
    // scrolling of the header.
    void clickTitle(const QString &title)
    {
        QHeaderView *header = grid()->horizontalHeader();
        const int c = column(title);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }

    // PRACOWNICY as "NREW|NAZWISKO|IMIE|CK|STANOWISKO|KATEGORIA|LOGIN|HASLO|INNE|STATUS".
    QString stored(const QString &nrew)
    {
        // Every column comes back as text joined by "|", so empty fields leave nothing between
        // bars: "123|Zając||6|0|20|||nowy|T" has an empty first name, login and password.
        auto rows = db().helperQuery("SELECT NREW, NAZWISKO, IMIE, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, "
                                     "STATUS FROM PRACOWNICY WHERE NREW=:NREW",
                                     {{"NREW", nrew}}, 1);
        // An empty string is the sign that no row has this number.
        if (!rows || rows->rowCount() == 0)
            return {};
        QStringList values;
        for (int c = 0; c < rows->columnCount(); ++c)
            values << rows->text(0, c);
        return values.join('|');
    }

    // -1 rather than 0 when the query gives nothing, so a failed query cannot pass a compare
    // against zero.
    int count(const QString &sql)
    {
        auto rows = db().helperQuery(sql, {}, 1);
        return rows && rows->rowCount() ? int(rows->integer(0, 0)) : -1;
    }

    // Each record as "title: text", for example "Uwaga: Nie wprowadzono nazwiska. Popraw pole".
    QStringList messages()
    {
        QStringList list;
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

    // Goes through the browse module's shared find dialog: types the text, then clicks its
    // FindNext button, as the user does.
    void findNext(const QString &text)
    {
        FindDialog *find = browse->findDialog();
        typeInto(find->textField(), text);
        QTest::mouseClick(find->findChild<QWidget *>("FindNext"), Qt::LeftButton);
    }

private slots:
    // Runs before every test. Both rights are granted by default; the test that keeps only 9 shows
    // add, edit, delete and copy disabled. Deleting asks first unless a test turns it off,
    // timeouts start at zero for cleanup to check, and message boxes are recorded and answered by
    // the hook instead of shown.
    void init()
    {
        setRights({9, 10});
        TSettings::current().pytajPrzedKasowaniem = true;
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
    }

    // The card goes before the main window because it was built from that window's database and
    // dictionary window. A step still pending means its window never opened, and a nonzero timeout
    // count means a step waited in vain.
    void cleanup()
    {
        MessageBoxTestHook::disable();
        card.reset();
        closeMainWindow();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // The demonstration script gives 13 employees; dictionary columns must show a text for every
    // row, never an empty cell from an unresolved key.
    void demoRegisterShowsEmployeesWithDictionaryTexts()
    {
        start();
        openRegister();
        QCOMPARE(grid()->model()->rowCount(), 13);
        QStringList titles;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Zw.?", "Nr ewid.", "Nazwisko", "Gr. kosztów", "Stanowisko", "Kat. zaszereg.",
                                      "Inne"}));
        for (const QString &title : QStringList{"Gr. kosztów", "Stanowisko", "Kat. zaszereg."})
            QVERIFY2(!columnTexts(title).contains(QString()), qPrintable(title));
        const int jan = rowOf("0001");
        QCOMPARE(cell(jan, "Nazwisko"), QString("Kowalski Jan"));
        QCOMPARE(cell(jan, "Gr. kosztów"), QString("Produkcja"));
        QCOMPARE(cell(jan, "Stanowisko"), QString("Operator maszyn"));
        QCOMPARE(cell(jan, "Kat. zaszereg."), QString("I - pracownicy fizyczni"));
        QCOMPARE(cell(jan, "Inne"), QString("Linia pakująca nr 2"));
        QCOMPARE(cell(rowOf("0011"), "Zw.?"), QString("T"));
        QCOMPARE(cell(jan, "Zw.?").trimmed(), QString());
        // A number of 20 of the widest capitals fits its column whole.
        QVERIFY(grid()->columnWidth(1) > grid()->fontMetrics().horizontalAdvance(QString(20, 'W')));
        // Initially by surname, ascending; the grid has the focus.
        QCOMPARE(cell(0, "Nazwisko"), QString("Adamczyk Grzegorz"));
        // Opening the sheet leaves the keyboard on the grid, so Enter, F2 and Delete work straight
        // away.
        QCOMPARE(QApplication::focusWidget(), grid());
        QVERIFY(main->SBEdytuj->isEnabled());
    }

    // The preview must behave the same whichever way it is opened.
    void withoutEditRightPreviewIsReadOnly_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }

    void withoutEditRightPreviewIsReadOnly()
    {
        QFETCH(bool, byEnter);
        // Set after init and before start, so the main window is built with the reduced rights.
        setRights({9});
        start();
        openRegister();
        for (QToolButton *b : {main->SBDodaj, main->SBEdytuj, main->SBUsun, main->SBKopiuj})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (QAction *a : {main->Dodaj1, main->edytuj1, main->Usun1, main->kopiuj1})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(main->SBPodglad->isEnabled());

        const int row = rowOf("0002");
        clickRow(row);
        QStringList values;
        bool readOnly = false, listsDisabled = false, othersHidden = false;
        QString cancelText, cancelHint;
        // Everything is read inside the step because the card is restored to its editable state
        // when it closes, as the checks after the opening show.
        UserSteps::on(kCard, [&](QWidget *) {
            values = shown(*card);
            readOnly = card->fNREW->isReadOnly() && card->fNAZWISKO->isReadOnly() && card->fINNE->isReadOnly();
            listsDisabled = !card->fCK->isEnabled() && !card->fKATEGORIA->isEnabled() && !card->fSTATUS->isEnabled();
            othersHidden = card->SBZapisz->isHidden() && card->OpenSlowniki1->isHidden()
                           && card->SpeedButton2->isHidden();
            cancelText = card->SBAnuluj->text();
            cancelHint = card->SBAnuluj->toolTip();
            // Return in the number field, which saves in an editable card, must do nothing here;
            // the cancel button, relabelled "&OK", then closes it.
            QTest::keyClick(card->fNREW, Qt::Key_Return);  // no saving here
            QTest::mouseClick(card->SBAnuluj, Qt::LeftButton);
        });
        // The double click hits the centre of the number cell of the row already selected.
        if (byEnter)
            QTest::keyClick(grid(), Qt::Key_Return);
        else
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                               grid()->visualRect(grid()->model()->index(row, 1)).center());
        // The expected values come from the demonstration data for 0002; the trailing blank is an
        // unchecked status.
        QCOMPARE(values, (QStringList{"0002", "Wiśniewska", "Anna", "Administracja", "Specjalista ds. kadr i płac",
                                      "III - specjaliści", "tel. wewn. 214", " "}));
        QVERIFY(readOnly);
        QVERIFY(listsDisabled);
        QVERIFY(othersHidden);
        QCOMPARE(cancelText, QString("&OK"));
        QCOMPARE(cancelHint, QString("Zamknij"));
        // Editable again for the next use.
        QCOMPARE(card->SBAnuluj->text(), QString("&Anuluj"));
        QCOMPARE(card->SBAnuluj->toolTip(), QString("Anuluj zmiany"));
        QVERIFY(!card->SBZapisz->isHidden());
        QVERIFY(!card->OpenSlowniki1->isHidden());
        QVERIFY(!card->fNREW->isReadOnly());
        QVERIFY(card->fCK->isEnabled());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    // Answers matter only when asking is on; with it off, deletion happens without a question.
    void deleteAsksOnlyWhenSet_data()
    {
        QTest::addColumn<bool>("askBeforeDeleting");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("asking off") << false << false << 0 << true;
        QTest::newRow("asking on, Tak") << true << true << 1 << true;
        QTest::newRow("asking on, Nie") << true << false << 1 << false;
    }

    void deleteAsksOnlyWhenSet()
    {
        QFETCH(bool, askBeforeDeleting);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(bool, deleted);
        TSettings::current().pytajPrzedKasowaniem = askBeforeDeleting;
        // An answer is queued only when a question will come, so none is left unused.
        if (askBeforeDeleting)
            MessageBoxTestHook::queueAnswer(answer);
        start();
        openRegister();
        clickRow(rowOf("0005"));
        // The Delete key on the grid runs the same command as the toolbar's delete.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(MessageBoxTestHook::records().size(), questions);
        if (questions)
            QCOMPARE(messages().first(), QString("Pytanie: Czy na pewno usunąć zaznaczoną pozycję?"));
        QCOMPARE(stored("0005").isEmpty(), deleted);
        // 13 demonstration rows, one fewer once deleted; the grid is reread from the database.
        QCOMPARE(grid()->model()->rowCount(), deleted ? 12 : 13);
        QCOMPARE(rowOf("0005") < 0, deleted);
    }

    void deletingAParticipantLeavesTheParticipations()
    {
        TSettings::current().pytajPrzedKasowaniem = false;
        start();
        // Any employee with participations will do; the number is read rather than assumed.
        auto rows = db().helperQuery("SELECT FIRST 1 NREW FROM UCZESTNICY", {}, 1);
        QVERIFY(rows && rows->rowCount() == 1);
        const QString nrew = rows->text(0, 0);
        // The number is put into the text because count() takes no parameters.
        const QString participations = "SELECT COUNT(*) FROM UCZESTNICY WHERE NREW='" + nrew + "'";
        const int before = count(participations);
        QVERIFY(before > 0);
        openRegister();
        clickRow(rowOf(nrew));
        QTest::mouseClick(main->SBUsun, Qt::LeftButton);
        // The employee goes while the UCZESTNICY rows keep the old number, and no box is shown.
        QCOMPARE(stored(nrew), QString());
        QCOMPARE(count(participations), before);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void sortingByTitleClicks()
    {
        start();
        openRegister();
        // The first click sorts ascending by PRACOWNIK; a second click on the same title turns the
        // direction round.
        clickTitle("Nazwisko");
        QCOMPARE(db().DBFEmployees->queryParam().sortColumn, QString("PRACOWNIK"));
        QVERIFY(db().DBFEmployees->queryParam().ascending);
        clickTitle("Nazwisko");
        QCOMPARE(db().DBFEmployees->queryParam().sortColumn, QString("PRACOWNIK"));
        QVERIFY(!db().DBFEmployees->queryParam().ascending);
        // The server's order of the same key, descending.
        QStringList expected;
        // The expected order comes from the server itself, so its collation of Polish letters
        // decides, not the test's.
        auto rows = db().helperQuery("SELECT NREW FROM PRACOWNICY ORDER BY (NAZWISKO || ' ' || IMIE) DESC", {}, 1);
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
            expected << rows->text(r, 0);
        QCOMPARE(columnTexts("Nr ewid."), expected);
        QCOMPARE(cell(0, "Nazwisko"), QString("Żak Łukasz"));

        // Another title keeps the direction.
        clickTitle("Nr ewid.");
        QCOMPARE(db().DBFEmployees->queryParam().sortColumn, QString("NREW"));
        QVERIFY(!db().DBFEmployees->queryParam().ascending);
        // Descending numbers run from 0013 down to 0001 in the demonstration data.
        QCOMPARE(columnTexts("Nr ewid.").first(), QString("0013"));
        QCOMPARE(columnTexts("Nr ewid.").last(), QString("0001"));
    }

    // Matching ignores letter case, runs across adjacent cells joined without a separator, and
    // covers dictionary texts as shown.
    void searchMatchesDisplayedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("surname");
        QTest::newRow("lower case") << "kowalski" << "Kowalski";
        QTest::newRow("across two columns") << "Kowalski JanProdukcja" << "Kowalski Jan";
        QTest::newRow("dictionary text") << "iii - SPECJALIŚCI" << "Dąbrowska Ewa";
    }

    void searchMatchesDisplayedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, surname);
        start();
        openRegister();
        // Standing on row 5 first shows that opening the dialog moves the grid back to the first
        // row.
        clickRow(5);
        QTest::mouseClick(main->SBSzukaj, Qt::LeftButton);
        QVERIFY(browse->findDialog()->isVisible());
        QCOMPARE(grid()->currentIndex().row(), 0);  // searching starts at the top
        findNext(text);
        QVERIFY(cell(grid()->currentIndex().row(), "Nazwisko").startsWith(surname));
        // The data set's current row must follow the grid, or editing after a search would open
        // the wrong employee.
        QCOMPARE(db().DBFEmployees->currentRow(), qsizetype(grid()->currentIndex().row()));
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    // Only row 0 matches "Adamczyk", so the second search runs off the end of the table.
    void searchStartsAgainFromTheTopAfterNotFound()
    {
        start();
        openRegister();
        QCOMPARE(cell(0, "Nazwisko"), QString("Adamczyk Grzegorz"));
        QTest::mouseClick(main->SBSzukaj, Qt::LeftButton);
        findNext("Adamczyk");  // the first row itself
        QCOMPARE(grid()->currentIndex().row(), 0);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        findNext("Adamczyk");  // nothing further down
        const QString notFound = "Informacja: Podany tekst nie został znaleziony lub dotarto do ostatniej pozycji "
                                 "tabeli. Spróbuj przeszukać listę od początku.";
        QCOMPARE(messages(), QStringList{notFound});
        QCOMPARE(grid()->currentIndex().row(), 0);
        // Starting over looks at the first row as well.
        findNext("Adamczyk");
        // Still a single record, so the restart found row 0 again without a second message.
        QCOMPARE(messages(), QStringList{notFound});
        QCOMPARE(grid()->currentIndex().row(), 0);
    }

    // An empty text finds nothing and moves nothing, however asked for.
    void searchWithoutTextDoesNothing()
    {
        start();
        openRegister();
        QTest::mouseClick(main->SBSzukaj, Qt::LeftButton);
        FindDialog *find = browse->findDialog();
        // With an empty field the button is disabled, and Return and direct calls to findNext both
        // return without searching.
        QVERIFY(!find->findChild<QWidget *>("FindNext")->isEnabled());
        QTest::keyClick(find->textField(), Qt::Key_Return);
        QVERIFY(!browse->findNext(QString()));
        QVERIFY(!browse->findNext(QString()));
        QCOMPARE(grid()->currentIndex().row(), 0);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        typeInto(find->textField(), "x");
        QVERIFY(find->findChild<QWidget *>("FindNext")->isEnabled());
    }

    // A database without demonstration data gives an empty grid.
    void copyOnEmptyGridDoesNothing()
    {
        start(false);
        openRegister();
        QCOMPARE(grid()->model()->rowCount(), 0);
        // opensModal reports whether a modal window appeared; copying with no current row must
        // open none and leave no copy marker behind.
        const bool opened = UserSteps::opensModal([&] { QTest::mouseClick(main->SBKopiuj, Qt::LeftButton); });
        QVERIFY(!opened);
        QVERIFY(!main->host().copyMarker);
        // The next add is a plain add.
        QStringList values;
        UserSteps::on(kCard, [&](QWidget *) {
            values = shown(*card);
            QTest::mouseClick(card->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        // A blank card proves the refused copy left nothing to prefill it.
        QCOMPARE(values, (QStringList{"", "", "", "", "", "", "", " "}));
    }

    void addSavesTrimmedNumberAndStandsOnIt()
    {
        start();
        openRegister();
        bool emptyCard = false;
        UserSteps::on(kCard, [&](QWidget *) {
            // A new card is blank, has no cost-group key, and puts the cursor in the number field.
            emptyCard = shown(*card) == QStringList{"", "", "", "", "", "", "", " "} && LookupCombo::key(card->fCK) == 0
                        && card->focusWidget() == card->fNREW;
            typeInto(card->fNREW, " 123 ");
            typeInto(card->fNAZWISKO, "Zając");
            pick(card->fCK, "Logistyka");
            pick(card->fKATEGORIA, "III - specjaliści");
            typeInto(card->fINNE, "nowy");
            // Space toggles the status box, which is stored as "T".
            QTest::keyClick(card->fSTATUS, Qt::Key_Space);
            // Return in the last field saves the card.
            QTest::keyClick(card->fINNE, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QVERIFY(emptyCard);
        // " 123 " is stored trimmed; lists hold keys, and the position left unpicked is stored as
        // 0 and shows as an empty cell.
        QCOMPARE(stored("123"), QString("123|Zając||6|0|20|||nowy|T"));
        QCOMPARE(currentNumber(), QString("123"));
        QCOMPARE(cell(grid()->currentIndex().row(), "Gr. kosztów"), QString("Logistyka"));
        QCOMPARE(cell(grid()->currentIndex().row(), "Stanowisko"), QString());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    // Checks run number first: a number with a quote is reported even with an empty surname;
    // blanks count as empty; focus goes to the field at fault.
    void cardRefusesInOrder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("quote before an empty surname")
            << "12\"3" << "" << "Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole" << "fNREW";
        QTest::newRow("number of blanks") << "   " << "Nowak" << "Nie wprowadzono numeru ewidencyjnego. Popraw pole"
                                          << "fNREW";
        QTest::newRow("surname of blanks") << "500" << "   " << "Nie wprowadzono nazwiska. Popraw pole"
                                           << "fNAZWISKO";
    }

    void cardRefusesInOrder()
    {
        QFETCH(QString, number);
        QFETCH(QString, surname);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        start();
        openRegister();
        bool stayedOpen = false;
        QString focused;
        UserSteps::on(kCard, [&](QWidget *window) {
            typeInto(card->fNREW, number);
            typeInto(card->fNAZWISKO, surname);
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
            // Read right after the refused save, while the card is still up; Escape then closes it
            // unsaved.
            stayedOpen = window->isVisible();
            focused = window->focusWidget() ? window->focusWidget()->objectName() : QString();
            QTest::keyClick(card->fNAZWISKO, Qt::Key_Escape);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QVERIFY(stayedOpen);
        QCOMPARE(messages(), QStringList{"Uwaga: " + message});
        QCOMPARE(focused, focus);
        // Nothing was added, so the demonstration count of 13 stands.
        QCOMPARE(count("SELECT COUNT(*) FROM PRACOWNICY"), 13);
    }

    void addingAnExistingNumberReopensTheCard()
    {
        start();
        openRegister();
        const QString jan = stored("0001");
        QStringList typed, reopened;
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNREW, "0001");
            typeInto(card->fNAZWISKO, "Nowy");
            typeInto(card->fIMIE, "Ktoś");
            pick(card->fCK, "Sprzedaż");
            pick(card->fSTANOWISKO, "Mechanik");
            typeInto(card->fINNE, "uwagi");
            typed = shown(*card);
            // Queued inside the first step, so it handles the card's reopening after the duplicate
            // warning.
            UserSteps::on(kCard, [&](QWidget *) {
                reopened = shown(*card);
                // Corrected, it goes in.
                typeInto(card->fNREW, "0100");
                QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
            });
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Uwaga: " + kDuplicate});
        // The reopened card shows everything as typed, not a blank form.
        QCOMPARE(reopened, typed);
        QCOMPARE(stored("0001"), jan);
        // No category was picked, so 0; the status box stayed unchecked, so a blank.
        QCOMPARE(stored("0100"), QString("0100|Nowy|Ktoś|8|16|0|||uwagi| "));
        QCOMPARE(currentNumber(), QString("0100"));
    }

    void copyWithNewNumberCreatesTwin()
    {
        start();
        // Login and password are set first, so the copy is shown to carry even fields the card
        // does not show.
        QVERIFY(db().execWrite("UPDATE PRACOWNICY SET LOGIN='akow', HASLO='tajne' WHERE NREW='0011'", {}, 1));
        openRegister();
        clickRow(rowOf("0011"));
        QStringList prefilled;
        UserSteps::on(kCard, [&](QWidget *) {
            prefilled = shown(*card);
            typeInto(card->fNREW, "0111");
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QCOMPARE(prefilled, (QStringList{"0011", "Kowalski", "Adam", "Produkcja", "Operator maszyn",
                                         "I - pracownicy fizyczni", "Umowa rozwiązana 30.11.2011", "T"}));
        // Saving the copy clears the copy marker.
        QVERIFY(!main->host().copyMarker);
        // The twin equals the original but for its number; replacing the first four characters
        // works because both numbers are four long.
        QCOMPARE(stored("0111"), QString(stored("0011")).replace(0, 4, "0111"));
        QCOMPARE(currentNumber(), QString("0111"));
    }

    void editRefusesANumberTakenByAnother()
    {
        start();
        openRegister();
        const QString anna = stored("0002");
        clickRow(rowOf("0001"));
        QStringList reopened;
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNREW, "0002");
            typeInto(card->fNAZWISKO, "Kowalsky");
            // Handles the reopening after the duplicate warning, where the number is corrected and
            // saved again.
            UserSteps::on(kCard, [&](QWidget *) {
                reopened = shown(*card);
                typeInto(card->fNREW, " 0099 ");
                QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
            });
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Uwaga: " + kDuplicate});
        QCOMPARE(reopened.mid(0, 2), (QStringList{"0002", "Kowalsky"}));
        QCOMPARE(stored("0002"), anna);
        // Renumbering moves the row, so nothing remains under 0001; " 0099 " is stored trimmed.
        QCOMPARE(stored("0001"), QString());
        QCOMPARE(stored("0099"), QString("0099|Kowalsky|Jan|5|10|18|||Linia pakująca nr 2| "));
        QCOMPARE(currentNumber(), QString("0099"));
    }

    // Each row names the trouble made from a second connection while the card is open, the number
    // typed, and the expected database message.
    void failedEditShowsTheCardAgainAsTyped_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("row deleted at another workstation") << "deleted" << "0001" << DbMessages::rowGone();
        QTest::newRow("row locked at another workstation") << "locked" << "0001" << DbMessages::lockConflict();
        QTest::newRow("connection cut") << "cut" << "0001" << DbMessages::connectionLost();
        QTest::newRow("connection cut while renumbering") << "cut" << "0555" << DbMessages::connectionLost();
    }

    void failedEditShowsTheCardAgainAsTyped()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, number);
        QFETCH(QString, message);
        start();
        // A one-second lock wait makes the locked case fail quickly instead of waiting for the
        // other transaction.
        db().setLockTimeout(1);
        openRegister();
        // A second connection to the same database, standing for another workstation.
        OtherWorkstation other(t->location());
        clickRow(rowOf("0001"));
        QStringList reopened;
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNREW, number);
            typeInto(card->fNAZWISKO, "Kowalski-Nowak");
            // The trouble is made after typing and before the save, so the save is the statement
            // that meets it.
            if (trouble == "deleted")
                QCOMPARE(other.run("DELETE FROM PRACOWNICY WHERE NREW='0001'"), qint64(1));
            if (trouble == "locked")
                QVERIFY(other.hold("UPDATE PRACOWNICY SET INNE='tam' WHERE NREW='0001'"));
            if (trouble == "cut")
                QVERIFY(other.cutOthers());
            UserSteps::on(kCard, [&](QWidget *) {
                reopened = shown(*card);
                // Once the lock is gone or the connection made again the
                // same values go through; a row that is gone stays gone.
                other.release();
                // A deleted row cannot be saved again, so that card is cancelled; for the others
                // the same values are saved once the obstacle is gone.
                QTest::mouseClick(trouble == "deleted" ? card->SBAnuluj : card->SBZapisz, Qt::LeftButton);
            });
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Błąd bazy danych: " + message});
        QCOMPARE(reopened.mid(0, 2), (QStringList{number, "Kowalski-Nowak"}));
        // Only a row that was deleted elsewhere ends without the typed values stored under the
        // typed number.
        QCOMPARE(stored(number).startsWith(number + "|Kowalski-Nowak|"), trouble != "deleted");
        // After a cut connection the database connection is made again.
        QVERIFY(db().isConnected());
    }

    void numberWithATrailingBlankCanBeEdited()
    {
        start();
        // As the import stores numbers.
        QCOMPARE(OtherWorkstation(t->location()).run("UPDATE PRACOWNICY SET NREW='0001 ' WHERE NREW='0001'"),
                 qint64(1));
        openRegister();
        clickRow(0);
        clickRow(rowOf("0001 "));
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNAZWISKO, "Kowalsky");
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        // Saving under the trimmed number raises no duplicate warning against the row's own
        // untrimmed number.
        QCOMPARE(messages(), QStringList());
        // The save stores the number trimmed, so the row is found as "0001" afterwards.
        QVERIFY(stored("0001").startsWith("0001|Kowalsky|"));
        QCOMPARE(currentNumber(), QString("0001"));
    }

    void renumberingCarriesTheParticipations()
    {
        start();
        auto rows = db().helperQuery("SELECT FIRST 1 NREW FROM UCZESTNICY", {}, 1);
        QVERIFY(rows && rows->rowCount() == 1);
        const QString nrew = rows->text(0, 0);
        // Filled with arg() for the old number and the new one.
        const QString participations = "SELECT COUNT(*) FROM UCZESTNICY WHERE NREW='%1'";
        const int before = count(participations.arg(nrew));
        QVERIFY(before > 0);
        openRegister();
        clickRow(rowOf(nrew));
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNREW, "7777");
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(count(participations.arg("7777")), before);
        // All participations move to the new number and none stay under the old one.
        QCOMPARE(count(participations.arg(nrew)), 0);
    }

    void deletingARowGoneElsewhereSaysSoAndRereads()
    {
        TSettings::current().pytajPrzedKasowaniem = false;
        start();
        openRegister();
        clickRow(rowOf("0005"));
        // The row disappears from the database behind the grid, which still shows it.
        QCOMPARE(OtherWorkstation(t->location()).run("DELETE FROM PRACOWNICY WHERE NREW='0005'"), qint64(1));
        QTest::mouseClick(main->SBUsun, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Błąd bazy danych: " + DbMessages::rowGone()});
        // After the message the grid is reread and no longer lists 0005.
        QCOMPARE(grid()->model()->rowCount(), 12);
        QCOMPARE(rowOf("0005"), -1);
    }

    void editOfSurnameOnlySkipsTheNumberCheck()
    {
        start();
        openRegister();
        clickRow(rowOf("0003"));
        UserSteps::on(kCard, [&](QWidget *) {
            typeInto(card->fNAZWISKO, "Żakowski");
            QTest::keyClick(card->fNAZWISKO, Qt::Key_Return);
        });
        // F2 on the grid opens the edit card.
        QTest::keyClick(grid(), Qt::Key_F2);
        // With the number unchanged the save goes through without a warning.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        QVERIFY(stored("0003").startsWith("0003|Żakowski|Łukasz|"));
        QCOMPARE(currentNumber(), QString("0003"));
    }

    void clearedCostGroupIsSavedAsNone()
    {
        start();
        openRegister();
        clickRow(rowOf("0004"));
        QString clearedText = "?";
        QCOMPARE(card->SpeedButton2->toolTip(), QString("Nie wskazuj żadnego elementu"));
        UserSteps::on(kCard, [&](QWidget *) {
            // The clear button empties the cost-group list, which shows no text.
            QTest::mouseClick(card->SpeedButton2, Qt::LeftButton);
            clearedText = card->fCK->currentText();
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(clearedText, QString());
        // A cleared cost group is stored as key 0 while the other keys stay.
        QCOMPARE(stored("0004"), QString("0004|Nowak|Piotr|0|17|21|||Kierownik zmiany B| "));
        QCOMPARE(currentNumber(), QString("0004"));
        QCOMPARE(cell(rowOf("0004"), "Gr. kosztów"), QString());
        QCOMPARE(cell(rowOf("0004"), "Stanowisko"), QString("Kierownik zmiany"));
    }

    void dictionaryButtonAddsToTheCardsList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("chosen");
        // The position is the dictionary tab each button opens: 0 for cost groups, 2 for
        // positions, 3 for categories.
        QTest::newRow("cost groups") << "OpenSlowniki1" << "fCK" << 0 << "Logistyka";
        QTest::newRow("positions") << "OpenSlowniki2" << "fSTANOWISKO" << 2 << "Mechanik";
        QTest::newRow("categories") << "OpenSlowniki3" << "fKATEGORIA" << 3 << "III - specjaliści";
    }

    void dictionaryButtonAddsToTheCardsList()
    {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(int, position);
        QFETCH(QString, chosen);
        start();
        openRegister();
        auto *combo = card->findChild<QComboBox *>(list);
        auto *open = card->findChild<QToolButton *>(button);
        QVERIFY(combo && open);
        QCOMPARE(open->toolTip(), QString("Edytuj słowniki"));
        int shownPosition = -1;
        bool listed = false;
        QString stillChosen;
        UserSteps::on(kCard, [&](QWidget *) {
            pick(combo, chosen);
            // Three levels of steps: the card, then the dictionary window opened from it, then the
            // editor its add button opens.
            UserSteps::on("fBiblioteka", [&](QWidget *) {
                shownPosition = biblioteka->BlZakladki->currentIndex();
                UserSteps::on("fEditBibliotekaAll", [&](QWidget *) {
                    typeInto(editor->FOpis, "Nowa pozycja");
                    QTest::mouseClick(editor->SpeedButton1, Qt::LeftButton);
                });
                QTest::mouseClick(biblioteka->DodajButton, Qt::LeftButton);
                QTest::mouseClick(biblioteka->ZamknijButton, Qt::LeftButton);
            });
            QTest::mouseClick(open, Qt::LeftButton);
            // Read after the dictionary window has closed: the new item is in the card's list and
            // the earlier choice is kept.
            listed = combo->findText("Nowa pozycja") >= 0;
            stillChosen = combo->currentText();
            QTest::mouseClick(card->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(shownPosition, position);
        QVERIFY(listed);
        QCOMPARE(stillChosen, chosen);
    }

    void gridShowsDictionaryChangesWhenTheWindowCloses_data()
    {
        QTest::addColumn<bool>("deleteIt");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("renamed") << false << "Produkcja seryjna";
        QTest::newRow("deleted") << true << "";
    }

    void gridShowsDictionaryChangesWhenTheWindowCloses()
    {
        QFETCH(bool, deleteIt);
        QFETCH(QString, shownAfter);
        start();
        openRegister();
        clickRow(rowOf("0001"));
        QCOMPARE(cell(rowOf("0001"), "Gr. kosztów"), QString("Produkcja"));
        TSettings::current().pytajPrzedKasowaniem = false;
        UserSteps::on("fBiblioteka", [&](QWidget *) {
            // Selects the "Produkcja" row of the cost groups by clicking its first cell.
            QTableView *groups = biblioteka->GridCKNUM;
            for (int r = 0; r < groups->model()->rowCount(); ++r)
                if (groups->model()->index(r, 0).data().toString() == "Produkcja")
                    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                                      groups->visualRect(groups->model()->index(r, 0)).center());
            if (deleteIt) {
                MessageBoxTestHook::queueAnswer(true);  // the warning of the cost groups
                QTest::mouseClick(biblioteka->UsunButton, Qt::LeftButton);
            } else {
                UserSteps::on("fEditBibliotekaAll", [&](QWidget *) {
                    typeInto(editor->FOpis, "Produkcja seryjna");
                    QTest::keyClick(editor->FOpis, Qt::Key_Return);
                });
                QTest::mouseClick(biblioteka->EdytujButton, Qt::LeftButton);
            }
            QTest::mouseClick(biblioteka->ZamknijButton, Qt::LeftButton);
        });
        // Opened from the main window, not from a card; the grid changes only once this window has
        // closed.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBBiblioteka"), Qt::LeftButton);
        // Shown at once, and the grid still stands on the employee.
        QCOMPARE(cell(rowOf("0001"), "Gr. kosztów"), shownAfter);
        QCOMPARE(currentNumber(), QString("0001"));
        // The queued answer was used, so the deletion did ask.
        QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
    }

    void mainWindowOpensDictionariesAtCostGroups_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu") << true;
    }

    void mainWindowOpensDictionariesAtCostGroups()
    {
        QFETCH(bool, byMenu);
        start();
        // Left elsewhere before, the window still opens at the cost groups.
        biblioteka->CBSlownik->setCurrentIndex(5);
        QString item;
        UserSteps::on("fBiblioteka", [&](QWidget *) {
            item = biblioteka->CBSlownik->currentText();
            QTest::mouseClick(biblioteka->ZamknijButton, Qt::LeftButton);
        });
        if (byMenu) {
            child<QAction>(main.get(), "menuDictionary")->trigger();
        } else {
            QTest::mouseClick(child<QToolButton>(main.get(), "SBSlowniki"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>(main.get(), "SBBiblioteka"), Qt::LeftButton);
        }
        QCOMPARE(item, QString("Grupy kosztów"));
        // Either way, the main window switches to the dictionaries tab.
        QCOMPARE(main->zakladki->currentWidget(), child<QWidget>(main.get(), "slownikiTab"));
    }

    void largeRegisterOpensAndScrollsAtOnce()
    {
        // Starts empty so the register holds exactly the generated rows.
        start(false);
        // 100,000 employees written by the server in one statement.
        QVERIFY(db().execWrite(
            "INSERT INTO PRACOWNICY (NREW, IMIE, NAZWISKO, CK, STANOWISKO, KATEGORIA, LOGIN, HASLO, INNE, STATUS) "
            "WITH RECURSIVE H AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM H WHERE X < 99), "
            "T AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM T WHERE X < 999), "
            "N AS (SELECT H.X * 1000 + T.X AS I FROM H CROSS JOIN T) "
            "SELECT 'B' || LPAD(I, 7, '0'), 'Imię', 'Nazwisko' || MOD(I * 7919, 100000), 0, 0, 0, '', '', "
            "'Uwagi ' || I, ' ' FROM N",
            {}, 1));
        // Started after the insert, so only opening the sheet is timed.
        QElapsedTimer clock;
        clock.start();
        openRegister();
        QCoreApplication::processEvents();
        // restart returns the opening time and begins timing the scrolling.
        const qint64 opening = clock.restart();
        QCOMPARE(grid()->model()->rowCount(), 100000);
        // Ctrl+End goes to the last of the 100,000 rows, then twenty PageUp steps go back up.
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(grid(), Qt::Key_PageUp);
        QCoreApplication::processEvents();
        const qint64 scrolling = clock.elapsed();
        // A loose range, since how far a page reaches depends on the grid's height.
        QVERIFY(grid()->currentIndex().row() > 99000 && grid()->currentIndex().row() < 99990);
        // The data set must follow the grid even this far down.
        QCOMPARE(db().DBFEmployees->currentRow(), qsizetype(grid()->currentIndex().row()));
        qInfo("opening %lld ms, scrolling %lld ms", opening, scrolling);
        // Generous for a busy machine, far below what work per row would cost.
        QVERIFY2(opening < 5000, qPrintable(QString::number(opening)));
        QVERIFY2(scrolling < 1000, qPrintable(QString::number(scrolling)));
    }
};

// Creates the application and runs every private slot, with init and cleanup around each; the moc
// include is needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
