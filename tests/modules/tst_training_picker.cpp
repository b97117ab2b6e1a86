// The training picker as its callers use it: preset key, modal choice or
// cancel, the filter lists and the rows they leave, against a database made
// by the program's own script; and in the whole program, what each calling
// window takes over from the chosen row.

#include "ui/LookupCombo.h"
#include "ui/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/Money.h"
#include "data/TmyDataBase.h"
#include "modules/uHarmonogram.h"
#include "modules/uKatalogSzkolen.h"
#include "modules/uPlanSzkolen.h"
#include "modules/uSzkoleniaPrompt.h"
#include "modules/uWymagania.h"
#include "reports/ReportsTab.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

namespace {

// The window name under which each test registers its steps with UserSteps::on; those steps run
// while execute() is open, and each test reads their results only after execute() returns.
const QString kPicker = QStringLiteral("fSzkoleniaPrompt");

// Clicks column 1 of the row, the same column shownName reads. Scrolling first makes visualRect
// valid for a row below the visible area, so the click lands inside the viewport.
void clickRow(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 1);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Opens the list with a click and closes it again with Esc, as a user who
// looked and changed nothing: the focus stays in the list.
void lookIntoList(QComboBox *list)
{
    QTest::mouseClick(list, Qt::LeftButton);
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    // A window manager gives the window back its activation once the popup
    // is gone; the offscreen platform may leave no window active.
    if (!list->window()->isActiveWindow())
        list->window()->activateWindow();
    // Retried because focus returns to the list only after the popup's closing events have been
    // processed.
    QTRY_COMPARE(QApplication::focusWidget(), list);
}

// Turns the mouse wheel over the grid by whole notches; a negative turn
// (towards the user) moves down.
void turnWheel(QTableView *grid, int notches)
{
    // The event goes to the middle of the viewport.
    QWidget *viewport = grid->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // 120 is one wheel notch, so notches = -1 gives a vertical delta of -120, one step down.
    // sendEvent is synchronous, so the grid has already moved when the caller reads currentIndex.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// The key of the training on that row of the picker's list.
qint64 keyOfRow(const Dataset *trainings, int row)
{
    // Takes the dataset row with the same index as the grid row. The key matches what the grid
    // shows only while grid rows and dataset rows keep the same order.
    return trainings->rows().integer(row, trainings->columnIndex("IDSZKOLENIA"));
}

}  // namespace

// Each test builds its own database, either through start() or, for the whole-program test,
// through TestEnvironment and ProgramStart. init and cleanup wrap every test so that no recorded
// message box, pending cancel or timeout is left behind.
class TestTrainingPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // Built on t's database in start(). cleanup resets it before t, because the picker was made
    // from t->db().
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    // Keys passed to the picker's details handler. The empty-catalogue test requires that none
    // arrive.
    QList<qint64> detailsAsked;

    // withDemoData false gives a database without demo rows, which is the empty-catalogue case.
    void start(bool withDemoData = true)
    {
        t = std::make_unique<TestDatabase>(withDemoData);
        // QVERIFY returns only from start(). The failure is still recorded, but picker stays empty
        // while the calling test goes on.
        QVERIFY(t->isValid());
        installDatabaseMessageSink(t->db());
        picker = std::make_unique<TfSzkoleniaPrompt>(t->db());
        // The handler only records the key it is given, so tests can see which rows asked for
        // details.
        picker->setDetailsHandler([this](qint64 id) { detailsAsked << id; });
    }

    // An invalid row such as -1 gives an invalid index, whose data converts to an empty string.
    QString shownName(QTableView *grid, int row) { return grid->model()->index(row, 1).data().toString(); }

    // Clicks the middle of the column's header section. sectionViewportPosition follows horizontal
    // scrolling, so a section scrolled out of view would give a point outside the header.
    void clickTitle(QTableView *grid, int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    }

    // Names in the order the grid shows them after any sort or filter.
    QStringList names(QTableView *grid)
    {
        QStringList list;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            list << shownName(grid, r);
        return list;
    }

private slots:
    void init()
    {
        // timeouts() is writable and is set to zero here, so cleanup counts only this test's
        // timeouts.
        UserSteps::timeouts() = 0;
        MessageBoxTestHook::enable();
        detailsAsked.clear();
    }

