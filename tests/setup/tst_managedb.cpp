// The database setup window, driven as a user: fields typed, buttons and
// tabs clicked, messages read through the message-box hook.

#include "ui/uMessageBoxes.h"
#include "data/ConnectionStore.h"
#include "data/TmyDataBase.h"
#include "setup/uManageDB.h"
#include "support/MessageBoxTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"
#include "support/UserSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Types a location, user and password into the fields of one group of the
// window: prefix "cr" creates, "op" opens.
void fillConnection(QWidget *window, const QString &prefix, const QString &name, const QString &user,
                    const QString &password)
{
    // The prefix selects a field group, so "cr" yields crName, crUser, crPassword; the fields are
    // filled in the order name, user, password.
    typeInto(child<QLineEdit>(window, prefix + "Name"), name);
    typeInto(child<QLineEdit>(window, prefix + "User"), user);
    typeInto(child<QLineEdit>(window, prefix + "Password"), password);
}

// These texts are compared whole against what the message-box hook records, so any change of
// wording in the window fails the tests.
const QString kNameMessage = QStringLiteral("Nie wprowadzono nazwy i lokalizacji bazy. Popraw pole.");
const QString kUserMessage = QStringLiteral("Nie podano nazwy użytkownika (domyślnie SYSDBA). Popraw pole.");
const QString kPasswordMessage =
    QStringLiteral("Nie podano hasła do bazy danych (domyślnie tarczowka). Popraw pole.");
const QString kCreated =
    QStringLiteral("Baza danych została utworzona. Możesz rozpocząć już pracę z programem.");
const QString kAlreadyExists = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Baza prawdopodobnie już istnieje. Sprawdź również czy nazwa użytkownika "
    "i hasło zostały wprowadzone poprawnie. Sprawdź też czy na pewno zainstalowano serwer Firebird i czy został on "
    "uruchomiony.");
const QString kCannotCreate = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Sprawdź czy podana lokalizacja, użytkownik i hasło są poprawne. Sprawdź "
    "też czy zainstalowano i uruchomiono serwer baz danych Firebird. Format lokalizacji, np. "
    "IP_SERWERA:C:\\katalog\\baza.fdb");

// Returns whatever ConnectionStore::read filled in; the result of the read is ignored, so a
// missing store is seen through the fields compared by the callers.
ConnectionStore::Parameters stored()
{
    ConnectionStore::Parameters params;
    ConnectionStore::read(params, nullptr);
    return params;
}

// Returns -1 when the query gives no result or not exactly one row, which keeps a failed query
// apart from an empty table (0).
qint64 countEmployees(TmyDataBase &db)
{
    auto rows = db.helperQuery("SELECT COUNT(*) FROM PRACOWNICY", {}, 1);
    return rows && rows->rowCount() == 1 ? rows->integer(0, 0) : -1;
}

// Lists only regular, non-hidden files of the database folder; the tests use an empty list to
// prove nothing was created there.
QStringList databaseFiles(const QString &dataDir)
{
    return QDir(dataDir + "/database").entryList(QDir::Files);
}

}  // namespace

class TestManageDB : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheCurrentConnection_data();
    void showsTheCurrentConnection();
    void alwaysOpensOnTheQuickPage();
    void demoCheckBoxesStayEqual();
    void validation_data();
    void validation();
    void blankUserIsAccepted();
    void quickCreationWithDemoData();
    void failedCreationKeepsTheStore_data();
    void failedCreationKeepsTheStore();
    void unfinishedDatabaseIsNamedAndRemovedOnRequest_data();
    void unfinishedDatabaseIsNamedAndRemovedOnRequest();
    void openExistingConnectsAndStores();
    void unsavedConnectionKeepsTheWindowOpen_data();
    void unsavedConnectionKeepsTheWindowOpen();
    void openFailureNamesItsCause_data();
    void openFailureNamesItsCause();
    void fileChoosersFillTheFields();

private:
    // All four members are rebuilt in init for every test row, so no window, connection or store
    // state carries from one row to the next.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TmyDataBase> m_db;
    std::unique_ptr<MessageBoxHookScope> m_hook;
    std::unique_ptr<TfManageDB> m_window;
};

// The data module is built before the window, which takes it by reference, and the hook before the
// window, so messages from its first show are recorded.
void TestManageDB::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_db = std::make_unique<TmyDataBase>();
    m_hook = std::make_unique<MessageBoxHookScope>();
    m_window = std::make_unique<TfManageDB>(*m_db);
}

