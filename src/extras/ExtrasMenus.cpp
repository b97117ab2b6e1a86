/*
 * Wires the help menu's and the add-on menu's actions of the host window to dialogs and services,
 * and runs the add-on slots. The constructor creates the news, update and about dialogs as
 * children of the window and connects each action. The update dialog's settingsChanged and the
 * installer's toolsChanged both make the host rebuild the tool menu. Each slot's command comes
 * from TSettings through commandOf, which also fills in the maker's own tools for slots 0 and 1.
 * The archiving slot differs: for an embedded database it disconnects, waits for the tool to end
 * and connects again.
 */
#include "ExtrasMenus.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "ui/PlatformServices.h"
#include "ui/ModuleHost.h"
#include "ui/uMessageBoxes.h"
#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "extras/uAbout.h"
#include "extras/uNews.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressDialog>
#include <QSysInfo>

#ifndef TRENOVA_VERSION
// Used in the support mail's subject when the build does not define its own version.
#define TRENOVA_VERSION "2.3"
#endif

namespace {

// A location "host:path" is on a server; a plain path is the embedded engine's.
bool isEmbedded(const QString &location)
{
    // Examples: "db.fdb" has no colon (-1) and "/srv/db.fdb" starts with '/', so both count as
    // embedded; "server:/srv/db.fdb" has its colon at 6 and is a server location. A colon at
    // position 0 also counts as embedded.
    const int colon = int(location.indexOf(QLatin1Char(':')));
    return colon <= 0 || location.startsWith(QLatin1Char('/'));
}

}  // namespace

const QString ExtrasMenus::kArchiveForAdministrators = QStringLiteral(
    "Kopię bazy danych może wykonać i odtworzyć tylko administrator programu Trenova (użytkownik admin albo "
    "użytkownik z uprawnieniami administratora). Poproś go o wykonanie kopii.");

// Parented to the host window, so this object is destroyed with the window; host and db are held
// by reference and must outlive it.
ExtrasMenus::ExtrasMenus(ModuleHost &host, TmyDataBase &db) : QObject(host.window()), m_host(host), m_db(db)
{
    QWidget *main = host.window();
    news = std::make_unique<TfNews>(db, main);
    aktualizacja = std::make_unique<TfAktualizacja>(db, main);
    about = std::make_unique<TfAbout>(main);

    auto *aboutAction = new QAction(QStringLiteral("O prog&ramie"), main);
    aboutAction->setObjectName(QStringLiteral("Oprogramie1"));
    if (QMenu *help = host.menu(QStringLiteral("Pomoc1")))
        help->addAction(aboutAction);

    connect(aboutAction, &QAction::triggered, this, [this] { about->exec(); });
    connect(host.action("Pokanajwieszewiadomoci1"), &QAction::triggered, this, [this] { news->exec(); });
    connect(host.action("Sprawdaktualizacjprogramu1"), &QAction::triggered, this, [this] { aktualizacja->exec(); });
    connect(host.action("Pomoc2"), &QAction::triggered, this, &ExtrasMenus::openManual);
    connect(host.action("Pomoctechniczna1"), &QAction::triggered, this, &ExtrasMenus::sendSupportMail);
    // The installer's window is the host window; after an install its toolsChanged callback, set
    // on the next line, rebuilds the tool menu.
    connect(host.action("menuInstalujDodatki"), &QAction::triggered, this, [this] { installer.run(m_host.window()); });
    installer.toolsChanged = [this] { m_host.refreshToolMenu(); };
    connect(aktualizacja.get(), &TfAktualizacja::settingsChanged, this, [this] { m_host.refreshToolMenu(); });
    // One connection per slot, from "tool0" to "tool(ToolCount-1)"; the index is captured by
    // value, so each action runs its own slot.
    for (int i = 0; i < TSettings::ToolCount; ++i)
        connect(host.action(QStringLiteral("tool%1").arg(i)), &QAction::triggered, this, [this, i] { runTool(i); });
}

