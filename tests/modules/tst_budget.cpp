// The planning tab: the budget allocation sheet with its form, the training
// plan sheet with its filter, form and budget balance, against a
// demonstration database from the program's own script, driven as a user
// drives them.

#include "ui/BrowseModules.h"
#include "ui/LookupCombo.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/Money.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/BudgetModule.h"
#include "modules/PlanModule.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uPlanSzkolen.h"
#include "modules/uPodzialBudzetu.h"
#include "modules/uSzkoleniaPrompt.h"
#include "support/ModuleFixture.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <thread>

namespace {

const QString kBudgetForm = QStringLiteral("fPodzialBudzetu");
const QString kPlanForm = QStringLiteral("fPlanSzkolen");
// The refusal text expected whenever a save meets an existing budget for the same year and cost
// group, whether the form's own check or the database's index catches it.
const QString kDuplicate = QStringLiteral("Uwaga: Istnieje już budżet na dany rok i dla wskazanego CK");

// Acts on the form once it is the active window: leaving a field, and so
// its rewriting, needs the focus to be the window's.
void onForm(const QString &name, const ModalAction &act)
{
    // The action is registered before the click that opens the form, so that it can run once the
    // form named here is shown; nested calls register the next showing of a form.
    UserSteps::on(name, [act](QWidget *w) {
        QTest::qWaitForWindowActive(w);
        act(w);
    });
}

void pick(QComboBox *combo, const QString &text)
{
    // Focus comes first so that the combo is the widget left when the test moves on, and so its
    // leave handling runs as it would for a user.
    combo->setFocus();
    // findText returns -1 for a text not in the list, and setCurrentIndex(-1) leaves no item
    // chosen, so an unknown name selects nothing rather than failing.
    combo->setCurrentIndex(combo->findText(text));
}

// What the allocation form shows.
QStringList shown(const TfPodzialBudzetu &f)
{
    // The order is year, cost group, amount, remarks; the expected lists in the tests follow it,
    // for example a fresh form giving {current year, "", "0,00", ""}.
    return {f.fROK->text(), f.fCK->currentText(), f.fKWOTA->text(), f.fINNE->text()};
}

QStringList shown(const TfPlanSzkolen &f)
{
    // The order is year, month, cost group, training key, training description, price, remarks, as
    // the expected lists of the plan tests are written.
    return {f.fROK->text(), f.fMIESIAC->currentText(), f.fCK->currentText(), f.fIDSZKOLENIA->text(),
            f.fO_IDSZKOLENIA->toPlainText(), f.fCENA->text(), f.fINNE->text()};
}

}  // namespace

// Each test builds the two forms and the training picker on the fixture's database, installs the
// budget and plan modules into the main window and then drives them with mouse and key events;
// cleanup tears them down again.
class TestBudget : public QObject, ModuleFixture {
    Q_OBJECT

    std::unique_ptr<TfPodzialBudzetu> budgetForm;
    // The plan form is given this picker by reference at construction, so cleanup destroys the
    // plan form before the picker.
    std::unique_ptr<TfSzkoleniaPrompt> picker;
    std::unique_ptr<TfPlanSzkolen> planForm;
    // Not owned; it is looked up among the main window's children after the plan module is
    // installed.
    PlanModule *plan = nullptr;


    // `budgetIndex` false: a database without the unique index of the
    // budget pairs, as an older one still holding doubled budgets is.
    void start(bool budgetIndex = true)
    {
        QVERIFY(openDatabase());
        // Dropping the index lets a test write doubled year/cost-group pairs, which the index
        // would otherwise refuse.
        if (!budgetIndex)
            QVERIFY(db().execWrite("DROP INDEX UQ_BUDZET_ROK_CK", {}, 1));
        openMainWindow();
        // The forms exist before the modules are installed because the install calls are handed
        // the forms themselves.
        budgetForm = std::make_unique<TfPodzialBudzetu>(db(), *biblioteka);
        picker = std::make_unique<TfSzkoleniaPrompt>(db());
        planForm = std::make_unique<TfPlanSzkolen>(db(), *biblioteka, *picker);
        installBudgetModule(*browse, main->host(), db(), *budgetForm);
        installPlanModule(*browse, main->host(), db(), *planForm);
        // Found only after installPlanModule has run; before that the lookup returns nullptr.
        plan = main->findChild<PlanModule *>();
        QVERIFY(showMainWindow());
    }

    void openBudget()
    {
        // One click on SBBudzet opens the planning tab, where the allocation sheet is the one
        // shown without a second click.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBBudzet"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(main.get(), "pbZakladki")->currentWidget(), child<QWidget>(main.get(), "pbPodzialBudzetu"));
        // The chosen sheet's button stands out.
        QVERIFY(!child<QToolButton>(main.get(), "SBPodzialBudzetu")->styleSheet().isEmpty() && child<QToolButton>(main.get(), "SBPlanSzkolen")->styleSheet().isEmpty());
    }

