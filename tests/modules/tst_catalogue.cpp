// The training catalogue on the main window's "Szkolenia" tab: the grid and
// its filter, the training form with its checks, and the shared toolbar
// commands, against a database made by the program's own script, driven as
// a user drives them.

#include "ui/BrowseModules.h"
#include "ui/LookupCombo.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "modules/CatalogueModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/uSzkoleniaPrompt.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The object name under which the training form comes up as a modal window; onForm hands it to
// UserSteps::on so the queued action runs when that window appears.
const QString kForm = QStringLiteral("fKatalogSzkolen");
// The object name of the training picker's modal window, waited for in
// detailsShowTheTrainingReadOnlyUnlessFilteredOut.
const QString kPicker = QStringLiteral("fSzkoleniaPrompt");
}  // namespace

// Drives the catalogue tab as a user does: each test calls start to build the database, window,
// form, picker and module, queues actions for the modal windows before the click that opens them,
// and cleanup tears everything down and checks that no queued action was left waiting.
class TestCatalogue : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfKatalogSzkolen> form;
    // Owned here and rebuilt by each start, so no test sees a picker or form left over from
    // another.
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    // Returned by installCatalogueModule; the picker's details handler reaches the module through
    // this member, so it must be set before the handler can run.
    std::shared_ptr<CatalogueModule> catalogue;

    // Looked up by object name on each call, so it follows whatever grid the main window holds at
    // that moment.
    QTableView *grid() { return child<QTableView>(main.get(), "katalogGrid"); }

    // The order matters: the form and picker need the open database, the module needs the form it
    // opens for adding and editing, and the window is shown only after the module is installed. No
    // test here passes false.
    void start(bool withDemoData = true)
    {
        QVERIFY(openDatabase(withDemoData));
        openMainWindow();
        form = std::make_unique<TfKatalogSzkolen>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        catalogue = installCatalogueModule(*browse, main->host(), db(), *form);
        // The lambda captures this rather than the pointer, so it reads catalogue when the details
        // button is pressed.
        picker->setDetailsHandler([this](qint64 id) { catalogue->showTraining(id); });
        QVERIFY(showMainWindow());
    }

    // Acts on the training form once it is on screen and is the window the
    // keys go to, as it is for the user.
    void onForm(ModalAction action)
    {
        UserSteps::on(kForm, [action](QWidget *modal) {
            // Key clicks such as Enter and Tab go to the active window; without this they could
            // reach the main window instead of the form.
            QApplication::setActiveWindow(modal);
            action(modal);
        });
    }

    void openCatalogue()
    {
        // Clicking the side button is the user's way in; the check below fails the test if the tab
        // did not switch.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBKatalog"), Qt::LeftButton);
        QCOMPARE(main->zakladki->currentWidget(), child<QWidget>(main.get(), "katalogTab"));
    }

    template <typename T = QWidget>
    T *filter(const QString &name) { return child<T>(child<QWidget>(main.get(), "katalogTab"), name); }

    // Finds a column by its header title; returns -1 for an unknown title, and cell then asks for
    // an invalid index, whose data converts to an empty string.
    int column(const QString &title)
    {
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            if (grid()->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }

    // Reads the display text of one cell, e.g. "4800,00" for the price column, as the user sees
    // it.
    QString cell(int row, const QString &title) { return grid()->model()->index(row, column(title)).data().toString(); }

    QStringList columnTexts(const QString &title)
    {
        QStringList texts;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            texts << cell(r, title);
        return texts;
    }

    // -1 when the name is not in the grid, which the filter test uses to prove a row is hidden.
    int rowOf(const QString &name) { return int(columnTexts("Nazwa").indexOf(name)); }

    // Reads one stored training with columns in fixed order: 0 NAZWA, 1 SYMBOL, 2 OPIS, 3
    // CZASTRWANIA, 4 INNE, 5 MINOSOB, 6 MAXOSOB, 7 CENA, 8 KWOTAZOBOW, 9 STATUS, 10 RODZAJ. The
    // condition is pasted into the SQL text as given.
    QStringList stored(const QString &where)
    {
        auto rows = db().helperQuery("SELECT NAZWA, SYMBOL, OPIS, CZASTRWANIA, INNE, MINOSOB, MAXOSOB, CENA, "
                                     "KWOTAZOBOW, STATUS, RODZAJ FROM SZKOLENIA WHERE " + where,
                                     {}, 1);
        // No row, or more than one, gives an empty list, which the refusal tests compare against.
        if (!rows || rows->rowCount() != 1)
            return {};
        QStringList values;
        for (int c = 0; c < rows->columnCount(); ++c)
            values << rows->text(0, c);
        return values;
    }

    // Each recorded message box as "title: text", e.g. "Uwaga: Minimalna ilość uczestników większa
    // niż ilość maksymalna.", in the order they came.
    QStringList messages()
    {
        QStringList list;
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

private slots:
    void init()
    {
        // Rights and settings are set before start so the window is built with them; deleting then
        // asks no confirmation.
        setRights({1, 2});
        TSettings::current().pytajPrzedKasowaniem = false;
        // Zeroed here so cleanup can tell that no queued action waited in vain during this test.
        UserSteps::timeouts() = 0;
        // Message boxes are recorded instead of shown, so no test stops on a modal box.
        MessageBoxTestHook::enable();
    }

    void cleanup()
    {
        // The catalogue module is released before the form it was installed with, so it never
        // holds the form after the form is gone.
        MessageBoxTestHook::disable();
        catalogue.reset();
        picker.reset();
        form.reset();
        closeMainWindow();
        // A queued action still pending means the window it waited for never came up.
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // Three trainings are added beside the demonstration ones before the tab is first opened, so
    // the grid loads them with the rest.
    void demoCatalogueShowsTrainingsInPolishOrder()
    {
        start();
        // Names that only a Polish ordering puts in their place: "Ł" comes
        // between "L" and "M".
        for (const auto &[id, name] : {std::pair{901, "Łączność radiowa"}, {902, "Lutowanie"}, {903, "Mechanika"}})
            QVERIFY(!db().tryWrite(QString("INSERT INTO SZKOLENIA (IDSZKOLENIA, NAZWA, SYMBOL, RODZAJ, MINOSOB, "
                                           "MAXOSOB, RWAZNOSC, CENA, ORGANIZATOR, TRENER, RILEZOBOW, KWOTAZOBOW, "
                                           "OCENA, STATUS) VALUES (%1, :NAZWA, 'X', 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 'T')")
                                       .arg(id),
                                   {{"NAZWA", QString(name)}}));
        openCatalogue();
        // 19 rows: the 16 demonstration trainings counted in filters plus the 3 added here.
        QCOMPARE(grid()->model()->rowCount(), 19);
        QStringList titles;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"St", "Symbol", "Nazwa", "Rodzaj szkolenia", "Ile osób", "Cena", "Organizator",
                                      "Ile trwa?", "Ile ważne?", "Okres zobow.", "Kwota zobow.", "Trener",
                                      "Ocena szkolenia", "Opis", "Inne"}));
        const int udt = rowOf("Obsługa wózków widłowych UDT");
        QCOMPARE(cell(udt, "Symbol"), QString("UDT-WJO"));
        QCOMPARE(cell(udt, "Rodzaj szkolenia"), QString("Uprawnienia zawodowe (UDT, SEP)"));
        QCOMPARE(cell(udt, "Ile osób"), QString("4-10"));
        QCOMPARE(cell(udt, "Cena"), QString("4800,00"));
        QCOMPARE(cell(udt, "Organizator"), QString("Centrum Kształcenia Technicznego Dźwig-Tech"));
        QCOMPARE(cell(udt, "Ile ważne?"), QString("Rok"));
        QCOMPARE(cell(udt, "Okres zobow."), QString("Pół roku"));
        QCOMPARE(cell(udt, "Kwota zobow."), QString("1200,00"));
        QCOMPARE(cell(udt, "Trener"), QString("Łącki Tomasz"));
        QCOMPARE(cell(udt, "St"), QString("T"));
        // An inactive training shows a blank status, trimmed here since the cell may hold a space.
        QCOMPARE(cell(rowOf("Excel - poziom podstawowy"), "St").trimmed(), QString());
        const QStringList names = columnTexts("Nazwa");
        QVERIFY(rowOf("Lutowanie") < rowOf("Łączność radiowa"));
        QVERIFY(rowOf("Łączność radiowa") < rowOf("Mechanika"));
        QCOMPARE(names.first(), QString("Excel - poziom podstawowy"));
        QCOMPARE(names.last(), QString("Zarządzanie zespołem dla kierowników zmian"));
        // Every demonstration training has its kind and organiser.
        QCOMPARE(columnTexts("Rodzaj szkolenia").count(QString()), 3);
        QCOMPARE(columnTexts("Organizator").count(QString()), 3);
    }

    // An empty message means the form must save and close; otherwise the named warning must appear
    // and focus return to the named field.
    void countsAreChecked_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("equal") << "5" << "5" << QString() << QString();
        QTest::newRow("maximum below minimum") << "6" << "5"
                                               << "Minimalna ilość uczestników większa niż ilość maksymalna."
                                               << "fMINOSOB";
        QTest::newRow("maximum not a number") << "1" << "abc"
                                              << "Niepoprawna wartość maksymalnej liczby osób. Popraw pole"
                                              << "fMAXOSOB";
        QTest::newRow("negative minimum") << "-1" << "3" << "Liczba osób nie może być ujemna. Popraw pole"
                                          << "fMINOSOB";
        QTest::newRow("too large") << "1" << "99999999999"
                                   << "Niepoprawna wartość maksymalnej liczby osób. Popraw pole" << "fMAXOSOB";
    }

    void countsAreChecked()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        start();
        openCatalogue();
        QString focused, maxText;
        bool open = false;
        // The action is queued before the Add click below, and runs while the form is open; Enter
        // in the maximum tries to save.
        onForm( [&](QWidget *) {
            typeInto(form->fNAZWA, "Kurs liczebności");
            typeInto(form->fMINOSOB, minimum);
            typeInto(form->fMAXOSOB, maximum);
            // Enter in the maximum: the field is not left.
            QTest::keyClick(form->fMAXOSOB, Qt::Key_Return);
            open = form->isVisible();
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            maxText = form->fMAXOSOB->text();
            // A form still open after a refusal is cancelled so the modal ends and the Add click
            // returns.
            if (open)
                QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(!open);
            QVERIFY(messages().isEmpty());
            // mid(5, 2) takes MINOSOB and MAXOSOB from the stored row.
            QCOMPARE(stored("NAZWA='Kurs liczebności'").mid(5, 2), (QStringList{"5", "5"}));
            // After a save the grid's current row is the new training.
            QCOMPARE(cell(grid()->currentIndex().row(), "Nazwa"), QString("Kurs liczebności"));
        } else {
            QVERIFY(open);
            QCOMPARE(messages(), QStringList{"Uwaga: " + message});
            QCOMPARE(focused, focus);
            QCOMPARE(maxText, maximum);
            QVERIFY(stored("NAZWA='Kurs liczebności'").isEmpty());
        }
    }

    // Each row gives the field, what is typed and what the field shows after Tab, e.g. "2,6" in
    // the minimum becomes "3" and "abc" in the price becomes "0,00".
    void leavingFieldsRewritesThem_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("count rounded") << "fMINOSOB" << "2,6" << "3";
        QTest::newRow("count not a number") << "fMINOSOB" << "abc" << "0";
        QTest::newRow("maximum with a dot") << "fMAXOSOB" << "7.4" << "7";
        QTest::newRow("price with a dot") << "fCENA" << "1234.5" << "1234,50";
        QTest::newRow("price not a number") << "fCENA" << "abc" << "0,00";
        QTest::newRow("commitment") << "fKWOTAZOBOW" << "99,9" << "99,90";
        // Rounded it would be another number: it stays for saving to refuse.
        QTest::newRow("commitment with a part of a grosz") << "fKWOTAZOBOW" << "99,999" << "99,999";
        QTest::newRow("price beyond the field") << "fCENA" << "1000000000" << "1000000000";
    }

    void leavingFieldsRewritesThem()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start();
        openCatalogue();
        QString whileTyping, afterLeaving;
        onForm( [&](QWidget *) {
            auto *edit = child<QLineEdit>(form.get(), field);
            typeInto(edit, typed);
            whileTyping = edit->text();
            QTest::keyClick(edit, Qt::Key_Tab);
            afterLeaving = edit->text();
            // Cancelling leaves nothing stored; only the rewritten text is checked.
            QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        // A typed "." is the workstation's separator at once.
        QCOMPARE(whileTyping, QString(typed).replace('.', ','));
        QCOMPARE(afterLeaving, shown);
    }

    void priceTypedWithADotIsSavedAsTheSameNumber()
    {
        start();
        openCatalogue();
        bool newIsActive = false;
        onForm( [&](QWidget *) {
            // A new training starts active, at price "0,00" and minimum "0", with focus on the
            // symbol field.
            newIsActive = form->fSTATUS->isChecked() && form->fCENA->text() == "0,00" && form->fMINOSOB->text() == "0"
                          && form->focusWidget() == form->fSYMBOL;
            typeInto(form->fNAZWA, "Kurs cenowy");
            typeInto(form->fCENA, "1234.56");
            // Enter in the price saves the form, after which the row is stored and selected in the
            // grid.
            QTest::keyClick(form->fCENA, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QVERIFY(newIsActive);
        QVERIFY(messages().isEmpty());
        const QStringList row = stored("NAZWA='Kurs cenowy'");
        // Index 7 is CENA, compared as a number so the stored form of 1234.56 does not matter.
        QCOMPARE(row.value(7).toDouble(), 1234.56);
        QCOMPARE(row.value(9), QString("T"));
        const int at = grid()->currentIndex().row();
        QCOMPARE(cell(at, "Nazwa"), QString("Kurs cenowy"));
        QCOMPARE(cell(at, "Cena"), QString("1234,56"));
        QCOMPARE(cell(at, "St"), QString("T"));

        // Editing shows it with two decimals and keeps it when saved unchanged.
        QString price;
        onForm( [&](QWidget *) {
            price = form->fCENA->text();
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
        });
        // Enter on the selected grid row opens that training in the form, where the queued action
        // saves it unchanged.
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(price, QString("1234,56"));
        // Saving unchanged leaves all eleven stored values as they were.
        QCOMPARE(stored("NAZWA='Kurs cenowy'"), row);
    }

    // Each row gives a field, a value it must refuse and the warning expected, e.g. "1e12" in the
    // price.
    void badInputIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("price in exponent form") << "fCENA" << "1e12" << "Niepoprawna wartość ceny szkolenia. Popraw pole";
        QTest::newRow("price too large") << "fCENA" << "1000000000000"
                                         << "Cena szkolenia nie może przekraczać 999999999,99. Popraw pole";
        QTest::newRow("negative commitment") << "fKWOTAZOBOW" << "-5"
                                             << "Kwota zobowiązania nie może być ujemna. Popraw pole";
        QTest::newRow("text outside the character set") << "fINNE" << QString::fromUtf8("Курс ✓")
                                                        << "Pole zawiera znaki, których nie można zapisać w bazie "
                                                           "danych. Popraw pole";
    }

    void badInputIsRefusedAndKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        start();
        openCatalogue();
        QString kept, focused;
        onForm( [&](QWidget *) {
            typeInto(form->fNAZWA, "Kurs z błędem");
            auto *edit = child<QLineEdit>(form.get(), field);
            typeInto(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            // Records what the field still holds and which widget has focus, then cancels so the
            // form's modal ends.
            const auto look = [&kept, &focused, edit, this] {
                kept = edit->text();
                focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
            };
            // A text the database cannot store is refused by the shared
            // write, which shows the form again on that field.
            if (form->isVisible())
                look();
            else
                onForm([look](QWidget *) { look(); });
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Uwaga: " + message});
        // The refused text must stay as typed, not be rewritten or cleared.
        QCOMPARE(kept, typed);
        QCOMPARE(focused, field);
        QVERIFY(stored("NAZWA='Kurs z błędem'").isEmpty());
    }

    void textsAreSavedAsTypedWithinTheirLimits()
    {
        start();
        openCatalogue();
        // 20 characters long, with both kinds of quote and Polish letters, so the stored texts
        // show they were not escaped or altered.
        const QString quoted = QStringLiteral("Łódź \"Żółć\" 'gęślą' ");
        const QString longText = QString(300, QChar('x'));
        // One over the 2000-character limit, so the first save is refused.
        QString description = QString(2001, QChar('o'));
        QStringList messagesWhileOpen;
        bool descriptionKept = false;
        onForm( [&](QWidget *) {
            typeInto(form->fSYMBOL, quoted + longText);
            typeInto(form->fNAZWA, quoted + longText);
            typeInto(form->fCZASTRWANIA, quoted + longText);
            typeInto(form->fINNE, quoted + longText);
            form->fOPIS->setFocus();
            form->fOPIS->setPlainText(description);
            // A description over its limit is refused and stays as typed.
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            messagesWhileOpen = messages();
            const bool keptDescription = form->fOPIS->toPlainText() == description;
            QTest::keyClick(form->fOPIS, Qt::Key_End, Qt::ControlModifier);
            // Ctrl+End then 22 backspaces leave 1979 'o's; a newline and the 20 quoted characters
            // bring the description to 1979 + 1 + 20 = 2000, exactly the limit.
            for (int i = 0; i < quoted.size() + 2; ++i)
                QTest::keyClick(form->fOPIS, Qt::Key_Backspace);
            QTest::keyClick(form->fOPIS, Qt::Key_Return);  // a new line, no saving
            typeText(form->fOPIS, quoted);
            descriptionKept = keptDescription;
            // The second save is expected to pass; if it does not, the form is cancelled so the
            // test still ends.
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            if (form->isVisible())
                QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QVERIFY(descriptionKept);
        QCOMPARE(messages(), messagesWhileOpen);
        QCOMPARE(messagesWhileOpen, QStringList{"Uwaga: Opis szkolenia może mieć najwyżej 2000 znaków (wpisano 2001). "
                                                "Popraw pole"});
        // Each field keeps only as many characters as its stored width allows: 200 for the name,
        // 50 for the symbol, 255 for the duration and remarks, as the checks below show.
        const QStringList row = stored("SYMBOL STARTING WITH 'Łódź'");
        QCOMPARE(row.value(0), (quoted + longText).left(200));
        QCOMPARE(row.value(1), (quoted + longText).left(50));
        QCOMPARE(row.value(2).size(), 2000);
        QCOMPARE(row.value(2), description.left(2001 - quoted.size() - 2) + "\n" + quoted);
        QCOMPARE(row.value(3), (quoted + longText).left(255));
        QCOMPARE(row.value(4), (quoted + longText).left(255));
    }

    // Each row picks one filter path through the same test.
    void filters_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("only active") << "active";
        QTest::newRow("clearing the kind keeps the organiser") << "kind";
    }

    void filters()
    {
        QFETCH(QString, step);
        start();
        openCatalogue();
        // 16 demonstration trainings before any filter.
        QCOMPARE(grid()->model()->rowCount(), 16);
        if (step == "active") {
            tick(child<QWidget>(main.get(), "katalogTab"), "filtrKatalogStatus");
            // Only active ones: 14 rows, the inactive Excel course gone.
            QCOMPARE(grid()->model()->rowCount(), 14);
            QCOMPARE(rowOf("Excel - poziom podstawowy"), -1);
            QVERIFY(!columnTexts("St").contains(" "));
        } else {
            chooseFromList(filter<QComboBox>("filtrKatalogRodzaj"), "Informatyczne");
            // The kind alone leaves 3 rows; adding an organiser that has none of them leaves 0.
            QCOMPARE(grid()->model()->rowCount(), 3);
            chooseFromList(filter<QComboBox>("filtrKatalogOrganizator"), "Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.");
            QCOMPARE(grid()->model()->rowCount(), 0);
            // Clicking this button empties the kind combo while the organiser stays, leaving that
            // organiser's three trainings.
            click(child<QWidget>(main.get(), "katalogTab"), "SpeedButton20");
            QCOMPARE(filter<QComboBox>("filtrKatalogRodzaj")->currentText(), QString());
            QCOMPARE(columnTexts("Organizator"),
                     QStringList(3, QString("Ośrodek Szkoleniowy BHP Asekuracja sp. z o.o.")));
        }
        // The filter lasts: leaving the tab and coming back shows the same rows.
        const int rows = grid()->model()->rowCount();
        QTest::mouseClick(main->SBStart, Qt::LeftButton);
        openCatalogue();
        QCOMPARE(grid()->model()->rowCount(), rows);
    }

    void detailsShowTheTrainingReadOnlyUnlessFilteredOut()
    {
        start();
        openCatalogue();
        // The active-only filter is set first so the inactive Excel course is hidden in the
        // catalogue when the picker asks for it.
        tick(child<QWidget>(main.get(), "katalogTab"), "filtrKatalogStatus");
        // From the picker: an active training opens read-only, an inactive
        // one hidden by the catalogue's own filter opens nothing.
        QString shownName;
        bool readOnly = false, inactiveOpened = true;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *g = picker->szkoleniaGrid;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                if (g->model()->index(r, 1).data().toString() == "Pierwsza pomoc przedlekarska")
                    g->setCurrentIndex(g->model()->index(r, 1));
            // Queued inside the picker's action, before the details click that opens the form over
            // the picker.
            onForm( [&](QWidget *) {
                shownName = form->fNAZWA->text();
                readOnly = form->fNAZWA->isReadOnly() && form->SBZapisz->isHidden();
                QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(picker->SBDetaleSzkolenia, Qt::LeftButton);
            for (int r = 0; r < g->model()->rowCount(); ++r)
                if (g->model()->index(r, 1).data().toString() == "Excel - poziom podstawowy")
                    g->setCurrentIndex(g->model()->index(r, 1));
            // opensModal reports whether the click brought up a modal window; a training the
            // catalogue's filter hides must open none.
            inactiveOpened = UserSteps::opensModal([&] { QTest::mouseClick(picker->SBDetaleSzkolenia, Qt::LeftButton); });
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        picker->execute();
        QCOMPARE(shownName, QString("Pierwsza pomoc przedlekarska"));
        QVERIFY(readOnly);
        QVERIFY(!inactiveOpened);
        // After the read-only view the form is editable again for later adding and editing.
        QVERIFY(!form->fNAZWA->isReadOnly());
        QVERIFY(messages().isEmpty());
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
