// The login window against a real database created by the program's script.

#include "access/LoginState.h"
#include "access/uLogin.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

using Result = TfLogin::Result;
// Registers TfLogin::Result with the meta-type system so that it can be carried in a QVariant.
Q_DECLARE_METATYPE(TfLogin::Result)

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    // One login window serves every test function; it is made after the database in initTestCase
    // and destroyed before it in cleanupTestCase.
    std::unique_ptr<TfLogin> login;

    TmyDataBase &db() { return t->db(); }

    // Both fields are cleared first, so text left by an earlier attempt is not added to. typeText
    // lets the Polish letters arrive.
    void type(const QString &name, const QString &password)
    {
        login->user->clear();
        typeText(login->user, name);
        login->pwd->clear();
        typeText(login->pwd, password);
    }

    // One attempt with Enter in the password field.
    void attempt(const QString &name, const QString &password)
    {
        type(name, password);
        QTest::keyClick(login->pwd, Qt::Key_Return);
    }

    void addUser(const QString &name, const QString &password, const QString &description)
    {
        // QVERIFY only returns from this helper, so a failed insert is logged but the caller goes
        // on.
        QVERIFY(db().execWrite(db().DBFUUsers.insertSql,
                               {{"NAZWA", name}, {"HASLO", password}, {"OPIS", description}}, 1));
    }