// Hook failures are checked while everything still lives; the window goes before the data module
// it refers to, and the environment last.
void TestManageDB::cleanup()
{
    QVERIFY(m_hook->failures().isEmpty());
    m_window.reset();
    m_hook.reset();
    m_db.reset();
    m_env.reset();
}

void TestManageDB::showsTheCurrentConnection_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shown");
    // A stored location is shown verbatim; an empty or blank-only one is shown as "<brak>", while
    // the opName field keeps the raw text.
    QTest::newRow("stored location") << "serwer:/var/lib/Veltrano/Trenova/database/Trenova.fdb"
                                     << "serwer:/var/lib/Veltrano/Trenova/database/Trenova.fdb";
    QTest::newRow("no location") << "" << "<brak>";
    QTest::newRow("blank location") << "   " << "<brak>";
}

void TestManageDB::showsTheCurrentConnection()
{
    QFETCH(QString, location);
    QFETCH(QString, shown);
    // The data module's fields are set before show, so the label and the "op" fields are filled
    // from them when the window appears.
    m_db->location = location;
    m_db->user = "SYSDBA";
    m_db->password = "tajne";

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QCOMPARE(child<QLabel>(m_window.get(), "dbSource")->text(), shown);
    QCOMPARE(child<QLineEdit>(m_window.get(), "opName")->text(), location);
    QCOMPARE(child<QLineEdit>(m_window.get(), "opUser")->text(), QStringLiteral("SYSDBA"));
    QCOMPARE(child<QLineEdit>(m_window.get(), "opPassword")->text(), QStringLiteral("tajne"));
    QCOMPARE(child<QLineEdit>(m_window.get(), "opPassword")->echoMode(), QLineEdit::Password);
}

void TestManageDB::alwaysOpensOnTheQuickPage()
{
    // The watchdog reports whether a modal window was left hanging; it is checked after both runs.
    ModalWatchdog watchdog;
    QWidget *window = m_window.get();
    auto *pages = child<QTabWidget>(window, "PageControl1");
    const QString defaultName = m_env->dataDir() + "/database/Trenova.fdb";

    // First run: the handler switches page, types into all three creation fields and presses
    // SpeedButton6, which ends exec as rejected without storing anything.
    onNextModalWindow([&](QWidget *) {
        openPage(window, 1);
        typeInto(child<QLineEdit>(window, "crUser"), "kierownik");
        typeInto(child<QLineEdit>(window, "crPassword"), "tajne");
        typeInto(child<QLineEdit>(window, "crName"), "/tmp/inna.fdb");
        click(window, "SpeedButton6");
    });
    // exec blocks until the handler's click ends the modal loop.
    const int firstRun = m_window->exec();

    QString pageOnSecondShow, userOnSecondShow, passwordOnSecondShow, nameOnSecondShow;
    // Second run records the page and fields as shown, then leaves with SpeedButton4; what was
    // typed in the first run must be gone.
    onNextModalWindow([&](QWidget *) {
        pageOnSecondShow = pages->currentWidget()->objectName();
        userOnSecondShow = child<QLineEdit>(window, "crUser")->text();
        passwordOnSecondShow = child<QLineEdit>(window, "crPassword")->text();
        nameOnSecondShow = child<QLineEdit>(window, "crName")->text();
        click(window, "SpeedButton4");
    });
    const int secondRun = m_window->exec();

    QVERIFY(!watchdog.fired());
    QCOMPARE(firstRun, int(QDialog::Rejected));
    QCOMPARE(secondRun, int(QDialog::Rejected));
    QCOMPARE(pageOnSecondShow, QStringLiteral("SzybkieZakladanie"));
    QCOMPARE(userOnSecondShow, QString());
    QCOMPARE(passwordOnSecondShow, QString());
    // Only the location returns to a default, built from the data folder; user and password come
    // back empty.
    QCOMPARE(nameOnSecondShow, defaultName);
    QVERIFY(!ConnectionStore::exists());
    QVERIFY(m_hook->records().isEmpty());
}

// The two demo-data boxes, one per page, mirror each other in both directions: ticking either sets
// both, and ticking again clears both.
void TestManageDB::demoCheckBoxesStayEqual()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *quick = child<QCheckBox>(m_window.get(), "cbAddDemoData1");
    auto *advanced = child<QCheckBox>(m_window.get(), "cbAddDemoData2");

    tick(m_window.get(), "cbAddDemoData1");
    QVERIFY(quick->isChecked());
    QVERIFY(advanced->isChecked());

    openPage(m_window.get(), 1);
    tick(m_window.get(), "cbAddDemoData2");
    QVERIFY(!advanced->isChecked());
    QVERIFY(!quick->isChecked());
}

