// The organised trainings on the main window's "Organizowanie" tab, the
// organised-training form and its participants, against a demonstration
// database from the program's own script, driven as a user drives them.

#include "app/BrowseModules.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/OrganisedModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uHarmonogram.h"
#include "modules/uUczestnik.h"
#include "modules/uSzkoleniaPrompt.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// kForm and kCard are the object names that UserSteps::on and the window checks wait for: the
// organised-training form and the participant card.
const QString kForm = QStringLiteral("fHarmonogram");
const QString kCard = QStringLiteral("fUczestnik");
// kAddDuplicate and kEditDuplicate differ in one word ("dodaj" against "podaj"). The add and copy
// paths expect the first, and editing a participant expects the second, so each test must pick the
// right one.
const QString kAddDuplicate = QStringLiteral(
    "Uwaga: Wskazany pracownik jest już na liście uczestników. Anuluj operację lub dodaj innego pracownika.");
const QString kEditDuplicate = QStringLiteral(
    "Uwaga: Wskazany pracownik jest już na liście uczestników. Anuluj operację lub podaj innego pracownika.");

// Typed as the user types a date: the digits, the mask keeps the separators.
void typeDate(QLineEdit *field, int dateNumber)
{
    // Turns a yyyymmdd number into the program's date text and strips the separators, so only the
    // digits are typed and the field's mask puts the separators back. 20110301 is therefore typed
    // as eight digits in the order dateTextOfNumber shows them.
    typeInto(field, TVtUtilities::dateTextOfNumber(dateNumber, true).remove(TVtUtilities::dateSeparator()));
}

// Gives the date as the grid and the date fields show it, for comparing with cell and field text.
QString dateText(int dateNumber) { return TVtUtilities::dateTextOfNumber(dateNumber, true); }

// Opens the combo's list first, because the employees are read only when the list opens (the card
// starts with an empty combo). It then selects the item whose data is nrew. If no item has that
// data, findData gives -1 and the combo is left with nothing selected.
void pickEmployee(TfUczestnik &card, const QString &nrew)
{
    openList(card.fNREW);
    card.fNREW->setFocus();
    card.fNREW->setCurrentIndex(card.fNREW->findData(nrew));
}

}  // namespace

