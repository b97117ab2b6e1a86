/*
 * Runs the database setup dialog, which has two tabs: a quick creation with default settings and
 * an advanced page. The advanced page can create a database at a chosen location or point the
 * program at an existing one. Creating runs in this order: validate, make a local path absolute,
 * clear an unfinished earlier attempt, and run the chosen script through a private
 * DatabaseCreator. It then stores the connection, dropping the new database if storing fails,
 * connects the data module and accepts. Opening validates, connects the data module, and stores
 * the connection, disconnecting again if storing fails. Each programmatic show refills the fields
 * from the data module's current connection. The two demo check boxes mirror each other, so either
 * one controls which script is used.
 */
#include "uManageDB.h"

#include "ui/FileChooser.h"
#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

const QString TfManageDB::kFileDialogTitle = QStringLiteral("Wskaż lokalizację pliku bazy danych");

namespace {

const QString kInfo = QStringLiteral("Informacja");
const QString kError = QStringLiteral("Błąd");
const QString kDemoText = QStringLiteral("Dołącz do bazy danych dane testowe (DEMO)");
const QString kUserHint = QStringLiteral("Nazwa użytkownika bazy dancyh");
const QString kPasswordHint = QStringLiteral("Hasło dostępu do bazy danych");
const QString kConfigureHint = QStringLiteral("Konfiguruj bazę");
const QString kDefaultUser = QStringLiteral("domyślnie:  SYSDBA");
const QString kDefaultPassword = QStringLiteral("domyślnie:  tarczowka");
// QFileDialog preselects the first filter, so both choosers start out showing all files.
const QStringList kFileFilters = {QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Baza danych (*.fdb)")};

const QString kWrongFormat =
    QStringLiteral("Sprawdź czy podana lokalizacja, użytkownik i hasło są poprawne. Sprawdź też czy zainstalowano i "
                   "uruchomiono serwer baz danych Firebird. Format lokalizacji, np. IP_SERWERA:C:\\katalog\\baza.fdb");

const QString kHelpText = QStringLiteral(
    "<p><b>Uwaga!</b> Plik bazy danych należy utworzyć na komputerze, który będzie pełnił rolę serwera baz "
    "danych, czyli na tym, na którym zainstalowano serwer Firebird.</p>"
    "<p>Na pozostałych komputerach jako lokalizację bazy podaj adres sieciowy lub nazwę serwera, dwukropek "
    "i ścieżkę do pliku bazy na serwerze, np. <i>192.168.1.10:/var/lib/Veltrano/Trenova/database/Trenova.fdb</i> "
    "albo <i>serwer:/var/lib/Veltrano/Trenova/database/Trenova.fdb</i>.</p>"
    "<p>Na samym serwerze wystarczy podać ścieżkę do pliku, np. "
    "<i>/var/lib/Veltrano/Trenova/database/Trenova.fdb</i>.</p>");

// Enter in a field must not fire a creation: speed buttons only.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    return FormParts::speedButton(parent, name, text, hint);
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &hint)
{
    return FormParts::edit(parent, name, 0, hint);
}

QLabel *makeLabel(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    return label;
}

// The user, password and location rows the creating and the opening group
// boxes share; the caller adds its own last row.
QGridLayout *connectionGrid(QWidget *box, QLineEdit *user, QLineEdit *password, QLineEdit *name, QPushButton *browse)
{
    // The grid is installed on the box itself. Its columns are label, field, default hint and
    // browse button, with column 2 stretching; rows 0 to 2 are filled here and row 3 is left to
    // the caller.
    auto *grid = new QGridLayout(box);
    grid->addWidget(makeLabel("Użytkownik", box), 0, 0);
    grid->addWidget(user, 0, 1);
    grid->addWidget(makeLabel(kDefaultUser, box), 0, 2, 1, 2);
    grid->addWidget(makeLabel("Hasło", box), 1, 0);
    grid->addWidget(password, 1, 1);
    grid->addWidget(makeLabel(kDefaultPassword, box), 1, 2, 1, 2);
    grid->addWidget(makeLabel("Nazwa i lokalizacja", box), 2, 0);
    grid->addWidget(name, 2, 1, 1, 2);
    grid->addWidget(browse, 2, 3);
    grid->setColumnStretch(2, 1);
    return grid;
}

}  // namespace