void TestManageDB::validation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prefix");  // "cr" or "op"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");

    // The data function runs before init, when m_env does not exist yet, so the data folder is
    // written as a placeholder that validation() replaces.
    const QString good = "<data>/database/nowa.fdb";
    // Each case is made for both buttons: SpeedButton1 with the "cr" fields and SpeedButton2 with
    // the "op" fields; row names read like "cr: empty user".
    for (const auto &[button, prefix] : {std::pair{"SpeedButton1", "cr"}, std::pair{"SpeedButton2", "op"}}) {
        auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QString("%1: %2").arg(prefix, what)));
        };
        // Two characters are too short for a location; with blanks around them, "  ab  " trims to
        // "ab" and is still rejected, so the length is checked after trimming.
        row("two-character location") << button << prefix << "ab" << "SYSDBA" << "x" << kNameMessage << "Name";
        row("blanks around two characters")
            << button << prefix << "  ab  " << "SYSDBA" << "x" << kNameMessage << "Name";
        row("empty user") << button << prefix << good << "" << "x" << kUserMessage << "User";
        row("empty password") << button << prefix << good << "SYSDBA" << "" << kPasswordMessage << "Password";
        // With all three fields wrong, only the name message is expected, one record, so the
        // location is checked before user and password.
        row("location checked first") << button << prefix << "ab" << "" << "" << kNameMessage << "Name";
    }
}

void TestManageDB::validation()
{
    QFETCH(QString, button);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // An empty location has no placeholder and stays unchanged by the replace.
    name.replace("<data>", m_env->dataDir());

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), prefix, name, user, password);
    click(m_window.get(), button);

    const auto records = m_hook->records();
    // A rejected field gives exactly one information box; the window stays open with focus on that
    // field, and no store, connection or database file appears.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].kind, MessageBoxTestHook::Kind::Information);
    QCOMPARE(records[0].title, QStringLiteral("Informacja"));
    QCOMPARE(records[0].text, message);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->focusWidget(), child<QLineEdit>(m_window.get(), prefix + field));
    QVERIFY(!ConnectionStore::exists());
    QVERIFY(!m_db->isConnected());
    QVERIFY(databaseFiles(m_env->dataDir()).isEmpty());
}

// A single blank as user passes, unlike the empty user in validation(), so the user check does not
// trim.
void TestManageDB::blankUserIsAccepted()
{
    const QString file = m_env->dataDir() + "/database/pusta.fdb";
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), QStringLiteral("cr"), file, " ", "x");
    click(m_window.get(), "SpeedButton1");

    // The check passed and the creation ran: the log names the new file.
    QVERIFY(m_env->readErrorLog().contains("[0000172004]  new database: " + file));
    const auto records = m_hook->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kCreated);
    // Without the demonstration box the schema comes empty.
    QVERIFY(m_db->isConnected());
    // Without demo data the employee table is empty, while the demo-data creations below expect 13
    // rows.
    QCOMPARE(countEmployees(*m_db), 0);
}

void TestManageDB::quickCreationWithDemoData()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Ticking the box on the quick page makes the creation fill in demo data.
    tick(m_window.get(), "cbAddDemoData1");

    // The time is read before the click so that the timestamp in the new file's name can be
    // bounded from below.
    const QTime before = QTime::currentTime();
    click(m_window.get(), "SpeedButton3");

    const auto records = m_hook->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("Informacja"));
    QCOMPARE(records[0].text, kCreated);
    QVERIFY(!m_window->isVisible());

    const QStringList files = databaseFiles(m_env->dataDir());
    QCOMPARE(files.size(), 1);
    // The one new file must be named db, six digits, then _Trenova.fdb; the digits are read as
    // hhmmss.
    const auto match = QRegularExpression("^db(\\d{6})_Trenova\\.fdb$").match(files[0]);
    QVERIFY2(match.hasMatch(), qPrintable(files[0]));
    const QTime named = QTime::fromString(match.captured(1), "hhmmss");
    QVERIFY(named.isValid());
    // Seconds from the click to the time in the name, across midnight too.
    const int offset = (before.secsTo(named) + 86400) % 86400;
    // The name may lie at most two seconds after the click.
    QVERIFY2(offset <= 2, qPrintable(QString("named %1, clicked %2").arg(named.toString(), before.toString())));

    const QString file = m_env->dataDir() + "/database/" + files[0];
    // Quick creation takes no typed credentials; the data module gets the new file with SYSDBA and
    // tarczowka.
    QCOMPARE(m_db->location, file);
    QCOMPARE(m_db->user, QStringLiteral("SYSDBA"));
    QCOMPARE(m_db->password, QStringLiteral("tarczowka"));
    QVERIFY(m_db->isConnected());
    QCOMPARE(countEmployees(*m_db), 13);

    const ConnectionStore::Parameters params = stored();
    QCOMPARE(params.location, file);
    QCOMPARE(params.user, QStringLiteral("SYSDBA"));
    QCOMPARE(params.password, QStringLiteral("tarczowka"));
    // A separate data module connecting from the store shows that the stored parameters work on
    // their own, not only through m_db's fields.
    TmyDataBase fresh;
    QCOMPARE(fresh.connectFromStore(true), int(TmyDataBase::Connected));
    QCOMPARE(countEmployees(fresh), 13);
}

