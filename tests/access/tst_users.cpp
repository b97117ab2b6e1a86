// User management, the rights of the logged-in user and how they enable the
// main window's commands, against a real database from the program's script.

#include "access/LoginState.h"
#include "access/Rights.h"
#include "access/uUserEdit.h"
#include "access/uUserzy.h"
#include "app/uMain.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"
#include "support/UserSteps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

using MessageBoxTestHook::Kind;

namespace {

// Commands the rights govern, as the main window and the dictionary window
// name them, plus two the rights never touch.
const QStringList kMainButtons = {"SBStart",   "SBKatalog",    "SBBudzet",     "SBWymagania", "SBOrganizacja",
                                  "SBRaporty", "SBSlowniki",   "SBOsobowa",    "SBBiblioteka", "SBAnkiety"};
// Menu actions of the main window, found as QAction children.
const QStringList kMainMenuItems = {"menuUsers",     "menuInstalujDodatki", "menuKatalog",  "menuBudzet",
                                    "menuWymagania", "menuOrganizacja",     "menuRaporty",  "menuDictionary",
                                    "menuOsobowa",   "menuAnkiety",         "menuShowNotes", "menuImportujPracownikow"};
// The dictionary window's command buttons, followed by the menu items that match them.
const QStringList kDictionaryButtons = {"DodajButton", "EdytujButton", "UsunButton", "KopiujButton"};
const QStringList kDictionaryItems = {"Dodajpozycje1", "EdytujPozycje1", "UsunPozycje1", "KopiujPozycje1"};

// The main window and the dictionary window whose commands the rights
// switch, as the program builds them.
struct CommandTree {
    TfMain main{{"trenova", "ENABLEMULTIRUN"}};
    // Declared before dictionary, which receives it in its constructor; members are built in the
    // order they are declared, so swapping them would hand over an editor not yet built.
    TfEditBibliotekaAll editor;
    TfBiblioteka dictionary;

    explicit CommandTree(TmyDataBase &db) : dictionary(db, editor) {}

    QList<QObject *> roots() { return {&main, &dictionary}; }

    // Searches the main window first, then the dictionary window, and returns the first object
    // with that name; if there is none, it warns and returns null.
    QObject *command(const QString &name)
    {
        for (QWidget *root : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&dictionary)})
            if (QObject *o = root->findChild<QObject *>(name))
                return o;
        qWarning("no command %s", qPrintable(name));
        return nullptr;
    }

    // A command is either a widget (a button) or a QAction (a menu item); widgets are tried first.
    static bool enabled(QObject *o)
    {
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->isEnabled();
        return qobject_cast<QAction *>(o)->isEnabled();
    }

    QStringList enabledNames()
    {
        QStringList names;
        for (const QString &name : kMainButtons + kMainMenuItems + kDictionaryButtons + kDictionaryItems)
            if (enabled(command(name)))
                names << name;
        // Sorted so the comparison with the expected list does not depend on the order of the
        // search.
        names.sort();
        return names;
    }
};

// Starts from a default state and marks each listed code held; every code must be a valid index
// into rights.
LoginState stateWith(const QList<int> &codes)
{
    LoginState state;
    for (int code : codes)
        state.rights[size_t(code)] = true;
    return state;
}

// Lists the held codes in ascending order by asking hasRight for each code from 0 to kRightCount -
// 1.
QList<int> heldCodes(const LoginState &state)
{
    QList<int> codes;
    for (int code = 0; code < LoginState::kRightCount; ++code)
        if (state.hasRight(code))
            codes << code;
    return codes;
}

// Both ends are included: range(1, 12) gives twelve codes.
QList<int> range(int from, int to)
{
    QList<int> codes;
    for (int code = from; code <= to; ++code)
        codes << code;
    return codes;
}

}  // namespace

class TestUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TfUserEdit> edit;
    // Built with a reference to *edit, so edit is made first and cleanupTestCase destroys it
    // afterwards.
    std::unique_ptr<TfUserzy> userzy;

    TmyDataBase &db() { return t->db(); }

    void addUser(const QString &name, const QList<int> &codes = {}, const QString &password = "tajne",
                 const QString &description = {})
    {
        // Inserts the user row, then one rights row for each code, with the code passed as text.
        QVERIFY(db().execWrite(db().DBFUUsers.insertSql,
                               {{"NAZWA", name}, {"HASLO", password}, {"OPIS", description}}, 1));
        for (int code : codes)
            QVERIFY(db().execWrite(db().DBFURights.insertSql, {{"NAZWA", name}, {"UPR", QString::number(code)}}, 1));
    }

    QList<int> rightsOf(const QString &name)
    {
        QList<int> codes;
        // If the query returns no result, the rows && guard leaves the list empty; sorting makes
        // comparisons independent of the row order.
        auto rows = db().helperQuery("SELECT UPR FROM UPRAWNIENIA WHERE NAZWA=:NAZWA", {{"NAZWA", name}}, 1);
        for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
            codes << int(rows->integer(r, 0));
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    QStringList userRow(const QString &name)
    {
        auto rows = db().helperQuery("SELECT HASLO, OPIS, SUPERVISOR FROM USERZY WHERE NAZWA=:NAZWA",
                                     {{"NAZWA", name}}, 1);
        // No row, or no result, gives an empty list, which the tests read as "no such user".
        if (!rows || rows->rowCount() == 0)
            return {};
        return {rows->text(0, 0), rows->text(0, 1), rows->text(0, 2)};
    }

    // A click on the user's row in the grid.
    void clickUser(const QString &name)
    {
        QTableView *grid = userzy->UserzyGRID;
        // Looks for the row whose first column holds the name, clicks the centre of its cell, and
        // then checks that the data module's current row followed the click.
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, 0);
            if (index.data().toString() == name) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                QCOMPARE(db().DBFUsers->text("NAZWA"), name);
                return;
            }
        }
        QFAIL(qPrintable("no row for " + name));
    }

    void clickTab(int index)
    {
        // Clicks the tab through its bar, as a user would, and then confirms that the page
        // switched.
        QTabBar *bar = userzy->opcjeTab->findChild<QTabBar *>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(userzy->opcjeTab->currentIndex(), index);
    }

    QList<int> tickedBoxes()
    {
        QList<int> codes;
        // Box index and right code are the same number.
        for (int code = 0; code < TfUserzy::kBoxCount; ++code)
            if (userzy->cb[code]->isChecked())
                codes << code;
        return codes;
    }

    // The server refuses every change to the rights of the user "blokada"
    // until the returned guard goes.
    auto blockRightsOfBlokada()
    {
        // Wrapped in a lambda that runs at once because QVERIFY expands to a bare return, which
        // this function, returning a guard, cannot use. tryWrite gives false on success. COALESCE
        // makes the trigger match inserts through NEW and deletes through OLD, and the division by
        // zero makes the server raise an error for blokada's rows.
        [&] {
            QVERIFY(!db().tryWrite("CREATE TRIGGER BLOKADA_ZMIAN FOR UPRAWNIENIA BEFORE INSERT OR DELETE AS "
                                   "DECLARE VARIABLE X INTEGER; "
                                   "BEGIN IF (COALESCE(NEW.NAZWA, OLD.NAZWA) = 'blokada') THEN X = 1 / 0; END",
                                   {}));
        }();
        // The trigger is dropped when the guard goes out of scope, even if the test stops early.
        return qScopeGuard([this] { QVERIFY(!db().tryWrite("DROP TRIGGER BLOKADA_ZMIAN", {})); });
    }

    // Runs the user-management window with the steps of the script.
    void runUserzy(ModalScript &script)
    {
        // start comes before openUserManagement, which blocks in the window's modal loop until the
        // steps close it; finish and the visibility check come after it returns.
        script.start();
        userzy->openUserManagement();
        QVERIFY(script.finish());
        QVERIFY(!userzy->isVisible());
    }

