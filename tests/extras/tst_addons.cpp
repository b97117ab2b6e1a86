// The "Dodatki" menu and its installer, the about box, the manual and the
// support mail, driven through the main window's menus.

#include "support/HostileFiles.h"
#include "support/MessageBoxTestSupport.h"
#include "support/ProgramStart.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include "access/Rights.h"
#include "ui/PlatformServices.h"
#include "data/ConnectionStore.h"
#include "data/IniFile.h"
#include "data/TSettings.h"
#include "extras/AddonInstaller.h"
#include "extras/ExtrasMenus.h"
#include "data/TmyDataBase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Hook = MessageBoxTestHook::Kind;

namespace {

// The program's own call, seen by a stand-in of that name first on the
// PATH: it writes each argument it got on a line of its own and ends
// with `exitCode` (xdg-open and xdg-email end with 3 when no program
// for the file or address is installed). `missing`: no such program at
// all, the PATH holds nothing else.
struct Opener {
    QTemporaryDir dir;
    // The PATH at construction, restored by the destructor.
    QByteArray path = qgetenv("PATH");
    QString calls() const { return dir.filePath("wywolanie"); }
    Opener(const QString &name, int exitCode, bool missing = false)
    {
        const QString script = dir.filePath(name);
        QFile f(script);
        // When missing is set, no script is written, so the name cannot be found on the PATH at
        // all.
        if (!missing && f.open(QIODevice::WriteOnly)) {
            // The script prints each argument on its own line into the calls file, then exits with
            // the given code, such as 3 to play a missing handler.
            f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                        .arg(calls())
                        .arg(exitCode)
                        .toUtf8());
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        // The temporary folder comes first, so its script shadows any real program of that name;
        // when missing is set, the PATH holds that empty folder alone.
        qputenv("PATH", missing ? dir.path().toLocal8Bit() : dir.path().toLocal8Bit() + ":" + path);
        // Clears the recording hooks that init installs, so the call starts a real process and
        // reaches the script.
        PlatformServices::setHooksForTests({});
    }
    ~Opener() { qputenv("PATH", path); }
    QStringList arguments() const
    {
        QFile f(calls());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The script ends each argument with a newline, so the split leaves an empty last entry to
        // drop.
        lines.removeLast();
        return lines;
    }
};

// Appends one line to the error log so the support mail has a file to attach; false when the file
// cannot be opened or nothing is written.
bool writeErrorLog(const QString &path)
{
    QFile log(path);
    return log.open(QIODevice::Append) && log.write("2026.01.01 10:00:00  [0000000059]  test\n") > 0;
}

}  // namespace