void TestManageDB::failedCreationKeepsTheStore_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("over an existing database") << true << kAlreadyExists;
    QTest::newRow("folder missing") << false << kCannotCreate;
}

void TestManageDB::failedCreationKeepsTheStore()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, message);
    // One row targets a file that already holds a database; the other a folder that does not
    // exist.
    const QString file = fileExists ? m_env->dataDir() + "/database/istniejaca.fdb"
                                    : m_env->dataDir() + "/brak/nowa.fdb";
    qint64 sizeBefore = -1;
    if (fileExists) {
        // The existing database is created with content that is later expected to hold 13
        // employees.
        QVERIFY(m_env->createDatabase(file, true));
        sizeBefore = QFileInfo(file).size();
    }
    // An older connection is both stored and loaded into m_db, so the test can show that a failed
    // creation replaces neither.
    const ConnectionStore::Parameters old{m_env->path("stara.fdb"), "SYSDBA", "stare"};
    QVERIFY(ConnectionStore::write(old));
    m_db->location = old.location;
    m_db->user = old.user;
    m_db->password = old.password;

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), QStringLiteral("cr"), file, "SYSDBA", "masterkey");
    click(m_window.get(), "SpeedButton1");

    const auto records = m_hook->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("Błąd"));
    QCOMPARE(records[0].text, message);
    QVERIFY(m_window->isVisible());
    // The failure must also reach the error log.
    QVERIFY(m_env->readErrorLog().contains("[0000972118]  log:2 "));
    const ConnectionStore::Parameters after = stored();
    QCOMPARE(after.location, old.location);
    QCOMPARE(after.password, old.password);
    QCOMPARE(m_db->location, old.location);
    QVERIFY(!m_db->isConnected());
    if (fileExists) {
        // Same size and 13 employees after reconnecting show that the existing database was left
        // untouched.
        QCOMPARE(QFileInfo(file).size(), sizeBefore);
        QVERIFY(m_db->connect(file, "SYSDBA", "masterkey"));
        QCOMPARE(countEmployees(*m_db), 13);
    }
}

void TestManageDB::unfinishedDatabaseIsNamedAndRemovedOnRequest_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<bool>("remove");
    QTest::newRow("file, removed") << false << true;
    QTest::newRow("file, kept") << false << false;
    QTest::newRow("server, dropped") << true << true;
}