private slots:
    void initTestCase()
    {
        MessageBoxTestHook::enable();
        t = std::make_unique<TestDatabase>(false);
        QVERIFY(t->isValid());
        installDatabaseMessageSink(db());
        edit = std::make_unique<TfUserEdit>();
        // The user-management window takes the edit dialog by reference and runs it for add and
        // change.
        userzy = std::make_unique<TfUserzy>(db(), *edit);
    }

    void init()
    {
        // Removes every right and every non-supervisor user, leaving the built-in admin with its
        // stored values for each test.
        QVERIFY(!db().tryWriteAll({{"DELETE FROM UPRAWNIENIA", {}}, {"DELETE FROM USERZY WHERE SUPERVISOR='N'", {}}}));
        MessageBoxTestHook::clearRecords();
        LoginState::current().clear();
        // Each test runs as admin unless it says otherwise; deleteRefused logs in as jan.
        LoginState::current().login = "admin";
        // Emptied so that each test finds in the log only the codes of its own errors.
        t->env().clearErrorLog();
    }

    void cleanupTestCase()
    {
        userzy.reset();
        edit.reset();
        t.reset();
    }

    // --- the rights of the logged-in user ------------------------------------

    void loadUserRights_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("expected");

        // admin holds every code from 0 to 100 whatever is stored; the stored "3" changes nothing.
        QTest::newRow("admin holds everything whatever is stored") << "admin" << QStringList{"3"} << range(0, 100);
        QTest::newRow("Admin is an ordinary account") << "Admin" << QStringList{"11", "12"} << QList<int>{11, 12};
        // "0", "5" and "100" are kept; 101, -1 and the non-number "x" are dropped.
        QTest::newRow("codes outside 0..100 and non-numbers are skipped")
            << "jan" << QStringList{"0", "5", "100", "101", "-1", "x"} << QList<int>{0, 5, 100};
        QTest::newRow("no rows, no rights") << "nikt" << QStringList{} << QList<int>{};
    }

    void loadUserRights()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, expected);

        // admin already exists from the creation script; every other login gets a row first.
        if (login != "admin")
            addUser(login);
        for (const QString &upr : stored)
            QVERIFY(db().execWrite(db().DBFURights.insertSql, {{"NAZWA", login}, {"UPR", upr}}, 1));

        LoginState state;
        state.login = login;
        // Starting from all rights held makes the test fail if loading only sets the held codes
        // and leaves the others as they were.
        state.rights.fill(true);  // what an earlier user held must not survive
        Rights::loadUserRights(db(), state);
        QCOMPARE(heldCodes(state), expected);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void applyUserRights_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("enabled");

        // SBStart and SBSlowniki are enabled for every user, including one with no right.
        const QStringList always = {"SBStart", "SBSlowniki"};
        QTest::newRow("reports and notes only")
            << QList<int>{11, 12} << always + QStringList{"SBRaporty", "menuRaporty", "menuShowNotes"};
        QStringList allButAdmin = kMainButtons + kMainMenuItems + kDictionaryButtons + kDictionaryItems;
        // Codes 1 to 12 enable everything except the two administration entries, which need code
        // 0, and the survey entries, which are never enabled.
        for (const char *name : {"menuUsers", "menuInstalujDodatki", "SBAnkiety", "menuAnkiety"})
            allButAdmin.removeOne(name);
        QTest::newRow("every module, no administration") << range(1, 12) << allButAdmin;
        // Code 10 alone enables nothing beyond the two commands every user gets.
        QTest::newRow("writing dictionaries without reading them") << QList<int>{10} << always;
        QTest::newRow("reading and writing dictionaries")
            << QList<int>{9, 10}
            << always + QStringList{"SBOsobowa", "menuOsobowa", "SBBiblioteka", "menuDictionary",
                                    "menuImportujPracownikow"} +
                   kDictionaryButtons + kDictionaryItems;
        // Code 9 alone opens the dictionaries for reading: the add, edit, delete and copy commands
        // stay off, and so does the import.
        QTest::newRow("reading dictionaries only")
            << QList<int>{9} << always + QStringList{"SBOsobowa", "menuOsobowa", "SBBiblioteka", "menuDictionary"};
        QTest::newRow("administration only") << QList<int>{0}
                                             << always + QStringList{"menuUsers", "menuInstalujDodatki"};
    }

    void applyUserRights()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, enabled);

        // A fresh command tree for each row, so no state from an earlier row carries over.
        CommandTree tree(db());
        // A user without any right first, so the second apply must enable.
        Rights::applyUserRights(tree.roots(), stateWith({}));
        // Applying an empty state first means the second apply must enable commands, not just find
        // them enabled.
        QCOMPARE(tree.enabledNames(), QStringList({"SBSlowniki", "SBStart"}));

        Rights::applyUserRights(tree.roots(), stateWith(codes));
        enabled.sort();
        QCOMPARE(tree.enabledNames(), enabled);
    }

    void surveyEntriesAreHiddenAndNeverEnabled()
    {
        CommandTree tree(db());
        // Shown so that isVisibleTo checks the button's own hiding and not a hidden parent.
        tree.main.show();
        // None held, everything held, and the dictionary pair: the survey entries stay hidden and
        // disabled in each case.
        for (const QList<int> &codes : {QList<int>{}, range(0, 100), QList<int>{9, 10}}) {
            Rights::applyUserRights(tree.roots(), stateWith(codes));
            auto *button = qobject_cast<QToolButton *>(tree.command("SBAnkiety"));
            auto *item = qobject_cast<QAction *>(tree.command("menuAnkiety"));
            QVERIFY(!button->isEnabled() && !button->isVisibleTo(&tree.main));
            QVERIFY(!item->isEnabled() && !item->isVisible());
        }
    }

    // --- the user-management window ------------------------------------------

    void addingUserGrantsRightsOneToTwelve()
    {
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            // The add dialog runs inside this click, with the fUserEdit step below, so the checks
            // that follow see the user already stored.
            QTest::mouseClick(userzy->SBDodaj, Qt::LeftButton);  // the dialog below runs inside
            // admin and the new user, with the current row moved to the new one.
            QCOMPARE(userzy->UserzyGRID->model()->rowCount(), 2);
            QCOMPARE(db().DBFUsers->text("NAZWA"), "nowak");
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *) {
            // In add mode the name field is enabled and focused, and every field starts empty.
            QVERIFY(edit->fNAZWA->isEnabled());
            QCOMPARE(edit->focusWidget(), edit->fNAZWA);
            for (QLineEdit *field : {edit->fNAZWA, edit->fHASLO, edit->fHASLO2, edit->fOPIS})
                QVERIFY(field->text().isEmpty());
            QTest::keyClicks(edit->fNAZWA, "nowak");
            QTest::keyClicks(edit->fHASLO, "abc  ");
            QTest::keyClicks(edit->fHASLO2, "abc  ");
            QTest::keyClicks(edit->fOPIS, "Jan Nowak");
            // Return in the description field saves without a click.
            QTest::keyClick(edit->fOPIS, Qt::Key_Return);
        });
        runUserzy(script);

        QVERIFY(MessageBoxTestHook::records().isEmpty());
        // Stored as typed, blanks included; a new account is never the supervisor.
        QCOMPARE(userRow("nowak"), QStringList({"abc  ", "Jan Nowak", "N"}));
        // A new user starts with codes 1 to 12, the set that applyUserRights turns into every
        // module without administration.
        QCOMPARE(rightsOf("nowak"), range(1, 12));
    }

    void failedRightsLeaveNoNewUser()
    {
        // The rights inserts for blokada will fail, and the test checks that the user row is not
        // left behind either.
        auto unblock = blockRightsOfBlokada();
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            QTest::mouseClick(userzy->SBDodaj, Qt::LeftButton);
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *) {
            QTest::keyClicks(edit->fNAZWA, "blokada");
            QTest::keyClicks(edit->fHASLO, "abc");
            QTest::keyClicks(edit->fHASLO2, "abc");
            QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);
        });
        // A second fUserEdit step, because the dialog comes back after the error report;
        // SpeedButton6 closes it and nothing further is stored.
        script.on("fUserEdit", [&](QWidget *) {  // offered again after the report
            QCOMPARE(edit->fNAZWA->text(), "blokada");
            QTest::mouseClick(edit->SpeedButton6, Qt::LeftButton);
        });
        runUserzy(script);

        QCOMPARE(MessageBoxTestHook::lastTitle(), "Błąd bazy danych");
        // The error log must carry this code for the failed add.
        QVERIFY(t->env().readErrorLog().contains("[0000121737]"));
        QVERIFY(userRow("blokada").isEmpty());
        QVERIFY(rightsOf("blokada").isEmpty());
    }

    void duplicateNameShowsMessageAndTheDialogAgain()
    {
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            // Insert opens the add dialog, as SBDodaj does; once it returns, SpeedButton1 closes
            // the user-management window.
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Insert);
            QTest::mouseClick(userzy->SpeedButton1, Qt::LeftButton);
        });
        script.on("fUserEdit", [&](QWidget *) {
            QTest::keyClicks(edit->fNAZWA, "admin");
            QTest::keyClicks(edit->fHASLO, "qwerty");
            QTest::keyClicks(edit->fHASLO2, "qwerty");
            QTest::keyClicks(edit->fOPIS, "drugi");
            QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);
        });
        script.on("fUserEdit", [&](QWidget *) {
            // Exactly one information box and no database error.
            const auto records = MessageBoxTestHook::records();
            QCOMPARE(records.size(), 1);
            QCOMPARE(records[0].title, "Uwaga");
            QCOMPARE(records[0].text, "Istnieje już osoba o podanej nazwie login");
            QCOMPARE(edit->fNAZWA->text(), "admin");
            QCOMPARE(edit->fOPIS->text(), "drugi");
            QTest::mouseClick(edit->SpeedButton6, Qt::LeftButton);
        });
        runUserzy(script);

        // admin is unchanged, and no rights rows are stored for it.
        QCOMPARE(userRow("admin"), QStringList({"mrowa", "Administrator", "T"}));
        QVERIFY(rightsOf("admin").isEmpty());
    }

    // A description or password in characters the database has no form for
    // is refused with the field's message and the dialog comes back on that
    // field; corrected, the user is stored as typed.
    void textTheDatabaseCannotStoreIsRefusedOnItsField()
    {
        // Captured inside the step and compared after runUserzy returns.
        QString focused, kept;
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Insert);
            QTest::mouseClick(userzy->SpeedButton1, Qt::LeftButton);
        });
        script.on("fUserEdit", [&](QWidget *) {
            QTest::keyClicks(edit->fNAZWA, "kursant");
            QTest::keyClicks(edit->fHASLO, "qwerty");
            QTest::keyClicks(edit->fHASLO2, "qwerty");
            edit->fOPIS->setFocus();
            // Cyrillic letters and a check mark are typed through typeText, since QTest has no key
            // codes for them.
            typeText(edit->fOPIS, QString::fromUtf8("Курс ✓"));
            QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);
        });
        script.on("fUserEdit", [&](QWidget *w) {
            // Waits until the dialog is active again; focus returns later, so QTRY_VERIFY polls
            // for it.
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTRY_VERIFY(edit->fOPIS->hasFocus());
            focused = QApplication::focusWidget()->objectName();
            kept = edit->fOPIS->text();
            edit->fOPIS->selectAll();
            // Selecting everything first makes the typing replace the refused text; "ł" can be
            // stored.
            typeText(edit->fOPIS, "Kurs ł");
            QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);
        });
        runUserzy(script);

        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title + ": " + records[0].text,
                 QString("Uwaga: Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole"));
        QCOMPARE(focused, QString("fOPIS"));
        QCOMPARE(kept, QString::fromUtf8("Курс ✓"));
        // After the correction, the user is stored with the corrected description.
        QCOMPARE(userRow("kursant"), QStringList({"qwerty", "Kurs ł", "N"}));
    }

    void editDialogValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QString noName = "Nie wprowadzono nazwy użytkownika. Popraw pole";
        const QString noPassword = "Nie wprowadzono hasła. Popraw pole";
        const QString tooShort = "Hasło zbyt krótkie. Powinno składać się conajmniej z trzech znaków. Popraw pole";
        const QString differ = "Wprowadzone hasło jest inne od ponownie wprowadzonego. Popraw pole";

        QTest::newRow("blank name") << "   " << "abc" << "abc" << noName << "fNAZWA";
        // The name is checked first: an empty name with passwords that do not match still gets the
        // name message.
        QTest::newRow("name checked first") << "" << "" << "x" << noName << "fNAZWA";
        QTest::newRow("no password") << "jan" << "" << "" << noPassword << "fHASLO";
        // A password of blanks counts as no password.
        QTest::newRow("blank password") << "jan" << "    " << "    " << noPassword << "fHASLO";
        // " ab  " trims to "ab", two characters, so it is too short although five were typed.
        QTest::newRow("two characters between blanks") << "jan" << " ab  " << " ab  " << tooShort << "fHASLO";
        // The repetition is compared untrimmed, so "abc" and "abc " differ.
        QTest::newRow("repetition differs by a blank") << "jan" << "abc" << "abc " << differ << "fHASLO";
        // "abc  " trims to three characters and is accepted; the empty message marks the row as a
        // success.
        QTest::newRow("three characters and blanks") << "jan" << "abc  " << "abc  " << QString() << QString();
    }

    void editDialogValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // Shown without a modal loop, so the fields and the result can be checked directly without
        // a script.
        edit->prepareForAdd();
        edit->show();
        QTest::keyClicks(edit->fNAZWA, name);
        QTest::keyClicks(edit->fHASLO, password);
        QTest::keyClicks(edit->fHASLO2, repeated);
        QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);

        if (message.isEmpty()) {
            QVERIFY(edit->saved());
            QVERIFY(!edit->isVisible());
            QVERIFY(MessageBoxTestHook::records().isEmpty());
            return;
        }
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, "Uwaga");
        QCOMPARE(records[0].text, message);
        QVERIFY(edit->isVisible());
        QVERIFY(!edit->saved());
        QCOMPARE(edit->focusWidget()->objectName(), focus);
        // Hidden again so that the next row's prepareForAdd starts from a closed dialog.
        edit->hide();
    }

    void changingUserKeepsItsName()
    {
        addUser("jan", {1}, "stare", "Jan Kowalski");
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            // Return on the grid runs the change dialog inside the key press, so the description
            // read next is already the saved one.
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Return);
            QCOMPARE(db().DBFUsers->text("OPIS"), "Jan Kowalski-Nowak");
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *) {
            // In change mode the name is disabled and keeps its value, both password fields are
            // filled, and focus starts in the description.
            QVERIFY(!edit->fNAZWA->isEnabled());
            QCOMPARE(edit->fNAZWA->text(), "jan");
            QCOMPARE(edit->fHASLO->text(), "stare");
            QCOMPARE(edit->fHASLO2->text(), "stare");
            QCOMPARE(edit->focusWidget(), edit->fOPIS);
            QTest::keyClick(edit->fOPIS, Qt::Key_End);
            QTest::keyClicks(edit->fOPIS, "-Nowak");
            edit->fHASLO->clear();
            QTest::keyClicks(edit->fHASLO, "nowe");
            edit->fHASLO2->clear();
            QTest::keyClicks(edit->fHASLO2, "nowe");
            // Key_Enter, from the numeric keypad, saves just as Return does.
            QTest::keyClick(edit->fHASLO2, Qt::Key_Enter);
        });
        runUserzy(script);

        QCOMPARE(userRow("jan"), QStringList({"nowe", "Jan Kowalski-Nowak", "N"}));
        // Changing the user leaves its rights untouched.
        QCOMPARE(rightsOf("jan"), QList<int>{1});
    }

    void changeOfAUserGoneElsewhereShowsTheDialogAgain()
    {
        addUser("jan", {1}, "stare", "Jan Kowalski");
        // A second connection deletes jan after the row was selected and before the change is
        // saved.
        OtherWorkstation other(t->location());
        QString shownAgain;
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            QCOMPARE(other.run("DELETE FROM USERZY WHERE NAZWA='jan'"), qint64(1));
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Return);
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *) {
            typeInto(edit->fOPIS, "Nowy opis");
            QTest::keyClick(edit->fOPIS, Qt::Key_Enter);
        });
        script.on("fUserEdit", [&](QWidget *) {
            // The dialog comes back with the typed description kept.
            shownAgain = edit->fOPIS->text();
            QTest::mouseClick(edit->SpeedButton6, Qt::LeftButton);
        });
        runUserzy(script);

        QCOMPARE(shownAgain, "Nowy opis");
        QCOMPARE(MessageBoxTestHook::lastTitle(), "Błąd bazy danych");
        // The error text is the data module's message for a row that is gone.
        QCOMPARE(MessageBoxTestHook::records().last().text, DbMessages::rowGone());
        QVERIFY(userRow("jan").isEmpty());
    }

    void deleteRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // admin can never be deleted, and neither can the account that is logged in (jan, set
        // below).
        QTest::newRow("administrator account") << "admin" << "Nie można usunąć konta admin";
        QTest::newRow("logged-in user") << "jan" << "Nie można usunąć konta dla zalogowanego użytkownika.";
    }

    void deleteRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        addUser("jan", {1, 2});
        LoginState::current().login = "jan";

        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser(name);
            QTest::mouseClick(userzy->SBUsun, Qt::LeftButton);
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        runUserzy(script);

        const auto records = MessageBoxTestHook::records();
        // Nothing is queued, so a question here would go to the hook's failure handler; the
        // refusal is an information box.
        QCOMPARE(records.size(), 1);  // no question is asked
        QCOMPARE(records[0].kind, Kind::Information);
        QCOMPARE(records[0].title, "Uwaga");
        QCOMPARE(records[0].text, message);
        QVERIFY(!userRow(name).isEmpty());
        QCOMPARE(rightsOf("jan"), QList<int>({1, 2}));
    }

    void deletingRemovesUserWithItsRights()
    {
        addUser("jan", {1, 2, 12});
        addUser("ola", {3});
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            // The first question is answered no, so admin, jan and ola are all still listed.
            MessageBoxTestHook::queueAnswer(false);
            QTest::mouseClick(userzy->SBUsun, Qt::LeftButton);
            QCOMPARE(userzy->UserzyGRID->model()->rowCount(), 3);
            MessageBoxTestHook::queueAnswer(true);
            // Delete on the grid asks the same question; answered yes, it removes jan.
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Delete);
            QCOMPARE(userzy->UserzyGRID->model()->rowCount(), 2);
            // The user list of the rights tab loses its selection and keeps the two remaining
            // names.
            QCOMPARE(userzy->UserID->currentIndex(), -1);
            QCOMPARE(userzy->UserID->count(), 2);
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        runUserzy(script);

        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 2);
        for (const auto &r : records) {
            QCOMPARE(r.kind, Kind::Question);
            QCOMPARE(r.title, "Pytanie");
            QCOMPARE(r.text, "Czy usunąć wskazanego użytkownika?");
        }
        QVERIFY(userRow("jan").isEmpty());
        QVERIFY(rightsOf("jan").isEmpty());
        // Deleting jan leaves ola's rights alone.
        QCOMPARE(rightsOf("ola"), QList<int>{3});
    }

    void failedRightsDeleteKeepsTheUser()
    {
        // The server refuses to delete this user's rights; the user row,
        // deleted first in the same transaction, must come back.
        QVERIFY(!db().tryWrite("CREATE TRIGGER BLOKADA_UPR FOR UPRAWNIENIA BEFORE DELETE AS "
                               "DECLARE VARIABLE X INTEGER; "
                               "BEGIN IF (OLD.NAZWA = 'blokada') THEN X = 1 / 0; END",
                               {}));
        // Drops the trigger when the test ends, however it ends.
        auto dropTrigger = qScopeGuard([this] { QVERIFY(!db().tryWrite("DROP TRIGGER BLOKADA_UPR", {})); });
        addUser("blokada", {1, 7});
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("blokada");
            MessageBoxTestHook::queueAnswer(true);
            QTest::mouseClick(userzy->SBUsun, Qt::LeftButton);
            // After the failed delete, blokada is still listed next to admin.
            QCOMPARE(userzy->UserzyGRID->model()->rowCount(), 2);
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        runUserzy(script);

        QCOMPARE(MessageBoxTestHook::lastTitle(), "Błąd bazy danych");
        QVERIFY(t->env().readErrorLog().contains("[0000121742]"));
        QVERIFY(!userRow("blokada").isEmpty());
        QCOMPARE(rightsOf("blokada"), QList<int>({1, 7}));
    }

    void rightsTabGrantsAndRevokesOnEachClick()
    {
        addUser("jan", {1, 4, 12});
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            // Until a user is chosen, every box is disabled and unticked.
            for (QCheckBox *box : userzy->cb)
                QVERIFY(!box->isEnabled() && !box->isChecked());
            clickUser("jan");
            clickTab(1);
            QCOMPARE(userzy->UserID->currentText(), "jan");
            QCOMPARE(tickedBoxes(), QList<int>({1, 4, 12}));
            for (QCheckBox *box : userzy->cb)
                QVERIFY(box->isEnabled());

            // Each click is stored at once: 3 is granted, 4 revoked and 0 granted, one write per
            // click.
            QTest::mouseClick(userzy->cb[3], Qt::LeftButton);
            QCOMPARE(rightsOf("jan"), QList<int>({1, 3, 4, 12}));
            QTest::mouseClick(userzy->cb[4], Qt::LeftButton);
            QCOMPARE(rightsOf("jan"), QList<int>({1, 3, 12}));
            QTest::mouseClick(userzy->cb[0], Qt::LeftButton);
            QCOMPARE(rightsOf("jan"), QList<int>({0, 1, 3, 12}));

            // admin is listed first; its boxes only show that it holds everything.
            QTest::keyClick(userzy->UserID, Qt::Key_Home);
            QCOMPARE(userzy->UserID->currentText(), "admin");
            QCOMPARE(tickedBoxes(), range(0, 12));
            for (QCheckBox *box : userzy->cb)
                QVERIFY(!box->isEnabled());
            // End goes back to jan, the last entry, with its boxes as stored.
            QTest::keyClick(userzy->UserID, Qt::Key_End);
            QCOMPARE(tickedBoxes(), QList<int>({0, 1, 3, 12}));

            QTest::keyClick(userzy->cb[5], Qt::Key_Return);  // Enter on a box closes the window
        });
        runUserzy(script);
        QVERIFY(rightsOf("admin").isEmpty());
    }

    void grantingHeldRightAddsNoSecondRow()
    {
        addUser("jan", {5});
        // Both calls must return false, and the stored rights stay {5}: no second row is added and
        // nothing is removed.
        QVERIFY(!Rights::grant(db(), "jan", 5));
        QVERIFY(!Rights::revoke(db(), "jan", 7));
        QCOMPARE(rightsOf("jan"), QList<int>{5});

        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            clickTab(1);
            QVERIFY(!userzy->cb[3]->isChecked());
            // Another workstation grants the same right meanwhile.
            QVERIFY(db().execWrite(db().DBFURights.insertSql, {{"NAZWA", "jan"}, {"UPR", "3"}}, 1));
            // The click must leave the box ticked and add no second row of 3.
            QTest::mouseClick(userzy->cb[3], Qt::LeftButton);
            QVERIFY(userzy->cb[3]->isChecked());
            QTest::keyClick(userzy->UserID, Qt::Key_Return);
        });
        runUserzy(script);
        QCOMPARE(rightsOf("jan"), QList<int>({3, 5}));
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void refusedRightChangePutsTheBoxBack()
    {
        addUser("blokada", {1});
        auto unblock = blockRightsOfBlokada();
        QStringList titles;
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("blokada");
            clickTab(1);
            // A grant of 3 and then a revoke of 1, both refused by the trigger: each box goes back
            // to its earlier state and each click reports one database error.
            for (int code : {3, 1}) {  // a grant, then a revoke
                const bool before = userzy->cb[code]->isChecked();
                QTest::mouseClick(userzy->cb[code], Qt::LeftButton);
                QCOMPARE(userzy->cb[code]->isChecked(), before);
                titles << MessageBoxTestHook::lastTitle();
                MessageBoxTestHook::clearRecords();
            }
            QTest::keyClick(userzy->UserID, Qt::Key_Return);
        });
        runUserzy(script);
        QCOMPARE(titles, QStringList({"Błąd bazy danych", "Błąd bazy danych"}));
        const QString log = t->env().readErrorLog();
        // Each of the two refused operations writes its own code to the log.
        QVERIFY(log.contains("[0000121756]") && log.contains("[0000121757]"));
        QCOMPARE(rightsOf("blokada"), QList<int>{1});
    }

    // The server goes away while the rights are being changed, and comes
    // back: the click that finds it gone is told so once, in the data
    // module's words, and the next click connects again and is stored.
    void lostConnectionIsToldOnceAndTheNextClickConnectsAgain()
    {
        SKIP_WITHOUT_TEST_SERVER();
        // The embedded database is set aside; userzy goes first because it holds a reference to
        // it.
        std::unique_ptr<TestDatabase> embedded = std::move(t);
        userzy.reset();
        t = std::make_unique<TestDatabase>(false, TestDatabase::Where::Server);
        bool stopped = false;
        // Restarts the server if it was left stopped, then rebuilds userzy on the embedded
        // database, destroying the old window before its database.
        auto back = qScopeGuard([&] {
            if (stopped)
                QVERIFY(TestServer::control("start"));
            userzy.reset();
            t = std::move(embedded);
            userzy = std::make_unique<TfUserzy>(db(), *edit);
        });
        QVERIFY(t->isValid());
        installDatabaseMessageSink(db());
        userzy = std::make_unique<TfUserzy>(db(), *edit);
        addUser("jan", {1});

        QStringList told;
        // Collects and clears the records after each click, so told shows what each click
        // reported.
        auto messages = [&] {
            for (const auto &r : MessageBoxTestHook::records())
                told << r.title + ": " + r.text;
            MessageBoxTestHook::clearRecords();
        };
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            clickTab(1);
            stopped = TestServer::control("stop");
            QVERIFY(stopped);
            // The first click after the stop is refused, and the box stays unticked.
            QTest::mouseClick(userzy->cb[3], Qt::LeftButton);
            QVERIFY(!userzy->cb[3]->isChecked());
            messages();
            QTest::mouseClick(userzy->cb[5], Qt::LeftButton);  // still gone: told once more
            QVERIFY(!userzy->cb[5]->isChecked());
            messages();
            QVERIFY(TestServer::control("start"));
            stopped = false;
            // With the server back, this click connects again and stores the grant, so the box is
            // ticked.
            QTest::mouseClick(userzy->cb[3], Qt::LeftButton);
            QVERIFY(userzy->cb[3]->isChecked());
            messages();
            clickTab(0);
            // Going back to the first tab reads the grid again over the new connection.
            QCOMPARE(userzy->UserzyGRID->model()->rowCount(), 2);  // admin and jan, read anew
            QTest::keyClick(userzy->UserzyGRID, Qt::Key_Escape);
        });
        runUserzy(script);
        QCOMPARE(told.value(0), "Błąd bazy danych: " + DbMessages::connectionLost());
        // Two messages in all: the lost connection, then the failed reconnect; the successful
        // click adds none.
        QCOMPARE(told.size(), 2);
        QVERIFY2(told.value(1).startsWith("Błąd bazy danych: Nie można połączyć się z serwerem bazy danych"),
                 qPrintable(told.value(1)));
        QCOMPARE(rightsOf("jan"), QList<int>({1, 3}));
    }

    void closingRefreshesTheLoginState()
    {
        // jan, who holds codes 0 and 1, is made the logged-in user.
        addUser("jan", {0, 1}, "tajne", "Jan");
        LoginState &state = LoginState::current();
        state.login = "jan";
        state.description = "Jan";
        Rights::loadUserRights(db(), state);
        QCOMPARE(heldCodes(state), QList<int>({0, 1}));

        QSignalSpy refreshed(userzy.get(), &TfUserzy::loginStateRefreshed);
        ModalScript script;
        script.on("fUserzy", [&](QWidget *) {
            clickUser("jan");
            // SBEdytuj runs the change dialog inside the click; its step below changes the
            // description.
            QTest::mouseClick(userzy->SBEdytuj, Qt::LeftButton);
            clickTab(1);
            // Revokes 0 and grants 9, so closing must leave codes 1 and 9 in the login state.
            QTest::mouseClick(userzy->cb[0], Qt::LeftButton);
            QTest::mouseClick(userzy->cb[9], Qt::LeftButton);
            QTest::keyClick(userzy->UserID, Qt::Key_Escape);
        });
        script.on("fUserEdit", [&](QWidget *) {
            edit->fOPIS->clear();
            QTest::keyClicks(edit->fOPIS, "Jan Nowy");
            QTest::mouseClick(edit->SpeedButton4, Qt::LeftButton);
        });
        runUserzy(script);

        // Closing the window refreshes the login state exactly once, picking up both the new
        // description and the changed rights of the logged-in user.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(state.description, "Jan Nowy");
        QCOMPARE(heldCodes(state), QList<int>({1, 9}));
    }
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
