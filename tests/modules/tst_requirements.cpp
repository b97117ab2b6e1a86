// Required trainings on the main window's "Wymagania" tab: the grid and its
// filter, the requirement form with the training chosen through the
// picker, and what deleting a catalogue training leaves behind, against a
// demonstration database from the program's own script.

#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "modules/CatalogueModule.h"
#include "modules/RequirementsModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/uSzkoleniaPrompt.h"
#include "modules/uWymagania.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Name under which UserSteps::on registers steps for the requirement form; the steps given with it
// run while the window of that name is open, driven by the click that opens it.
const QString kForm = QStringLiteral("fWymagania");
const QString kPicker = QStringLiteral("fSzkoleniaPrompt");
// Compared whole against messages(), which joins title and text with ": ", so this holds the title
// "Uwaga" as well; any change of the form's wording must be made here too.
const QString kNoTraining = QStringLiteral("Uwaga: Nie wskazano szkolenia. Popraw pole");
// Shown for a requirement that has a training but none of cost group, position or category; it
// carries the title prefix in the same way as the message above.
const QString kNothingChosen = QStringLiteral(
    "Uwaga: Nie wskazano żadnego elementu związanego ze szkoleniem (grupa kosztów, Stanowisko, Kategoria "
    "zaszeregowania). Podaj przynajmniej jedno z tym pól.");
}  // namespace

// Each test builds the forms and modules afresh in start() over the fixture's demonstration
// database, and cleanup() releases them before the main window closes, so no state passes between
// tests.
class TestRequirements : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfKatalogSzkolen> trainingForm;
    // The form is handed this picker and opens it when a training is chosen, so the picker must
    // outlive the form's use of it.
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::unique_ptr<TfWymagania> form;
    // Kept as a member because the form's details handler set in start() calls it through this.
    std::shared_ptr<CatalogueModule> catalogue;

    // Looked up by object name on each call rather than cached, so it always finds the grid the
    // main window currently holds.
    QTableView *grid() { return child<QTableView>(main.get(), "wymaganiaGrid"); }

    // The order matters: the forms need db() and *biblioteka, so they follow openDatabase() and
    // openMainWindow(); the catalogue module is installed before the handler that calls it; the
    // window is shown last.
    void start()
    {
        // A failed QVERIFY here returns from start() only; the calling test goes on, but the
        // failure is already recorded.
        QVERIFY(openDatabase());
        openMainWindow();
        trainingForm = std::make_unique<TfKatalogSzkolen>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        form = std::make_unique<TfWymagania>(db(), *biblioteka, *picker);
        catalogue = installCatalogueModule(*browse, main->host(), db(), *trainingForm);
        // The form passes the training's key, and the catalogue module opens that training.
        form->setDetailsHandler([this](qint64 id) { catalogue->showTraining(id); });
        installRequirementsModule(*browse, main->host(), db(), *form);
        QVERIFY(showMainWindow());
    }

    void openRequirements()
    {
        QTest::mouseClick(child<QToolButton>(main.get(), "SBWymagania"), Qt::LeftButton);
        // Confirms the tab switch before any test reads the grid or the tab's filters.
        QCOMPARE(main->zakladki->currentWidget(), child<QWidget>(main.get(), "wymaganiaTab"));
    }

    // Filters are found by name inside the requirements tab only, not anywhere in the main window.
    QComboBox *filter(const QString &name) { return child<QComboBox>(child<QWidget>(main.get(), "wymaganiaTab"), name); }

    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }

    // Each row becomes its first five columns joined with "|"; an empty column leaves two bars
    // side by side, as in "Pierwsza pomoc przedlekarska (PP-01)||Magazynier||Raz na \"dwa\" lata",
    // which has no cost group and no category.
    QStringList rows()
    {
        QStringList list;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            list << cell(r, 0) + "|" + cell(r, 1) + "|" + cell(r, 2) + "|" + cell(r, 3) + "|" + cell(r, 4);
        return list;
    }

    // Every message box recorded since MessageBoxTestHook::enable() in init(), as "title: text";
    // the list only grows within a test, which is why later checks compare the whole list.
    QStringList messages()
    {
        QStringList list;
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

    // In the open picker: the row of that name, chosen with Enter.
    static void chooseInPicker(TfSzkoleniaPrompt *p, const QString &name)
    {
        // Scans column 1, the name; the last matching row becomes current, and with no match Enter
        // confirms whatever row was already current.
        QTableView *g = p->szkoleniaGrid;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 1).data().toString() == name)
                g->setCurrentIndex(g->model()->index(r, 1));
        QTest::keyClick(g, Qt::Key_Return);
    }