// Each test builds its windows and module in start() on the ModuleFixture database and main
// window, and cleanup() takes them down again. Windows opened by a click are driven by UserSteps
// handlers, which must be registered before the click that opens the window.
class TestOrganised : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfHarmonogram> form;
    // The module is built on references to form, card and picker, and cleanup resets it before any
    // of them.
    std::unique_ptr<TfUczestnik> card;
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::shared_ptr<OrganisedModule> module;

    // The organised-trainings grid of the main window; its rows follow the DBFHarmonogram rows in
    // order.
    QTableView *grid() { return main->organizacjaGrid; }

    // Order matters: the database is opened before the main window, the form, card and picker
    // exist before installOrganisedModule receives them, and the window is shown before
    // SBOrganizacja is clicked. Every test then begins on organizacjaTab with the date filter
    // visible.
    void start()
    {
        QVERIFY(openDatabase());
        openMainWindow();
        form = std::make_unique<TfHarmonogram>(db(), *biblioteka);
        card = std::make_unique<TfUczestnik>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        module = installOrganisedModule(*browse, *main, db(), *form, *card, *picker);
        QVERIFY(showMainWindow());
        QTest::mouseClick(main->SBOrganizacja, Qt::LeftButton);
        QCOMPARE(main->zakladki->currentWidget(), main->organizacjaTab);
        QVERIFY(main->filtrData->isVisible());
    }

    // The grid row of the training, clicked.
    void chooseTraining(qint64 id)
    {
        // Finds the dataset row holding the key and clicks column 1 of the same grid row, which
        // assumes grid and dataset share their row order. It then checks that the dataset's
        // current record followed the click. A run that the active filter hides is not in the
        // dataset, so the test fails with "training not listed".
        const Dataset *ds = db().DBFHarmonogram;
        const int col = ds->columnIndex("IDHARMONOGRAM");
        for (int r = 0; r < ds->rowCount(); ++r)
            if (ds->rows().integer(r, col) == id) {
                const QModelIndex index = grid()->model()->index(r, 1);
                grid()->scrollTo(index);
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
                QCOMPARE(db().DBFHarmonogram->integer("IDHARMONOGRAM"), id);
                return;
            }
        QFAIL("training not listed");
    }

    // Same click by grid row number; the dataset's current row must become that row.
    void clickRow(int row)
    {
        const QModelIndex index = grid()->model()->index(row, 1);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
        QCOMPARE(int(db().DBFHarmonogram->currentRow()), row);
    }

    // Column 1 of every listed row, as shown: the start dates, comparable with dateText.
    QStringList listedStarts()
    {
        QStringList dates;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            dates << grid()->model()->index(r, 1).data().toString();
        return dates;
    }

    // Joins every cell, row by row, with '|'. "SELECT DATAOD, DATADO ..." on one run gives
    // "20110411|20110412", and two one-column rows give "a|b". A failed query or an empty result
    // gives an empty string, which callers compare against or turn into 0.
    QString stored(const QString &sql)
    {
        auto rows = db().helperQuery(sql, {}, 1);
        if (!rows || rows->rowCount() == 0)
            return {};
        QStringList values;
        for (qsizetype r = 0; r < rows->rowCount(); ++r)
            for (int c = 0; c < rows->columnCount(); ++c)
                values << rows->text(r, c);
        return values.join('|');
    }

    // Counts the participant rows of a run, or of one employee in it when nrew is given; the
    // employee number is pasted into the SQL as a quoted literal. If the query fails, stored gives
    // an empty string and toInt turns it into 0.
    int participants(qint64 training, const QString &nrew = {})
    {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM UCZESTNICY WHERE IDHARMONOGRAM=%1").arg(training);
        if (!nrew.isEmpty())
            sql += " AND NREW='" + nrew + "'";
        return stored(sql).toInt();
    }

    // Each recorded message box becomes "title: text", so every expected message in these tests
    // starts with its box title, for example "Uwaga: ...".
    QStringList messages()
    {
        QStringList list;
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

    // Edits the training, opens its participants tab and runs `steps` there.
    void onParticipants(qint64 training, const std::function<void()> &steps)
    {
        // The handler is registered before SBEdytuj is clicked, since the form then shows modally
        // and only the handler can act in it. Inside, it opens page 1, runs the steps and closes
        // the form with SpeedButton8. Steps that open the card must register their own kCard
        // handler first.
        chooseTraining(training);
        UserSteps::on(kForm, [&](QWidget *) {
            openPage(form.get(), 1);
            steps();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
    }

    // Where Tab goes from the focused control, `count` stops in all; a
    // control's inner part (a calendar's text) counts as the control.
    static QStringList tabStops(int count)
    {
        // Records a name for each of count stops and presses Tab between them, so count 5 gives
        // five names and four Tab presses. An unnamed focus widget, such as a date edit's inner
        // line edit, is named by its nearest named parent, and "?" stands for no focus at all.
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QWidget *w = QApplication::focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            names << (w ? w->objectName() : QStringLiteral("?"));
            if (i + 1 < count)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names;
    }

private slots:
    // Rights 7 and 8 are the default; participantOpensOnItsRun uses 7 alone as its view-only case.
    // Deleting asks no question unless a test turns the setting back on, the timeout count starts
    // at zero, and message boxes go through the test hook, so they are recorded and answered from
    // its queue.
    void init()
    {
        setRights({7, 8});
        TSettings::current().pytajPrzedKasowaniem = false;
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
    }

    // Teardown runs in reverse order of start(): module, then picker, card and form, then the main
    // window. Every UserSteps handler must have been used and none may have timed out, so a window
    // that never opened fails the test here.
    void cleanup()
    {
        MessageBoxTestHook::disable();
        module.reset();
        picker.reset();
        card.reset();
        form.reset();
        closeMainWindow();
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    // Dates are yyyymmdd numbers, and an empty message means the save is accepted. The invalid
    // rows cover 30 February, 31 April, day 00 and month 13.
    void trainingDatesAreChecked_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("one day") << 20110301 << 20110301 << "";
        QTest::newRow("end before start")
            << 20110302 << 20110301 << "Uwaga: Data końca szkolenia jest mniejsza od daty początku szkolenia. Popraw pole";
        QTest::newRow("no such day") << 20110230 << 20110301 << "Uwaga: Niepoprawna data początku szkolenia. Popraw pole";
        QTest::newRow("31 April") << 20110431 << 20110501 << "Uwaga: Niepoprawna data początku szkolenia. Popraw pole";
        QTest::newRow("day 00") << 20110300 << 20110301 << "Uwaga: Niepoprawna data początku szkolenia. Popraw pole";
        QTest::newRow("month 13") << 20111301 << 20111302 << "Uwaga: Niepoprawna data początku szkolenia. Popraw pole";
    }

    // Run 4 is stored as 20110411 to 20110412 and must stay so after a refusal. A refused save
    // keeps the form open, so it is closed with SpeedButton8; the focus is read right after the
    // click.
    void trainingDatesAreChecked()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, message);
        start();
        chooseTraining(4);
        QWidget *focused = nullptr;
        UserSteps::on(kForm, [&](QWidget *) {
            typeDate(form->fDATAOD, from);
            typeDate(form->fDATADO, to);
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            focused = QApplication::focusWidget();
            if (form->isVisible())
                QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        // Both dates come back as yyyymmdd numbers, so an accepted save reads "from|to", for
        // example "20110301|20110301".
        const QString dates = stored("SELECT DATAOD, DATADO FROM HARMONOGRAM WHERE IDHARMONOGRAM=4");
        if (message.isEmpty()) {
            QCOMPARE(messages(), QStringList());
            QCOMPARE(dates, QString("%1|%2").arg(from).arg(to));
        } else {
            QCOMPARE(messages(), QStringList{message});
            QCOMPARE(dates, QString("20110411|20110412"));
            // Focus goes to the end date when it lies before the start, and to the start date for
            // an impossible day.
            QCOMPARE(focused, from > to ? form->fDATADO : form->fDATAOD);
        }
    }

    // The counts include the run crossing into 2011 that the test adds, 16 rows in all. From 2011
    // on, 15 are listed, because that run starts in 2010. Only run 2 lies wholly within 7 February
    // 2011.
    void dateFilterListsTrainingsWhollyInside_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("listed");
        QTest::newRow("year 2011") << 20110101 << 20111231 << 10;
        QTest::newRow("from 2011 on") << 20110101 << 0 << 15;
        QTest::newRow("none") << 0 << 0 << 16;
        QTest::newRow("one day") << 20110207 << 20110207 << 1;
    }

    // An empty bound is left untyped; 0 in a row means no date.
    void dateFilterListsTrainingsWhollyInside()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, listed);
        start();
        // Across the turn of the year.
        QVERIFY(db().execWrite("INSERT INTO HARMONOGRAM (IDHARMONOGRAM, IDSZKOLENIA, DATAOD, DATADO, CENA, "
                               "ORGANIZATOR, TRENER, LOKALIZACJA, OCENA, INNE, STATUS) VALUES (90, 1, 20101230, "
                               "20110102, 10, 0, 0, '0', 0, 'przełom roku', ' ')",
                               {}, 1));
        if (from)
            typeDate(main->filtrOd, from);
        if (to)
            typeDate(main->filtrDo, to);
        // Enter goes to filtrOd when a start is typed or neither bound is, otherwise to filtrDo;
        // with neither typed, Enter is pressed in both fields.
        QTest::keyClick(from || !to ? main->filtrOd : main->filtrDo, Qt::Key_Return);
        if (!from && !to)
            QTest::keyClick(main->filtrDo, Qt::Key_Return);
        QCOMPARE(grid()->model()->rowCount(), listed);
        // The 2010-12-30 run is listed exactly when there is no start bound.
        QCOMPARE(listedStarts().contains(dateText(20101230)), !from);
        QVERIFY(messages().isEmpty());
    }

    // A date that names no real day, or one typed in part, is refused by
    // Enter and by the filter button alike, with the field named; the list
    // keeps the range applied before. An emptied field is an open bound.
    void impossibleFilterDateIsRefused_data()
    {
        // Each typed digit string is paired with how the field shows it. The last one has only
        // seven digits, a date typed in part. Each runs once by Enter and once by the Filtruj
        // button, 12 rows in all, and '.' in the shown text is replaced by the program's
        // separator.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("byButton");
        const QList<std::pair<const char *, const char *>> bad = {{"30022011", "30.02.2011"},
                                                                   {"29022011", "29.02.2011"},
                                                                   {"31042011", "31.04.2011"},
                                                                   {"00012011", "00.01.2011"},
                                                                   {"01132011", "01.13.2011"},
                                                                   {"3002201", "30.02.201"}};
        for (const auto &[typed, shown] : bad)
            for (bool byButton : {false, true})
                QTest::newRow(qPrintable(QString("%1 %2").arg(shown, byButton ? "Filtruj" : "Enter")))
                    << QString(typed) << QString(shown).replace('.', TVtUtilities::dateSeparator()) << byButton;
    }

    // The 2011 range is applied first (10 rows), and its listed starts are kept as the list a
    // refusal must leave unchanged.
    void impossibleFilterDateIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, byButton);
        start();
        typeDate(main->filtrOd, 20110101);
        typeDate(main->filtrDo, 20111231);
        QTest::keyClick(main->filtrDo, Qt::Key_Return);
        QCOMPARE(grid()->model()->rowCount(), 10);
        const QStringList applied = listedStarts();

        typeInto(main->filtrDo, typed);
        if (byButton)
            QTest::mouseClick(module->SBHarmonogramFiltruj, Qt::LeftButton);
        else
            QTest::keyClick(main->filtrDo, Qt::Key_Return);
        const QString sep = TVtUtilities::dateSeparator();
        // The message names the "do" field, quotes the text as shown and gives the expected form
        // with the program's separator.
        QCOMPARE(messages(), QStringList{QString("Uwaga: Filtr na datę (do): \"%1\" nie jest poprawną datą. Wpisz "
                                                 "istniejący dzień w postaci dd%2mm%2rrrr.")
                                             .arg(shown, sep)});
        QCOMPARE(listedStarts(), applied);
        QCOMPARE(QApplication::focusWidget(), main->filtrDo);

        // With filtrOd still 20110101 and the end emptied, the end is open, and all 15
        // demonstration runs start in 2011 or later.
        MessageBoxTestHook::clearRecords();
        typeInto(main->filtrDo, QString());
        QTest::keyClick(main->filtrDo, Qt::Key_Return);
        QVERIFY(messages().isEmpty());
        QCOMPARE(grid()->model()->rowCount(), 15);
    }

    // Ticking the status filter drops two of the 15 runs.
    void filtersSelectTheListedTrainings()
    {
        start();
        QCOMPARE(grid()->model()->rowCount(), 15);
        tick(main.get(), "filtrHarmonogramStatus");
        QCOMPARE(grid()->model()->rowCount(), 13);
        // The training filter of the organised-trainings report uses the same list.
        db().DBFHarmonogram->queryParam().filters[0] = "AND IDSZKOLENIA=1";
        // The query filter is changed directly, and the Filtruj button must apply it together with
        // the ticked status filter. Only the two runs of catalogue training 1 remain.
        QTest::mouseClick(main->findChild<QToolButton *>("SBHarmonogramFiltruj"), Qt::LeftButton);
        QCOMPARE(listedStarts(), (QStringList{dateText(20110117), dateText(20120116)}));
        QVERIFY(messages().isEmpty());
    }

    // Before showRunsOf, a status filter and a start date are set and the tab is left through
    // SBStart. showRunsOf must come back to the tab, clear both filters and list only the runs of
    // training 1 under a visible label. SpeedButtonSzkolenie then lifts that limit and all 15 runs
    // return.
    void runsOfATrainingAreListedUntilTheLimitIsCleared()
    {
        start();
        tick(main.get(), "filtrHarmonogramStatus");
        typeDate(main->filtrOd, 20120101);
        QTest::keyClick(main->filtrOd, Qt::Key_Tab);
        QVERIFY(module->filtrHarmonogramSzkolenie->isHidden());
        QTest::mouseClick(main->SBStart, Qt::LeftButton);

        module->showRunsOf(1);
        QCOMPARE(main->zakladki->currentWidget(), main->organizacjaTab);
        QCOMPARE(listedStarts(), (QStringList{dateText(20110117), dateText(20120116)}));
        QVERIFY(module->filtrHarmonogramSzkolenie->isVisible());
        QVERIFY(module->filtrHarmonogramSzkolenie->text().startsWith("Szkolenie: "));
        QVERIFY(!main->findChild<QCheckBox *>("filtrHarmonogramStatus")->isChecked());
        QVERIFY(main->filtrOd->text().remove(TVtUtilities::dateSeparator()).trimmed().isEmpty());

        QTest::mouseClick(module->SpeedButtonSzkolenie, Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 15);
        QVERIFY(module->filtrHarmonogramSzkolenie->isHidden());
        QVERIFY(messages().isEmpty());
    }

    // The training limit, a kind choice and the status tick are all set before the reset, so each
    // control can be checked as emptied.
    void newLoginEmptiesTheFilterControls()
    {
        start();
        module->showRunsOf(1);
        auto *kind = main->findChild<QComboBox *>("filtrHarmonogramRodzaj");
        kind->setCurrentIndex(1);
        tick(main.get(), "filtrHarmonogramStatus");
        QVERIFY(!kind->currentText().isEmpty());

        // What a new login does to the browse state.
        db().resetBrowseState();
        QVERIFY(kind->currentText().isEmpty());
        QVERIFY(!main->findChild<QCheckBox *>("filtrHarmonogramStatus")->isChecked());
        QVERIFY(module->filtrHarmonogramSzkolenie->isHidden());
        // Leaving and re-entering the tab must list all 15 runs again.
        QTest::mouseClick(main->SBStart, Qt::LeftButton);
        QTest::mouseClick(main->SBOrganizacja, Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 15);
    }

    // With right 7 alone, the form opened for a participant must hide SBZapisz.
    void participantOpensOnItsRun_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("editable");
        QTest::newRow("edit right") << QList<int>{7, 8} << true;
        QTest::newRow("view only") << QList<int>{7} << false;
    }

    // The start-date filter hides run 1, yet openParticipant(3) must still find it and stand the
    // form on that run, on the participants tab, with participant 3 current.
    void participantOpensOnItsRun()
    {
        QFETCH(QList<int>, rights);
        QFETCH(bool, editable);
        setRights(rights);
        start();
        // The run of participant 3 is hidden by the filter; the list shows
        // everything again to reach it.
        typeDate(main->filtrOd, 20120101);
        QTest::keyClick(main->filtrOd, Qt::Key_Tab);
        QTest::mouseClick(main->SBStart, Qt::LeftButton);
        bool onParticipants = false, saveShown = false;
        qint64 current = 0;
        UserSteps::on(kForm, [&](QWidget *) {
            onParticipants = form->PageControl1->currentWidget() == form->tabUczestnicy;
            current = db().DBFUczestnicy->integer("IDUCZESTNICY");
            saveShown = !form->SBZapisz->isHidden();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QVERIFY(module->openParticipant(3));
        QCOMPARE(main->zakladki->currentWidget(), main->organizacjaTab);
        QCOMPARE(db().DBFHarmonogram->integer("IDHARMONOGRAM"), qint64(1));
        QVERIFY(onParticipants);
        QCOMPARE(current, qint64(3));
        QCOMPARE(saveShown, editable);
        QVERIFY(messages().isEmpty());

        // An unknown participant gives false and one information message, and no form opens.
        QVERIFY(!module->openParticipant(999999));
        QCOMPARE(messages(), (QStringList{"Informacja: Tego uczestnika nie ma już na liście żadnego szkolenia."}));
    }

    // Two handlers are nested for the add. The picker handler is registered before
    // SBDodajSzkolenie, and Return takes the picker's current catalogue row. A second kForm
    // handler is registered before Return saves the dates, because the form opens again after the
    // save. That second window must show the participants tab, and Escape in its grid closes it.
    void addedTrainingReopensOnItsParticipantsTab()
    {
        start();
        QString description, price;
        QWidget *secondTab = nullptr;
        bool participantsHidden = false;
        UserSteps::on(kForm, [&](QWidget *) {
            // While a training is being added, the participants tab (index 1) is hidden.
            participantsHidden = !form->PageControl1->isTabVisible(1);
            UserSteps::on("fSzkoleniaPrompt", [&](QWidget *) {
                QTest::keyClick(picker->szkoleniaGrid, Qt::Key_Return);
            });
            QTest::mouseClick(form->SBDodajSzkolenie, Qt::LeftButton);
            description = form->fO_IDSZKOLENIA->toPlainText();
            price = form->fCENA->text();
            typeDate(form->fDATAOD, 20130304);
            typeDate(form->fDATADO, 20130304);
            UserSteps::on(kForm, [&](QWidget *) {
                secondTab = form->PageControl1->currentWidget();
                QTest::keyClick(form->uczestnicyGrid, Qt::Key_Escape);
            });
            QTest::keyClick(form->fDATADO, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QVERIFY(participantsHidden);
        const Dataset *chosen = db().DBFSzkoleniaPrompt;
        QCOMPARE(description, TfSzkoleniaPrompt::description(chosen));
        // The price is copied from the chosen catalogue row and shown in Money's format.
        QCOMPARE(price, Money::format(chosen->value("CENA").toFloat()));
        QCOMPARE(secondTab, form->tabUczestnicy);
        const qint64 added = db().DBFHarmonogram->integer("IDHARMONOGRAM");
        // The new run keeps the catalogue key and the typed dates, and STATUS is stored as a
        // single space.
        QCOMPARE(stored(QString("SELECT IDSZKOLENIA, DATAOD, DATADO, STATUS FROM HARMONOGRAM WHERE IDHARMONOGRAM=%1")
                            .arg(added)),
                 QString("%1|20130304|20130304| ").arg(chosen->integer("IDSZKOLENIA")));
        QVERIFY(messages().isEmpty());
    }

    // A training saved where the filter does not list it: the list and the
    // grid stand on the same row afterwards, and preview and edit act on the
    // row the grid shows.
    void aSavedRowTheFilterHidesLeavesGridAndListTogether_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("added") << true;
        QTest::newRow("edited") << false;
    }

    // Both cases save a run that the ticked status filter then hides. An added run is stored with
    // a blank status, and the edited one has fSTATUS unticked. The grid therefore keeps 13 rows
    // after adding and drops to 12 after editing.
    void aSavedRowTheFilterHidesLeavesGridAndListTogether()
    {
        QFETCH(bool, adding);
        start();
        // watchdog.fired() must still be false after the save.
        ModalWatchdog watchdog(30000);
        tick(main.get(), "filtrHarmonogramStatus");
        QCOMPARE(grid()->model()->rowCount(), 13);
        const Dataset *ds = db().DBFHarmonogram;
        qint64 written = 0;
        if (adding) {
            UserSteps::on(kForm, [&](QWidget *) {
                UserSteps::on("fSzkoleniaPrompt",
                              [&](QWidget *) { QTest::keyClick(picker->szkoleniaGrid, Qt::Key_Return); });
                QTest::mouseClick(form->SBDodajSzkolenie, Qt::LeftButton);
                typeDate(form->fDATAOD, 20130304);
                typeDate(form->fDATADO, 20130304);
                QTest::keyClick(form->fDATADO, Qt::Key_Return);
            });
            QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
            written = stored("SELECT MAX(IDHARMONOGRAM) FROM HARMONOGRAM").toLongLong();
            QCOMPARE(stored(QString("SELECT DATAOD FROM HARMONOGRAM WHERE IDHARMONOGRAM=%1").arg(written)),
                     QString("20130304"));
        } else {
            // Row 2 is listed under the status filter, so its fSTATUS starts ticked, which the
            // handler checks before unticking it.
            clickRow(2);
            written = ds->integer("IDHARMONOGRAM");
            UserSteps::on(kForm, [&](QWidget *) {
                QVERIFY(form->fSTATUS->isChecked());
                QTest::mouseClick(form->fSTATUS, Qt::LeftButton);
                QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            });
            QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
            QCOMPARE(stored(QString("SELECT STATUS FROM HARMONOGRAM WHERE IDHARMONOGRAM=%1").arg(written)),
                     QString(" "));
        }
        QVERIFY(!watchdog.fired());
        // The dataset must stand on a listed row, the same row as the grid's current index, and
        // not on the saved run.
        QCOMPARE(grid()->model()->rowCount(), 12 + (adding ? 1 : 0));
        QVERIFY(!ds->eof());
        QCOMPARE(grid()->currentIndex().row(), int(ds->currentRow()));
        QVERIFY(ds->integer("IDHARMONOGRAM") != written);

        // Column 3 of the highlighted row holds the text that the form shows in fO_IDSZKOLENIA,
        // and both preview and edit must open that row.
        const QString highlighted = grid()->model()->index(grid()->currentIndex().row(), 3).data().toString();
        QString previewed;
        UserSteps::on(kForm, [&](QWidget *) {
            previewed = form->fO_IDSZKOLENIA->toPlainText();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBPodglad, Qt::LeftButton);
        QVERIFY(!highlighted.isEmpty());
        QCOMPARE(previewed, highlighted);

        QString edited;
        UserSteps::on(kForm, [&](QWidget *) {
            edited = form->fO_IDSZKOLENIA->toPlainText();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(edited, highlighted);
        QVERIFY(messages().isEmpty());
    }

    // SBKopiuj opens the form with both participant tabs (1 and 2) hidden and the source's INNE
    // filled in. After the save the form opens a second time, on the participants tab with no
    // rows, and that window is only closed.
    void copyReopensOnItsEmptyParticipantsTab()
    {
        start();
        chooseTraining(1);
        QVERIFY(participants(1) > 0);
        bool participantsHidden = false;
        QString copiedInne;
        int shownParticipants = -1;
        QWidget *secondTab = nullptr;
        UserSteps::on(kForm, [&](QWidget *) {
            participantsHidden = !form->PageControl1->isTabVisible(1) && !form->PageControl1->isTabVisible(2);
            copiedInne = form->fINNE->text();
            typeInto(form->fINNE, "Kopia");
            UserSteps::on(kForm, [&](QWidget *) {
                secondTab = form->PageControl1->currentWidget();
                shownParticipants = form->uczestnicyGrid->model()->rowCount();
                QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QVERIFY(participantsHidden);
        QCOMPARE(copiedInne, QString("Grupa produkcyjno-magazynowa"));
        QCOMPARE(secondTab, form->tabUczestnicy);
        QCOMPARE(shownParticipants, 0);
        // Cancelling the second window keeps the new training.
        const qint64 copy = db().DBFHarmonogram->integer("IDHARMONOGRAM");
        // Copies get keys above 100, so they never collide with the demonstration runs. The copy
        // keeps training 1's catalogue key, dates and price of 1350.
        QVERIFY(copy > 100);
        QCOMPARE(stored(QString("SELECT IDSZKOLENIA, DATAOD, DATADO, CENA, INNE FROM HARMONOGRAM WHERE "
                                "IDHARMONOGRAM=%1").arg(copy)),
                 QString("1|20110117|20110118|1350|Kopia"));
        QCOMPARE(participants(copy), 0);
        QVERIFY(messages().isEmpty());
    }

    // Deletion asks nothing here, because init turns the question off, and the run's participant
    // rows stay in UCZESTNICY under key 1.
    void deletedTrainingKeepsItsParticipantRowsAway()
    {
        start();
        const int before = participants(1);
        chooseTraining(1);
        QTest::mouseClick(main->SBUsun, Qt::LeftButton);
        QCOMPARE(stored("SELECT COUNT(*) FROM HARMONOGRAM WHERE IDHARMONOGRAM=1"), QString("0"));
        QCOMPARE(participants(1), before);
        // A new training never takes the old key.
        chooseTraining(2);
        // The copy's form opens again after the save, and the inner handler closes that second
        // window.
        UserSteps::on(kForm, [&](QWidget *) {
            UserSteps::on(kForm, [&](QWidget *) { QTest::mouseClick(form->SpeedButton8, Qt::LeftButton); });
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QVERIFY(db().DBFHarmonogram->integer("IDHARMONOGRAM") > 100);
        // The copy's participant list is empty, so rows still stored under a deleted key never
        // show under a new run.
        QCOMPARE(db().DBFUczestnicy->rowCount(), 0);
    }

    void priceWithCommaOrPointIsTheSameNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma") << "1234,5";
        QTest::newRow("point") << "1234.5";
    }

    // Comma and point must give the same number: the field shows the program's decimal separator
    // while typing, the column stores 1234.5, and grid column 6 shows it with two decimals.
    void priceWithCommaOrPointIsTheSameNumber()
    {
        QFETCH(QString, typed);
        start();
        chooseTraining(3);
        QString whileTyped;
        UserSteps::on(kForm, [&](QWidget *) {
            typeInto(form->fCENA, typed);
            whileTyped = form->fCENA->text();
            QTest::keyClick(form->fCENA, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        const QChar point = TVtUtilities::decimalSeparator();
        QCOMPARE(whileTyped, QString("1234") + point + "5");
        QCOMPARE(stored("SELECT CENA FROM HARMONOGRAM WHERE IDHARMONOGRAM=3").toDouble(), 1234.5);
        QCOMPARE(grid()->model()->index(grid()->currentIndex().row(), 6).data().toString(),
                 QString("1234") + point + "50");
    }

    // A price that would be saved as another number than the one typed is
    // pointed at, and the field keeps what was typed.
    void priceThatIsNotANumberIsPointedAt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Each refused price is kept as typed, except the negative one, which the field has
        // already reformatted to "-5,00" when the check runs.
        const QString notNumber = "Uwaga: Niepoprawna cena szkolenia. Popraw pole";
        QTest::newRow("letters") << "12a" << "12a" << notNumber;
        QTest::newRow("part of a grosz") << "12,345" << "12,345" << notNumber;
        QTest::newRow("exponent") << "1e15" << "1e15" << notNumber;
        QTest::newRow("sixteen digits") << "1000000000000001" << "1000000000000001"
                                        << "Uwaga: Cena szkolenia nie może przekraczać 999999999999,99. Popraw pole";
        QTest::newRow("negative") << "-5" << "-5,00" << "Uwaga: Cena szkolenia nie może być ujemna. Popraw pole";
    }

    // The form must be active before typing. Tab moves focus onward before SBZapisz, then the form
    // is closed, and run 3's stored price of 4800 must be unchanged.
    void priceThatIsNotANumberIsPointedAt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        start();
        chooseTraining(3);
        QString kept;
        UserSteps::on(kForm, [&](QWidget *w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            typeInto(form->fCENA, typed);
            QTest::keyClick(form->fINNE, Qt::Key_Tab);
            QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
            kept = form->fCENA->text();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(kept, shown);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(stored("SELECT CENA FROM HARMONOGRAM WHERE IDHARMONOGRAM=3"), QString("4800"));
    }

    // The window opened for a preview and then for editing keeps its
    // width, and every tab title shows whole (no scroll arrows).
    void previewLeavesTheWindowAsWideAsEditing()
    {
        start();
        chooseTraining(1);
        // Lists every tab whose rectangle does not lie wholly inside the tab bar, along with the
        // form's width and size hint. An empty list leaves the text ending in "clipped: ".
        const auto look = [this] {
            QTabBar *tabs = form->PageControl1->tabBar();
            QStringList clipped;
            for (int i = 0; i < tabs->count(); ++i)
                if (!tabs->rect().contains(tabs->tabRect(i)))
                    clipped << tabs->tabText(i);
            return QString("%1 wide (%2 wanted), clipped: %3")
                .arg(form->width())
                .arg(form->sizeHint().width())
                .arg(clipped.join(", "));
        };
        QString inPreview, inEdit;
        UserSteps::on(kForm, [&](QWidget *) {
            inPreview = look();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBPodglad, Qt::LeftButton);
        UserSteps::on(kForm, [&](QWidget *) {
            inEdit = look();
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        // Editing must clip no tab, and the preview must match the edit in width, size hint and
        // clipped tabs.
        QVERIFY2(inEdit.endsWith("clipped: "), qPrintable(inEdit));
        QCOMPARE(inPreview, inEdit);
    }

    // A participant saved with the mouse leaves the focus in the
    // participants grid, where its keys work at once.
    void participantsGridHasTheFocusAfterAWrite()
    {
        start();
        QString focused;
        onParticipants(1, [&] {
            // The first row is made current and the grid's focus is cleared, so that only the
            // card's save can bring the focus back. The form is made active again after the card
            // closes, and the test waits up to 2 seconds for the focus.
            QApplication::setActiveWindow(form.get());
            form->uczestnicyGrid->setCurrentIndex(form->uczestnicyGrid->model()->index(0, 0));
            form->uczestnicyGrid->clearFocus();
            UserSteps::on(kCard, [&](QWidget *) { QTest::mouseClick(card->SpeedButton4, Qt::LeftButton); });
            QTest::mouseClick(form->SBPozEdytuj, Qt::LeftButton);
            QApplication::setActiveWindow(form.get());
            QTest::qWaitFor([this] { return QApplication::focusWidget() == form->uczestnicyGrid; }, 2000);
            if (QApplication::focusWidget())
                focused = QApplication::focusWidget()->objectName();
        });
        QCOMPARE(focused, QString("uczestnicyGrid"));
        QVERIFY(messages().isEmpty());
    }

    // The preview state must not outlast the preview: the participant commands are disabled and
    // SBZapisz is hidden inside it, and all are usable again once it closes.
    void previewShowsParticipantsOnly()
    {
        start();
        chooseTraining(1);
        bool commandsOff = false, previewShown = false;
        QString shownInParticipantCard;
        UserSteps::on(kForm, [&](QWidget *) {
            openPage(form.get(), 1);
            commandsOff = !form->PozDodaj1->isEnabled() && !form->PozEdytuj1->isEnabled()
                          && !form->PozUsun1->isEnabled() && !form->PozKopiuj1->isEnabled()
                          && !form->SBPozEdytuj->isEnabled() && form->SBZapisz->isHidden();
            previewShown = form->SBPozPodglad->isVisible();
            // Enter in the grid looks at the participant.
            UserSteps::on(kCard, [&](QWidget *) {
                shownInParticipantCard = card->fNREW->currentText();
                QVERIFY(card->SpeedButton4->isHidden());
                QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
            });
            form->uczestnicyGrid->setFocus();
            QTest::keyClick(form->uczestnicyGrid, Qt::Key_Return);
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBPodglad, Qt::LeftButton);
        QVERIFY(commandsOff);
        QVERIFY(previewShown);
        QVERIFY(shownInParticipantCard.contains("("));
        QVERIFY(form->PozDodaj1->isEnabled() && form->SBPozEdytuj->isEnabled() && !form->SBZapisz->isHidden());
    }

    // A question is asked only when the details changed. Answering no stops the report, and
    // answering yes goes on to the information message.
    void summaryAsksAboutUnsavedDetailsFirst_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("told");
        const QString question = "Pytanie: Nie zapisano zmian na zakładce \"Szczegóły organizacyjne\". Czy "
                                 "kontynuować generowanie raportu?";
        const QString notReady = "Informacja: Podsumowanie szkolenia nie jest jeszcze dostępne w tej wersji programu.";
        QTest::newRow("unchanged") << false << false << QStringList{notReady};
        QTest::newRow("changed, stop") << true << false << QStringList{question};
        QTest::newRow("changed, go on") << true << true << QStringList{question, notReady};
    }

    void summaryAsksAboutUnsavedDetailsFirst()
    {
        QFETCH(bool, changed);
        QFETCH(bool, answer);
        QFETCH(QStringList, told);
        start();
        // The answer is queued before the form opens, since only a changed form asks.
        if (changed)
            MessageBoxTestHook::queueAnswer(answer);
        chooseTraining(5);
        UserSteps::on(kForm, [&](QWidget *) {
            if (changed)
                typeInto(form->fINNE, "zmiana");
            openPage(form.get(), 2);
            QTest::mouseClick(form->rap2RocznyPlanSzkolen, Qt::LeftButton);
            QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(messages(), told);
    }

    // A refused add opens the card again with what was typed. There the amounts are reformatted by
    // Money, and SpeedButton6 gives up the add without a second message.
    void sameEmployeeOnceInATraining()
    {
        start();
        // 0001 takes part in training 1 already, not in training 2.
        QCOMPARE(participants(1, "0001"), 1);
        QCOMPARE(participants(2, "0001"), 0);
        QString dismissed;
        onParticipants(1, [&] {
            UserSteps::on(kCard, [&](QWidget *) {
                // "Dodaj" reads no employees: the list is read when opened.
                QCOMPARE(card->fNREW->count(), 0);
                pickEmployee(*card, "0001");
                // The text for employee 0011, read while the list is open, shows how a dismissed
                // employee is listed.
                dismissed = card->fNREW->itemText(card->fNREW->findData("0011"));
                typeInto(card->fINNE, "drugi raz");
                typeInto(card->fKOSZT, "0");
                typeInto(card->fKWOTAZOBOWIAZANIA, "1200");
                UserSteps::on(kCard, [&](QWidget *) {
                    // Shown again as typed, the amounts in their form; the
                    // user gives up.
                    QCOMPARE(card->fINNE->text(), QString("drugi raz"));
                    QCOMPARE(card->fKOSZT->text(), Money::format(0));
                    QCOMPARE(card->fKWOTAZOBOWIAZANIA->text(), Money::format(1200));
                    QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
                });
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        QCOMPARE(messages(), QStringList{kAddDuplicate});
        QCOMPARE(dismissed, QString("Kowalski Adam (0011) ZWOLNIONY"));
        // The refused add leaves 0001 once in run 1 and stores no row with the typed remark, while
        // the same employee is accepted into run 2.
        QCOMPARE(participants(1, "0001"), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM UCZESTNICY WHERE INNE='drugi raz'"), QString("0"));

        MessageBoxTestHook::clearRecords();
        onParticipants(2, [&] {
            UserSteps::on(kCard, [&](QWidget *) {
                pickEmployee(*card, "0001");
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        QCOMPARE(messages(), QStringList());
        QCOMPARE(participants(2, "0001"), 1);
    }

    // Changing an existing row to an employee already listed is refused with the edit wording. The
    // card opens again and is cancelled, and the row keeps its first employee.
    void editingIntoAListedEmployeeIsRefused()
    {
        start();
        QCOMPARE(participants(1, "0003"), 1);
        onParticipants(1, [&] {
            // The first row, whoever it is, becomes 0003 who is listed too.
            const QString first = db().DBFUczestnicy->text("NREW");
            QVERIFY(first != "0003");
            UserSteps::on(kCard, [&](QWidget *) {
                pickEmployee(*card, "0003");
                UserSteps::on(kCard, [&](QWidget *) { QTest::mouseClick(card->SpeedButton6, Qt::LeftButton); });
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozEdytuj, Qt::LeftButton);
            QCOMPARE(participants(1, first), 1);
        });
        QCOMPARE(messages(), QStringList{kEditDuplicate});
        QCOMPARE(participants(1, "0003"), 1);
    }

    // The delete question is turned on here, before start, and one yes is queued for it. The list
    // is ascending at first, one click on header section 0 reverses it, and Delete removes the
    // current row after the sort, whose NREW is read just before.
    void participantsSortAndDelete()
    {
        TSettings::current().pytajPrzedKasowaniem = true;
        start();
        const int before = participants(1);
        QStringList ascending, descending;
        QString removed;
        onParticipants(1, [&] {
            QTableView *list = form->uczestnicyGrid;
            QHeaderView *header = list->horizontalHeader();
            auto names = [list] {
                QStringList texts;
                for (int r = 0; r < list->model()->rowCount(); ++r)
                    texts << list->model()->index(r, 0).data().toString();
                return texts;
            };
            ascending = names();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
            descending = names();
            removed = db().DBFUczestnicy->text("NREW");
            MessageBoxTestHook::queueAnswer(true);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
        });
        QCOMPARE(ascending.size(), before);
        QVERIFY(ascending.first() < ascending.last());
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(descending, ascending);
        QCOMPARE(messages(), QStringList{"Pytanie: Czy na pewno usunąć zaznaczoną pozycję?"});
        QCOMPARE(participants(1), before - 1);
        QCOMPARE(participants(1, removed), 0);
    }

    // SBPozKopiuj fills the card with the current participant's employee. Saving it unchanged is
    // refused as a duplicate with the add wording, the card opens again and is cancelled, and the
    // count stays the same.
    void copiedParticipantSavedUnchangedIsRefused()
    {
        start();
        const int before = participants(1);
        QString copied;
        onParticipants(1, [&] {
            UserSteps::on(kCard, [&](QWidget *) {
                copied = card->fNREW->currentData().toString();
                UserSteps::on(kCard, [&](QWidget *) { QTest::mouseClick(card->SpeedButton6, Qt::LeftButton); });
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozKopiuj, Qt::LeftButton);
        });
        QCOMPARE(copied, db().DBFUczestnicy->text("NREW"));
        QCOMPARE(messages(), QStringList{kAddDuplicate});
        QCOMPARE(participants(1), before);
    }

    // The proposal is the last day plus the catalogue period. 20111012 plus 12 months gives
    // 20121012, and from 20120229 it gives 20130228, since 2013 has no 29 February. Catalogue
    // training 3 has no period, so no date is proposed.
    void validityIsProposedFromTheCataloguePeriod_data()
    {
        QTest::addColumn<qint64>("catalogue");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<QString>("proposed");
        // Catalogue training 1 is valid a year ("Rok", 12 months), 3 has no period.
        QTest::newRow("a year") << qint64(1) << 20111012 << dateText(20121012);
        QTest::newRow("a year from the end of February") << qint64(1) << 20120229 << dateText(20130228);
        QTest::newRow("no period") << qint64(3) << 20111012 << "";
    }

    void validityIsProposedFromTheCataloguePeriod()
    {
        QFETCH(qint64, catalogue);
        QFETCH(int, lastDay);
        QFETCH(QString, proposed);
        start();
        // Run 2 is pointed at the catalogue training of the row through the database, and
        // SBOrganizacja is clicked again before the run is opened.
        QVERIFY(db().execWrite(QString("UPDATE HARMONOGRAM SET IDSZKOLENIA=%1 WHERE IDHARMONOGRAM=2").arg(catalogue),
                               {}, 1));
        QTest::mouseClick(main->SBOrganizacja, Qt::LeftButton);
        QString shown = "?";
        onParticipants(2, [&] {
            openPage(form.get(), 0);
            typeDate(form->fDATAOD, lastDay);
            typeDate(form->fDATADO, lastDay);
            openPage(form.get(), 1);
            UserSteps::on(kCard, [&](QWidget *) {
                shown = card->fWAZNEDO->text();
                QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        // An empty date field still holds its mask's separators and spaces, so its emptiness is
        // checked through FormFieldsEmpty.
        if (proposed.isEmpty())
            QVERIFY2(FormFieldsEmpty(shown), qPrintable(shown));
        else
            QCOMPARE(shown, proposed);
    }

    // Tab follows the dates as they stand: each field, then its calendar as
    // one stop; a date typed into a field shows on its calendar.
    void datesTabInVisualOrderWithTheirCalendars()
    {
        // Five stops are read on the details page from fDATAOD, and five on the card from
        // fWAZNEDO. The card's commitment date is typed twice, and its calendar must show the
        // second date, so it follows the latest text and not only the first.
        start();
        QStringList details, participant;
        QDate calendarShows;
        onParticipants(2, [&] {
            openPage(form.get(), 0);
            QApplication::setActiveWindow(form.get());
            form->fDATAOD->setFocus();
            details = tabStops(5);
            openPage(form.get(), 1);
            UserSteps::on(kCard, [&](QWidget *window) {
                QApplication::setActiveWindow(window);
                card->fWAZNEDO->setFocus();
                participant = tabStops(5);
                typeDate(card->fZOBOWIAZANIEDO, 20110813);
                typeDate(card->fZOBOWIAZANIEDO, 20261218);
                calendarShows = card->DTPZOBOWIAZANIEDO->date();
                QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        QCOMPARE(details, (QStringList{"fDATAOD", "DTPDataOd", "fDATADO", "DTPDataDo", "fCENA"}));
        QCOMPARE(participant,
                 (QStringList{"fWAZNEDO", "DTPWAZNEDO", "fZOBOWIAZANIEDO", "DTPZOBOWIAZANIEDO", "fOBECNY"}));
        QCOMPARE(calendarShows, QDate(2026, 12, 18));
    }

    // The date checks need a validity date on or after run 2's last day. The cost column holds
    // whole złoty, so "150,00" is stored as 150 while any grosze are refused, and a word is
    // refused with the price message. An empty storedCost means no row may be saved.
    void participantDatesAndCostAreChecked_data()
    {
        QTest::addColumn<int>("validUntil");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedCost");
        // Training 2 ends on 7 February 2011.
        QTest::newRow("valid before the last day")
            << 20110206 << "100" << "Uwaga: Data ważności szkolenia mniejsza od daty zakończenia szkolenia. Popraw pole"
            << "";
        QTest::newRow("valid until the last day") << 20110207 << "100" << "" << "100";
        // The column keeps whole złoty: grosze would be saved as another number.
        QTest::newRow("half a złoty") << 20110207 << "150,5"
                                      << "Uwaga: Koszt na pracownika zapisywany jest w pełnych złotych. Popraw pole"
                                      << "";
        QTest::newRow("grosze below a half") << 20110207 << "150.49"
                                             << "Uwaga: Koszt na pracownika zapisywany jest w pełnych złotych. Popraw pole"
                                             << "";
        QTest::newRow("whole złoty with zero grosze") << 20110207 << "150,00" << "" << "150";
        QTest::newRow("cost not a number") << 20110207 << "sto" << "Uwaga: Niepoprawna cena szkolenia. Popraw pole"
                                           << "";
    }

    void participantDatesAndCostAreChecked()
    {
        QFETCH(int, validUntil);
        QFETCH(QString, cost);
        QFETCH(QString, message);
        QFETCH(QString, storedCost);
        start();
        onParticipants(2, [&] {
            UserSteps::on(kCard, [&](QWidget *) {
                pickEmployee(*card, "0010");
                typeInto(card->fKOSZT, cost);
                typeDate(card->fWAZNEDO, validUntil);
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
                // A refused save keeps the card open, so it is cancelled.
                if (card->isVisible())
                    QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // The stored row reads "cost|validity", with the validity as a yyyymmdd number.
        QCOMPARE(stored("SELECT KOSZT, WAZNEDO FROM UCZESTNICY WHERE IDHARMONOGRAM=2 AND NREW='0010'"),
                 storedCost.isEmpty() ? QString() : storedCost + "|" + QString::number(validUntil));
    }

    // What is typed into an amount is stored as typed, to the grosz, or
    // refused with the field's message; leaving the field never turns it
    // into another number.
    void participantAmountsAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("commitment");
        QTest::addColumn<QString>("shown");  // the commitment field once left
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedCost");  // empty: nothing stored
        QTest::addColumn<QString>("storedCommitment");
        const QString notCommitment = "Uwaga: Niepoprawna kwota zobowiązania. Popraw pole";
        QTest::newRow("fifty milliards less a grosz")
            << "100" << "49999999999.99" << "49999999999,99" << "" << "100" << "49999999999,99";
        QTest::newRow("largest commitment")
            << "0" << "999 999 999 999,99" << "999999999999,99" << "" << "0" << "999999999999,99";
        QTest::newRow("zeros after the grosze") << "7" << "12,3400" << "12,34" << "" << "7" << "12,34";
        QTest::newRow("largest cost") << "2 147 483 647" << "0" << "0,00" << "" << "2147483647" << "0";
        QTest::newRow("sixteen digits")
            << "100" << "1000000000000001" << "1000000000000001"
            << "Uwaga: Kwota zobowiązania nie może przekraczać 999999999999,99. Popraw pole" << "" << "";
        QTest::newRow("exponent") << "100" << "1e15" << "1e15" << notCommitment << "" << "";
        QTest::newRow("exponent with grosze")
            << "100" << "1,0000000000001e+15" << "1,0000000000001e+15" << notCommitment << "" << "";
        QTest::newRow("part of a grosz") << "100" << "12,345" << "12,345" << notCommitment << "" << "";
        QTest::newRow("negative commitment")
            << "100" << "-5" << "-5,00" << "Uwaga: Kwota zobowiązania nie może być ujemna. Popraw pole" << "" << "";
        QTest::newRow("negative cost")
            << "-100" << "0" << "0,00" << "Uwaga: Koszt na pracownika nie może być ujemny. Popraw pole" << "" << "";
        QTest::newRow("cost beyond the column")
            << "2147483648" << "0" << "0,00"
            << "Uwaga: Koszt na pracownika nie może przekraczać 2147483647. Popraw pole" << "" << "";
    }

    void participantAmountsAreStoredAsTyped()
    {
        QFETCH(QString, cost);
        QFETCH(QString, commitment);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, storedCost);
        QFETCH(QString, storedCommitment);
        start();
        QString shownOnLeaving;
        onParticipants(2, [&] {
            UserSteps::on(kCard, [&](QWidget *) {
                // The card must be active before typing; Tab leaves the commitment field so its
                // reformatted text is read, then the card is saved and, if still open, cancelled.
                QVERIFY(QTest::qWaitForWindowActive(card.get()));
                pickEmployee(*card, "0010");
                typeInto(card->fKOSZT, cost);
                typeInto(card->fKWOTAZOBOWIAZANIA, commitment);
                QTest::keyClick(card->fKWOTAZOBOWIAZANIA, Qt::Key_Tab);
                shownOnLeaving = card->fKWOTAZOBOWIAZANIA->text();
                QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
                if (card->isVisible())
                    QTest::mouseClick(card->SpeedButton6, Qt::LeftButton);
            });
            QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
        });
        QCOMPARE(shownOnLeaving, shown);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        const auto rows = db().helperQuery(
            "SELECT KOSZT, KWOTAZOBOWIAZANIA FROM UCZESTNICY WHERE IDHARMONOGRAM=2 AND NREW='0010'", {}, 1);
        QVERIFY(rows);
        // A refused row stores nothing, so an empty storedCost expects zero rows and ends the
        // test.
        QCOMPARE(rows->rowCount(), storedCost.isEmpty() ? 0 : 1);
        if (storedCost.isEmpty())
            return;
        QCOMPARE(rows->text(0, 0), storedCost);
        // The nearest double to the decimal amount, bit for bit.
        const double expected = Money::fromGrosze(Money::read(storedCommitment).grosze);
        QVERIFY2(rows->floating(0, 1) == expected, qPrintable(QString::number(rows->floating(0, 1), 'f', 6)));
    }

    // Remarks in characters the database has no form for are refused with
    // the field's message; the window comes back with the remarks as typed,
    // on their page, with the focus in them; corrected, they are stored.
    void remarksTheDatabaseCannotStoreAreRefused_data()
    {
        QTest::addColumn<bool>("participant");
        QTest::newRow("participant") << true;
        QTest::newRow("organised training, saved from another page") << false;
    }

    void remarksTheDatabaseCannotStoreAreRefused()
    {
        QFETCH(bool, participant);
        start();
        // The text holds Cyrillic letters and a check mark; the corrected text keeps only Latin
        // letters and ł, which must be stored.
        const QString foreign = QString::fromUtf8("Uwagi: Курс ✓");
        QString reopened, focused;
        bool onTheirPage = false;
        if (participant) {
            onParticipants(2, [&] {
                UserSteps::on(kCard, [&](QWidget *) {
                    pickEmployee(*card, "0010");
                    typeInto(card->fINNE, foreign);
                    QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
                    UserSteps::on(kCard, [&](QWidget *w) {
                        QVERIFY(QTest::qWaitForWindowActive(w));
                        // The card opens again after the refusal, and the focus is awaited in
                        // fINNE before it is read.
                        QTRY_VERIFY(card->fINNE->hasFocus());
                        reopened = card->fINNE->text();
                        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                        onTheirPage = card->fINNE->isVisible();
                        typeInto(card->fINNE, "Uwagi: Kurs ł");
                        QTest::mouseClick(card->SpeedButton4, Qt::LeftButton);
                    });
                });
                QTest::mouseClick(form->SBPozDodaj, Qt::LeftButton);
            });
        } else {
            chooseTraining(2);
            UserSteps::on(kForm, [&](QWidget *) {
                typeInto(form->fINNE, foreign);
                openPage(form.get(), 1);
                // The training case saves from page 1, so the refusal must bring fINNE's page back
                // as well as its text and focus.
                QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
                UserSteps::on(kForm, [&](QWidget *w) {
                    QVERIFY(QTest::qWaitForWindowActive(w));
                    QTRY_VERIFY(form->fINNE->hasFocus());
                    reopened = form->fINNE->text();
                    focused = QApplication::focusWidget()->objectName();
                    onTheirPage = form->fINNE->isVisible();
                    typeInto(form->fINNE, "Uwagi: Kurs ł");
                    QTest::mouseClick(form->SBZapisz, Qt::LeftButton);
                });
            });
            QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        }
        QCOMPARE(messages(),
                 QStringList{"Uwaga: Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole"});
        QCOMPARE(reopened, foreign);
        QCOMPARE(focused, QString("fINNE"));
        QVERIFY(onTheirPage);
        QCOMPARE(stored(participant ? "SELECT INNE FROM UCZESTNICY WHERE IDHARMONOGRAM=2 AND NREW='0010'"
                                    : "SELECT INNE FROM HARMONOGRAM WHERE IDHARMONOGRAM=2"),
                 QString("Uwagi: Kurs ł"));
    }

private:
    // Strips the date separators and spaces that an empty masked date field still shows, so text
    // made only of them counts as empty.
    static bool FormFieldsEmpty(QString text) { return text.remove(TVtUtilities::dateSeparator()).trimmed().isEmpty(); }
};

QTEST_MAIN(TestOrganised)
#include "tst_organised.moc"