    void openPlan()
    {
        QTest::mouseClick(child<QToolButton>(main.get(), "SBBudzet"), Qt::LeftButton);
        // The plan sheet needs the second click, since the tab opens on the allocation sheet.
        QTest::mouseClick(child<QToolButton>(main.get(), "SBPlanSzkolen"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(main.get(), "pbZakladki")->currentWidget(), child<QWidget>(main.get(), "pbPlanSzkolen"));
        QVERIFY(!child<QToolButton>(main.get(), "SBPlanSzkolen")->styleSheet().isEmpty() && child<QToolButton>(main.get(), "SBPodzialBudzetu")->styleSheet().isEmpty());
    }

    // The user filters the plan by year and cost group ("" for none).
    void filterPlan(const QString &year, const QString &group)
    {
        // The year is typed as text, so a value such as "dwa" reaches the filter unconverted and
        // the filter's own handling decides what it shows.
        typeInto(child<QLineEdit>(main.get(), "filtrPlanSzkolenRok"), year);
        // An empty group uses SpeedButton3 instead of pick; the "year only" case of
        // yearFilterAloneHidesTheBalance expects the grid to show every group of the year
        // afterwards.
        if (group.isEmpty())
            QTest::mouseClick(plan->SpeedButton3, Qt::LeftButton);
        else
            pick(plan->filtrPlanSzkolenCK, group);
        // Neither the year nor the group changes the grid until this button is clicked.
        QTest::mouseClick(plan->SBPlanSzkolenFiltr, Qt::LeftButton);
    }

    static int column(QTableView *grid, const QString &title)
    {
        // Titles are compared as displayed text, so a renamed header makes the lookup fail and
        // return -1.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }

    static QStringList columnTexts(QTableView *grid, const QString &title)
    {
        QStringList texts;
        // With c at -1 every index is invalid and its data is an empty QVariant, so a missing
        // column gives a list of empty strings, one per row, not an error.
        const int c = column(grid, title);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, c).data().toString();
        return texts;
    }

    static void clickRow(QTableView *grid, int row)
    {
        // Column 0 is enough to select the row; the click goes through the viewport as a user's
        // click would, not through the selection model.
        const QModelIndex index = grid->model()->index(row, 0);
        // Without scrolling, a row below the visible part has a visual rect outside the viewport
        // and the click would miss it.
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    static void clickTitle(QTableView *grid, const QString &title)
    {
        QHeaderView *header = grid->horizontalHeader();
        const int c = column(grid, title);
        // sectionViewportPosition already allows for horizontal scrolling, so this point is the
        // centre of the section as it is drawn at that moment.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }

    // Rows of the table as "a|b|c", in the order asked.
    QStringList stored(const QString &sql)
    {
        QStringList out;
        // A failed query yields no result object, and the loop guard then returns an empty list,
        // which fails any comparison with expected rows.
        auto rows = db().helperQuery(sql, {}, 1);
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rows->columnCount(); ++c)
                values << rows->text(r, c);
            // Values are the database's texts, so a stored 700.5 reads "700.5" with a dot and an
            // empty remark leaves a trailing bar, as in "2011|25000|".
            out << values.join('|');
        }
        return out;
    }

    void writeBudget(int key, int year, int group, double amount)
    {
        // The row goes in through the data module's insert statement, past every check of the
        // form, which lets tests set up budgets the form would refuse.
        QVERIFY(db().execWrite(db().DBFUPodzialBudzetu.insertSql,
                               {{"IDBUDZET", key}, {"CK", group}, {"ROK", year}, {"KWOTA", amount}, {"INNE", ""}}, 1));
    }

    void writePlan(int key, int year, int group, double price)
    {
        // Plan rows written here all carry month 0 and training 1; only year, cost group and price
        // vary, which is all the balance is computed from.
        QVERIFY(db().execWrite(db().DBFUPlanSzkolen.insertSql,
                               {{"IDPLANSZKOLEN", key}, {"CK", group}, {"ROK", year}, {"MIESIAC", 0},
                                {"IDSZKOLENIA", 1}, {"CENA", price}, {"INNE", ""}},
                               1));
    }

    QStringList messages()
    {
        QStringList list;
        // Each recorded box is kept as "title: text", so a warning reads "Uwaga: ..." and a
        // database error reads "Błąd bazy danych: ...".
        for (const auto &r : MessageBoxTestHook::records())
            list << r.title + ": " + r.text;
        return list;
    }

    // The balance label carries its verdict in the WindowText colour: red when the budget is
    // exceeded, dark green otherwise.
    QColor balanceColour() const { return plan->showPrzekroczono->palette().color(QPalette::WindowText); }

private slots:
    void init()
    {
        setRights({4});
        // With no confirmation before deleting, the Usuń button and the Delete key remove rows at
        // once, and the deletion tests rely on that.
        TSettings::current().pytajPrzedKasowaniem = false;
        // Every expected amount below is written with this separator, such as "10000,00"; the one
        // case that sets '.' expects "0.30".
        TVtUtilities::setDecimalSeparator(',');
        // The counter is zeroed before each test, and cleanup requires that it is still zero, so a
        // form that never appeared fails the test that expected it.
        UserSteps::timeouts() = 0;
        // Message boxes are then recorded instead of shown, so a refusal does not block the test
        // and messages() can check it.
        MessageBoxTestHook::enable();
    }

    void cleanup()
    {
        MessageBoxTestHook::disable();
        // browse is reset before the forms that were passed to it when the modules were installed,
        // and the plan form before the picker it was built with.
        browse.reset();
        planForm.reset();
        picker.reset();
        budgetForm.reset();
        closeMainWindow();
        // Every onForm action a test registered must have run; one left waiting means the test
        // expected a form that did not open.
        QCOMPARE(UserSteps::cancelPending(), 0);
        QCOMPARE(UserSteps::timeouts(), 0);
    }

    void newAllocationIsRefusedAtTheAmountThenAtTheCostGroup()
    {
        start();
        openBudget();
        // The demonstration database holds 15 budget rows; the final check shows that neither
        // refused save added one.
        QCOMPARE(child<QTableView>(main.get(), "podzialBudzetuGrid")->model()->rowCount(), 15);
        QStringList fresh;
        QStringList focus;
        onForm(kBudgetForm, [&](QWidget *w) {
            fresh = shown(*budgetForm);
            // Saving the untouched form is refused first for its zero amount, and the focus is
            // moved to fKWOTA, the field to correct.
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            focus << w->focusWidget()->objectName();
            typeInto(budgetForm->fKWOTA, "1500");
            // Return saves again; with an amount present, the next check to refuse is the missing
            // cost group, and the focus moves to fCK.
            QTest::keyClick(budgetForm->fKWOTA, Qt::Key_Return);
            focus << w->focusWidget()->objectName();
            // Escape closes the still open form without a save.
            QTest::keyClick(budgetForm->fCK, Qt::Key_Escape);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(fresh, (QStringList{QString::number(QDate::currentDate().year()), "", "0,00", ""}));
        QCOMPARE(messages(), (QStringList{"Uwaga: Nie podano kwoty budżetu. Popraw pole",
                                          "Uwaga: Nie wskazano Centrum Kosztów. Popraw pole."}));
        QCOMPARE(focus, (QStringList{"fKWOTA", "fCK"}));
        QCOMPARE(stored("SELECT COUNT(*) FROM BUDZET"), QStringList{"15"});
    }

    // The amount typed is stored to the grosz over the whole range the
    // field accepts, or refused: leaving the field never rounds it.
    void budgetAmountIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // once the field is left
        QTest::addColumn<QString>("message");  // empty: saved
        // Each row: text typed, text after leaving the field, and what saving then says. Only the
        // "negative" and "exponent" rows rewrite the value, to "-5,00" and "0,00"; part of a grosz
        // and sixteen digits stay as typed and are refused at save.
        QTest::newRow("fifty milliards less a grosz") << "49999999999,99" << "49999999999,99" << "";
        QTest::newRow("largest") << "999 999 999 999,99" << "999999999999,99" << "";
        QTest::newRow("one grosz") << "0.01" << "0,01" << "";
        QTest::newRow("sixteen digits") << "1000000000000001" << "1000000000000001"
                                        << "Kwota budżetu jest zbyt duża. Popraw pole";
        QTest::newRow("part of a grosz") << "12,345" << "12,345" << "Niepoprawna kwota budżetu. Popraw pole";
        QTest::newRow("negative") << "-5" << "-5,00" << "Kwota budżetu nie może być ujemna. Popraw pole";
        QTest::newRow("exponent is no number") << "1e15" << "0,00" << "Nie podano kwoty budżetu. Popraw pole";
    }

    void budgetAmountIsStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        start();
        openBudget();
        QString left;
        onForm(kBudgetForm, [&](QWidget *w) {
            typeInto(budgetForm->fROK, "2030");
            pick(budgetForm->fCK, "Sprzedaż");
            typeInto(budgetForm->fKWOTA, typed);
            // Tab leaves the field, which is what rewrites its text; the save that follows sees
            // the rewritten value.
            QTest::keyClick(budgetForm->fKWOTA, Qt::Key_Tab);
            left = budgetForm->fKWOTA->text();
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            // A refused save leaves the form open, so Escape closes it; an accepted one has
            // already closed it.
            if (w->isVisible())
                QTest::keyClick(budgetForm->fKWOTA, Qt::Key_Escape);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(left, shown);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{"Uwaga: " + message});
        const auto rows = db().helperQuery("SELECT KWOTA FROM BUDZET WHERE ROK=2030", {}, 1);
        QVERIFY(rows);
        // ROK 2030 is absent from the demonstration data, so one row means the save went in and
        // none means it was refused.
        QCOMPARE(rows->rowCount(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            // Exact equality with the grosz value read from the typed text, for example "0.01" to
            // 1 grosz to 0.01, proves that nothing was rounded on the way; a mismatch prints the
            // stored value to six places.
            QVERIFY2(rows->floating(0, 0) == Money::fromGrosze(Money::read(typed).grosze),
                     qPrintable(QString::number(rows->floating(0, 0), 'f', 6)));
            QCOMPARE(columnTexts(child<QTableView>(main.get(), "podzialBudzetuGrid"), "Kwota").contains(shown), true);
        }
    }

    // Remarks in characters the database has no form for are refused with
    // the field's message and shown again as typed, never stored as
    // question marks; corrected, they are stored as typed.
    void remarksTheDatabaseCannotHoldAreRefused_data()
    {
        QTest::addColumn<bool>("planRow");
        // The same check is run on the remarks of both forms, since both store remarks in the same
        // way.
        QTest::newRow("budget") << false;
        QTest::newRow("plan") << true;
    }

    void remarksTheDatabaseCannotHoldAreRefused()
    {
        QFETCH(bool, planRow);
        start();
        planRow ? openPlan() : openBudget();
        // The Cyrillic letters and the check mark are the characters expected to be refused; the
        // corrected text keeps the Polish "ł", which must be stored.
        const QString foreign = QString::fromUtf8("Uwagi: Курс ✓");
        QLineEdit *remarks = planRow ? planForm->fINNE : budgetForm->fINNE;
        QString reopened, focused;
        // The outer action fills the form and saves; the nested one covers the form's second
        // showing after this refusal, with the remarks as typed.
        onForm(planRow ? kPlanForm : kBudgetForm, [&](QWidget *) {
            if (planRow) {
                planForm->fIDSZKOLENIA->setText("3");
                typeInto(planForm->fROK, "2030");
                pick(planForm->fCK, "Sprzedaż");
                typeInto(planForm->fCENA, "100");
            } else {
                typeInto(budgetForm->fROK, "2030");
                pick(budgetForm->fCK, "Sprzedaż");
                typeInto(budgetForm->fKWOTA, "100");
            }
            typeInto(remarks, foreign);
            // Return in the remarks saves the form; the refusal is expected only here, and the
            // messages list must hold it once.
            QTest::keyClick(remarks, Qt::Key_Return);
            onForm(planRow ? kPlanForm : kBudgetForm, [&](QWidget *w) {
                reopened = remarks->text();
                // A reopened form may have no focused widget, so the check guards against a null
                // pointer before reading its name.
                focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                typeInto(remarks, "Uwagi: Kurs ł");
                QTest::keyClick(remarks, Qt::Key_Return);
            });
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(messages(),
                 QStringList{"Uwaga: Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole"});
        QCOMPARE(reopened, foreign);
        QCOMPARE(focused, QString("fINNE"));
        // Only the corrected remarks are stored, which shows the refused text never reached the
        // table, even as question marks.
        QCOMPARE(stored(planRow ? "SELECT INNE FROM PLANSZKOLEN WHERE ROK=2030" : "SELECT INNE FROM BUDZET WHERE ROK=2030"),
                 QStringList{"Uwagi: Kurs ł"});
    }

    void leavingTheYearRoundsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The comma and the dot both read as the decimal point, and leaving the field rounds to
        // the nearest whole year: 2011.6 to 2012, 2011.4 to 2011.
        QTest::newRow("fraction up") << "2011,6" << "2012";
        QTest::newRow("fraction down") << "2011.4" << "2011";
        // Text that is not a number becomes 0 on leaving, not an error message.
        QTest::newRow("not a number") << "20x1" << "0";
    }

    void leavingTheYearRoundsIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start();
        openBudget();
        QString left;
        onForm(kBudgetForm, [&](QWidget *) {
            typeInto(budgetForm->fROK, typed);
            // Tab moves the focus out of fROK, which is what triggers the rounding; the text is
            // read just after.
            QTest::keyClick(budgetForm->fROK, Qt::Key_Tab);
            left = budgetForm->fROK->text();
            // The Escape goes to fCK because that is where the focus is after the Tab; it closes
            // the form.
            QTest::keyClick(budgetForm->fCK, Qt::Key_Escape);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(left, shown);
    }

    // Refused with the entered values kept; another year for the same group
    // then goes in, and the grid stands on it.
    void secondBudgetForTheSameYearAndGroupIsRefused()
    {
        start();
        openBudget();
        QStringList typed, reopened;
        onForm(kBudgetForm, [&](QWidget *) {
            typeInto(budgetForm->fROK, "2011");
            pick(budgetForm->fCK, "Produkcja");
            // "700,5" is rewritten to "700,50"; the reopened values below check this form of the
            // text.
            typeInto(budgetForm->fKWOTA, "700,5");
            typeInto(budgetForm->fINNE, "dodatkowy");
            // Production 2011 already has a budget in the demonstration data, so this save is
            // refused with kDuplicate.
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            typed = shown(*budgetForm);
            // The nested action covers the form's second showing after the refusal; changing only
            // the year to 2014 lets the same values through.
            onForm(kBudgetForm, [&](QWidget *) {
                reopened = shown(*budgetForm);
                typeInto(budgetForm->fROK, "2014");
                QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            });
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{kDuplicate});
        QCOMPARE(reopened, (QStringList{"2011", "Produkcja", "700,50", "dodatkowy"}));
        QCOMPARE(reopened, typed);
        // CK 5 is Produkcja; the demonstration data gives it 2011 to 2013, and the only new row is
        // 2014 with the kept amount and remark.
        QCOMPARE(stored("SELECT ROK, KWOTA, INNE FROM BUDZET WHERE CK=5 ORDER BY ROK"),
                 (QStringList{"2011|25000|", "2012|27000|", "2013|30000|", "2014|700.5|dodatkowy"}));
        // The grid's current row after saving must be the new row, read here through the Rok and
        // Kwota columns.
        const int row = child<QTableView>(main.get(), "podzialBudzetuGrid")->currentIndex().row();
        QCOMPARE(columnTexts(child<QTableView>(main.get(), "podzialBudzetuGrid"), "Rok").value(row), QString("2014"));
        QCOMPARE(columnTexts(child<QTableView>(main.get(), "podzialBudzetuGrid"), "Kwota").value(row), QString("700,50"));
    }

    void copySavedUnchangedIsRefused()
    {
        start();
        openBudget();
        // Row 3 is any saved row; copying it unchanged repeats its year and cost group.
        clickRow(child<QTableView>(main.get(), "podzialBudzetuGrid"), 3);
        int forms = 0;
        onForm(kBudgetForm, [&](QWidget *) {
            ++forms;
            // The first save is refused as a duplicate, the form is shown again, and the nested
            // action cancels it; forms counts both showings.
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            onForm(kBudgetForm, [&](QWidget *) {
                ++forms;
                QTest::mouseClick(budgetForm->SBAnuluj, Qt::LeftButton);
            });
        });
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QCOMPARE(forms, 2);
        QCOMPARE(messages(), QStringList{kDuplicate});
        QCOMPARE(stored("SELECT COUNT(*) FROM BUDZET"), QStringList{"15"});
    }

    // Editing changes the amount only; a row whose cost group was deleted
    // from the dictionary cannot be saved from the form.
    void editLocksYearAndGroup()
    {
        start();
        // Removing dictionary entry 9 leaves its budget rows pointing at a cost group that no
        // longer exists; they then show an empty group.
        QVERIFY(db().execWrite("DELETE FROM SLOWNIKI WHERE IDSLOWNIKI=9", {}, 1));
        openBudget();
        QTableView *grid = child<QTableView>(main.get(), "podzialBudzetuGrid");
        // The first Sprzedaż row is the 2011 budget, key 4 and cost group 8, as the stored check
        // below confirms.
        clickRow(grid, columnTexts(grid, "Gr. kosztów").indexOf("Sprzedaż"));  // 2011
        bool locked = false;
        onForm(kBudgetForm, [&](QWidget *w) {
            // In edit mode the year and the cost group are disabled, their dictionary buttons
            // hidden, and the focus starts on the amount, the only editable field.
            locked = !budgetForm->fROK->isEnabled() && !budgetForm->fCK->isEnabled()
                     && budgetForm->OpenSlowniki1->isHidden() && budgetForm->clearCK->isHidden()
                     && w->focusWidget() == budgetForm->fKWOTA;
            typeInto(budgetForm->fKWOTA, "15250.75");
            QTest::keyClick(budgetForm->fKWOTA, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QVERIFY(locked);
        QCOMPARE(stored("SELECT ROK, CK, KWOTA FROM BUDZET WHERE IDBUDZET=4"), QStringList{"2011|8|15250.75"});
        // After the edit closes, the form is unlocked again, so the next add is not left with a
        // locked year and group.
        QVERIFY(budgetForm->fROK->isEnabled() && !budgetForm->OpenSlowniki1->isHidden());

        // An orphaned row shows an empty cost group; indexOf returns -1 if none exists, which the
        // next check catches.
        const int orphan = columnTexts(grid, "Gr. kosztów").indexOf("");
        QVERIFY(orphan >= 0);
        clickRow(grid, orphan);
        onForm(kBudgetForm, [&](QWidget *) {
            typeInto(budgetForm->fKWOTA, "1");
            // The amount is valid, but the cost group is still missing, so the save is refused and
            // Anuluj closes the form.
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            QTest::mouseClick(budgetForm->SBAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(main->SBEdytuj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Uwaga: Nie wskazano Centrum Kosztów. Popraw pole."});
        // The amounts of cost group 9 are unchanged, so the refused edit wrote nothing.
        QCOMPARE(stored("SELECT KWOTA FROM BUDZET WHERE CK=9 ORDER BY ROK"), (QStringList{"10000", "11000", "12000"}));
    }

    // Another workstation saves the same year and cost group between this
    // one's check and its insert: one of them gets in, the other is told.
    // Without the unique index (an older database still holding doubled
    // budgets) the two writers' lock on the cost group keeps the rule.
    void concurrentSavesOfTheSamePairLeaveOneBudget_data()
    {
        QTest::addColumn<bool>("indexed");
        // Each row is run with and without the unique index; the outcome must be the same either
        // way.
        QTest::newRow("unique index") << true;
        QTest::newRow("no index") << false;
    }

    void concurrentSavesOfTheSamePairLeaveOneBudget()
    {
        QFETCH(bool, indexed);
        start(indexed);
        openBudget();
        // A second connection stands in for the other workstation; it writes with its own data
        // module.
        TmyDataBase other;
        QVERIFY(other.connect(t->location(), t->user(), t->password()));
        // The other workstation has written the allocation, as this program
        // writes it, and not yet committed.
        QList<WriteStep> steps{{other.DBFUPodzialBudzetu.insertSql,
                                {{"IDBUDZET", 900}, {"CK", 5}, {"ROK", 2031}, {"KWOTA", 100.0}, {"INNE", "druga stacja"}}}};
        // The guard the program adds before inserting a new pair is added to these steps, so the
        // other connection writes exactly as a form save would.
        BudgetModule::guardNewPair(steps);
        // holdWrite runs the steps and leaves the transaction open, so this workstation's save
        // below has to wait for it.
        QVERIFY(holdWrite(other, steps));
        // It commits while this workstation's write waits for it.
        std::thread commitLater([&] {
            // The two-second delay gives the save on the GUI thread time to start and wait on the
            // uncommitted row before the commit arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
            other.DBFTransaction.transaction().commit();
        });
        int forms = 0;
        onForm(kBudgetForm, [&](QWidget *) {
            ++forms;
            typeInto(budgetForm->fROK, "2031");
            pick(budgetForm->fCK, "Produkcja");
            typeInto(budgetForm->fKWOTA, "200");
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            onForm(kBudgetForm, [&](QWidget *) {
                ++forms;
                QTest::mouseClick(budgetForm->SBAnuluj, Qt::LeftButton);
            });
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        // Joined before the checks and before other leaves scope; the thread uses other by
        // reference, and a std::thread still joinable at destruction calls std::terminate.
        commitLater.join();
        QCOMPARE(forms, 2);
        QCOMPARE(messages(), QStringList{kDuplicate});
        // Only the other workstation's row, key 900 and amount 100, remains for 2031; this save
        // wrote nothing.
        QCOMPARE(stored("SELECT IDBUDZET, KWOTA FROM BUDZET WHERE ROK=2031"), QStringList{"900|100"});
    }

    // The connection goes while the form is open: saving is told so once,
    // in the data module's words (not also that no key could be had), the
    // form stays as typed, and the next save connects again and writes.
    void lostConnectionIsToldOnceAndTheNextSaveConnectsAgain()
    {
        start();
        openBudget();
        int forms = 0;
        onForm(kBudgetForm, [&](QWidget *) {
            ++forms;
            typeInto(budgetForm->fROK, "2032");
            pick(budgetForm->fCK, "Produkcja");
            typeInto(budgetForm->fKWOTA, "300");
            {
                // The administrator's connection cuts every other connection, this program's
                // included, and is closed at the end of this block, before the save.
                OtherWorkstation administrator(*t);
                QVERIFY(administrator.cutOthers());
            }
            // This save meets the dead connection, is refused with a single message, and the form
            // is shown again with what was typed.
            QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            onForm(kBudgetForm, [&](QWidget *) {
                ++forms;
                QCOMPARE(shown(*budgetForm), (QStringList{"2032", "Produkcja", "300,00", ""}));
                // The second save must connect again by itself and write the row.
                QTest::mouseClick(budgetForm->SBZapisz, Qt::LeftButton);
            });
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(forms, 2);
        QCOMPARE(messages(), QStringList{"Błąd bazy danych: " + DbMessages::connectionLost()});
        QCOMPARE(stored("SELECT KWOTA FROM BUDZET WHERE ROK=2032"), QStringList{"300"});
        // After the save, the allocation dataset's current row is the new one.
        QCOMPARE(db().DBFPodzialBudzetu->integer("ROK"), 2032);
    }

    // A database made before the rule was the database's own: the index is
    // added where no pair is doubled; doubled budgets are kept as they are
    // and named to an administrator.
    void olderDatabaseGetsTheRuleWhenItHoldsNoDoubledPair_data()
    {
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<bool>("administrator");
        // Each row sets whether a pair is doubled and whether the user at login is an
        // administrator; only the doubled case differs between the two kinds of user.
        QTest::newRow("no doubled pair") << false << true;
        QTest::newRow("doubled, administrator") << true << true;
        QTest::newRow("doubled, other user") << true << false;
    }

    void olderDatabaseGetsTheRuleWhenItHoldsNoDoubledPair()
    {
        QFETCH(bool, doubled);
        QFETCH(bool, administrator);
        // A fresh database is made without the main window, since only the login-time step is
        // under test.
        t = std::make_unique<TestDatabase>(true);
        QVERIFY(t->isValid());
        QVERIFY(db().execWrite("DROP INDEX UQ_BUDZET_ROK_CK", {}, 1));
        if (doubled)
            writeBudget(500, 2011, 5, 100);
        const QStringList before = stored("SELECT IDBUDZET, ROK, CK, KWOTA FROM BUDZET ORDER BY IDBUDZET");

        BudgetModule::secureUniqueness(db(), administrator);
        // Running the step a second time, as the next login does, must neither change rows nor
        // fail on the index already present.
        BudgetModule::secureUniqueness(db(), administrator);  // the next login

        // No row is removed or altered in any case, doubled pairs included.
        QCOMPARE(stored("SELECT IDBUDZET, ROK, CK, KWOTA FROM BUDZET ORDER BY IDBUDZET"), before);
        const QString index = "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='UQ_BUDZET_ROK_CK'";
        // The index is created only when no pair is doubled.
        QCOMPARE(stored(index), QStringList{doubled ? "0" : "1"});
        if (!doubled) {
            QVERIFY(messages().isEmpty());
            // With the index in place, a second 2011 budget for CK 5 is refused by the database
            // itself, through the error the write returns.
            const auto error = db().tryWrite(db().DBFUPodzialBudzetu.insertSql,
                                             {{"IDBUDZET", 501}, {"CK", 5}, {"ROK", 2011}, {"KWOTA", 1.0}});
            QVERIFY(error && error->sqlCode() == -803);
            return;
        }
        // The administrator is told at each of the two logins, so two messages; another user is
        // told nothing.
        QCOMPARE(messages().size(), administrator ? 2 : 0);
        if (administrator)
            QVERIFY2(messages().first().contains("\n2011 - Produkcja (2 pozycje)\n"), qPrintable(messages().first()));
        // The error log names the doubled pair whoever logged in, with its count, here two.
        QVERIFY(t->env().readErrorLog().contains("2011 - Produkcja (2 pozycje)"));
    }

    void deletingAnAllocation()
    {
        start();
        openBudget();
        QTableView *grid = child<QTableView>(main.get(), "podzialBudzetuGrid");
        clickRow(grid, 0);
        const QString year = columnTexts(grid, "Rok").first();
        const QString group = columnTexts(grid, "Gr. kosztów").first();
        // No confirmation is asked (init), so one click deletes the selected first row.
        QTest::mouseClick(main->SBUsun, Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), 14);
        QCOMPARE(stored("SELECT COUNT(*) FROM BUDZET B JOIN SLOWNIKI S ON S.IDSLOWNIKI=B.CK WHERE B.ROK=" + year
                        + " AND S.OPIS='" + group + "'"),
                 QStringList{"0"});
        // The plan of that year and group stays.
        QCOMPARE(stored("SELECT COUNT(*) FROM PLANSZKOLEN"), QStringList{"19"});
    }

    void balanceOfTheFilteredYearAndGroup_data()
    {
        // The budget column is negative for no budget row at all, and the balance then counts the
        // budget as zero.
        QTest::addColumn<double>("budget");  // < 0: no budget row
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("budgetText");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("exceeded");
        // The balance is budget minus planned prices: 10000 - (6000 + 4000) = 0 is "Pozostalo
        // 0,00" in dark green; 10000 - 10500 = -500 is "Przekroczono o 500,00" in red.
        QTest::newRow("all of it planned") << 10000.0 << QList<double>{6000, 4000} << QChar(',') << "10000,00"
                                           << "Pozostalo 0,00" << false;
        QTest::newRow("over the budget") << 10000.0 << QList<double>{6000, 4500} << QChar(',') << "10000,00"
                                         << "Przekroczono o 500,00" << true;
        // With no budget, 0 - (1200 + 300,5) gives "Przekroczono o 1500,50".
        QTest::newRow("no budget") << -1.0 << QList<double>{1200, 300.5} << QChar(',') << "0,00"
                                   << "Przekroczono o 1500,50" << true;
        // In doubles 0.1 + 0.2 exceeds 0.3 by a small fraction; the balance must still read zero
        // left and not exceeded, so it may not compare the raw doubles.
        QTest::newRow("grosze in binary") << 0.3 << QList<double>{0.1, 0.2} << QChar('.') << "0.30"
                                          << "Pozostalo 0.00" << false;
    }

    void balanceOfTheFilteredYearAndGroup()
    {
        QFETCH(double, budget);
        QFETCH(QList<double>, prices);
        QFETCH(QChar, separator);
        QFETCH(QString, budgetText);
        QFETCH(QString, balance);
        QFETCH(bool, exceeded);
        TVtUtilities::setDecimalSeparator(separator);
        start();
        if (budget >= 0)
            writeBudget(500, 2030, 6, budget);
        for (int i = 0; i < prices.size(); ++i)
            writePlan(500 + i, 2030, 6, prices[i]);
        // The cost group 5 row in the same year must not count in the Logistyka balance.
        writePlan(600, 2030, 5, 99);  // another group
        openPlan();
        // With no year and cost group filtered, the budget label asks for both and the balance
        // stays hidden.
        QCOMPARE(plan->labKwotaBudzetu->text(), QString("(wybierz rok i CK)"));
        QVERIFY(plan->showPrzekroczono->isHidden());
        filterPlan("2030", "Logistyka");
        QCOMPARE(child<QTableView>(main.get(), "planSzkolenGrid")->model()->rowCount(), prices.size());
        QCOMPARE(plan->labKwotaBudzetu->text(), budgetText);
        QVERIFY(!plan->showPrzekroczono->isHidden());
        QCOMPARE(plan->showPrzekroczono->text(), balance);
        QCOMPARE(balanceColour(), exceeded ? QColor(Qt::red) : QColor(Qt::darkGreen));
    }

    void yearFilterAloneHidesTheBalance_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("shownYear");
        QTest::addColumn<int>("rows");
        // Each row gives the year typed, the group ("" for none), what the year field shows after
        // filtering, and the rows the grid keeps.
        QTest::newRow("year only") << "2011" << "" << "2011" << 7;
        QTest::newRow("empty year") << "" << "Administracja" << "" << 6;
        QTest::newRow("year 0") << "0" << "Administracja" << "0" << 6;
        // A year that is not a number is cleared from the field and filters like an empty year.
        QTest::newRow("not a number") << "dwa" << "Administracja" << "" << 6;
    }

    void yearFilterAloneHidesTheBalance()
    {
        QFETCH(QString, year);
        QFETCH(QString, group);
        QFETCH(QString, shownYear);
        QFETCH(int, rows);
        start();
        openPlan();
        // Filtering by both first shows the balance, so the check afterwards proves the second
        // filter hides it.
        filterPlan("2011", "Administracja");
        QVERIFY(!plan->showPrzekroczono->isHidden());
        filterPlan(year, group);
        QCOMPARE(child<QLineEdit>(main.get(), "filtrPlanSzkolenRok")->text(), shownYear);
        QCOMPARE(child<QTableView>(main.get(), "planSzkolenGrid")->model()->rowCount(), rows);
        QVERIFY(plan->showPrzekroczono->isHidden());
        QCOMPARE(plan->labKwotaBudzetu->text(), QString("(wybierz rok i CK)"));
    }

    // Administracja 2011: budget 5000, planned 600 + 2400 + 3200.
    void deletingAPlanRowUpdatesTheBalanceAndSortingKeepsIt()
    {
        start();
        openPlan();
        filterPlan("2011", "Administracja");
        // Administracja 2011: 5000 - (600 + 2400 + 3200) = -1200.
        QCOMPARE(plan->showPrzekroczono->text(), QString("Przekroczono o 1200,00"));
        QTableView *grid = child<QTableView>(main.get(), "planSzkolenGrid");
        clickRow(grid, columnTexts(grid, "Cena").indexOf("3200,00"));
        // The Delete key deletes the selected row at once, and the balance is worked out again:
        // 5000 - 3000 = 2000 left.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(plan->showPrzekroczono->text(), QString("Pozostalo 2000,00"));
        QCOMPARE(balanceColour(), QColor(Qt::darkGreen));
        clickTitle(grid, "Cena");
        // Sorting by price only reorders the rows; the budget and the balance must stay as they
        // were.
        clickTitle(grid, "Cena");
        QCOMPARE(columnTexts(grid, "Cena"), (QStringList{"2400,00", "600,00"}));
        QCOMPARE(plan->labKwotaBudzetu->text(), QString("5000,00"));
        QCOMPARE(plan->showPrzekroczono->text(), QString("Pozostalo 2000,00"));
    }

    void balanceThatCannotBeReadIsNotShown()
    {
        start();
        openPlan();
        filterPlan("2011", "Administracja");
        QVERIFY(!plan->showPrzekroczono->isHidden());
        // With the connection closed, the next filter can read neither the grid nor the balance.
        db().disconnect();
        QTest::mouseClick(plan->SBPlanSzkolenFiltr, Qt::LeftButton);
        QVERIFY(!messages().isEmpty());
        for (const QString &message : messages())
            QVERIFY2(message.startsWith("Błąd bazy danych: "), qPrintable(message));
        QVERIFY(plan->showPrzekroczono->isHidden());
        // When the balance cannot be read, the label says so and the balance is hidden, rather
        // than showing an old figure.
        QCOMPARE(plan->labKwotaBudzetu->text(), QString("(nie udało się odczytać)"));
        // The chosen cost group survives the failed filter, so the user can repeat it once
        // connected again.
        QCOMPARE(plan->filtrPlanSzkolenCK->currentText(), QString("Administracja"));
    }

    void planFormRefusesInOrder_data()
    {
        QTest::addColumn<bool>("training");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row fixes what the row before it refused, so the next check in line is the one that
        // fires; a price of "-5" is refused only once the training and the year pass.
        QTest::newRow("no training") << false << "" << "-5" << "Nie wskazano szkolenia. Popraw pole" << "fROK";
        QTest::newRow("no year") << true << "abc" << "-5" << "Nie podano roku. Popraw pole" << "fROK";
        QTest::newRow("negative price") << true << "2030" << "-5" << "Cena nie może być ujemna. Popraw pole"
                                        << "fCENA";
        // A price of 0 passes, so the check reached is the cost group, which no row picks.
        QTest::newRow("no cost group") << true << "2030" << "0" << "Nie wskazano Centrum Kosztów. Popraw pole."
                                       << "fCK";
        // A malformed or oversized price is refused before the missing cost group is reached.
        QTest::newRow("price with a part of a grosz") << true << "2030" << "12,345" << "Niepoprawna cena. Popraw pole"
                                                      << "fCENA";
        QTest::newRow("price of sixteen digits") << true << "2030" << "1000000000000001"
                                                 << "Cena jest zbyt duża. Popraw pole" << "fCENA";
    }

    void planFormRefusesInOrder()
    {
        QFETCH(bool, training);
        QFETCH(QString, year);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        start();
        openPlan();
        QString focused;
        onForm(kPlanForm, [&](QWidget *w) {
            if (training)
                planForm->fIDSZKOLENIA->setText("3");
            typeInto(planForm->fCENA, price);
            typeInto(planForm->fROK, year);
            QTest::mouseClick(planForm->SBZapisz, Qt::LeftButton);
            focused = w->focusWidget()->objectName();
            // Escape is sent to the field that holds the focus after the refusal and closes the
            // form unsaved.
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"Uwaga: " + message});
        QCOMPARE(focused, focus);
        QCOMPARE(stored("SELECT COUNT(*) FROM PLANSZKOLEN"), QStringList{"19"});
    }

    // A new plan row with a training from the catalogue at a changed price,
    // then an edit and a copy of it saved unchanged.
    void addEditAndCopyPlanRows()
    {
        start();
        openPlan();
        // Filtering to 2030 and Sprzedaż before adding lets the balance for the new row be shown
        // after it is saved.
        filterPlan("2030", "Sprzedaż");
        const QString forklifts = "Obsługa wózków widłowych UDT (UDT-WJO)";
        QStringList fresh, chosen;
        onForm(kPlanForm, [&](QWidget *) {
            fresh = shown(*planForm);
            typeInto(planForm->fROK, "2030");
            planForm->fMIESIAC->setCurrentIndex(planForm->fMIESIAC->findText("Grudzień"));
            pick(planForm->fCK, "Sprzedaż");
            // Registered before SBDodajSzkolenie is clicked, so it runs when the picker opens
            // inside the plan form.
            onForm("fSzkoleniaPrompt", [&](QWidget *) {
                QTableView *trainings = picker->szkoleniaGrid;
                clickRow(trainings, columnTexts(trainings, "Nazwa szkolenia").indexOf("Obsługa wózków widłowych UDT"));
                // Return in the picker's grid chooses the selected training and fills the form
                // with it.
                QTest::keyClick(trainings, Qt::Key_Return);
            });
            QTest::mouseClick(planForm->SBDodajSzkolenie, Qt::LeftButton);
            // Choosing the training fills its key 4, its description and its catalogue price of
            // 4800,00.
            chosen = shown(*planForm);
            typeInto(planForm->fCENA, "320.5");
            QTest::keyClick(planForm->fCENA, Qt::Key_Return);
        });
        QTest::mouseClick(main->SBDodaj, Qt::LeftButton);
        // A fresh plan form shows the current year, no month, no cost group, training key "0" and
        // price "0,00".
        QCOMPARE(fresh, (QStringList{QString::number(QDate::currentDate().year()), "", "", "0", "", "0,00", ""}));
        QCOMPARE(chosen, (QStringList{"2030", "Grudzień", "Sprzedaż", "4", forklifts, "4800,00", ""}));
        // Month Grudzień is stored as 12 and Sprzedaż as cost group 8, with the changed price
        // 320.5 and not the catalogue one.
        QCOMPARE(stored("SELECT ROK, MIESIAC, CK, IDSZKOLENIA, CENA FROM PLANSZKOLEN WHERE ROK=2030"),
                 QStringList{"2030|12|8|4|320.5"});
        QTableView *grid = child<QTableView>(main.get(), "planSzkolenGrid");
        QCOMPARE(columnTexts(grid, "Miesiac"), QStringList{"Grudzień"});
        // 2030 has no Sprzedaż budget, so the balance is 0 - 320,50.
        QCOMPARE(plan->showPrzekroczono->text(), QString("Przekroczono o 320,50"));

        QStringList edited;
        onForm(kPlanForm, [&](QWidget *) {
            edited = shown(*planForm);
            // Index 0 is the empty month, stored as 0.
            planForm->fMIESIAC->setCurrentIndex(0);
            typeInto(planForm->fINNE, "po zmianie");
            QTest::keyClick(planForm->fINNE, Qt::Key_Return);
        });
        // Return on the grid edits its current row, the one just added.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(edited, (QStringList{"2030", "Grudzień", "Sprzedaż", "4", forklifts, "320,50", ""}));
        QCOMPARE(columnTexts(grid, "Miesiac"), QStringList{""});

        // Unlike a budget copy, a plan copy saved unchanged is accepted: two identical rows for
        // the same training are allowed.
        onForm(kPlanForm, [&](QWidget *) { QTest::mouseClick(planForm->SBZapisz, Qt::LeftButton); });
        QTest::mouseClick(main->SBKopiuj, Qt::LeftButton);
        QCOMPARE(stored("SELECT MIESIAC, CK, IDSZKOLENIA, CENA, INNE FROM PLANSZKOLEN WHERE ROK=2030"),
                 (QStringList{"0|8|4|320.5|po zmianie", "0|8|4|320.5|po zmianie"}));
        // Two rows of 320,50 against no budget: 0 - 641,00.
        QCOMPARE(plan->showPrzekroczono->text(), QString("Przekroczono o 641,00"));
        QVERIFY(messages().isEmpty());
    }
};

// QTEST_MAIN runs every private slot of TestBudget as a test, with init before and cleanup after
// each one, data-driven slots once per row.
QTEST_MAIN(TestBudget)
#include "tst_budget.moc"