    void cleanup()
    {
        // An empty record list means this test raised no message box while the hook was on.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
        MessageBoxTestHook::disable();
        // The picker is released before the database it was built on.
        picker.reset();
        t.reset();
        // A nonzero count fails the test even when all of its own checks passed.
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    void opensOnTheCallersTrainingOrTheLastRow_data()
    {
        QTest::addColumn<qint64>("preset");
        QTest::addColumn<QString>("current");
        // A preset of 0 and a key missing from the catalogue both land on the last row, while key
        // 4 lands on its own row. Sixteen rows show in every case.
        QTest::newRow("none chosen yet") << qint64(0) << "Zarządzanie zespołem dla kierowników zmian";
        QTest::newRow("a chosen training") << qint64(4) << "Obsługa wózków widłowych UDT";
        QTest::newRow("a training gone meanwhile") << qint64(9999) << "Zarządzanie zespołem dla kierowników zmian";
    }

    void opensOnTheCallersTrainingOrTheLastRow()
    {
        QFETCH(qint64, preset);
        QFETCH(QString, current);
        start();
        // Set before execute(), as callers do, to name the training to start on.
        picker->chosenTrainingId = preset;
        QString shown;
        int rows = 0;
        // The step reads the grid before changing anything and accepts with Return, so the current
        // row is the one the picker opened on.
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            rows = grid->model()->rowCount();
            shown = shownName(grid, grid->currentIndex().row());
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QVERIFY(picker->execute());
        QCOMPARE(rows, 16);
        QCOMPARE(shown, current);
        // The caller reads the chosen row of the picker's dataset.
        Dataset *ds = t->db().DBFSzkoleniaPrompt;
        QCOMPARE(picker->chosenTrainingId, ds->integer("IDSZKOLENIA"));
        QCOMPARE(ds->text("NAZWA"), current);
        // Only key 4 has fixed details here. The description joins the name and the symbol in
        // parentheses, and the price shows with a decimal comma and two places.
        if (preset == 4) {
            QCOMPARE(TfSzkoleniaPrompt::description(ds), QString("Obsługa wózków widłowych UDT (UDT-WJO)"));
            QCOMPARE(ds->text("NRWAZNOSC"), QString("12"));
            QCOMPARE(ds->text("NRILEZOBOW"), QString("6"));
            QCOMPARE(ds->displayText(ds->currentRow(), ds->columnIndex("CENA")), QString("4800,00"));
        }
    }

    // A cancel must leave chosenTrainingId as the caller set it and keep the list choices for the
    // next opening.
    void cancellingKeepsTheCallerAndTheFilter()
    {
        start();
        picker->chosenTrainingId = 4;
        QStringList filtered;
        UserSteps::on(kPicker, [&](QWidget *) {
            // The kind 'Informatyczne' together with the status tick leaves exactly one training.
            chooseFromList(picker->filtrRodzajSzkolenia, "Informatyczne");
            tick(picker.get(), "filtrKatalogStatus");
            filtered = names(picker->szkoleniaGrid);
            // SpeedButton6 cancels, as the false result of execute() shows.
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        QVERIFY(!picker->execute());
        QCOMPARE(filtered, QStringList{"Excel dla zaawansowanych"});
        QVERIFY(!picker->trainingChosen);
        QCOMPARE(picker->chosenTrainingId, qint64(4));
        // The slots are left empty for others; the lists keep the choice.
        for (const QString &slot : t->db().DBFSzkoleniaPrompt->queryParam().filters)
            QVERIFY(slot.isEmpty());

        QStringList again;
        // On reopening, the picker shows the same rows, so the kept list choice is applied again.
        // Esc on the grid also cancels.
        UserSteps::on(kPicker, [&](QWidget *) {
            again = names(picker->szkoleniaGrid);
            QTest::keyClick(picker->szkoleniaGrid, Qt::Key_Escape);
        });
        QVERIFY(!picker->execute());
        QCOMPARE(again, filtered);
        QCOMPARE(picker->filtrRodzajSzkolenia->currentText(), QString("Informatyczne"));

        // Clearing the kind lists every kind again, the status filter stays.
        QStringList cleared;
        UserSteps::on(kPicker, [&](QWidget *) {
            // SpeedButton2 clears the kind. The status tick alone then hides two of the sixteen
            // rows, one of them 'Excel - poziom podstawowy'.
            QTest::mouseClick(picker->SpeedButton2, Qt::LeftButton);
            cleared = names(picker->szkoleniaGrid);
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        // The result is not checked, since only the rows seen before the cancel matter.
        picker->execute();
        QCOMPARE(cleared.size(), 14);
        QVERIFY(!cleared.contains("Excel - poziom podstawowy"));
    }

    // The first click on the name title gives exactly the reverse of the opening order, and the
    // second restores it.
    void sortingByTitles()
    {
        start();
        QStringList first, flipped, restored;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            first = names(grid);
            clickTitle(grid, 1);
            flipped = names(grid);
            clickTitle(grid, 1);
            restored = names(grid);
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        picker->execute();
        // Polish order: "Obsługa", "Ochrona", then "Pierwsza".
        QCOMPARE(first.first(), QString("Excel - poziom podstawowy"));
        QVERIFY(first.indexOf("Ochrona przeciwpożarowa - obsługa podręcznego sprzętu gaśniczego")
                < first.indexOf("Pierwsza pomoc przedlekarska"));
        QStringList reversed(first.rbegin(), first.rend());
        QCOMPARE(flipped, reversed);
        QCOMPARE(restored, first);
    }

    // The row the callers read is always the row whose key is chosen, with
    // the focus left in a filter list as well: only moving to another
    // control of the picker applies a list (and the list starts again at
    // its first row).
    void theChosenRowIsTheRowShown_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("notches");
        QTest::addColumn<bool>("tabToGrid");
        QTest::addColumn<int>("chosenRow");
        QTest::newRow("wheel with the focus in the organiser list") << "filtrOrganizator" << -1 << false << 3;
        // Expected rows: the click leaves row 2. One notch down in the organiser case gives row 3,
        // two notches up stop at row 0, no wheel keeps row 2, and tabbing out of the organiser
        // list applies it, so the grid restarts at row 0.
        QTest::newRow("wheel up with the focus in the kind list") << "filtrRodzajSzkolenia" << 2 << false << 0;
        QTest::newRow("focus left in the kind list") << "filtrRodzajSzkolenia" << 0 << false << 2;
        QTest::newRow("leaving the list for the grid applies it") << "filtrOrganizator" << 0 << true << 0;
    }

    void theChosenRowIsTheRowShown()
    {
        QFETCH(QString, list);
        QFETCH(int, notches);
        QFETCH(bool, tabToGrid);
        QFETCH(int, chosenRow);
        start();
        const Dataset *ds = t->db().DBFSzkoleniaPrompt;
        qint64 shownKey = 0;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            // The immediately invoked lambda lets a failing QCOMPARE return from the lambda alone,
            // so the step still clicks SBWybierz and the modal picker closes.
            [&] {
                clickRow(grid, 2);
                lookIntoList(child<QComboBox>(picker.get(), list));
                if (notches)
                    turnWheel(grid, notches);
                if (tabToGrid) {
                    // The status box and the search button lie between.
                    for (int i = 0; i < 5 && QApplication::focusWidget() != grid; ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                QCOMPARE(grid->currentIndex().row(), chosenRow);
            }();
            // Taken from the grid's current row after all the steps, so it is the row the user saw
            // when choosing.
            shownKey = keyOfRow(ds, grid->currentIndex().row());
            QTest::mouseClick(picker->SBWybierz, Qt::LeftButton);
        });
        QVERIFY(picker->execute());
        // A nonzero key proves a row was read, so the equalities below cannot pass on two empty
        // keys.
        QVERIFY(shownKey != 0);
        QCOMPARE(picker->chosenTrainingId, shownKey);
        // The dataset's current row must be the same row, because callers read its fields.
        QCOMPARE(ds->integer("IDSZKOLENIA"), shownKey);
    }

    // Each window that chooses through the picker takes over the key and the
    // training's name, price and organiser of one and the same row, the one
    // the grid showed: after the wheel turned with the focus in a filter
    // list, and after the details of that row were looked at.
    void everyCallerTakesOneTraining_data()
    {
        QTest::addColumn<QString>("caller");
        // When details is true, the catalogue window is opened from the picker before choosing.
        QTest::addColumn<bool>("details");
        QTest::newRow("plan") << "plan" << false;
        QTest::newRow("plan, details first") << "plan" << true;
        QTest::newRow("organised training, details first") << "organised" << true;
        QTest::newRow("requirement") << "requirement" << false;
        QTest::newRow("report filter, details first") << "report" << true;
    }

    void everyCallerTakesOneTraining()
    {
        QFETCH(QString, caller);
        QFETCH(bool, details);
        TestEnvironment env;
        // The program state is reset, and the connection and settings are written, before
        // ProgramStart is created and logs in.
        ProgramStart::resetProgramState();
        QVERIFY(env.createDatabase(env.path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({env.path("demo.fdb"), "SYSDBA", "x"}));
        IniFile ini(TSettings::fileName());
        ini.writeBool("OPTIONS", "PokazujPoradeDnia", false);
        QVERIFY(ini.save());
        ProgramStart s;
        QVERIFY(s.logIn());
        AppWindows &w = s.windows;
        // A single picker object from the program's windows. inPicker works on it whichever window
        // calls it.
        TfSzkoleniaPrompt *p = w.szkoleniaPrompt.get();
        const Dataset *ds = w.db->DBFSzkoleniaPrompt;

        qint64 shownKey = 0;
        QString detailed;
        bool keptItsRow = false;
        const auto inPicker = [&](QWidget *) {
            QTableView *grid = p->szkoleniaGrid;
            // Same path as the first case of theChosenRowIsTheRowShown: row 2, a look into the
            // organiser list, then one notch down.
            clickRow(grid, 2);
            [&] { lookIntoList(p->filtrOrganizator); }();
            turnWheel(grid, -1);
            const int row = grid->currentIndex().row();
            shownKey = keyOfRow(ds, row);
            if (details) {
                // Registered before the click that opens the catalogue window. The step reads the
                // name field and cancels.
                onModalWindowNamed("fKatalogSzkolen", [&](QWidget *view) {
                    detailed = child<QLineEdit>(view, "fNAZWA")->text();
                    click(view, "SBAnuluj");
                });
                QTest::mouseClick(p->SBDetaleSzkolenia, Qt::LeftButton);
                // Records whether the grid and the dataset are both still on the row shown before
                // the details were opened.
                keptItsRow = grid->currentIndex().row() == row && ds->currentRow() == row;
            }
            QTest::mouseClick(p->SBWybierz, Qt::LeftButton);
        };

        QString key, description, price, organiser;
        if (caller == "plan") {
            // Each branch opens its window from the main window and registers inPicker inside that
            // window's own step, so the picker steps apply to the picker opened from there.
            QTest::mouseClick(child<QToolButton>(&s.main, "SBBudzet"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>(&s.main, "SBPlanSzkolen"), Qt::LeftButton);
            TfPlanSzkolen *f = w.planSzkolen.get();
            UserSteps::on("fPlanSzkolen", [&](QWidget *) {
                // The query below looks up the saved plan row by the year 2030.
                typeInto(f->fROK, "2030");
                chooseFromList(f->fCK, "Sprzedaż");
                UserSteps::on(kPicker, inPicker);
                QTest::mouseClick(f->SBDodajSzkolenie, Qt::LeftButton);
                key = f->fIDSZKOLENIA->text();
                description = f->fO_IDSZKOLENIA->toPlainText();
                price = f->fCENA->text();
                QTest::mouseClick(f->SBZapisz, Qt::LeftButton);
            });
            // This click leads to fPlanSzkolen, whose steps were registered just above.
            QTest::mouseClick(s.main.SBDodaj, Qt::LeftButton);
        } else if (caller == "organised") {
            QTest::mouseClick(child<QToolButton>(&s.main, "SBOrganizacja"), Qt::LeftButton);
            TfHarmonogram *f = w.harmonogram.get();
            UserSteps::on("fHarmonogram", [&](QWidget *) {
                UserSteps::on(kPicker, inPicker);
                QTest::mouseClick(f->SBDodajSzkolenie, Qt::LeftButton);
                key = f->fIDSZKOLENIA->text();
                description = f->fO_IDSZKOLENIA->toPlainText();
                price = f->fCENA->text();
                // The organiser is read as the key the list holds, so it can be compared with the
                // catalogue's ORGANIZATOR column.
                organiser = QString::number(LookupCombo::key(f->fORGANIZATOR));
                QTest::mouseClick(f->SpeedButton8, Qt::LeftButton);
            });
            QTest::mouseClick(s.main.SBDodaj, Qt::LeftButton);
        } else if (caller == "requirement") {
            QTest::mouseClick(child<QToolButton>(&s.main, "SBWymagania"), Qt::LeftButton);
            TfWymagania *f = w.wymagania.get();
            UserSteps::on("fWymagania", [&](QWidget *) {
                UserSteps::on(kPicker, inPicker);
                QTest::mouseClick(f->SBDodajSzkolenie, Qt::LeftButton);
                key = f->fIDSZKOLENIA->text();
                description = f->fO_IDSZKOLENIA->toPlainText();
                // The requirement is not saved; only the fields it took over are checked.
                QTest::mouseClick(f->SBAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(s.main.SBDodaj, Qt::LeftButton);
        } else {
            QTest::mouseClick(child<QToolButton>(&s.main, "SBRaporty"), Qt::LeftButton);
            // There is no outer window step here. The report filter sits on the main window, so
            // the picker steps are registered directly before its choose button is clicked.
            child<QTabWidget>(&s.main, "RaportyTab")->setCurrentWidget(child<QWidget>(&s.main, "RaportyTab4"));
            UserSteps::on(kPicker, inPicker);
            QTest::mouseClick(w.reportsTab->rf4WybierzSzkolenie, Qt::LeftButton);
            key = w.reportsTab->rf4IDSZKOLENIA->text();
            description = w.reportsTab->rf4O_IDSZKOLENIA->text();
        }
        // Checked here as well as in cleanup, so a step that never ran fails before the
        // comparisons.
        QCOMPARE(UserSteps::timeouts(), 0);

        // What the catalogue holds under the key the picker returned.
        QVERIFY(shownKey != 0);
        QCOMPARE(key, QString::number(shownKey));
        // Read straight from SZKOLENIA by the returned key, without going through the picker's
        // dataset.
        const auto training = w.db->helperQuery(
            QStringLiteral("SELECT NAZWA, SYMBOL, CENA, ORGANIZATOR FROM SZKOLENIA WHERE IDSZKOLENIA=%1").arg(shownKey),
            {}, 1);
        QVERIFY(training && training->rowCount() == 1);
        // Same format as for key 4 above: the name, a space, then the symbol in parentheses.
        QCOMPARE(description, training->text(0, 0) + " (" + training->text(0, 1) + ")");
        if (details) {
            QCOMPARE(detailed, training->text(0, 0));
            QVERIFY(keptItsRow);
        }
        if (caller == "plan" || caller == "organised")
            QCOMPARE(price, Money::format(training->floating(0, 2)));
        if (caller == "organised")
            QCOMPARE(organiser, training->text(0, 3));
        if (caller == "plan") {
            // Saved together as shown.
            const auto saved =
                w.db->helperQuery(QStringLiteral("SELECT IDSZKOLENIA, CENA FROM PLANSZKOLEN WHERE ROK=2030"), {}, 1);
            QVERIFY(saved && saved->rowCount() == 1);
            QCOMPARE(saved->integer(0, 0), shownKey);
            QCOMPARE(saved->floating(0, 1), training->floating(0, 2));
        }
        // Checked while ProgramStart and its windows still exist.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    // With no demo data the grid is empty, so accepting, double-clicking, Return and details must
    // all do nothing and leave the picker open until it is cancelled.
    void anEmptyCatalogueOffersNothingToChoose()
    {
        start(false);
        bool stillOpen = false;
        UserSteps::on(kPicker, [&](QWidget *) {
            QTableView *grid = picker->szkoleniaGrid;
            QTest::mouseClick(picker->SBWybierz, Qt::LeftButton);
            // The point (20,10) lies in the empty viewport, where there is no row.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::mouseClick(picker->SBDetaleSzkolenia, Qt::LeftButton);
            stillOpen = picker->isVisible();
            QTest::mouseClick(picker->SpeedButton6, Qt::LeftButton);
        });
        QVERIFY(!picker->execute());
        QVERIFY(stillOpen);
        QVERIFY(!picker->trainingChosen);
        QCOMPARE(picker->chosenTrainingId, qint64(0));
        QVERIFY(detailsAsked.isEmpty());
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need.
QTEST_MAIN(TestTrainingPicker)
#include "tst_training_picker.moc"