ExtrasMenus::~ExtrasMenus() = default;

QString ExtrasMenus::manualPath()
{
    return AppPaths::programDirectory() + QStringLiteral("/dokumentacja/Instrukcja obslugi.pdf");
}

QString ExtrasMenus::fixedToolPath(int slot)
{
    // The maker's two tools that come with the program.
    const QString dir = AppPaths::programDirectory() + QStringLiteral("/narzedzia/");
    // Slot 0 gives kalkulator-kosztow and every other slot gives terminarz-szkolen, so only 0 and
    // 1 are meant to be passed here.
    return dir + (slot == 0 ? QStringLiteral("kalkulator-kosztow") : QStringLiteral("terminarz-szkolen"));
}

QString ExtrasMenus::commandOf(int slot)
{
    TSettings &settings = TSettings::current();
    // An out-of-range slot gives an empty command, which runTool treats as an add-on that is not
    // installed.
    if (slot < 0 || slot >= TSettings::ToolCount)
        return {};
    TToolEntry &tool = settings.tools[size_t(slot)];
    // The "#" placeholder is replaced in the shared settings, not only in the returned text. For
    // slot 1 with dir "#", dir becomes the quoted path of terminarz-szkolen, and later calls
    // return that path unchanged.
    if ((slot == 0 || slot == 1) && tool.dir.trimmed() == QLatin1String("#"))
        tool.dir = quotedCommand(fixedToolPath(slot));
    return tool.dir;
}