// A creation cut off half-way left a database without its procedure at the
// location: the window names it and what it lacks, removes it only when
// the user says so, and then creates the database there.
void TestManageDB::unfinishedDatabaseIsNamedAndRemovedOnRequest()
{
    QFETCH(bool, onServer);
    QFETCH(bool, remove);
    // The server row runs only when a test server is configured.
    if (onServer)
        SKIP_WITHOUT_TEST_SERVER();
    const QString location = onServer ? TestServer::newLocation("pozostalosc")
                                      : m_env->dataDir() + "/database/pozostalosc.fdb";
    const QString user = onServer ? TestServer::user() : QStringLiteral("SYSDBA");
    const QString password = onServer ? TestServer::password() : QStringLiteral("masterkey");
    // The unfinished database is made first, and examine must confirm it as unfinished before the
    // window is involved.
    QVERIFY(createUnfinishedDatabase(location, user, password));
    QCOMPARE(DatabaseCreator::examine(location, user, password).kind, DatabaseCreator::Existing::Unfinished);
    const ConnectionStore::Parameters old{m_env->path("stara.fdb"), "SYSDBA", "stare"};
    QVERIFY(ConnectionStore::write(old));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), QStringLiteral("cr"), location, user, password);
    // The answer is queued before the click because the question is asked during the click.
    MessageBoxTestHook::queueAnswer(remove);
    click(m_window.get(), "SpeedButton1");

    const auto records = m_hook->records();
    QVERIFY(!records.isEmpty());
    QCOMPARE(records[0].kind, MessageBoxTestHook::Kind::Question);
    // The question must name the location, call the database unfinished, name the missing
    // procedure and ask whether to remove it.
    QVERIFY2(records[0].text.contains(location) && records[0].text.contains("niedokończona")
                 && records[0].text.contains("GET_KEY") && records[0].text.contains("usunąć"),
             qPrintable(records[0].text));
    const DatabaseCreator::Existing after = DatabaseCreator::examine(location, user, password);
    if (remove) {
        // After removal the creation proceeds: a second message reports success, the database is
        // complete, and its location is stored.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].text, kCreated);
        QCOMPARE(after.kind, DatabaseCreator::Existing::Complete);
        QVERIFY(m_db->isConnected());
        QCOMPARE(stored().location, location);
        QVERIFY(m_env->readErrorLog().contains("unfinished database dropped: " + location));
        if (onServer) {
            // The window's creator keeps the new database open until it goes.
            m_window.reset();
            // With the window gone, the data module's connection is closed too, so a separate
            // attachment can drop the server database the test made.
            m_db->disconnect();
            fb::Attachment att;
            att.attach(location, user, password);
            att.dropDatabase();
        }
    } else {
        // Declining stops the creation: one message only, the database still lacks exactly
        // GET_KEY, and the old store remains.
        QCOMPARE(records.size(), 1);
        QVERIFY(m_window->isVisible());
        QCOMPARE(after.kind, DatabaseCreator::Existing::Unfinished);
        QCOMPARE(after.missing, QStringList{"GET_KEY"});
        QCOMPARE(stored().location, old.location);
        QVERIFY(!m_db->isConnected());
    }
}

void TestManageDB::openExistingConnectsAndStores()
{
    const QString file = m_env->path("firma.fdb");
    // The database to open is created beforehand with content counted as 13 employees below.
    QVERIFY(m_env->createDatabase(file, true));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), QStringLiteral("op"), file, "SYSDBA", "masterkey");
    click(m_window.get(), "SpeedButton2");

    // A successful open shows no message at all and closes the window.
    QVERIFY(m_hook->records().isEmpty());
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_db->isConnected());
    QCOMPARE(m_db->location, file);
    QCOMPARE(countEmployees(*m_db), 13);
    const ConnectionStore::Parameters params = stored();
    QCOMPARE(params.location, file);
    QCOMPARE(params.user, QStringLiteral("SYSDBA"));
    QCOMPARE(params.password, QStringLiteral("masterkey"));
}

void TestManageDB::unsavedConnectionKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("quick creation") << "SpeedButton3";
    QTest::newRow("creation") << "SpeedButton1";
    QTest::newRow("open existing") << "SpeedButton2";
}