TfManageDB::TfManageDB(TmyDataBase &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName("fManageDB");
    setWindowTitle("Trenova");
    // A tool window with only a title and a close button, so there are no minimise or maximise
    // controls.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Both scripts are built once here. When demo data is chosen, MemoDemo is rebuilt at creation
    // time, so its dates follow the day of creation.
    Memo = DatabaseCreator::script(false);
    MemoDemo = DatabaseCreator::script(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    buildQuickPage();
    buildAdvancedPage();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // Each box sets the other. setChecked emits toggled only on a real change, so the pair settles
    // after one step instead of looping. SpeedButton1Click reads only cbAddDemoData2, so the quick
    // page's box works through this link.
    connect(cbAddDemoData1, &QCheckBox::toggled, cbAddDemoData2, &QCheckBox::setChecked);
    connect(cbAddDemoData2, &QCheckBox::toggled, cbAddDemoData1, &QCheckBox::setChecked);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfManageDB::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfManageDB::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfManageDB::SpeedButton2Click);
    connect(OpenSlowniki1, &QPushButton::clicked, this, &TfManageDB::OpenSlowniki1Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TfManageDB::SpeedButton5Click);
    // Both close buttons reject, so the caller sees an accepted dialog only after a creation or
    // opening that fully succeeded.
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton6, &QPushButton::clicked, this, &QDialog::reject);
}

TfManageDB::~TfManageDB() = default;

void TfManageDB::buildQuickPage()
{
    SzybkieZakladanie = new QWidget;
    SzybkieZakladanie->setObjectName("SzybkieZakladanie");
    PageControl1->addTab(SzybkieZakladanie, "  Szybkie zakładanie bazy   ");

    dbSource = new QLabel(SzybkieZakladanie);
    dbSource->setObjectName("dbSource");
    // Plain text shows the location literally, whatever characters it holds.
    dbSource->setTextFormat(Qt::PlainText);
    dbSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = dbSource->font();
    bold.setBold(true);
    dbSource->setFont(bold);

    SpeedButton3 = makeButton(SzybkieZakladanie, "SpeedButton3", "Stwórz bazę danych", kConfigureHint);
    cbAddDemoData1 = new QCheckBox(kDemoText, SzybkieZakladanie);
    cbAddDemoData1->setObjectName("cbAddDemoData1");
    SpeedButton4 = makeButton(SzybkieZakladanie, "SpeedButton4", "&Zamknij", "Anuluj zmiany");

    auto *layout = new QVBoxLayout(SzybkieZakladanie);
    layout->addWidget(makeLabel("Bieżąca lokalizacja bazy danych:", SzybkieZakladanie));
    layout->addWidget(dbSource);
    layout->addSpacing(12);
    layout->addWidget(makeLabel("Kliknij na przycisk poniżej by w szybki sposób założyć bazę danych z domyślnymi "
                                "ustawieniami:",
                                SzybkieZakladanie, true));
    auto *createRow = new QHBoxLayout;
    createRow->addWidget(SpeedButton3);
    createRow->addStretch();
    layout->addLayout(createRow);
    layout->addWidget(cbAddDemoData1);
    layout->addSpacing(12);
    layout->addWidget(makeLabel("Jeśli nie instalowano silnika baz danych Firebird i chcesz skorzystać z już "
                                "istniejącego (np. inne hasło dostępu do bazy danych) lub chcesz skonfigurować pracę "
                                "w sieci komputerowej skorzystaj z opcji zaawansowanych - patrz zakładka "
                                "\"Zaawansowane\"",
                                SzybkieZakladanie, true));
    layout->addStretch();
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(SpeedButton4);
    layout->addLayout(closeRow);
}