class TstAddons : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_package;
    QString m_addonDir;  // inside the program folder, removed after each test
    // Commands the start hook received, in order, in place of starting them.
    QStringList m_started;
    // URLs the open hook received in place of handing them to the desktop.
    QList<QUrl> m_opened;

    QString settingsFile() const { return m_env->dataDir() + "/Trenova.ini"; }
    QString installed(const QString &name) const { return m_addonDir + "/" + name; }

    // Each entry is a section, key and value, and keys already in the file stay, which lets a test
    // overwrite one key of a written package. A failed save is recorded by QVERIFY but returns
    // only from this helper.
    void writeIni(const QString &file, const QList<QStringList> &entries)
    {
        IniFile ini(file);
        for (const QStringList &e : entries)
            ini.writeString(e[0], e[1], e[2]);
        QVERIFY(ini.save());
    }

    // Subfolders in the name, as in sub/b.txt, are made first.
    void packageFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_package->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A package for slot `slot` in version `version` with the given FILE and
    // SPECFILE entries.
    QString writePackage(int slot, const QString &version, const QStringList &files, const QStringList &specFiles)
    {
        const QString ppi = m_package->filePath("instaluj.ppi");
        // The dir key holds only the last part of m_addonDir, so the add-on lands in the program
        // folder under that name, where installed() looks. FILE and SPECFILE get a count followed
        // by file1..fileN: files {a.txt, sub/b.txt} give count=2, file1=a.txt, file2=sub/b.txt.
        QList<QStringList> e = {{"CONFIG", "menuid", QString::number(slot)},
                                {"CONFIG", "ver", version},
                                {"CONFIG", "name", "Raporty kadrowe"},
                                {"CONFIG", "dir", QFileInfo(m_addonDir).fileName()},
                                {"CONFIG", "rez", "R1"},
                                {"CONFIG", "run", "setup.sh"},
                                {"CONFIG", "mainfile", "bin/raporty"},
                                {"CONFIG", "comment", "Dodatek gotowy do pracy"},
                                {"MAKEDIR", "count", "1"},
                                {"MAKEDIR", "dir1", "wyniki"},
                                {"FILE", "count", QString::number(files.size())},
                                {"SPECFILE", "count", QString::number(specFiles.size())}};
        for (int k = 0; k < files.size(); ++k)
            e.append({"FILE", "file" + QString::number(k + 1), files[k]});
        for (int k = 0; k < specFiles.size(); ++k)
            e.append({"SPECFILE", "file" + QString::number(k + 1), specFiles[k]});
        writeIni(ppi, e);
        return ppi;
    }

    // "Zainstaluj dodatek" as the user goes through it: yes to the question,
    // the package picked in the open dialog.
    void installThroughMenu(ProgramStart &s, const QString &ppi)
    {
        // The yes is queued before the trigger, because the question box is modal and would
        // otherwise block the call.
        MessageBoxTestHook::queueAnswer(true);
        bool dialogSeen = false;
        // Registered before the trigger for the same reason: the open dialog runs modally inside
        // it.
        onModalWindowNamed("OpenDialog1", [&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            dialogSeen = dialog && dialog->windowTitle() == "Wskaż plik instalacyjny";
            // The whole path in the name field (as pasted), then Enter.
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            name->setText(ppi);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The whole installation runs inside this call, so all its message boxes are recorded by
        // the time it returns.
        s.main.menuInstalujDodatki->trigger();
        QVERIFY(dialogSeen);
        // The first record must be the installation question, whatever follows it.
        QCOMPARE(MessageBoxTestHook::records().first().title, QStringLiteral("Instalacja dodatku"));
        QCOMPARE(MessageBoxTestHook::records().first().text, AddonInstaller::kQuestion);
    }

    TToolEntry stored(int slot) { return TSettings::storedTool(slot); }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_package = std::make_unique<QTemporaryDir>();
        // The add-on folder lies in the program folder, outside the test environment; the process
        // id keeps parallel runs apart, and cleanup removes the folder by hand.
        m_addonDir = QCoreApplication::applicationDirPath() + "/dodatek-" + QString::number(QCoreApplication::applicationPid());
        ProgramStart::resetProgramState();
        TSettings::current().readAll();
        m_started.clear();
        m_opened.clear();
        // Opening a URL and starting a command are only recorded, and both report success.
        PlatformServices::setHooksForTests({[this](const QUrl &u) { m_opened << u; return true; },
                                            [this](const QString &c) { m_started << c; return true; }});
        // Each package holds these four files; a test chooses through FILE and SPECFILE which of
        // them get installed.
        packageFile("a.txt", "plik a");
        packageFile("sub/b.txt", "plik b");
        packageFile("c.cfg", "ustawienia dodatku");
        packageFile("setup.sh", "#!/bin/sh\n");
    }

    void cleanup()
    {
        PlatformServices::setHooksForTests({});
        MessageBoxTestHook::disable();
        QDir(m_addonDir).removeRecursively();
        m_env.reset();
    }

    // The installed and packaged versions are both 1.0, so after the question the only box is the
    // refusal; no file is copied and the slot keeps its old name.
    void sameVersionIsRefused()
    {
        writeIni(settingsFile(), {{"TOOLS", "ver2", "1.0"}, {"TOOLS", "name2", "Stare raporty"}});
        ProgramStart s;
        installThroughMenu(s, writePackage(2, "1.0", {"a.txt"}, {}));
        const auto records = MessageBoxTestHook::records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.last().title, QStringLiteral("Błąd"));
        QCOMPARE(records.last().text, QStringLiteral("Trenova zawiera już instalowany dodatek"));
        QVERIFY(!QFile::exists(installed("a.txt")));
        QCOMPARE(stored(2).name, QStringLiteral("Stare raporty"));
    }

    void installationCopiesItsFilesAndRegistersTheSlot_data()
    {
        QTest::addColumn<QString>("installedVersion");
        QTest::addColumn<bool>("specFileCopied");
        // An empty installed version counts as a first installation, the only row where the
        // SPECFILE entry is copied.
        QTest::newRow("first installation") << "" << true;
        QTest::newRow("new version") << "1.0" << false;
    }

    void installationCopiesItsFilesAndRegistersTheSlot()
    {
        QFETCH(QString, installedVersion);
        QFETCH(bool, specFileCopied);
        writeIni(settingsFile(), {{"TOOLS", "ver2", installedVersion}});
        ProgramStart s;
        installThroughMenu(s, writePackage(2, "1.1", {"a.txt", "sub/b.txt"}, {"c.cfg"}));

        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Instalacja powiodła się"));
        QCOMPARE(MessageBoxTestHook::lastText(), QStringLiteral("Dodatek gotowy do pracy"));
        QFile b(installed("sub/b.txt"));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("plik b"));
        QVERIFY(QFile::exists(installed("a.txt")));
        QVERIFY(QFileInfo(installed("wyniki")).isDir());
        QCOMPARE(QFile::exists(installed("c.cfg")), specFileCopied);

        const TToolEntry tool = stored(2);
        QCOMPARE(tool.name, QStringLiteral("Raporty kadrowe"));
        // The stored dir is the installed mainfile, while the run script is started from the
        // package folder.
        QCOMPARE(tool.dir, installed("bin/raporty"));
        QCOMPARE(tool.ver, QStringLiteral("1.1"));
        QCOMPARE(tool.rez, QStringLiteral("R1"));
        QCOMPARE(m_started, QStringList{m_package->filePath("setup.sh")});
        QVERIFY(s.main.tool[2]->isVisible());
        QCOMPARE(s.main.tool[2]->text(), QStringLiteral("Raporty kadrowe"));

        // The new item starts what was installed.
        m_started.clear();
        // Triggering the new menu item starts the installed mainfile.
        s.main.tool[2]->trigger();
        QCOMPARE(m_started, QStringList{installed("bin/raporty")});
    }

    void aCopyFailureRegistersNothing()
    {
        writeIni(settingsFile(), {{"TOOLS", "ver2", "1.0"}, {"TOOLS", "name2", "Stare raporty"}});
        ProgramStart s;
        // brak.txt is listed but never written into the package, so copying it fails; files go in
        // the order listed, and the run stops at that entry.
        installThroughMenu(s, writePackage(2, "1.1", {"a.txt", "brak.txt", "sub/b.txt"}, {}));

        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().startsWith(AddonInstaller::kInstallFailed));
        QVERIFY(MessageBoxTestHook::lastText().contains("brak.txt"));
        QVERIFY(QFile::exists(installed("a.txt")));      // copied before the failure
        QVERIFY(!QFile::exists(installed("sub/b.txt")));  // never reached
        // The slot keeps its old version and name, and the setup script never runs.
        QCOMPARE(stored(2).ver, QStringLiteral("1.0"));
        QCOMPARE(stored(2).name, QStringLiteral("Stare raporty"));
        QVERIFY(m_started.isEmpty());
    }

    // A count says how many entries follow; one the package cannot hold
    // used to make the installer collect entries until memory ran out.
    void countsBeyondThePackageAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("count");
        QTest::newRow("folders") << "MAKEDIR" << "2000000000";
        QTest::newRow("files") << "FILE" << "2000000000";
        QTest::newRow("first-installation files") << "SPECFILE" << "2000000000";
        QTest::newRow("one more than written") << "FILE" << "2";
        QTest::newRow("negative") << "SPECFILE" << "-1";
        QTest::newRow("not a number") << "MAKEDIR" << "99999999999999999999";
    }
    void countsBeyondThePackageAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, count);
        ProgramStart s;
        const QString ppi = writePackage(2, "1.1", {"a.txt"}, {"c.cfg"});
        // Overwrites only the count of one section after the package is written; the other entries
        // stay.
        writeIni(ppi, {{section, "count", count}});
        {
            // The guard, given 30 seconds and a description, covers only the installation inside
            // this block.
            const HangGuard guard("installing a package with a huge count", std::chrono::seconds(30));
            installThroughMenu(s, ppi);
        }
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().startsWith(AddonInstaller::kInstallFailed));
        // The message must name the section in brackets, for example [FILE].
        QVERIFY2(MessageBoxTestHook::lastText().contains("[" + section + "]"), qPrintable(MessageBoxTestHook::lastText()));
        // No folder exists afterwards, so the count is refused before any MAKEDIR entry is carried
        // out.
        QVERIFY(!QFileInfo::exists(m_addonDir));  // nothing made, nothing copied
        QCOMPARE(stored(2).ver, QString());
        QVERIFY(m_started.isEmpty());
    }

    // A package that is not one (no menu slot, a slot beyond the menu, a
    // file that is no package at all) used to be passed over without a word.
    void aDamagedPackageIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: the written package without its slot
        QTest::addColumn<QString>("why");
        QTest::newRow("no slot") << QByteArray() << "menuid";
        QTest::newRow("slot beyond the menu") << QByteArray("[CONFIG]\r\nmenuid=16\r\nver=1\r\n") << "menuid";
        QTest::newRow("not a package") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0") << "menuid";
    }
    void aDamagedPackageIsNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        ProgramStart s;
        QString ppi = writePackage(2, "1.1", {"a.txt"}, {});
        // An empty row removes menuid from a written package; otherwise the given bytes replace
        // instaluj.ppi, the file ppi names.
        if (content.isEmpty()) {
            IniFile ini(ppi);
            ini.removeKey("CONFIG", "menuid");
            QVERIFY(ini.save());
        } else {
            packageFile("instaluj.ppi", content);
        }
        installThroughMenu(s, ppi);
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().startsWith(AddonInstaller::kInstallFailed));
        QVERIFY2(MessageBoxTestHook::lastText().contains(why), qPrintable(MessageBoxTestHook::lastText()));
        const QString log = m_env->readErrorLog();
        // The error log must name the package by its native path.
        QVERIFY2(log.contains("Pakiet dodatku " + QDir::toNativeSeparators(ppi) + " nie został zainstalowany: "),
                 qPrintable(log));
        QVERIFY(!QFileInfo::exists(m_addonDir));
        QVERIFY(m_started.isEmpty());
    }

    // The name an add-on file is installed under is replaced as a whole;
    // a link there is refused, never written through.
    void aPlantedInstalledNameIsNotWrittenThrough_data() { HostileFiles::addRows(HostileFiles::ForWriters); }
    void aPlantedInstalledNameIsNotWrittenThrough()
    {
        QFETCH(int, kind);
        const auto k = HostileFiles::Kind(kind);
        // The add-on folder is made first, so a hostile entry can be planted at the installed name
        // of a.txt.
        QVERIFY(QDir().mkpath(m_addonDir));
        const QString decoy = m_env->path("cudzy-program");
        QVERIFY(HostileFiles::plant(k, installed("a.txt"), decoy, "#!/bin/sh\necho cudzy\n"));
        ProgramStart s;
        installThroughMenu(s, writePackage(2, "1.1", {"a.txt"}, {}));

        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Błąd"));
        QVERIFY(MessageBoxTestHook::lastText().startsWith(AddonInstaller::kInstallFailed));
        QVERIFY2(MessageBoxTestHook::lastText().contains(installed("a.txt")), qPrintable(MessageBoxTestHook::lastText()));
        // Both the planted entry and the decoy it points to must be left as they were.
        QVERIFY(HostileFiles::unchanged(k, installed("a.txt"), decoy, "#!/bin/sh\necho cudzy\n"));
        QCOMPARE(stored(2).ver, QString());
        QVERIFY(m_started.isEmpty());
    }

    void installedProgramsKeepTheirExecuteBits()
    {
        // setup.sh carries execute bits in the package and the copy must keep them, while a.txt
        // has none and stays a plain file.
        QFile::setPermissions(m_package->filePath("setup.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                   | QFile::ReadGroup | QFile::ExeGroup);
        ProgramStart s;
        installThroughMenu(s, writePackage(2, "1.1", {"setup.sh", "a.txt"}, {}));
        QCOMPARE(MessageBoxTestHook::lastTitle(), QStringLiteral("Instalacja powiodła się"));
        QVERIFY(QFileInfo(installed("setup.sh")).isExecutable());
        QVERIFY(!QFileInfo(installed("a.txt")).isExecutable());
        QVERIFY(QFileInfo(installed("a.txt")).isFile());
    }

    void theLastSlotIsTheArchivingToolAgainAtTheNextStart()
    {
        ProgramStart first;
        // Slot 15 takes the add-on's name in the settings, yet its menu item keeps showing the
        // archiving tool.
        installThroughMenu(first, writePackage(15, "1.0", {"a.txt"}, {}));
        QCOMPARE(stored(15).name, QStringLiteral("Raporty kadrowe"));
        QCOMPARE(first.main.tool[15]->text(), QStringLiteral("Archiwizacja bazy danych"));

        // The next start, up to the menus, with a slot left without a name.
        writeIni(settingsFile(), {{"TOOLS", "name3", ""}, {"TOOLS", "dir3", "/bin/true"},
                                  {"TOOLS", "name1", "Terminarz"}, {"TOOLS", "dir1", "#"},
                                  {"OPTIONS", "PokazujPoradeDnia", "0"}});
        // A database and a stored connection, so the next start can log in and build its menus.
        QVERIFY(m_env->createDatabase(m_env->path("demo.fdb"), true));
        QVERIFY(ConnectionStore::write({m_env->path("demo.fdb"), "SYSDBA", "x"}));
        // Program state from the first start is cleared before the second.
        ProgramStart::resetProgramState();
        ProgramStart next;
        // Registered before show, because the start opens the login window modally.
        onModalWindowNamed("fLogin", [](QWidget *login) {
            typeInto(login->findChild<QLineEdit *>("user"), "admin");
            typeInto(login->findChild<QLineEdit *>("pwd"), "mrowa");
            QTest::keyClick(login->findChild<QLineEdit *>("pwd"), Qt::Key_Return);
        });
        next.main.show();
        // Waits up to 20 seconds for startup to finish or for the program to end, then requires
        // that it did not end.
        QTRY_VERIFY_WITH_TIMEOUT(!next.main.startupPending() || next.main.hasEnded(), 20000);
        QVERIFY(!next.main.hasEnded());
        QCOMPARE(next.main.tool[15]->text(), QStringLiteral("Archiwizacja bazy danych"));
        QVERIFY(next.main.tool[15]->isVisible());
        QCOMPARE(ExtrasMenus::commandOf(15), QCoreApplication::applicationDirPath() + "/archiwizacja/sejfix TR");
        // Slot 3 has an empty name in the settings, so its item is hidden.
        QVERIFY(!next.main.tool[3]->isVisible());
        QVERIFY(next.main.tool[1]->isVisible());
        m_started.clear();
        next.main.tool[1]->trigger();  // "#": the maker's tool in the program folder
        QCOMPARE(m_started, QStringList{ExtrasMenus::fixedToolPath(1)});
        next.main.closeWithoutQuestion();
    }

    // Only an administrator backs up or restores the database (every user's
    // password included); anyone else choosing the item is told so and
    // nothing starts.
    void theArchivingToolIsForAnAdministratorOnly()
    {
        const QString file = m_env->path("demo.fdb");
        QVERIFY(m_env->createDatabase(file, true));
        QVERIFY(ConnectionStore::write({file, "SYSDBA", "masterkey"}));
        ProgramStart other;
        QCOMPARE(other.windows.db->connectFromStore(true), 0);
        // Logged in with every right but the administrator's.
        LoginState::current().login = "jan";
        for (int code = Rights::KatalogOdczyt; code <= Rights::LastCode; ++code)
            LoginState::current().rights[size_t(code)] = true;
        const QString backup = m_env->path("kopia.fbk");
        // A real backup command stands in for the tool, so the backup file exists only if the
        // command ran.
        TSettings::current().tools[15].dir = "gbak -b " + file + " " + backup;
        other.main.fillToolMenu();
        // Shown to everyone, so no one looks for it in vain.
        QVERIFY(other.main.tool[15]->isVisible() && other.main.tool[15]->isEnabled());
        other.main.tool[15]->trigger();
        // In place of starting, the item tells the user the tool is for administrators, and the
        // connection stays open.
        QCOMPARE(MessageBoxTestHook::lastText(), ExtrasMenus::kArchiveForAdministrators);
        QVERIFY(!QFileInfo::exists(backup));
        QVERIFY(other.windows.db->isConnected());
    }

    void theArchivingToolGetsTheEmbeddedDatabaseToItself()
    {
        const QString file = m_env->path("demo.fdb");
        QVERIFY(m_env->createDatabase(file, true));
        ProgramStart s;
        LoginState::current().rights[Rights::Administrator] = true;
        QVERIFY(ConnectionStore::write({file, "SYSDBA", "masterkey"}));
        QCOMPARE(s.windows.db->connectFromStore(true), 0);
        // Stands in for the tool: a second process that needs the file, as
        // gbak inside the archiving tool does.
        const QString backup = m_env->path("kopia.fbk");
        // Firebird's client tools read the user name from ISC_USER.
        qputenv("ISC_USER", "SYSDBA");
        TSettings::current().tools[15].dir = "gbak -b " + file + " " + backup;
        s.main.tool[15]->trigger();
        // A non-empty backup shows that the second process reached the embedded database while the
        // program was connected; the program must still be connected afterwards, with no message
        // shown.
        QVERIFY(QFileInfo(backup).size() > 0);
        QVERIFY(s.windows.db->isConnected());
        QVERIFY(MessageBoxTestHook::records().isEmpty());
    }

    void aboutBoxShowsTheVersionAndAddresses()
    {
        // The support address set here must appear in the about box as a mailto link.
        TSettings::current().email = "pomoc@firma.example";
        ProgramStart s;
        QAction *about = s.main.findChild<QAction *>("Oprogramie1");
        QVERIFY(about);
        QCOMPARE(about->text(), QStringLiteral("O prog&ramie"));
        QString version, email;
        // Reads the labels and closes the modal box from inside, since trigger blocks until the
        // box closes.
        onModalWindowNamed("fAbout", [&](QWidget *w) {
            version = child<QLabel>(w, "wersja")->text();
            email = child<QLabel>(w, "email")->text();
            click(w, "ok1");
        });
        about->trigger();
        QCOMPARE(version, QStringLiteral("ver. 2.3"));
        QVERIFY2(email.contains("href=\"mailto:pomoc@firma.example\""), qPrintable(email));
    }

    void helpOpensTheBuiltManual()
    {
        ProgramStart s;
        // F1 opens the manual, which the hook records as a local-file URL.
        QCOMPARE(s.main.Pomoc2->shortcut(), QKeySequence(Qt::Key_F1));
        s.main.Pomoc2->trigger();
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(ExtrasMenus::manualPath())});
        QFile manual(ExtrasMenus::manualPath());
        QVERIFY(manual.open(QIODevice::ReadOnly));
        // The file must start with the PDF signature and exceed 20000 bytes, so a placeholder
        // fails.
        QVERIFY(manual.read(5) == "%PDF-");
        QVERIFY(manual.size() > 20000);
    }

    void supportMailGoesToTheMailClient()
    {
        TSettings::current().email = "pomoc@firma.example";
        ProgramStart s;
        QVERIFY(writeErrorLog(m_env->errorLog()));
        Opener mail("xdg-email", 0);
        // Boxes from the start are cleared, so only those of this action are counted.
        MessageBoxTestHook::clearRecords();
        s.main.Pomoctechniczna1->trigger();
        const QStringList parts = mail.arguments();
        // The texts marked as UTF-8, each one whole.
        QCOMPARE(parts.mid(0, 2), (QStringList{"--utf8", "--subject"}));
        QVERIFY2(parts.value(2).startsWith("Prośba o promoc techniczną (Trenova 2.3, "), qPrintable(parts.value(2)));
        QVERIFY(parts.value(2).endsWith(')'));
        // After the subject come the log as an attachment and the support address as the last
        // argument.
        QCOMPARE(parts.mid(3), (QStringList{"--attach", m_env->errorLog(), "pomoc@firma.example"}));
        QCOMPARE(MessageBoxTestHook::records().size(), 0);
    }

    void withoutAMailProgramTheUserIsTold_data()
    {
        QTest::addColumn<bool>("missing");
        // Exit code 3 plays an xdg-email that finds no mail program; missing leaves no xdg-email
        // on the PATH at all.
        QTest::newRow("no mail program") << false;
        QTest::newRow("no xdg-email") << true;
    }

    void withoutAMailProgramTheUserIsTold()
    {
        QFETCH(bool, missing);
        TSettings::current().email = "pomoc@firma.example";
        ProgramStart s;
        QVERIFY(writeErrorLog(m_env->errorLog()));
        Opener mail("xdg-email", 3, missing);
        MessageBoxTestHook::clearRecords();
        s.main.Pomoctechniczna1->trigger();
        // In both rows exactly one box gives the user what to send by hand: the address, the
        // subject and, at the end, the log path.
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        const QString said = MessageBoxTestHook::lastText();
        QVERIFY2(said.startsWith("Nie udało się otworzyć programu pocztowego"), qPrintable(said));
        QVERIFY2(said.contains("pomoc@firma.example"), qPrintable(said));
        QVERIFY2(said.contains("Prośba o promoc techniczną (Trenova 2.3, "), qPrintable(said));
        QVERIFY2(said.endsWith(QDir::toNativeSeparators(m_env->errorLog())), qPrintable(said));
    }

    void helpWithoutAViewerSaysWhereTheManualIs()
    {
        ProgramStart s;
        Opener viewer("xdg-open", 3);
        MessageBoxTestHook::clearRecords();
        s.main.Pomoc2->trigger();
        // The viewer still gets the manual path as its one argument before its failure is
        // reported.
        QCOMPARE(viewer.arguments(), QStringList{ExtrasMenus::manualPath()});
        QCOMPARE(MessageBoxTestHook::records().size(), 1);
        const QString said = MessageBoxTestHook::lastText();
        QVERIFY2(said.startsWith("Nie udało się otworzyć instrukcji obsługi"), qPrintable(said));
        QVERIFY2(said.endsWith(QDir::toNativeSeparators(ExtrasMenus::manualPath())), qPrintable(said));
    }

    void aboutBoxLinkThatCannotBeOpenedIsTold()
    {
        TSettings::current().email = "pomoc@firma.example";
        ProgramStart s;
        Opener opener("xdg-open", 3);
        MessageBoxTestHook::clearRecords();
        onModalWindowNamed("fAbout", [&](QWidget *w) {
            auto *email = child<QLabel>(w, "email");
            // Emitting the label's signal activates the link as a click on it would.
            emit email->linkActivated("mailto:pomoc@firma.example");
            click(w, "ok1");
        });
        s.main.findChild<QAction *>("Oprogramie1")->trigger();
        // The mailto link goes to xdg-open, and its failing exit makes the program name the
        // address in a box.
        QCOMPARE(opener.arguments(), QStringList{"mailto:pomoc@firma.example"});
        QCOMPARE(MessageBoxTestHook::lastText(),
                 QStringLiteral("Nie udało się otworzyć programu pocztowego. Napisz na adres pomoc@firma.example."));
    }
};

QTEST_MAIN(TstAddons)
#include "tst_addons.moc"