void ExtrasMenus::openManual()
{
    const QString path = manualPath();
    // Checked first so that a missing manual gets its own message, apart from the case where the
    // manual exists but no PDF viewer starts.
    if (!QFileInfo(path).isFile()) {
        TinfoForm::showInformation(QStringLiteral("Uwaga"),
                                   QStringLiteral("Nie znaleziono instrukcji obsługi programu (%1). "
                                                  "Zainstaluj program ponownie.")
                                       .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!PlatformServices::openFile(path))
        TinfoForm::showInformation(QStringLiteral("Uwaga"),
                                   QStringLiteral("Nie udało się otworzyć instrukcji obsługi: w systemie nie ma "
                                                  "programu do przeglądania plików PDF albo nie dał się uruchomić. "
                                                  "Zainstaluj go i spróbuj ponownie albo otwórz instrukcję innym "
                                                  "programem. Instrukcja znajduje się w pliku:\n%1")
                                       .arg(QDir::toNativeSeparators(path)));
}

void ExtrasMenus::sendSupportMail()
{
    // The mail program's compose window does the rest. The texts go to
    // xdg-email as separate arguments and marked as UTF-8, so the subject
    // arrives whole, Polish letters included.
    const TSettings &settings = TSettings::current();
    const QString subject = QStringLiteral("Prośba o promoc techniczną (Trenova %1, %2, %3)")
                                .arg(QStringLiteral(TRENOVA_VERSION), QSysInfo::machineHostName(),
                                     QSysInfo::prettyProductName());
    const QString log = ErrorLog::filePath();
    const bool withLog = QFileInfo(log).isFile();
    // The arguments are --utf8, --subject and the subject, then --attach and the log only when the
    // log file exists, and last the support address as the recipient.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (withLog)
        arguments << QStringLiteral("--attach") << log;
    arguments << settings.email;
    if (PlatformServices::launch(QStringLiteral("xdg-email"), arguments))
        return;
    // What the mail would have held, so the user can write it some other way.
    QString text = QStringLiteral("Nie udało się otworzyć programu pocztowego (brak programu pocztowego albo nie dał "
                                  "się uruchomić). Napisz do pomocy technicznej na adres %1, w temacie: %2.")
                       .arg(settings.email, subject);
    if (withLog)
        text += QStringLiteral(" Dołącz do wiadomości log błędów z pliku:\n%1").arg(QDir::toNativeSeparators(log));
    TinfoForm::showInformation(QStringLiteral("Uwaga"), text);
}

void ExtrasMenus::runTool(int slot)
{
    // The archive slot goes its own way, with the administrator check and the release of the
    // database.
    if (slot == TSettings::ArchiveToolIndex) {
        runArchiveTool();
        return;
    }
    const QString command = commandOf(slot);
    // An empty command and a failed start get the same message, which names the slot's tool from
    // the settings.
    if (command.trimmed().isEmpty() || !PlatformServices::startDetached(command))
        TinfoForm::showInformation(QStringLiteral("Uwaga"),
                                   QStringLiteral("Nie udało się uruchomić dodatku „%1”. Sprawdź, czy jest "
                                                  "zainstalowany (menu Dodatki, Zainstaluj dodatek).")
                                       .arg(TSettings::current().tools[size_t(slot)].name));
}

void ExtrasMenus::runArchiveTool()
{
    // Checked before anything is started, so anyone else only sees kArchiveForAdministrators.
    if (!LoginState::current().hasRight(Rights::Administrator)) {
        TinfoForm::showInformation(QStringLiteral("Uwaga"), kArchiveForAdministrators);
        return;
    }
    // Split like a shell command line, so the program and its arguments can be handed to QProcess;
    // an empty or blank command does nothing.
    QStringList parts = QProcess::splitCommand(commandOf(TSettings::ArchiveToolIndex));
    if (parts.isEmpty())
        return;
    const QString program = parts.takeFirst();
    // Only a connected embedded database has to be released. A server database, or no connection
    // at all, lets the tool run detached beside the program, with no waiting.
    const bool letGo = m_db.isConnected() && isEmbedded(m_db.location);
    if (!letGo) {
        if (!PlatformServices::startDetached(commandOf(TSettings::ArchiveToolIndex)))
            TinfoForm::showInformation(QStringLiteral("Uwaga"),
                                       QStringLiteral("Nie udało się uruchomić programu archiwizacji (%1).")
                                           .arg(QDir::toNativeSeparators(program)));
        return;
    }

    QProcess tool;
    tool.setProgram(program);
    tool.setArguments(parts);
    // Disconnected before the start so the tool can open the file. From here every path reaches
    // the reconnect at the end, even when the tool does not start within 5 seconds.
    m_db.disconnect();
    tool.start();
    if (tool.waitForStarted(5000)) {
        QProgressDialog wait(m_host.window());
        wait.setObjectName(QStringLiteral("archiwizacjaTrwa"));
        wait.setWindowTitle(QStringLiteral("Archiwizacja bazy danych"));
        wait.setLabelText(QStringLiteral("Baza danych jest udostępniona programowi archiwizacji. Trenova połączy "
                                         "się z nią ponownie, gdy zamkniesz okno archiwizacji."));
        // With no cancel button and a range of 0..0 the dialog shows only a busy indicator.
        // Because it is application modal, nothing else in the program can be used while the
        // database is released.
        wait.setCancelButton(nullptr);
        wait.setRange(0, 0);
        wait.setMinimumDuration(0);
        wait.setWindowModality(Qt::ApplicationModal);
        wait.show();
        QEventLoop loop;
        connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
        // If the tool has already ended, finished will not come again and exec would never return,
        // so the loop is entered only while the tool still runs.
        if (tool.state() != QProcess::NotRunning)
            loop.exec();
    } else {
        TinfoForm::showInformation(QStringLiteral("Uwaga"),
                                   QStringLiteral("Nie udało się uruchomić programu archiwizacji (%1).")
                                       .arg(QDir::toNativeSeparators(program)));
    }
    // Reached after every start attempt; a failed reconnect is reported with the database's own
    // message.
    if (!m_db.reconnect())
        TinfoForm::showInformation(QStringLiteral("Błąd bazy danych"), m_db.lastConnectMessage());
}