void TfManageDB::buildAdvancedPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, "    Zaawansowane   ");

    GroupBox1 = new QGroupBox(" Stwórz bazę na komputerze, który będzie serwerem baz danych: ", TabSheet2);
    GroupBox1->setObjectName("GroupBox1");
    crUser = makeEdit(GroupBox1, "crUser", kUserHint);
    crPassword = makeEdit(GroupBox1, "crPassword", kPasswordHint);
    crPassword->setEchoMode(QLineEdit::Password);
    crName = makeEdit(GroupBox1, "crName", "Miejscie gdzie zostanie umieszczony plik bazy danych.");
    OpenSlowniki1 = makeButton(GroupBox1, "OpenSlowniki1", "[...]",
                               "Wskaż lokalizację gdzie zostanie umieszczony plik bazy danych");
    SpeedButton1 = makeButton(GroupBox1, "SpeedButton1", "Stwórz bazę danych", kConfigureHint);
    cbAddDemoData2 = new QCheckBox(kDemoText, GroupBox1);
    cbAddDemoData2->setObjectName("cbAddDemoData2");

    QGridLayout *create = connectionGrid(GroupBox1, crUser, crPassword, crName, OpenSlowniki1);
    create->addWidget(cbAddDemoData2, 3, 1, 1, 2);
    create->addWidget(SpeedButton1, 3, 3);

    GroupBox2 = new QGroupBox(" Wskaż istniejącą bazę umieszczoną na serwerze baz danych: ", TabSheet2);
    GroupBox2->setObjectName("GroupBox2");
    opUser = makeEdit(GroupBox2, "opUser", kUserHint);
    opPassword = makeEdit(GroupBox2, "opPassword", kPasswordHint);
    opPassword->setEchoMode(QLineEdit::Password);
    opName = makeEdit(GroupBox2, "opName", "Nazwa i lokalizacja bazy danych na serwerze");
    SpeedButton5 = makeButton(GroupBox2, "SpeedButton5", "[...]", "Wskaż lokalizację istniejącej lokalnej bazy danych");
    SpeedButton2 = makeButton(GroupBox2, "SpeedButton2", "Otwórz istniejącą", kConfigureHint);

    QGridLayout *open = connectionGrid(GroupBox2, opUser, opPassword, opName, SpeedButton5);
    open->addWidget(SpeedButton2, 3, 3);

    RichEdit1 = new QTextEdit(TabSheet2);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setHtml(kHelpText);
    RichEdit1->setMinimumHeight(110);

    SpeedButton6 = makeButton(TabSheet2, "SpeedButton6", "&Zamknij", "Anuluj zmiany");

    auto *layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(RichEdit1, 1);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(SpeedButton6);
    layout->addLayout(closeRow);
}