private slots:
    void initTestCase()
    {
        // Enabled before anything can report, so a database error during setup is recorded instead
        // of opening a blocking box.
        MessageBoxTestHook::enable();
        t = std::make_unique<TestDatabase>(false);
        QVERIFY(t->isValid());
        // Database error reports reach the information box and so the hook's records, which
        // thirdFailureClosesAndDatabaseErrorDoesNotCount counts.
        installDatabaseMessageSink(db());
        // These three accounts feed the rows of refusedAttempt and successfulLogin: a stored
        // two-character password, a name and password of exactly twenty characters with Polish
        // letters, and a password with trailing blanks.
        addUser("krotki", "xy", "Hasło za krótkie");
        addUser("Kierownik Działu Kad", "Zażółć gęślą jaźń 12", "Kierownik");
        addUser("spacje", "abc  ", "Hasło z odstępami");
        login = std::make_unique<TfLogin>(db());
    }

    void init()
    {
        MessageBoxTestHook::clearRecords();
        // The shared login state and its copies are emptied, so the checks see only what this
        // test's attempt stored.
        LoginState::current().clear();
        LoginState::current().loginCopy.clear();
        LoginState::current().passwordCopy.clear();
        // Closed so that refusedAttempt can tell from isActive whether its attempt ran the login
        // query.
        db().DBFLogin->close();
        // Some tests end disconnected; the next one reconnects here.
        if (!db().isConnected())
            db().connect(t->location(), "SYSDBA", "masterkey");
        // Shown without a modal loop, so the tests can click into it and check it directly; the
        // execLogin tests hide it first. The checks of failedAttempts() == 1 expect the count to
        // start from zero after this.
        login->show();
    }

    void cleanup() { login->hide(); }

    void cleanupTestCase()
    {
        login.reset();
        t.reset();
    }

    void escapeInNameEndsLoginButNotInPassword()
    {
        // Escape in the password field must not close the window; only Escape in the name field
        // cancels.
        QTest::keyClick(login->pwd, Qt::Key_Escape);
        QVERIFY(login->isVisible());
        QTest::keyClick(login->user, Qt::Key_Escape);
        QVERIFY(!login->isVisible());
        QCOMPARE(login->loginResult(), Result::Cancelled);
        QVERIFY(LoginState::current().login.isEmpty());
    }

    void refusedAttempt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("asksDatabase");

        // Rows with asksDatabase false are refused before any query: a blank name, or a password
        // of fewer than three characters once blanks are trimmed (" mr  " trims to two). "krotki"
        // with "xy" exists in the database but is never asked for.
        QTest::newRow("blank name") << "   " << "mrowa" << false;
        QTest::newRow("two-character password") << "admin" << "mr" << false;
        QTest::newRow("two characters between blanks") << "admin" << " mr  " << false;
        QTest::newRow("stored password of two characters") << "krotki" << "xy" << false;
        // The name is compared with its case, so "Admin" reaches the database and is refused
        // there.
        QTest::newRow("name in other case") << "Admin" << "mrowa" << true;
        QTest::newRow("wrong password") << "admin" << "mrowA" << true;
    }

    void refusedAttempt()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, asksDatabase);

        attempt(name, password);
        QVERIFY(login->isVisible());
        QVERIFY(login->info->isVisibleTo(login.get()));
        QCOMPARE(login->info->text(), "Niepoprawny login lub hasło");
        QVERIFY(login->pwd->text().isEmpty());
        QCOMPARE(login->user->text(), name);
        // After a refusal the name stays, selected and focused, so the user can retype it at once.
        QCOMPARE(login->user->selectedText(), name);
        QCOMPARE(login->focusWidget(), login->user);
        QCOMPARE(login->failedAttempts(), 1);
        QVERIFY(LoginState::current().login.isEmpty());
        // The login query is the only thing that opens DBFLogin.
        QCOMPARE(db().DBFLogin->isActive(), asksDatabase);
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void shortPasswordIsRefusedEvenWithoutDatabase()
    {
        // With no connection, the short password is still refused and counted, because that check
        // needs no query.
        db().disconnect();
        attempt("krotki", "xy");
        QCOMPARE(login->failedAttempts(), 1);
        QVERIFY(login->info->isVisibleTo(login.get()));
        // No query, so no database error either.
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void anyKeyHidesTheMessage()
    {
        attempt("admin", "zle haslo");
        QVERIFY(login->info->isVisibleTo(login.get()));
        // End changes no text but still hides the message, as any key does.
        QTest::keyClick(login->user, Qt::Key_End);
        QVERIFY(!login->info->isVisibleTo(login.get()));
        attempt("admin", "zle haslo");
        QVERIFY(login->info->isVisibleTo(login.get()));
        QTest::keyClicks(login->pwd, "m");
        QVERIFY(!login->info->isVisibleTo(login.get()));
    }

    void thirdFailureClosesAndDatabaseErrorDoesNotCount()
    {
        attempt("admin", "pierwsze");
        // An empty name counts as a failure just like a wrong password.
        attempt("", "drugie");
        QCOMPARE(login->failedAttempts(), 2);

        t->env().clearErrorLog();
        db().disconnect();
        // Correct credentials, but no connection: the database error is shown in a box, the
        // attempt is not counted and the inline message stays hidden.
        attempt("admin", "mrowa");
        QCOMPARE(login->failedAttempts(), 2);
        QVERIFY(login->isVisible());
        QVERIFY(!login->info->isVisibleTo(login.get()));
        QCOMPARE(login->focusWidget(), login->user);
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        QCOMPARE(MessageBoxTestHook::lastTitle(), "Błąd bazy danych");
        QVERIFY(t->env().readErrorLog().contains("[0000171808]"));

        QVERIFY(db().connect(t->location(), "SYSDBA", "masterkey"));
        type("admin", "trzecie");
        // The third failure goes through the button instead of Enter; it closes the window with
        // TooManyFailures.
        QTest::mouseClick(login->SpeedButton4, Qt::LeftButton);
        QVERIFY(!login->isVisible());
        QCOMPARE(login->loginResult(), Result::TooManyFailures);
        QVERIFY(LoginState::current().login.isEmpty());
    }

    void successfulLogin_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("description");

        QTest::newRow("built-in administrator") << "admin" << "mrowa" << "admin" << "mrowa" << "Administrator";
        // The fields take 20 characters; whatever is typed beyond is lost.
        QTest::newRow("twenty characters each")
            << "Kierownik Działu Kadr i Płac" << "Zażółć gęślą jaźń 123"
            << "Kierownik Działu Kad" << "Zażółć gęślą jaźń 12" << "Kierownik";
        // The trailing blanks must survive into both the login and the password copy.
        QTest::newRow("password with trailing blanks") << "spacje" << "abc  " << "spacje" << "abc  "
                                                       << "Hasło z odstępami";
    }

    void successfulLogin()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, description);

        // Set beforehand so that the step can check that showing the window cleared it.
        LoginState::current().description = "poprzedni";
        // Hidden because execLogin shows it modally, and the script acts once it is the active
        // modal window named fLogin.
        login->hide();
        ModalScript script;
        script.on("fLogin", [&](QWidget *) {
            // Showing the window forgets the previous user's description.
            QVERIFY(LoginState::current().description.isEmpty());
            // A failed attempt first shows that an earlier failure does not stop a later success.
            attempt("admin", "zle");
            type(typedName, typedPassword);
            QTest::mouseClick(login->SpeedButton4, Qt::LeftButton);
        });
        script.start();
        // execLogin runs its own event loop and returns when the window closes; the script's step
        // runs inside that loop.
        const Result result = login->execLogin(false);
        QVERIFY(script.finish());

        QCOMPARE(result, Result::LoggedIn);
        const LoginState &state = LoginState::current();
        QCOMPARE(state.login, name);
        QCOMPARE(state.description, description);
        // The copies hold the name and password as accepted, which for the twenty-character row
        // means the truncated text.
        QCOMPARE(state.loginCopy, name);
        QCOMPARE(state.passwordCopy, password);
    }

    void firstStartHints_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::newRow("first start") << true;
        QTest::newRow("later starts") << false;
    }

    void firstStartHints()
    {
        QFETCH(bool, requested);
        login->hide();
        // Starts as the opposite of the expected answer, so a step that never runs fails the final
        // comparison.
        bool hintsShown = !requested;
        ModalScript script;
        script.on("fLogin", [&](QWidget *) {
            // Both hints must show together on a first start and stay hidden otherwise, while
            // their texts are set either way.
            hintsShown = login->info1->isVisible() && login->info2->isVisible();
            QCOMPARE(login->info1->isVisible(), login->info2->isVisible());
            QCOMPARE(login->info1->text(), "domyślnie: admin");
            QCOMPARE(login->info2->text(), "domyślnie: mrowa");
            QTest::keyClick(login->user, Qt::Key_Escape);
        });
        script.start();
        // Escape in the name field ends the window as cancelled in both rows.
        QCOMPARE(login->execLogin(requested), Result::Cancelled);
        QVERIFY(script.finish());
        QCOMPARE(hintsShown, requested);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
