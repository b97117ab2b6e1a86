/*
 * Tests the news window TfNews and the update check TfAktualizacja against a local TestHttpServer,
 * whose base URL init() stores as newsURL. TfAktualizacja is also used through a TfNews pointer.
 * Each slot serves files, opens a window through openAndWait, which waits for workFinished and
 * presses ok1, and then checks the status line uwagi, the shown lines(), the requests the server
 * saw, the files under the data directory, the error log and the message boxes recorded by
 * MessageBoxHookScope. The environment and the database live for the whole test case, while the
 * server and the box hook are rebuilt in init() and released in cleanup(). Several slots plant
 * links where downloads, tips or configuration changes would be written, and then check that the
 * targets stay unchanged.
 */
#include "TestHttpServer.h"
#include "support/HostileFiles.h"
#include "support/MessageBoxTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/UserSteps.h"

#include "data/IniFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "extras/HttpFetch.h"
#include "extras/uNews.h"
#include "app/uOpcjeProgramu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TstUpdate : public QObject {
    Q_OBJECT

private:
    // Created once and shared by all slots. It gives the data directory, paths and the error log.
    std::unique_ptr<TestEnvironment> m_env;
    // Lives for the whole test case. Its message sink is installed once, and reportedErrors()
    // shows whether a failure was blamed on it.
    std::unique_ptr<TmyDataBase> m_db;
    // Rebuilt in every init(), so served files, silence and the request list start fresh.
    std::unique_ptr<TestHttpServer> m_server;
    // Rebuilt in every init(), so records() holds only the boxes shown during the current slot.
    std::unique_ptr<MessageBoxHookScope> m_boxes;

    QString settingsFile() const { return m_env->dataDir() + "/Trenova.ini"; }

    // Opens the window as the help menu does and waits, as the user would,
    // until "&OK" can be pressed again; returns the status line.
    QString openAndWait(TfNews &window, int waitMs = 10000)
    {
        // The spy exists before open(), so a finish signalled during open() is still counted.
        QSignalSpy finished(&window, &TfNews::workFinished);
        window.open();
        // The macro fails by a bare return, which cannot compile in a function returning QString.
        // The lambda gives it a void function to return from, so openAndWait still returns the
        // status.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, waitMs); }();
        const QString status = window.uwagi->text();
        // Only warnings are given here, so the slot's own checks still run and report what went
        // wrong.
        if (!window.ok1->isEnabled())
            qWarning("OK stayed disabled");
        QTest::mouseClick(window.ok1, Qt::LeftButton);
        if (window.isVisible())
            qWarning("the window did not close");
        return status;
    }

    void writeLocal(const QString &section, const QString &key, const QString &value)
    {
        // A failed save fails the test but returns only from this helper.
        IniFile ini(settingsFile());
        ini.writeString(section, key, value);
        QVERIFY(ini.save());
    }

    QString readIni(const QString &file, const QString &section, const QString &key)
    {
        return IniFile(file).readString(section, key);
    }

    static QByteArray updateInfo(const QByteArray &main, const QByteArray &tips, const QByteArray &more = {})
    {
        // Builds the served upgradeinfo.ini with CR LF endings. For example, updateInfo("2.3",
        // "7") gives main=2.3 and tips=7 under [VERSION], then the comment under [INFORMATION],
        // then any extra sections in "more".
        return "[VERSION]\r\nmain=" + main + "\r\ntips=" + tips
            + "\r\n[INFORMATION]\r\ncomment=Odwiedź naszą stronę\r\n" + more;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        // The download folder is made once. TfNews saves fetched files into it, and a slot that
        // replaces it must restore it.
        QVERIFY(QDir().mkpath(m_env->dataDir() + "/download"));
        m_db = std::make_unique<TmyDataBase>();
        installDatabaseMessageSink(*m_db);
    }

    void init()
    {
        m_boxes = std::make_unique<MessageBoxHookScope>();
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->isListening());
        // The settings and tips files are removed first, so readAll() below finds no file and
        // every slot starts from default settings.
        QFile::remove(settingsFile());
        QFile::remove(m_env->dataDir() + "/porady.dat");
        m_env->clearErrorLog();
        TSettings::current() = TSettings();
        TSettings::current().readAll();
        // Every fetch goes to the local server unless a slot swaps the URL.
        TSettings::current().newsURL = m_server->baseUrl();
        // A generous timeout by default. Slots that test giving up lower it to 1000 ms.
        HttpFetch::setTimeoutMs(30000);
    }

    void cleanup()
    {
        m_server.reset();
        m_boxes.reset();
    }

    void newsAreShownLineByLine()
    {
        // Uses CR LF endings, non-ASCII letters and an empty line, which must come out as an empty
        // entry in lines().
        m_server->setFile("nowosci.txt", "Nowa wersja raportów\r\nZażółć gęślą jaźń\r\n\r\nKoniec\r\n");
        TSettings::current().newsFileName = "nowosci.txt";
        TfNews window(*m_db);
        QCOMPARE(window.windowTitle(), QStringLiteral("Wiadomości"));
        // An empty status line means success.
        QCOMPARE(openAndWait(window), QString());
        QCOMPARE(window.lines(), (QStringList{"Nowa wersja raportów", "Zażółć gęślą jaźń", "", "Koniec"}));
        // Exactly one request, made under /news/ of the server's base URL.
        QCOMPARE(m_server->requests, QStringList{"GET /news/nowosci.txt HTTP/1.1"});
        QCOMPARE(m_server->userAgents, QStringList{"Mozilla/4.0 (compatible; ICS)"});
        // The fetched file is kept under download/ with its served name.
        QVERIFY(QFile::exists(m_env->dataDir() + "/download/nowosci.txt"));
        QVERIFY(m_boxes->records().isEmpty());
    }

    // The default settings name no news file: the window says so, fetches
    // nothing, and neither a box nor the error log calls it a failure.
    void emptyNewsFileNameIsSaidPlainly()
    {
        TfNews window(*m_db);
        // The status is kNoNewsFile and not an error text.
        QCOMPARE(openAndWait(window), TfNews::kNoNewsFile);
        QVERIFY(window.lines().isEmpty());
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(m_env->readErrorLog(), QString());
        QVERIFY(m_boxes->records().isEmpty());
    }

    void failedDownloadsSayWhy_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("cause");
        // The "missing" row serves nothing, so the server answers 404. The "refusing" row points
        // newsURL at a port that refuses. The "silent" row never answers, so the 1000 ms timeout
        // is reported as "1 s".
        QTest::newRow("404") << "missing" << "Na serwerze nie ma pliku nowosci.txt (błąd 404).";
        QTest::newRow("refused") << "refusing" << "odmówił połączenia";
        QTest::newRow("silent") << "silent" << "Serwer nie odpowiedział w ciągu 1 s.";
    }

    void failedDownloadsSayWhy()
    {
        QFETCH(QString, server);
        QFETCH(QString, cause);
        // An earlier copy survives a failed fetch.
        QFile old(m_env->dataDir() + "/download/nowosci.txt");
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("stare wiadomości\n");
        old.close();
        if (server == "refusing")
            TSettings::current().newsURL = TestHttpServer::refusingUrl();
        m_server->setSilent(server == "silent");
        // One second lets the silent row give up well within the 8000 ms checked below.
        HttpFetch::setTimeoutMs(1000);
        TSettings::current().newsFileName = "nowosci.txt";

        TfNews window(*m_db);
        QElapsedTimer clock;
        clock.start();
        const QString status = openAndWait(window);
        QVERIFY2(clock.elapsed() < 8000, "the fetch did not give up in time");
        // The generic line comes first, and the cause follows on the next line.
        QVERIFY2(status.startsWith("Nastąpił błąd podczas pobierania pliku z Internetu (0)\n"), qPrintable(status));
        QVERIFY2(status.contains(cause), qPrintable(status));
        QVERIFY(m_env->readErrorLog().contains("[0000000059]  Nastąpił błąd podczas pobierania pliku z Internetu (0)"));
        // A network failure is named as one, not as the database's.
        QCOMPARE(m_boxes->records().size(), 1);
        QCOMPARE(m_boxes->records().first().title, QStringLiteral("Błąd połączenia z Internetem"));
        QCOMPARE(m_boxes->records().first().text, status);
        QCOMPARE(m_db->reportedErrors(), 0);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("stare wiadomości\n"));
    }

    // Another member of the group planted the name the news are saved
    // under; the program, run by someone who may write the link's target
    // (root, say), must not replace that target with the served text.
    void aPlantedDownloadNameIsNotWrittenThrough_data() { HostileFiles::addRows(HostileFiles::ForWriters); }
    void aPlantedDownloadNameIsNotWrittenThrough()
    {
        QFETCH(int, kind);
        const auto k = HostileFiles::Kind(kind);
        // The planted entry sits exactly where the news would be saved.
        const QString planted = m_env->dataDir() + "/download/nowosci.txt";
        const QString decoy = m_env->dataDir() + "/shadow";
        // Planted at the decoy and compared byte for byte afterwards.
        const QByteArray secret = "root:$6$sol$skrot:19700:0:99999:7:::\n";
        QVERIFY(HostileFiles::plant(k, planted, decoy, secret));
        // Served text that differs from the planted text, so any write through the link would show
        // up.
        m_server->setFile("nowosci.txt", "root::0:0:99999:7:::\n");
        TSettings::current().newsFileName = "nowosci.txt";
        TfNews window(*m_db);
        QString status;
        {
            const HangGuard guard("fetching into a planted name");
            status = openAndWait(window);
        }
        // The status has exactly two lines: kFileErrorText, then a line naming the planted path.
        const QStringList said = status.split('\n');
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.first(), HttpFetch::kFileErrorText);
        QVERIFY2(said.last().contains(planted), qPrintable(status));
        QVERIFY(window.lines().isEmpty());
        QVERIFY(HostileFiles::unchanged(k, planted, decoy, secret));
        // The log repeats both lines after its code prefix.
        QVERIFY(m_env->readErrorLog().contains("[0000000060]  " + HttpFetch::kFileErrorText + " " + said.last()));
        QCOMPARE(m_boxes->records().size(), 1);
        QCOMPARE(m_boxes->records().first().title, QStringLiteral("Błąd zapisu pliku"));
        // Nothing of the download is left beside the name either.
        QCOMPARE(QDir(m_env->dataDir() + "/download").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"nowosci.txt"});
        // The planted entry may be a file or a directory, so either removal passes.
        QVERIFY(QFile::remove(planted) || QDir().rmdir(planted));
    }

    // The same with the download folder itself made a link to another
    // folder, the file's name chosen through the group-writable settings.
    void aDownloadFolderMadeALinkIsRefused()
    {
        const QString download = m_env->dataDir() + "/download";
        const QString elsewhere = m_env->path("etc");
        QVERIFY(QDir().mkpath(elsewhere));
        QFile shadow(elsewhere + "/shadow");
        QVERIFY(shadow.open(QIODevice::WriteOnly));
        shadow.write("root:$6$sol$skrot:19700:0:99999:7:::\n");
        shadow.close();
        QVERIFY(QDir(download).removeRecursively());
        // download/ now links to the other folder, and the news name "shadow" would resolve to the
        // existing file there.
        QVERIFY(QFile::link(elsewhere, download));
        m_server->setFile("shadow", "root::0:0:99999:7:::\n");
        TSettings::current().newsFileName = "shadow";
        TfNews window(*m_db);
        const QString status = openAndWait(window);
        // The status must start with kFileErrorText and name the download folder.
        QVERIFY2(status.startsWith(HttpFetch::kFileErrorText + "\n") && status.contains(download), qPrintable(status));
        QVERIFY(shadow.open(QIODevice::ReadOnly));
        QCOMPARE(shadow.readAll(), QByteArray("root:$6$sol$skrot:19700:0:99999:7:::\n"));
        // No new entry appears in the linked folder.
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"shadow"});
        // Puts a real download folder back for later slots, because initTestCase creates it only
        // once.
        QVERIFY(QFile::remove(download));
        QVERIFY(QDir().mkpath(download));
    }

    void newTipsAreNotWrittenThroughALink()
    {
        const QString tipsFile = m_env->dataDir() + "/porady.dat";
        const QString decoy = m_env->dataDir() + "/cudze-porady.txt";
        QVERIFY(HostileFiles::plant(HostileFiles::LinkToFile, tipsFile, decoy, "Cudza treść\n"));
        // tips=7 with no local marker makes the check try to save new tips.
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "7"));
        m_server->setFile("porady.dat", "Pierwsza porada\r\nDruga porada\r\n");
        TfAktualizacja window(*m_db);
        QCOMPARE(openAndWait(window), QString());
        const QStringList lines = window.lines();
        // Three lines are expected: the refusal naming the tips file and the link, a blank line,
        // and kNoUpdates for main=2.3.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.first().contains(tipsFile) && lines.first().contains("dowiązaniem"), qPrintable(lines.first()));
        QCOMPARE(lines.last(), TfAktualizacja::kNoUpdates);
        QVERIFY(HostileFiles::unchanged(HostileFiles::LinkToFile, tipsFile, decoy, "Cudza treść\n"));
        // No tips version is recorded, so the refused tips are not marked as taken.
        QCOMPARE(readIni(settingsFile(), "VERSION", "tips"), QString());
        QVERIFY(m_env->readErrorLog().contains("[0000000060]  " + lines.first()));
        QVERIFY(QFile::remove(tipsFile));
    }

    void aRunningFetchCanBeStopped()
    {
        // The server never answers, and the 30000 ms timeout from init() is far beyond
        // QTRY_COMPARE's default wait, so only the user's stop can finish the fetch in time.
        m_server->setSilent(true);
        TSettings::current().newsFileName = "nowosci.txt";
        TfNews window(*m_db);
        QSignalSpy finished(&window, &TfNews::workFinished);
        // The transfer runs in the window's own event loop, so the user acts
        // from within it.
        bool okWasDisabled = false;
        QTimer user;
        // The timer checks every 20 ms until przerwij is visible, which marks a running transfer.
        user.setInterval(20);
        connect(&user, &QTimer::timeout, &window, [&] {
            if (!window.przerwij->isVisible())
                return;
            user.stop();
            // While the transfer runs, ok1 must be disabled.
            okWasDisabled = !window.ok1->isEnabled();
            QTest::keyClick(&window, Qt::Key_Escape);  // stops the transfer, keeps the window
        });
        user.start();
        window.open();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(okWasDisabled);
        // After the stop, the window stays open until ok1 is pressed.
        QVERIFY(window.isVisible());
        // The user's own stop is no error: said in the window only.
        QCOMPARE(window.uwagi->text(), QStringLiteral("Pobieranie zostało przerwane."));
        QVERIFY(m_boxes->records().isEmpty());
        QCOMPARE(m_env->readErrorLog(), QString());
        QTest::mouseClick(window.ok1, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // Each opening shows only its own fetch: the news of the last one are
    // gone while the next runs and after it failed, in both windows.
    void aNewFetchDoesNotShowTheLastOnesText_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("news") << false;
        QTest::newRow("update") << true;
    }

    void aNewFetchDoesNotShowTheLastOnesText()
    {
        QFETCH(bool, update);
        m_server->setFile("nowosci.txt", "Stara wiadomość\r\n");
        // For the update row, main=2.30 is announced as newer, as newerProgramAndAddOnsAreListed
        // shows, so both rows fill lines() on the first opening.
        m_server->setFile("upgradeinfo.ini", updateInfo("2.30", ""));
        TSettings::current().newsFileName = "nowosci.txt";
        std::unique_ptr<TfNews> window(update ? new TfAktualizacja(*m_db) : new TfNews(*m_db));
        QCOMPARE(openAndWait(*window), QString());
        QVERIFY(!window->lines().isEmpty());

        // The second opening fails after one second.
        m_server->setSilent(true);
        HttpFetch::setTimeoutMs(1000);
        // Starts as "?" so that, if the timer never saw the transfer, the comparison below fails.
        QStringList shownWhileFetching{"?"};
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, window.get(), [&] {
            if (!window->przerwij->isVisible())
                return;
            user.stop();
            shownWhileFetching = window->lines();
        });
        user.start();
        const QString status = openAndWait(*window);
        QVERIFY2(status.startsWith(HttpFetch::kDownloadErrorText), qPrintable(status));
        QCOMPARE(shownWhileFetching, QStringList());
        QCOMPARE(window->lines(), QStringList());
    }

    // Update information that cannot be read is said to be so; no check
    // runs on it, so no version is announced and no marker changes.
    void unreadableUpdateInformationChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18);
        QTest::newRow("error page") << QByteArray("<html><body>Strona chwilowo niedostępna</body></html>\n");
        // This row has no main= key, and it names a change file that would set Email if it were
        // applied.
        QTest::newRow("no version") << QByteArray("[VERSION]\r\ntips=8\r\n[INI]\r\nfile=zmiany9.txt\r\n");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableUpdateInformationChangesNothing()
    {
        QFETCH(QByteArray, served);
        // A local tips marker of 5, and the settings file bytes, are saved to prove that nothing
        // is written.
        writeLocal("VERSION", "tips", "5");
        QFile before(settingsFile());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray settings = before.readAll();
        before.close();
        m_server->setFile("upgradeinfo.ini", served);
        m_server->setFile("porady.dat", "Porada\r\n");
        m_server->setFile("zmiany9.txt", "\\Trenova.ini\r\nOPTIONS\r\nEmail\r\nzly@example\r\n");
        TfAktualizacja window(*m_db);
        QCOMPARE(openAndWait(window), TfAktualizacja::kUnreadableUpdateInfo);
        QCOMPARE(window.lines(), QStringList());
        // Only upgradeinfo.ini is requested: neither porady.dat nor zmiany9.txt is fetched.
        QCOMPARE(m_server->requests, QStringList{"GET /news/upgradeinfo.ini HTTP/1.1"});
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), settings);
        QVERIFY(!QFile::exists(m_env->dataDir() + "/porady.dat"));
        QVERIFY(m_env->readErrorLog().contains("[0000000059]  " + TfAktualizacja::kUnreadableUpdateInfo));
    }

    void onlyNewTipsAreTakenOnce()
    {
        // The served tips=7 differs from the absent local marker, so porady.dat is fetched.
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "7"));
        m_server->setFile("porady.dat", "Pierwsza porada\r\nDruga porada\r\n");
        TfAktualizacja window(*m_db);
        QCOMPARE(window.windowTitle(), QStringLiteral("Sprawdzenie aktualizacji"));
        QCOMPARE(openAndWait(window), QString());
        QCOMPARE(window.lines(), (QStringList{"Pobrano nowy komplet porad dnia", "",
                                              "Brak aktualizacji. Posiadasz najnowszą wersję programu"}));
        QFile tips(m_env->dataDir() + "/porady.dat");
        QVERIFY(tips.open(QIODevice::ReadOnly));
        // The tips are saved byte for byte with their CR LF endings, and marker 7 is written.
        QCOMPARE(tips.readAll(), QByteArray("Pierwsza porada\r\nDruga porada\r\n"));
        QCOMPARE(readIni(settingsFile(), "VERSION", "tips"), QStringLiteral("7"));

        m_server->requests.clear();
        QCOMPARE(openAndWait(window), QString());
        QCOMPARE(window.lines(), QStringList{"Brak aktualizacji. Posiadasz najnowszą wersję programu"});
        // Because the local marker now matches, the second check fetches only upgradeinfo.ini.
        QCOMPARE(m_server->requests, QStringList{"GET /news/upgradeinfo.ini HTTP/1.1"});
    }

    void newerProgramAndAddOnsAreListed()
    {
        // Local add-on 3 is at 1.0 and the server has 1.1, so it is listed as newer with comment3.
        // Add-on 4 has no local entry, so it is listed as new.
        writeLocal("TOOLS", "ver3", "1.0");
        m_server->setFile("upgradeinfo.ini",
                          updateInfo("2.30", "", "[TOOLS]\r\nver3=1.1\r\nname3=Raporty kadrowe\r\n"
                                                 "comment3=Nowe zestawienia\r\nver4=1.0\r\nname4=Kalendarz\r\n"));
        TfAktualizacja window(*m_db);
        openAndWait(window);
        QCOMPARE(window.lines(), (QStringList{"Jest już nowsza wersja programu o numerze 2.30", "",
                                              "Jest już nowsza wersja dodatku Raporty kadrowe o numerze 1.1",
                                              "Nowe zestawienia", "", "Ukazał się nowy dodatek Kalendarz o numerze 1.0",
                                              "", "", "Odwiedź naszą stronę"}));
    }

    void configurationChangesAreAppliedOnce()
    {
        QVERIFY(QDir().mkpath(m_env->dataDir() + "/include"));
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "", "[INI]\r\nfile=zmiany1.txt\r\n"));
        // The change file is read in groups of four lines: a file path relative to the data
        // directory with backslashes, then a section, a key and a value.
        m_server->setFile("zmiany1.txt", "\\Trenova.ini\r\nOPTIONS\r\nURLRaporty\r\nhttp://raporty.example/\r\n"
                                         "\\include\\raporty.ini\r\nLISTA\r\nraport1\r\nKadry\r\n");
        TfAktualizacja window(*m_db);
        openAndWait(window);
        QCOMPARE(window.lines(), (QStringList{"Zaktualizowano pliki konfiguracyjne", "",
                                              "Brak aktualizacji. Posiadasz najnowszą wersję programu"}));
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "URLRaporty"), QStringLiteral("http://raporty.example/"));
        QCOMPARE(readIni(m_env->dataDir() + "/include/raporty.ini", "LISTA", "raport1"), QStringLiteral("Kadry"));
        // The applied change file's name is recorded locally under [INI].
        QCOMPARE(readIni(settingsFile(), "INI", "file"), QStringLiteral("zmiany1.txt"));

        // What the user set afterwards is not overwritten by the same change.
        writeLocal("OPTIONS", "URLRaporty", "http://moje.example/");
        // The served file name matches the record, so the change is skipped and the user's value
        // stays.
        openAndWait(window);
        QCOMPARE(window.lines(), QStringList{"Brak aktualizacji. Posiadasz najnowszą wersję programu"});
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "URLRaporty"), QStringLiteral("http://moje.example/"));
    }

    // The running program takes what a change writes into its settings:
    // Program, Opcje shows it and "Zapisz" keeps it. What the change left
    // alone stays as this run holds it.
    void aConfigurationChangeHoldsInTheRunningProgram()
    {
        TSettings::current().mainWinWidth = 1111;  // this run's, not yet in the file
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "", "[INI]\r\nfile=zmiany4.txt\r\n"));
        m_server->setFile("zmiany4.txt", "\\Trenova.ini\r\nOPTIONS\r\nostrzegajDni\r\n45\r\n"
                                         "\\Trenova.ini\r\nOPTIONS\r\npytajPrzedKasowaniem\r\n0\r\n");
        TfAktualizacja window(*m_db);
        // settingsChanged must be emitted exactly once for the applied change.
        QSignalSpy changed(&window, &TfAktualizacja::settingsChanged);
        openAndWait(window);
        QCOMPARE(window.lines().value(0), QStringLiteral("Zaktualizowano pliki konfiguracyjne"));
        QCOMPARE(changed.count(), 1);

        // An options window built from TSettings::current() shows the changed values, so the
        // change reached the in-memory settings.
        TfOpcjeProgramu options(TSettings::current());
        options.open();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(options.findChild<QLineEdit *>("ostrzegajDni")->text(), QStringLiteral("45"));
        QVERIFY(!options.findChild<QCheckBox *>("pytajPrzedKasowaniem")->isChecked());
        QTest::mouseClick(options.findChild<QPushButton *>("SpeedButton1"), Qt::LeftButton);
        QVERIFY(!options.isVisible());
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "ostrzegajDni"), QStringLiteral("45"));
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "pytajPrzedKasowaniem"), QStringLiteral("0"));
        // 1111 reaching the file shows that saving kept this run's value, which the change did not
        // touch.
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "mainWinWidth"), QStringLiteral("1111"));
        QCOMPARE(readIni(settingsFile(), "INI", "file"), QStringLiteral("zmiany4.txt"));
        QCOMPARE(TSettings::current().ostrzegajDni, 45);
    }

    void aChangeThroughALinkedFolderChangesNothing()
    {
        const QString include = m_env->dataDir() + "/include";
        const QString elsewhere = m_env->path("cudze-ustawienia");
        QVERIFY(QDir().mkpath(elsewhere));
        QFile other(elsewhere + "/raporty.ini");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[LISTA]\nraport1=Cudze\n");
        other.close();
        QDir(include).removeRecursively();
        // include/ now links to a folder outside the data directory that holds a raporty.ini of
        // its own.
        QVERIFY(QFile::link(elsewhere, include));
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "", "[INI]\r\nfile=zmiany3.txt\r\n"));
        m_server->setFile("zmiany3.txt", "\\include\\raporty.ini\r\nLISTA\r\nraport1\r\nKadry\r\n");
        TfAktualizacja window(*m_db);
        openAndWait(window);
        // The refusal is in the window as well as in the log.
        QCOMPARE(window.lines().size(), 3);
        QVERIFY2(window.lines().first().contains(include), qPrintable(window.lines().first()));
        QCOMPARE(window.lines().last(), TfAktualizacja::kNoUpdates);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("[LISTA]\nraport1=Cudze\n"));
        // No change file is recorded, so the refused change is not marked as applied.
        QCOMPARE(readIni(settingsFile(), "INI", "file"), QString());
        QVERIFY(m_env->readErrorLog().contains(include));
        QVERIFY(QFile::remove(include));
    }

    // A change file that leads out of the data directory, or that is cut
    // short, changes nothing and is named in the window and in the log.
    void aDamagedChangeFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QString>("why");
        // Group 1 is valid, but Email stays empty afterwards, so the whole file is checked before
        // any group is applied.
        QTest::newRow("leaving the data directory")
            << QByteArray("\\Trenova.ini\r\nOPTIONS\r\nEmail\r\nzly@example\r\n\\..\\poza.ini\r\nA\r\nb\r\nc\r\n")
            << QString("Plik zmian konfiguracji jest uszkodzony: grupa 2 wskazuje plik poza folderem danych "
                       "(\\..\\poza.ini).");
        // Three lines cannot form groups of four.
        QTest::newRow("cut short") << QByteArray("\\Trenova.ini\r\nOPTIONS\r\nEmail\r\n")
                                   << QString("Plik zmian konfiguracji jest uszkodzony: liczba wierszy (3) nie dzieli "
                                              "się na grupy po cztery.");
        // A key made of a single space counts as no key.
        QTest::newRow("no key") << QByteArray("\\Trenova.ini\r\nOPTIONS\r\n \r\nzly@example\r\n")
                                << QString("Plik zmian konfiguracji jest uszkodzony: grupa 1 nie podaje sekcji lub "
                                           "klucza.");
    }
    void aDamagedChangeFileChangesNothing()
    {
        QFETCH(QByteArray, changes);
        QFETCH(QString, why);
        m_server->setFile("upgradeinfo.ini", updateInfo("2.3", "", "[INI]\r\nfile=zmiany2.txt\r\n"));
        m_server->setFile("zmiany2.txt", changes);
        TfAktualizacja window(*m_db);
        openAndWait(window);
        QCOMPARE(window.lines(), (QStringList{why, "", "Brak aktualizacji. Posiadasz najnowszą wersję programu"}));
        // The log names the change file before the reason.
        QVERIFY2(m_env->readErrorLog().contains("zmiany2.txt: " + why), qPrintable(m_env->readErrorLog()));
        // The group that leads out of the data directory created nothing at that path.
        QVERIFY(!QFile::exists(m_env->path("poza.ini")));
        QCOMPARE(readIni(settingsFile(), "OPTIONS", "Email"), QString());
        QCOMPARE(readIni(settingsFile(), "INI", "file"), QString());
    }
};

QTEST_MAIN(TstUpdate)
#include "tst_update.moc"