void TfManageDB::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, for example restoring a minimised window.
    // Skipping them keeps what the user has typed and keeps the window where it is.
    if (!event->spontaneous()) {
        FormShow();
        // Centred on the screen like the message boxes.
        adjustSize();
        // screen() can be null before the window has been placed, so the primary screen is used
        // then; with neither, the window stays where it is.
        if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void TfManageDB::FormShow()
{
    // The create fields start empty (the name is refilled below), while the open fields show the
    // current connection so it can be reopened or corrected.
    crName->clear();
    crUser->clear();
    crPassword->clear();
    opName->setText(m_db.location);
    opUser->setText(m_db.user);
    opPassword->setText(m_db.password);
    // A location made only of blanks counts as none, so the placeholder is shown instead.
    dbSource->setText(TVtUtilities::trimmedLength(m_db.location) == 0 ? QStringLiteral("<brak>") : m_db.location);
    PageControl1->setCurrentWidget(SzybkieZakladanie);

    // These are the save chooser's starting folder and proposed name. They are reset on every
    // show, so a folder chosen earlier lasts only until the window is shown again.
    m_createDir = TVtUtilities::dataDirectory() + "/database";
    m_createFile = QStringLiteral("Trenova.fdb");
    crName->setText(m_createDir + "/" + m_createFile);
}

void TfManageDB::SpeedButton3Click()
{
    // The time-stamped name keeps repeated quick creations apart: at 14:05:09 the file is
    // db140509_Trenova.fdb under the data directory's database folder. Two creations within the
    // same second get the same name.
    crName->setText(TVtUtilities::dataDirectory() + "/database/db" + QTime::currentTime().toString("hhmmss")
                    + "_Trenova.fdb");
    // The quick page fills the advanced page's fields with the default credentials and then runs
    // the same creation, so that name stays visible in crName afterwards.
    crUser->setText("SYSDBA");
    crPassword->setText("tarczowka");
    SpeedButton1Click();
}

bool TfManageDB::validate(QLineEdit *name, QLineEdit *user, QLineEdit *password)
{
    QLineEdit *failed = nullptr;
    QString message;
    // The checks run in order and only the first failure is reported. The name needs at least
    // three characters after trimming, so "  ab " fails. The user and password are checked only
    // for being empty, so a single blank passes.
    if (TVtUtilities::trimmedLength(name->text()) < 3) {
        failed = name;
        message = "Nie wprowadzono nazwy i lokalizacji bazy. Popraw pole.";
    } else if (user->text().isEmpty()) {
        failed = user;
        message = "Nie podano nazwy użytkownika (domyślnie SYSDBA). Popraw pole.";
    } else if (password->text().isEmpty()) {
        failed = password;
        message = "Nie podano hasła do bazy danych (domyślnie tarczowka). Popraw pole.";
    }
    if (!failed)
        return true;
    TinfoForm::showInformation(kInfo, message);
    failed->setFocus();
    return false;
}

void TfManageDB::SpeedButton1Click()
{
    if (!validate(crName, crUser, crPassword))
        return;
    // A plain path is stored absolute: later starts may begin in any folder.
    const QString location = DatabaseCreator::isLocalLocation(crName->text())
                                 ? QFileInfo(crName->text()).absoluteFilePath()
                                 : crName->text();
    const QString user = crUser->text();
    const QString password = crPassword->text();
    // clearLeftover has already shown its own message when it returns false, so this simply stops.
    if (!clearLeftover(location, user, password))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The demonstration is dated from the day it is made.
    if (cbAddDemoData2->isChecked())
        MemoDemo = DatabaseCreator::demoScript(QDate::currentDate());
    // m_creator works on its own connection, so the data module keeps its old connection until the
    // creation has been stored.
    const bool created = m_creator.run(location, user, password, cbAddDemoData2->isChecked() ? MemoDemo : Memo);
    QApplication::restoreOverrideCursor();

    if (!created) {
        // Only a local file can be seen from here; for a server location the
        // general message is the useful one.
        if (QFileInfo::exists(location))
            showError("Nie udało się utworzyć bazy danych. Baza prawdopodobnie już istnieje. Sprawdź również czy "
                      "nazwa użytkownika i hasło zostały wprowadzone poprawnie. Sprawdź też czy na pewno "
                      "zainstalowano serwer Firebird i czy został on uruchomiony.");
        else
            showError("Nie udało się utworzyć bazy danych. " + kWrongFormat);
        return;
    }
    // Storing comes before connecting, so the data module is never left on a database the saved
    // settings do not name.
    if (!storeConnection(location, user, password)) {
        // Nobody would be pointed at the new database, and it would block
        // the next attempt under the same name.
        const bool removed = m_creator.discard();
        // The message names the configuration file and says whether the new database was removed;
        // if not, its location is given so the user can remove it.
        showError(DbMessages::storeNotWritable(AppPaths::configFile()) + (removed ? QStringLiteral(" Utworzona baza danych została usunięta.")
                                              : QStringLiteral(" Utworzonej bazy danych %1 nie udało się usunąć.")
                                                    .arg(location)));
        return;
    }
    // The connect result is not checked. The creation and the store have already succeeded, and
    // the caller judges success by connecting from the store.
    m_db.connect(location, user, password);
    TinfoForm::showInformation(kInfo, "Baza danych została utworzona. Możesz rozpocząć już pracę z programem.");
    accept();
}

bool TfManageDB::clearLeftover(const QString &location, const QString &user, const QString &password)
{
    // examine may need to reach the database server, hence the wait cursor; it is restored before
    // any message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatabaseCreator::Existing existing = DatabaseCreator::examine(location, user, password);
    QApplication::restoreOverrideCursor();
    // Nothing and Complete let the creation go on; an Unreadable file stops it with a message;
    // Unfinished falls through to the question below.
    switch (existing.kind) {
    case DatabaseCreator::Existing::Nothing:
    case DatabaseCreator::Existing::Complete:
        // A complete one the creation refuses with its own message.
        return true;
    case DatabaseCreator::Existing::Unreadable:
        showError(QStringLiteral("Nie utworzono bazy danych: %1 już istnieje i nie daje się otworzyć jako baza danych "
                                 "(%2). Usuń ten plik albo podaj inną nazwę.")
                      .arg(location, existing.error));
        return false;
    case DatabaseCreator::Existing::Unfinished:
        break;
    }
    // Declining returns false without any further message, so the creation is quietly abandoned.
    if (!TquestionForm::ask(kInfo, DatabaseCreator::unfinishedText(location, existing.missing)
                                       + QStringLiteral(" Czy usunąć ją i utworzyć bazę danych od nowa?")))
        return false;
    QString why;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool removed = DatabaseCreator::removeUnfinished(location, user, password, &why);
    QApplication::restoreOverrideCursor();
    // On a successful removal this returns true and the creation goes on at the same location.
    if (!removed)
        showError(QStringLiteral("Nie udało się usunąć niedokończonej bazy danych %1: %2").arg(location, why));
    return removed;
}

bool TfManageDB::storeConnection(const QString &location, const QString &user, const QString &password)
{
    // Copies taken before the call let a failed store put back location, user and password, so the
    // data module's texts keep matching what is stored.
    const QString oldLocation = m_db.location, oldUser = m_db.user, oldPassword = m_db.password;
    if (m_db.rememberConnection(location, user, password))
        return true;
    m_db.location = oldLocation;
    m_db.user = oldUser;
    m_db.password = oldPassword;
    return false;
}

void TfManageDB::SpeedButton2Click()
{
    if (!validate(opName, opUser, opPassword))
        return;
    // Unlike creation, opening uses the location exactly as typed, without making a local path
    // absolute.
    const QString location = opName->text();
    const QString user = opUser->text();
    const QString password = opPassword->text();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opening connects the data module directly; on failure, the data module's own last connect
    // message is what the user sees.
    const bool connected = m_db.connect(location, user, password);
    QApplication::restoreOverrideCursor();

    if (!connected) {
        showError(m_db.lastConnectMessage());
        return;
    }
    if (!storeConnection(location, user, password)) {
        // The start-up connects from the store, so a connection that is not
        // stored does not count.
        m_db.disconnect();
        showError(DbMessages::storeNotWritable(AppPaths::configFile()));
        return;
    }
    accept();
}

// Every failure message goes through the same information box under the error title.
void TfManageDB::showError(const QString &message) { TinfoForm::showInformation(kError, message); }

void TfManageDB::OpenSlowniki1Click()
{
    // The chooser starts in the last chosen folder, proposing the last chosen file name; both come
    // from FormShow until the user picks a file.
    QFileDialog chooser(this, kFileDialogTitle, m_createDir);
    chooser.setObjectName("SaveDialog1");
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // Creation refuses an existing file anyway; asking to replace it would
    // promise something that cannot happen.
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setNameFilters(kFileFilters);
    // defaultSuffix appends .fdb to a name typed without a suffix, so "firma" becomes "firma.fdb".
    chooser.setDefaultSuffix("fdb");
    chooser.selectFile(m_createFile);
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(chooser.selectedFiles().constFirst());
    // Kept so that reopening the chooser starts at the same place, until the next show resets it.
    m_createDir = chosen.absolutePath();
    m_createFile = chosen.fileName();
    // Native separators make the path show with backslashes on Windows and unchanged elsewhere.
    crName->setText(QDir::toNativeSeparators(chosen.absoluteFilePath()));
}

void TfManageDB::SpeedButton5Click()
{
    const QFileInfo current(opName->text());
    // The chooser starts in the typed location's folder when that folder exists locally. A server
    // location such as "serwer:/path" usually names no local folder, so the chooser falls back to
    // the data directory's database folder.
    const QString start = !opName->text().isEmpty() && current.absoluteDir().exists()
                              ? current.absolutePath()
                              : TVtUtilities::dataDirectory() + "/database";
    QFileDialog chooser(this, kFileDialogTitle, start);
    chooser.setObjectName("OpenDialog1");
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters(kFileFilters);
    chooser.setDefaultSuffix("fdb");
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    // Only an existing file can be chosen here, and the path replaces the typed location exactly
    // as selected.
    opName->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
}