private slots:
    // Runs before each test: the rights, saving without a question before deleting, a zeroed
    // timeout counter, and message boxes that are recorded instead of shown.
    void init()
    {
        setRights({2, 5, 6});
        TSettings::current().pytajPrzedKasowaniem = false;
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
    }

    // Checks that no registered steps were left waiting and none ran out of time, after everything
    // the test opened has been released.
    void cleanup()
    {
        MessageBoxTestHook::disable();
        catalogue.reset();
        form.reset();
        picker.reset();
        trainingForm.reset();
        closeMainWindow();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // The click on SBDodaj opens the form modally, so every step runs inside the callback
    // registered before it; results go to locals and are compared only after the click returns.
    // The demonstration database starts with 15 requirements.
    void aRequirementNeedsATrainingThenAnAttribute()
    {
        start();
        openRequirements();
        QCOMPARE(grid()->model()->rowCount(), 15);
        QStringList afterNoTraining, afterNoAttribute;
        QString chosenText;
        UserSteps::on(kForm, [&](QWidget *) {
            // A cost group without a training, so this save must be refused with kNoTraining
            // alone.
            chooseFromList(form->fCK, "Logistyka");
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            afterNoTraining = messages();
            QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);  // no cost group after all
            // The picker opens from within the form's own modal loop, so its steps are registered
            // before SBDodajSzkolenie is clicked.
            UserSteps::on(kPicker, [&](QWidget *) { chooseInPicker(picker.get(), "Pierwsza pomoc przedlekarska"); });
            QTest::mouseClick(form->SBDodajSzkolenie, Qt::LeftButton);
            chosenText = form->fO_IDSZKOLENIA->toPlainText();
            // Enter in fINNE saves; with a training but no cost group, position or category the
            // second message is added, giving the two-entry list checked later.
            QTest::keyClick(form->fINNE, Qt::Key_Return);
            afterNoAttribute = messages();
            chooseFromList(form->fSTANOWISKO, "Magazynier");
            typeInto(form->fINNE, "Raz na \"dwa\" lata");
            // With a position set this save succeeds; the quotes check that the note is stored and
            // shown exactly as typed.
            QTest::keyClick(form->fINNE, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(afterNoTraining, QStringList{kNoTraining});
        QCOMPARE(chosenText, QString("Pierwsza pomoc przedlekarska (PP-01)"));
        QCOMPARE(afterNoAttribute, (QStringList{kNoTraining, kNothingChosen}));
        QCOMPARE(messages().size(), 2);
        QCOMPARE(grid()->model()->rowCount(), 16);
        const int at = grid()->currentIndex().row();
        QCOMPARE(rows().value(at), QString("Pierwsza pomoc przedlekarska (PP-01)||Magazynier||Raz na \"dwa\" lata"));

        // A copy saved unchanged is a second, identical requirement.
        UserSteps::on(kForm, [&](QWidget *) { QTest::mouseClick(form->SBZapisz, Qt::LeftButton); });
        // Copy opens the form filled from the current row, and the save adds a row with the same
        // text; the query then finds two distinct IDWYMAGANIA for that training and position, so
        // the copy is a new record rather than an overwrite.
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 17);
        QCOMPARE(rows().count(rows().value(at)), 2);
        auto keys = db().helperQuery("SELECT COUNT(DISTINCT IDWYMAGANIA) FROM WYMAGANIA WHERE IDSZKOLENIA=6 AND "
                                     "STANOWISKO=11",
                                     {}, 1);
        QVERIFY(keys && keys->integer(0, 0) == 2);
    }

    // Enter on the grid opens the current requirement for editing; the picker must open on that
    // requirement's training, and leaving both windows must keep the training text, its key 4 and
    // the grid unchanged.
    void editingKeepsThePickerOnTheTrainingAndCancellingChangesNothing()
    {
        start();
        openRequirements();
        const QStringList before = rows();
        grid()->setCurrentIndex(grid()->model()->index(before.indexOf(
                                    "Obsługa wózków widłowych UDT (UDT-WJO)||Kierowca wózka widłowego||Wymóg Urzędu "
                                    "Dozoru Technicznego"),
                                0));
        QString standsOn, afterCancel;
        UserSteps::on(kForm, [&](QWidget *) {
            UserSteps::on(kPicker, [&](QWidget *) {
                QTableView *g = picker->szkoleniaGrid;
                // Read as soon as the picker opens, before anything in it changes.
                standsOn = g->model()->index(g->currentIndex().row(), 1).data().toString();
                QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBDodajSzkolenie, Qt::LeftButton);
            afterCancel = form->fO_IDSZKOLENIA->toPlainText() + "/" + form->fIDSZKOLENIA->text();
            QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        // Enter on the grid opens the current requirement in the form, which runs the steps
        // registered above.
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(standsOn, QString("Obsługa wózków widłowych UDT"));
        QCOMPARE(afterCancel, QString("Obsługa wózków widłowych UDT (UDT-WJO)/4"));
        QCOMPARE(rows(), before);
    }

    void filterComparesTheRequirementsOwnColumns()
    {
        start();
        openRequirements();
        const QString forklift =
            "Obsługa wózków widłowych UDT (UDT-WJO)||Kierowca wózka widłowego||Wymóg Urzędu Dozoru Technicznego";
        // Choosing an entry applies the filter at once; only the forklift requirement has this
        // position.
        chooseFromList(filter("filtrWymaganiaStanowisko"), "Kierowca wózka widłowego");
        QCOMPARE(rows(), QStringList{forklift});
        // Each speed button on the tab empties one filter, so the next filter is checked on its
        // own.
        click(child<QWidget>(main.get(), "wymaganiaTab"), "SpeedButton2");
        chooseFromList(filter("filtrWymaganiaCK"), "Produkcja");
        QCOMPARE(rows().size(), 1);
        QVERIFY(!rows().contains(forklift));
        QVERIFY(rows().first().contains("|Produkcja|"));
        // Enter in a closed list applies it as well.
        click(child<QWidget>(main.get(), "wymaganiaTab"), "SpeedButton1");
        QComboBox *position = filter("filtrWymaganiaStanowisko");
        // The index is set directly, so the list's selection changes without a user choice and the
        // Return key is what applies the filter.
        position->setCurrentIndex(position->findText("Elektryk"));
        QTest::keyClick(position, Qt::Key_Return);
        QCOMPARE(rows().size(), 1);
        QVERIFY(rows().first().contains("|Elektryk|"));
    }

    void deletingATrainingLeavesItsRequirementsWithoutText()
    {
        start();
        QTest::mouseClick(child<QToolButton>(main.get(), "SBKatalog"), Qt::LeftButton);
        QTableView *trainings = child<QTableView>(main.get(), "katalogGrid");
        // Picks the training by its name in column 2; SBUsun then deletes it without a question,
        // because init() turned the question off.
        for (int r = 0; r < trainings->model()->rowCount(); ++r)
            if (trainings->model()->index(r, 2).data().toString() == "Obsługa suwnic sterowanych z poziomu roboczego UDT")
                trainings->setCurrentIndex(trainings->model()->index(r, 2));
        QTest::mouseClick(main->SBUsun, Qt::LeftButton);
        QCOMPARE(trainings->model()->rowCount(), 15);
        openRequirements();
        QCOMPARE(grid()->model()->rowCount(), 15);
        QVERIFY(rows().contains("||Operator maszyn||"));
        // Deleting the training raises no box at all, not even about the requirement that still
        // points to it.
        QVERIFY(messages().isEmpty());
    }

    void detailsOfTheChosenTrainingAreReadOnly()
    {
        start();
        openRequirements();
        grid()->setCurrentIndex(grid()->model()->index(0, 0));
        // The grid shows "name (symbol)", so the part before " (" is the bare name the catalogue
        // form shows, e.g. "Pierwsza pomoc przedlekarska".
        const QString expected = cell(0, 0).section(" (", 0, 0);
        QString shown;
        bool readOnly = false, detailsOffered = false;
        UserSteps::on(kForm, [&](QWidget *) {
            // Evaluated while the form is open modally, so visibility reflects the preview state
            // of the form itself.
            detailsOffered = form->SBDetaleSzkolenia->isVisible() && !form->SBDodajSzkolenie->isVisible();
            // The catalogue form opens from the form through the details handler set in start().
            UserSteps::on("fKatalogSzkolen", [&](QWidget *) {
                shown = trainingForm->fNAZWA->text();
                readOnly = trainingForm->fNAZWA->isReadOnly();
                QTest::mouseClick(trainingForm->SBAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBDetaleSzkolenia, Qt::LeftButton);
            QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBPodglad, Qt::LeftButton);
        QVERIFY(detailsOffered);
        QCOMPARE(shown, expected);
        QVERIFY(readOnly);
    }

    // The training's text comes from the catalogue only: after a preview
    // it stays read-only when the form is used to add or to edit.
    void trainingTextStaysReadOnlyAfterPreview_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << "SBDodaj";
        QTest::newRow("edit") << "SBEdytuj";
    }

    // The same form object serves the preview and then the add or the edit, so the field must
    // still refuse typing once the preview is over.
    void trainingTextStaysReadOnlyAfterPreview()
    {
        QFETCH(QString, button);
        start();
        openRequirements();
        grid()->setCurrentIndex(grid()->model()->index(0, 0));
        UserSteps::on(kForm, [&](QWidget *) { QTest::mouseClick(form->SBAnuluj, Qt::LeftButton); });
        QTest::mouseClick(main->SBPodglad, Qt::LeftButton);
        bool readOnly = false;
        QString before, after;
        UserSteps::on(kForm, [&](QWidget *) {
            readOnly = form->fO_IDSZKOLENIA->isReadOnly();
            before = form->fO_IDSZKOLENIA->toPlainText();
            form->fO_IDSZKOLENIA->setFocus();
            // Typed into whatever holds focus; if the field refuses focus the text lands
            // elsewhere, and the field's own text is still what is compared.
            typeText(QApplication::focusWidget(), "xyz");
            after = form->fO_IDSZKOLENIA->toPlainText();
            QTest::mouseClick(form->SBAnuluj, Qt::LeftButton);
        });
        // The data row names the toolbar button, and findChild looks it up on the main window.
        QTest::mouseClick(main->findChild<QToolButton *>(button), Qt::LeftButton);
        QVERIFY(readOnly);
        QCOMPARE(after, before);
    }
    // Keyboard only: Insert in the grid, Tab to the training, a key opens
    // the catalogue picker (its button takes no focus), Enter chooses,
    // back to the cost group and Enter saves; the grid has the focus again.
    void trainingIsChosenWithoutTheMouse_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void trainingIsChosenWithoutTheMouse()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        start();
        openRequirements();
        // A real click on the first cell gives the grid focus, so the Insert later in the test
        // reaches it through QApplication::focusWidget().
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(0, 0)).center());
        const int before = grid()->model()->rowCount();
        QWidget *trainingField = nullptr;
        QString chosenText;
        UserSteps::on(kForm, [&](QWidget *w) {
            // The keys go where the form's focus is.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            // Recorded to prove that four Tabs from the form's first focus reach fO_IDSZKOLENIA.
            trainingField = w->focusWidget();
            UserSteps::on(kPicker, [&](QWidget *) { chooseInPicker(picker.get(), "Pierwsza pomoc przedlekarska"); });
            // The key from the data row must open the picker from the text field itself, because
            // the picker's button takes no focus.
            QTest::keyClick(w->focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            chosenText = form->fO_IDSZKOLENIA->toPlainText();
            // Four Shift+Tabs return to the first field, the cost group; Down picks an entry there
            // and Enter saves, so the new row's column 1 is not empty.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(w->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(w->focusWidget(), Qt::Key_Down);
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        });
        // Insert on the focused grid opens the form for adding, which runs the steps registered
        // above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QCOMPARE(trainingField, static_cast<QWidget *>(form->fO_IDSZKOLENIA));
        QCOMPARE(chosenText, QString("Pierwsza pomoc przedlekarska (PP-01)"));
        QCOMPARE(grid()->model()->rowCount(), before + 1);
        QCOMPARE(cell(grid()->currentIndex().row(), 0), chosenText);
        QVERIFY(!cell(grid()->currentIndex().row(), 1).isEmpty());
        // After the save the focus must return to the grid, not stay on a closed form.
        QCOMPARE(main->focusWidget(), static_cast<QWidget *>(grid()));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets need.
QTEST_MAIN(TestRequirements)
#include "tst_requirements.moc"