void TestManageDB::unsavedConnectionKeepsTheWindowOpen()
{
    QFETCH(QString, button);
    const QString existing = m_env->path("firma.fdb");
    // Only the open path needs an existing database; the creation paths must make their own.
    if (button == "SpeedButton2")
        QVERIFY(m_env->createDatabase(existing, false));
    // A folder where the store's file belongs: it cannot be written.
    QVERIFY(QDir().mkpath(m_env->configFile()));
    // A known location lets the test show that a failure to store does not replace it.
    m_db->location = "stara.fdb";

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Quick creation works from the first page and needs no typed fields.
    if (button != "SpeedButton3") {
        openPage(m_window.get(), 1);
        fillConnection(m_window.get(), button == "SpeedButton1" ? "cr" : "op",
                       button == "SpeedButton1" ? m_env->dataDir() + "/database/nowa.fdb" : existing, "SYSDBA", "x");
    }
    click(m_window.get(), button);

    const auto records = m_hook->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("Błąd"));
    // The error must name the configuration file that could not be written.
    QVERIFY2(records[0].text.contains(m_env->configFile()), qPrintable(records[0].text));
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_db->isConnected());
    QCOMPARE(m_db->location, QStringLiteral("stara.fdb"));
    // Nothing is left that the next attempt would trip over.
    QCOMPARE(databaseFiles(m_env->dataDir()), QStringList());
    // Hidden files are listed too, which databaseFiles leaves out.
    QCOMPARE(QDir(m_env->dataDir() + "/database").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestManageDB::openFailureNamesItsCause_data()
{
    QTest::addColumn<bool>("storeBlocked");
    QTest::newRow("database file missing") << false;
    QTest::newRow("configuration store not writable") << true;
}

void TestManageDB::openFailureNamesItsCause()
{
    QFETCH(bool, storeBlocked);
    // In the missing-file row the file is never created; in the blocked row it exists and only the
    // store fails.
    const QString file = m_env->dataDir() + "/database/" + (storeBlocked ? "baza.fdb" : "nie_ma.fdb");
    if (storeBlocked) {
        QVERIFY(m_env->createDatabase(file, false));
        QVERIFY(QDir().mkpath(m_env->configFile()));  // a folder where the store's file belongs
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);
    fillConnection(m_window.get(), QStringLiteral("op"), file, "SYSDBA", "masterkey");
    click(m_window.get(), "SpeedButton2");

    const auto records = m_hook->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("Błąd"));
    // Expected texts come from DbMessages for the specific cause, so each row checks that its own
    // cause is reported.
    QCOMPARE(records[0].text, storeBlocked
                                  ? DbMessages::storeNotWritable(m_env->configFile())
                                  : DbMessages::connectFailure(DbMessages::ConnectCause::FileMissing, file));
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_db->isConnected());
    // The store must not exist after a failed open, except in the blocked row, where its path was
    // made a folder.
    QVERIFY(!ConnectionStore::exists() || storeBlocked);
    // Neither a failed connect nor an unstored one replaces the connection
    // the data module had.
    QVERIFY(m_db->location.isEmpty());
}

void TestManageDB::fileChoosersFillTheFields()
{
    const QString folder = m_env->dataDir() + "/database";
    const QString existing = folder + "/firma.fdb";
    // An empty file gives the open chooser, which accepts only existing files, something to
    // accept.
    QFile touch(existing);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openPage(m_window.get(), 1);

    struct Chooser {
        QString title;
        QStringList filters;
        QString suffix;
        QFileDialog::AcceptMode acceptMode{};
        QFileDialog::FileMode fileMode{};
        QString directory;
    };
    // choose returns a handler that captures the Chooser by reference, so save and open must live
    // until their clicks return.
    auto choose = [](Chooser &seen, const QString &file) {
        return [&seen, file](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            // The chooser's settings are recorded before anything is typed, as they were when it
            // opened.
            seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(),
                    dialog->acceptMode(), dialog->fileMode(), dialog->directory().absolutePath()};
            // Typed into the chooser's name field: selecting through the
            // file list would race with the folder still being read.
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            // Without a name field the chooser is rejected so the click returns; the comparisons
            // below then fail.
            if (!name) {
                dialog->reject();
                return;
            }
            name->clear();
            QTest::keyClicks(name, file);
            // accept is called through the meta-object, by its slot name.
            QMetaObject::invokeMethod(dialog, "accept");
        };
    };
    const QStringList filters{"Wszystkie pliki (*.*)", "Baza danych (*.fdb)"};

    ModalWatchdog watchdog;
    Chooser save;
    // "nowa" has no suffix; the default suffix fdb completes it, so the creation field gets
    // folder/nowa.fdb.
    onNextModalWindow(choose(save, "nowa"));
    click(m_window.get(), "OpenSlowniki1");
    QCOMPARE(save.title, QStringLiteral("Wskaż lokalizację pliku bazy danych"));
    QCOMPARE(save.filters, filters);
    QCOMPARE(save.suffix, QStringLiteral("fdb"));
    QCOMPARE(save.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(save.directory, folder);
    QCOMPARE(child<QLineEdit>(m_window.get(), "crName")->text(), folder + "/nowa.fdb");

    Chooser open;
    // The open chooser gets the full name of the file made above, and the opening field must
    // receive its absolute path.
    onNextModalWindow(choose(open, "firma.fdb"));
    click(m_window.get(), "SpeedButton5");
    QCOMPARE(open.title, QStringLiteral("Wskaż lokalizację pliku bazy danych"));
    QCOMPARE(open.filters, filters);
    QCOMPARE(open.acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(open.fileMode, QFileDialog::ExistingFile);
    QCOMPARE(open.directory, folder);
    QCOMPARE(child<QLineEdit>(m_window.get(), "opName")->text(), existing);
    // Both choosers must have closed without the watchdog having to step in.
    QVERIFY(!watchdog.fired());
}

QTEST_MAIN(TestManageDB)
#include "tst_managedb.moc"
