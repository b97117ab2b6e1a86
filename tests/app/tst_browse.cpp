// The browse mechanism of the main window as the user meets it: the mouse
// wheel in a grid, the toolbar keys, and the toolbar each page shows.

#include "access/LoginState.h"
#include "app/BrowseModules.h"
#include "app/FindDialog.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "modules/EmployeesModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

// Drives the main window and the dictionary window through real mouse, wheel and key events and
// checks where the current row, the focus and the toolbar end up. One instance sets everything up
// once in initTestCase: the database, user rights, the employees module with its card, and a
// second module on the plan page that can only add. Each test then reopens the employees register
// itself, so it does not depend on the page an earlier test left. Windows that open modally are
// driven by handlers registered with UserSteps or onModalWindowNamed before the click that opens
// them. Message boxes are answered through MessageBoxTestHook, which is enabled for the whole run
// except where a test turns it off.
class TestBrowse : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfOsobowa> card;
    // Counts calls of the plan module's add callback, so a test can tell whether a key reached
    // that command.
    int planAdds = 0;

    QTableView *grid() { return main->osobowaGrid; }

    // Reaches the register through the dictionaries group, then checks it shows 13 rows, the count
    // that the delete in gridHasTheFocusAfterACommand restores.
    void openRegister()
    {
        QTest::mouseClick(main->SBSlowniki, Qt::LeftButton);
        QTest::mouseClick(main->SBOsobowa, Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 13);
    }

    void clickRow(int row)
    {
        // Uses column 1 and scrolls to the cell first, so visualRect lies inside the viewport when
        // the click lands.
        const QModelIndex index = grid()->model()->index(row, 1);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
        QCOMPARE(grid()->currentIndex().row(), row);
    }

    void turnWheel(QPoint delta)
    {
        QWidget *viewport = grid()->viewport();
        const QPointF at = viewport->rect().center();
        // The pixel delta is left empty and the angle delta carries the turn, with 120 units to
        // one notch.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    // Tab and Shift+Tab in the grid standing on its second row: where the
    // focus went and the row the grid stands on after each.
    static QString tabAcross(QTableView *view)
    {
        QStringList seen;
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // The focus is reset before each key, so Shift+Tab also starts from the grid and not
            // from wherever Tab moved it.
            view->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << QString("%1 on row %2")
                        .arg(QApplication::focusWidget() == view ? "in the grid" : "left")
                        .arg(view->currentIndex().row());
        }
        return seen.join(", ");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openDatabase());
        MessageBoxTestHook::enable();
        setRights({9, 10});
        openMainWindow();
        // The card is built before installEmployeesModule, which receives it by reference.
        card = std::make_unique<TfOsobowa>(t->db(), *biblioteka);
        installEmployeesModule(*browse, *main, t->db(), *card);
        // A module that can only add, on the plan page with its year filter.
        BrowseModule plan;
        plan.name = "plan";
        plan.page = main->pbPlanSzkolen;
        plan.grid = main->planSzkolenGrid;
        plan.dataset = t->db().DBFPlanSzkolen;
        // The plan module gets a single ROK column and editRight 10, one of the two rights granted
        // just above.
        plan.columns = {{"ROK", "Rok", 4}};
        plan.editRight = 10;
        // The add callback only counts, so a test can tell that Insert reached the command without
        // opening any window.
        plan.add = [this] { ++planAdds; };
        browse->add(std::move(plan));
        // Keeps the window small; sidewaysWheelScrollsTheColumns requires the grid to have a
        // horizontal scroll range and checks for one.
        main->resize(400, 400);
        QVERIFY(showMainWindow());
    }

    void cleanupTestCase()
    {
        MessageBoxTestHook::disable();
        // The card is released before the main window closes, the reverse of the order in which
        // they were set up.
        card.reset();
        closeMainWindow();
    }

    void wheelMovesByWholeRows_data()
    {
        // Each row starts from row 5 and lists the wheel deltas in order. For example, -90 three
        // times totals -270, which makes two whole notches and moves to row 7 with 30 left over.
        // -90 followed by +60 and +60 drops the -90 on the change of direction, then the 120
        // forward moves up to row 4.
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("row");
        QTest::newRow("a notch back") << QList<int>{-120} << 6;
        QTest::newRow("a notch forward") << QList<int>{120} << 4;
        QTest::newRow("thirds of a notch") << QList<int>{-40, -40, -40} << 6;
        QTest::newRow("a third is no row yet") << QList<int>{-40} << 5;
        QTest::newRow("fine steps make two rows") << QList<int>{-90, -90, -90} << 7;
        QTest::newRow("a turn back drops the rest") << QList<int>{-90, 60, 60} << 4;
    }

    void wheelMovesByWholeRows()
    {
        QFETCH(QList<int>, turns);
        QFETCH(int, row);
        openRegister();
        clickRow(5);
        for (int delta : turns)
            turnWheel(QPoint(0, delta));
        // The view and the dataset must agree on the row, so the wheel has to move the data cursor
        // as well as the selection.
        QCOMPARE(grid()->currentIndex().row(), row);
        QCOMPARE(t->db().DBFEmployees->currentRow(), qsizetype(row));
    }

    // A sideways turn moves no row: the grid scrolls its columns with it.
    void sidewaysWheelScrollsTheColumns()
    {
        openRegister();
        QScrollBar *bar = grid()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(0);
        turnWheel(QPoint(-120, 0));
        // The scroll bar moved but the current row is still the first one.
        QVERIFY(bar->value() > 0);
        QCOMPARE(grid()->currentIndex().row(), 0);
    }

    // The toolbar keys act in the grid; the year filter keeps Insert and
    // Delete for its text.
    void toolbarKeysBelongToTheGrid()
    {
        QTest::mouseClick(main->SBBudzet, Qt::LeftButton);
        // The plan page is reached through the budget group.
        QTest::mouseClick(main->SBPlanSzkolen, Qt::LeftButton);
        planAdds = 0;
        main->planSzkolenGrid->setFocus();
        QTest::keyClick(main->planSzkolenGrid, Qt::Key_Insert);
        QCOMPARE(planAdds, 1);
        QLineEdit *year = main->filtrPlanSzkolenRok;
        year->setFocus();
        // With the cursor before "2011", Insert must not reach the add command, and Delete removes
        // the first character, leaving "011".
        year->setText("2011");
        year->setCursorPosition(0);
        QTest::keyClick(year, Qt::Key_Insert);
        QTest::keyClick(year, Qt::Key_Delete);
        QCOMPARE(planAdds, 1);
        QCOMPARE(year->text(), QString("011"));
        // The filter is emptied so later visits to the plan page see an unfiltered grid.
        year->clear();
    }

    // Each page shows exactly the commands that work there; none are left
    // from the page seen before.
    void pagesShowOnlyTheirCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("start") << "SBStart";
        QTest::newRow("reports") << "SBRaporty";
        QTest::newRow("dictionaries") << "SBSlowniki";
        QTest::newRow("catalogue, no module") << "SBKatalog";
    }

    void pagesShowOnlyTheirCommands()
    {
        QFETCH(QString, button);
        openRegister();
        QVERIFY(main->bottomEditPanel->isVisible());
        QVERIFY(main->Dodaj1->isEnabled());
        // Each data row switches from the register to a page with no module. After the switch the
        // edit panel must be hidden and every popup action disabled, and a failure names the
        // action that is still enabled.
        QTest::mouseClick(main->findChild<QToolButton *>(button), Qt::LeftButton);
        QVERIFY(!main->bottomEditPanel->isVisible());
        for (QAction *a : main->PopupMenu1->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    }

    void moduleShowsWhatItOffers()
    {
        openRegister();
        // The employees module offers all eight toolbar commands.
        for (QToolButton *b : {main->SBPodglad, main->SBDodaj, main->SBEdytuj, main->SBUsun, main->SBKopiuj,
                               main->SBSzukaj, main->SBcsv, main->SBSuma})
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        // The plan stand-in can only add (and copy through its add).
        QTest::mouseClick(main->SBBudzet, Qt::LeftButton);
        QTest::mouseClick(main->SBPlanSzkolen, Qt::LeftButton);
        // The plan module offers only add and find, and its delete command in the edit panel is
        // hidden too.
        QVERIFY(main->SBDodaj->isVisible());
        QVERIFY(main->SBSzukaj->isVisible());
        for (QToolButton *b : {main->SBPodglad, main->SBEdytuj, main->SBUsun, main->SBcsv, main->SBSuma})
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(!main->Usun1->isVisible());
    }

    // A command reached with the mouse hands the focus back to the grid,
    // even when the grid never had it: its keys work at once.
    void gridHasTheFocusAfterACommand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("number");  // typed into the card; empty: left as shown
        QTest::newRow("add") << "SBDodaj" << "901";
        QTest::newRow("copy") << "SBKopiuj" << "902";
        QTest::newRow("edit") << "SBEdytuj" << "";
        QTest::newRow("preview") << "SBPodglad" << "";
    }

    void gridHasTheFocusAfterACommand()
    {
        QFETCH(QString, button);
        QFETCH(QString, number);
        openRegister();
        clickRow(3);
        // With the focus cleared, the main window has no focus widget, so the test shows that the
        // command itself gives the focus to the grid.
        grid()->clearFocus();
        QVERIFY(!main->focusWidget());
        UserSteps::timeouts() = 0;
        // The handler runs when the card opens. A preview is cancelled, add and copy fill in a new
        // number and surname before saving, and edit saves the record unchanged.
        UserSteps::on("fOsobowa", [&](QWidget *) {
            if (button == "SBPodglad") {
                QTest::mouseClick(card->SBAnuluj, Qt::LeftButton);
                return;
            }
            if (!number.isEmpty()) {
                typeInto(card->fNREW, number);
                typeInto(card->fNAZWISKO, "Fokus");
            }
            QTest::mouseClick(card->SBZapisz, Qt::LeftButton);
        });
        QTest::mouseClick(main->findChild<QToolButton *>(button), Qt::LeftButton);
        QCOMPARE(UserSteps::timeouts(), 0);
        // The card took the activation, so the main window is made active again and the focus is
        // awaited with QTRY.
        QApplication::setActiveWindow(main.get());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
        const int row = grid()->currentIndex().row();
        if (!number.isEmpty()) {
            // The written row is current; Delete removes it again.
            QCOMPARE(t->db().DBFEmployees->text("NREW").trimmed(), number);
            // One yes answer is queued for the delete confirmation. No answers left pending means
            // the question was asked, and 13 rows means the new record is gone.
            MessageBoxTestHook::queueAnswer(true);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QCOMPARE(MessageBoxTestHook::pendingAnswers(), 0);
            QCOMPARE(grid()->model()->rowCount(), 13);
            return;
        }
        // After edit or preview the row is unchanged, and Down in the focused grid moves both the
        // view and the dataset to row 4.
        QCOMPARE(row, 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(grid()->currentIndex().row(), 4);
        QCOMPARE(t->db().DBFEmployees->currentRow(), qsizetype(4));
    }

    // The dictionary window's grid has the focus after an edit saved with
    // the mouse, even when it had not before.
    void dictionaryGridHasTheFocusAfterAWrite()
    {
        QWidget *focused = nullptr;
        int row = -1;
        UserSteps::timeouts() = 0;
        // Everything happens inside the handler while the dictionary window is open. Results are
        // stored in locals and checked only after openAt returns.
        UserSteps::on("fBiblioteka", [&](QWidget *w) {
            QTableView *list = biblioteka->grid(0);
            list->setCurrentIndex(list->model()->index(1, 0));
            list->clearFocus();
            // The editor handler is registered before the edit click, and it saves with the
            // editor's button.
            UserSteps::on("fEditBibliotekaAll", [&](QWidget *editor) { click(editor, "SpeedButton1"); });
            QTest::mouseClick(biblioteka->EdytujButton, Qt::LeftButton);
            QApplication::setActiveWindow(w);
            // The wait lasts up to 2000 ms and is not asserted here. A failure shows up in the
            // check on the focus after openAt returns.
            QTest::qWaitFor([list] { return QApplication::focusWidget() == list; }, 2000);
            focused = QApplication::focusWidget();
            if (focused == list) {
                // Down from row 1 must reach row 2, which shows the keys act in the list.
                QTest::keyClick(focused, Qt::Key_Down);
                row = list->currentIndex().row();
            }
            click(w, "ZamknijButton");
        });
        biblioteka->openAt(0);
        QCOMPARE(UserSteps::timeouts(), 0);
        QCOMPARE(focused, static_cast<QWidget *>(biblioteka->grid(0)));
        QCOMPARE(row, 2);
    }

    // F3 finds the next match from the find window and from the grid;
    // after "not found" the keys go back into the search text, never into
    // the grid.
    void findNextWithF3()
    {
        openRegister();
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        clickRow(0);
        // Ctrl+F from the focused grid opens the find window, and its text field must receive the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        FindDialog *find = browse->findDialog();
        QVERIFY(find->isVisible());
        QApplication::setActiveWindow(find);
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(find->textField()));
        typeText(QApplication::focusWidget(), "kowalski");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        // Each found record is identified by its trimmed NREW value.
        const auto number = [this] { return t->db().DBFEmployees->text("NREW").trimmed(); };
        QStringList found{number()};
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        grid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        found << number();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
        // The two hits are sorted, so the check does not depend on which match F3 reaches first.
        found.sort();
        QCOMPARE(found, (QStringList{"0001", "0011"}));

        // No third one: the real message box, closed with its button.
        QApplication::setActiveWindow(find);
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(find->textField()));
        // The hook is turned off so the real info window appears. It is turned back on right after
        // the key, so later tests keep the hook.
        MessageBoxTestHook::disable();
        bool told = false;
        onModalWindowNamed("infoForm", [&](QWidget *box) {
            told = true;
            click(box, "SpeedButton1");
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        MessageBoxTestHook::enable();
        QVERIFY(told);
        // After "not found" the grid stands on row 0.
        QCOMPARE(grid()->currentIndex().row(), 0);
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(find->textField()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
        // The text becomes just "n", so the key replaced the search text and did not reach the
        // grid.
        QCOMPARE(find->textField()->text(), QString("n"));
        find->close();
    }

    // Tab and Shift+Tab move on to the next control; the row stays.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("module grid") << "fMain";
        QTest::newRow("dictionary") << "fBiblioteka";
    }

    void tabLeavesTheGrid()
    {
        QFETCH(QString, window);
        QString seen;
        // The module grid is tested in the main window. The dictionary grid is tested inside a
        // handler, because that window opens through openAt.
        if (window == "fMain") {
            openRegister();
            QApplication::setActiveWindow(main.get());
            QVERIFY(QTest::qWaitForWindowActive(main.get()));
            seen = tabAcross(grid());
        } else {
            UserSteps::timeouts() = 0;
            UserSteps::on(window, [&](QWidget *w) {
                QApplication::setActiveWindow(w);
                QVERIFY(QTest::qWaitForWindowActive(w));
                seen = tabAcross(biblioteka->grid(0));
                click(w, "ZamknijButton");
            });
            biblioteka->openAt(0);
            QCOMPARE(UserSteps::timeouts(), 0);
        }
        // In both windows, Tab and Shift+Tab each take the focus out of the grid and leave it on
        // row 1.
        QCOMPARE(seen, QString("left on row 1, left on row 1"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot of
// TestBrowse in order.
QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
