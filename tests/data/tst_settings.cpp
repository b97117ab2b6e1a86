/*
 * Tests check how TSettings reads and writes the workstation INI file in a temporary data folder,
 * and how ImportSettings stores its own file. Cases cover missing, old, mixed-case, malformed,
 * hostile and differently encoded files. They also check that writes keep the file's other
 * content, its encoding and its mode. initTestCase points the data-folder and config-file
 * environment variables at the temporary folder and resets AppPaths, and init clears the settings
 * path and error log before each test. Most tests write raw bytes, call readAll or a write method,
 * then compare bytes on disk or read them back through IniFile or a fresh TSettings.
 */
#include "support/HostileFiles.h"

#include "data/AppPaths.h"
#include "data/ConnectionStore.h"
#include "data/ErrorLog.h"
#include "data/IniFile.h"
#include "data/TSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <sys/stat.h>

namespace {

// Returns an empty array when the file can't be opened, so a missing file and an empty one look
// the same here; tests that must tell them apart check existence separately.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A failing QVERIFY or QCOMPARE here returns only from this helper, so the calling test goes on;
// the failure is still recorded against that test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lowers both sides before counting, so "[options]" finds "[Options]" and "[OPTIONS]" alike, and
// "main=" also counts "MAIN=".
int countOccurrences(const QByteArray &haystack, const QByteArray &needle)
{
    return int(haystack.toLower().count(needle.toLower()));
}

// Gives the exact bytes a file in the named encoding would hold, so tests can plant such a file or
// search the written one for them.
QByteArray encoded(const char *encoding, const QString &text)
{
    return QStringEncoder(encoding).encode(text);
}

// lstat does not follow a symlink, so the mode is that of the entry itself. The 07777 mask drops
// the file-type bits and keeps only permission and special bits. A missing path gives 0, the same
// value the mode table uses for "no file".
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

}  // namespace

// Test slots run in declaration order with init before each one. A slot ending in _data supplies
// the rows for the slot of the same name without the suffix.
class TstSettings : public QObject {
    Q_OBJECT

private:
    // Lives for the whole run and is deleted with everything the tests left in it.
    QTemporaryDir m_dataDir;
    // The path TSettings is expected to resolve to; initTestCase checks that TSettings::fileName
    // agrees.
    QString settingsPath() const { return m_dataDir.filePath(QStringLiteral("Trenova.ini")); }
    // A fresh object for each read, so nothing read or set earlier can leak into the result.
    TSettings readSettings() const
    {
        TSettings settings;
        settings.readAll();
        return settings;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataDir.isValid());
        QVERIFY(QDir(m_dataDir.path()).mkpath(QStringLiteral("debug")));
        // Both variables must be set before AppPaths::resetForTests; the check below confirms
        // TSettings then resolves into the temporary folder.
        qputenv("TRENOVA_DATA_DIR", m_dataDir.path().toUtf8());
        qputenv("TRENOVA_CONFIG_FILE", m_dataDir.filePath(QStringLiteral("database.conf")).toUtf8());
        // The umask most logins have: it must not decide the modes below.
        ::umask(022);
        AppPaths::resetForTests();
        QCOMPARE(TSettings::fileName(), settingsPath());
    }

    void init()
    {
        // Both calls are needed: a hostile-file row may leave either a file or a directory at the
        // settings path. Removing the error log lets hostileSettingsFileIsLeftAlone see only
        // entries from its own run.
        QFile::remove(settingsPath());
        QDir(settingsPath()).removeRecursively();
        QFile::remove(ErrorLog::filePath());
    }

    void missingFileGivesDefaultsAndOnlyTheVersion()
    {
        const TSettings s = readSettings();
        QCOMPARE(s.pokazujPoradeDnia, true);
        QCOMPARE(s.pytajPrzedZamknieciem, true);
        QCOMPARE(s.pytajPrzedKasowaniem, true);
        QCOMPARE(s.dataWsteczna, 7);
        QCOMPARE(s.dataWstecznaMin, 0);
        QCOMPARE(s.sprawdzajNotatki, true);
        QCOMPARE(s.cbFirstLog, true);
        QCOMPARE(s.mainWinWidth, -1);
        QCOMPARE(s.mainWinHeight, -1);
        QVERIFY(s.newsFileName.isEmpty());
        // Only the scheme of each default address is checked.
        for (const QString &address : {s.newsURL, s.urlRaporty, s.urlMain})
            QVERIFY2(address.startsWith(QStringLiteral("https://")), qPrintable(address));
        QVERIFY(s.email.contains(QLatin1Char('@')));
        // Every slot below ArchiveToolIndex starts empty; the archive slot is filled by the
        // program itself, as toolsAreReadAndTheLastIsTheArchiver shows.
        for (int n = 0; n < TSettings::ArchiveToolIndex; ++n)
            QVERIFY(s.tools[size_t(n)].name.isEmpty() && s.tools[size_t(n)].dir.isEmpty());
        // A file without the version gets it, so the caption never reads "0";
        // nothing else is written.
        QCOMPARE(s.version, QStringLiteral("2.3"));
        // Reads the file through IniFile rather than TSettings to see what was really stored: the
        // version under "VERSION" and no OPTIONS keys at all.
        IniFile written(settingsPath());
        QCOMPARE(written.readString(QStringLiteral("VERSION"), QStringLiteral("main")), QStringLiteral("2.3"));
        QVERIFY(written.keys(QStringLiteral("OPTIONS")).isEmpty());
    }

    // Each row puts one version line into an otherwise fixed file, and "rewritten" says whether
    // its bytes must change. Only the value "2.3" counts as current. So "2.30" and an empty value
    // are rewritten, while blanks around "=" and an upper-case key still match.
    void olderVersionIsBroughtUpToDate_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("older release") << QByteArray("main=2.2") << true;
        QTest::newRow("current") << QByteArray("main=2.3") << false;
        QTest::newRow("blanks around =") << QByteArray("MAIN = 2.3") << false;
        QTest::newRow("longer text") << QByteArray("main=2.30") << true;
        QTest::newRow("empty value") << QByteArray("main=") << true;
    }
    void olderVersionIsBroughtUpToDate()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, rewritten);
        // The comment line, the extra tips key and the OPTIONS section are there to prove a
        // rewrite replaces only the main line. The section is spelled in lower case on purpose.
        const QByteArray original = "; workstation settings\n[version]\n" + line + "\ntips=5\n[OPTIONS]\ndataWsteczna=3\n";
        writeBytes(settingsPath(), original);

        const TSettings s = readSettings();
        QCOMPARE(s.version, QStringLiteral("2.3"));
        QCOMPARE(s.dataWsteczna, 3);

        const QByteArray after = readBytes(settingsPath());
        // A current version must leave the file byte for byte as it was, not rewritten with equal
        // content.
        if (!rewritten) {
            QCOMPARE(after, original);
            return;
        }
        // Exactly one main key afterwards, so the old line was replaced rather than followed by a
        // new one.
        QCOMPARE(countOccurrences(after, "main="), 1);
        QVERIFY(after.contains("main=2.3\n"));
        QVERIFY(after.startsWith("; workstation settings\n"));
        QVERIFY(after.contains("tips=5\n"));
        QVERIFY(after.contains("[OPTIONS]\ndataWsteczna=3\n"));
        // A second read must find the rewritten value current and report the same version.
        QCOMPARE(readSettings().version, QStringLiteral("2.3"));
    }

    void optionsWrittenAreReadBack()
    {
        // Every option gets a non-default value, so a key the write skipped would read back as its
        // default and fail below.
        TSettings s;
        s.pokazujPoradeDnia = false;
        s.pytajPrzedZamknieciem = false;
        s.pytajPrzedKasowaniem = false;
        s.dataWsteczna = 30;
        s.dataWstecznaMin = 90;
        s.sprawdzajNotatki = false;
        s.cbFirstLog = false;
        s.mainWinWidth = 1024;
        s.mainWinHeight = 700;
        s.writeFull();

        const QByteArray file = readBytes(settingsPath());
        // Booleans are stored as 0 or 1, and a file written from scratch gets "\n" line endings.
        for (const char *line : {"PokazujPoradeDnia=0", "pytajPrzedZamknieciem=0", "pytajPrzedKasowaniem=0",
                                 "dataWsteczna=30", "dataWstecznaMin=90", "sprawdzajNotatki=0", "cbFirstLog=0",
                                 "mainWinWidth=1024", "mainWinHeight=700"})
            QVERIFY2(file.contains(QByteArray(line) + '\n'), line);
        // The maker's addresses belong to the update check, not to us.
        for (const char *key : {"newsFileName", "newsURL", "URLRaporty", "URLMain", "Email"})
            QVERIFY2(!file.toLower().contains(QByteArray(key).toLower()), key);

        // A fresh read must return each value written, proving the key names match on both sides.
        const TSettings back = readSettings();
        QCOMPARE(back.pokazujPoradeDnia, false);
        QCOMPARE(back.pytajPrzedZamknieciem, false);
        QCOMPARE(back.pytajPrzedKasowaniem, false);
        QCOMPARE(back.dataWsteczna, 30);
        QCOMPARE(back.dataWstecznaMin, 90);
        QCOMPARE(back.sprawdzajNotatki, false);
        QCOMPARE(back.cbFirstLog, false);
        QCOMPARE(back.mainWinWidth, 1024);
        QCOMPARE(back.mainWinHeight, 700);
    }

    void keysInAnyLetterCaseAreOneKey()
    {
        // Section and key names use other letter cases and every line ends in CRLF; the read must
        // still find all three values.
        writeBytes(settingsPath(),
                   "[Options]\r\nPOKAZUJPORADEDNIA=0\r\ndatawsteczna=14\r\nnewsurl=http://example.test/n/\r\n");
        TSettings s = readSettings();
        QCOMPARE(s.pokazujPoradeDnia, false);
        QCOMPARE(s.dataWsteczna, 14);
        QCOMPARE(s.newsURL, QStringLiteral("http://example.test/n/"));

        // Writing back must update the key in place under its canonical spelling and keep the CRLF
        // ending. It must not add a second key or a second section, and the newsurl line it does
        // not write stays as found.
        s.pokazujPoradeDnia = true;
        s.writeFull();
        const QByteArray file = readBytes(settingsPath());
        QCOMPARE(countOccurrences(file, "PokazujPoradeDnia="), 1);
        QVERIFY(file.contains("PokazujPoradeDnia=1\r\n"));
        QCOMPARE(countOccurrences(file, "[options]"), 1);
        QVERIFY(file.contains("newsurl=http://example.test/n/\r\n"));
        QVERIFY(readSettings().pokazujPoradeDnia);
    }

    void otherContentSurvivesWrites()
    {
        // The file holds a leading byte sequence, comments, blank lines, a value with trailing
        // blanks, a value containing " = " and a section after OPTIONS; all of it must survive a
        // full write.
        const QByteArray original =
            "\xEF\xBB\xBF; Trenova, stanowisko 3\n"
            "[VERSION]\nmain=2.3\ntips=12\n\n"
            "[OPTIONS]\n"
            "newsFileName=news12.txt\n"
            "URLMain=https://firma.example/  \n"
            "Email=szkolenia@firma.example\n"
            "; ręcznie dopisane\n"
            "nieznany=a = b\n\n"
            "[INI]\nfile=zmiany.txt\n";
        writeBytes(settingsPath(), original);

        TSettings s = readSettings();
        QCOMPARE(s.newsFileName, QStringLiteral("news12.txt"));
        // Trailing blanks are part of a value and are not trimmed on read.
        QCOMPARE(s.urlMain, QStringLiteral("https://firma.example/  "));
        s.mainWinWidth = 800;
        s.mainWinHeight = 600;
        s.writeFull();

        const QByteArray after = readBytes(settingsPath());
        // Everything up to and including the OPTIONS header comes through unchanged, leading bytes
        // included.
        QVERIFY(after.startsWith("\xEF\xBB\xBF; Trenova, stanowisko 3\n[VERSION]\nmain=2.3\ntips=12\n\n[OPTIONS]\n"));
        for (const char *line : {"newsFileName=news12.txt\n", "URLMain=https://firma.example/  \n",
                                 "Email=szkolenia@firma.example\n", "; ręcznie dopisane\n", "nieznany=a = b\n",
                                 "mainWinWidth=800\n"})
            QVERIFY2(after.contains(line), line);
        QVERIFY(after.endsWith("\n[INI]\nfile=zmiany.txt\n"));
        // New keys join their section instead of opening a second one.
        QCOMPARE(countOccurrences(after, "[OPTIONS]"), 1);
        // New keys go at the end of the existing OPTIONS section, ahead of the following section.
        QVERIFY(after.indexOf("mainWinWidth=") < after.indexOf("[INI]"));

        const IniFile ini(settingsPath());
        // IniFile lookups ignore letter case in section and key. The value keeps its inner " = "
        // because the line is split at the first "=".
        QCOMPARE(ini.readString(QStringLiteral("options"), QStringLiteral("NIEZNANY")), QStringLiteral("a = b"));
        QCOMPARE(ini.readString(QStringLiteral("ini"), QStringLiteral("file")), QStringLiteral("zmiany.txt"));
    }

    void sizeOnlyWriteTouchesOnlyTheSize()
    {
        TSettings s;
        // pytajPrzedKasowaniem is changed too, so a size-only write that also saved it would add a
        // third key and fail the exact key list below.
        s.pytajPrzedKasowaniem = false;
        s.mainWinWidth = 640;
        s.mainWinHeight = 480;
        s.writeSizeOnly();
        const IniFile ini(settingsPath());
        QCOMPARE(ini.keys(QStringLiteral("OPTIONS")), QStringList({"mainWinWidth", "mainWinHeight"}));
        QCOMPARE(readSettings().mainWinWidth, 640);
    }

    void closingStopsBothWrites()
    {
        // The file holds a width of 500. With closing set, both writes must leave it
        // byte-identical; after closing is cleared, a size-only write stores 1200 again.
        const QByteArray original = "[VERSION]\nmain=2.3\n[OPTIONS]\nmainWinWidth=500\nmainWinHeight=400\n";
        writeBytes(settingsPath(), original);
        TSettings s = readSettings();
        s.mainWinWidth = 1200;
        s.pokazujPoradeDnia = false;
        s.setClosing(true);
        s.writeSizeOnly();
        s.writeFull();
        QCOMPARE(readBytes(settingsPath()), original);

        s.setClosing(false);
        s.writeSizeOnly();
        QCOMPARE(readSettings().mainWinWidth, 1200);
    }

    void unwritableFolderIsIgnored()
    {
        // Points the data folder at a path that does not exist, then resets AppPaths so the new
        // value takes effect.
        const QString missing = m_dataDir.filePath(QStringLiteral("nie-ma"));
        qputenv("TRENOVA_DATA_DIR", missing.toUtf8());
        AppPaths::resetForTests();
        TSettings s;
        s.readAll();
        // Settings never stop the program, but the caller learns of the failure.
        QVERIFY(!s.writeFull());
        // The entry's fields are dir, name, rez, ver. Even though the file write fails, the
        // in-memory slot 2 takes the new name, as the check on tools[2] shows.
        QVERIFY(!s.writeTool(2, {QStringLiteral("x"), QStringLiteral("X"), {}, QStringLiteral("1")}));
        // The installation makes the data folder; the program never does.
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(s.tools[2].name, QStringLiteral("X"));

        // Restores the temporary folder so later tests resolve their paths there again.
        qputenv("TRENOVA_DATA_DIR", m_dataDir.path().toUtf8());
        AppPaths::resetForTests();
    }

    void toolsAreReadAndTheLastIsTheArchiver()
    {
        // Keys in slot 3 use other letter cases and it has no ver key; slot 0 has "#" as its dir,
        // and slot 15 carries all four keys.
        writeBytes(settingsPath(),
                   "[TOOLS]\nname0=Raport kadrowy\ndir0=#\nver0=1.4\nrez0=R7\n"
                   "NAME3=Kalkulator\nDir3=/usr/bin/galculator --tryb prosty\n"
                   "name15=Stary dodatek\ndir15=/opt/stary\nver15=9\nrez15=Z\n");
        const TSettings s = readSettings();

        const TToolEntry &first = s.tools[0];
        QCOMPARE(first.name, QStringLiteral("Raport kadrowy"));
        QCOMPARE(first.dir, QStringLiteral("#"));
        QCOMPARE(first.ver, QStringLiteral("1.4"));
        QCOMPARE(first.rez, QStringLiteral("R7"));
        QCOMPARE(s.tools[3].name, QStringLiteral("Kalkulator"));
        QCOMPARE(s.tools[3].dir, QStringLiteral("/usr/bin/galculator --tryb prosty"));
        QVERIFY(s.tools[3].ver.isEmpty());

        // The archive entry comes from the program's own folder, not from the file, with empty ver
        // and rez.
        const TToolEntry &last = s.tools[TSettings::ArchiveToolIndex];
        QCOMPARE(last.name, QStringLiteral("Archiwizacja bazy danych"));
        QCOMPARE(last.dir, QCoreApplication::applicationDirPath() + QStringLiteral("/archiwizacja/sejfix TR"));
        QVERIFY(last.ver.isEmpty());
        QVERIFY(last.rez.isEmpty());

        // Only the menu entry is replaced; the file keeps what an add-on wrote.
        QCOMPARE(TSettings::storedTool(15).name, QStringLiteral("Stary dodatek"));
        QCOMPARE(TSettings::storedTool(15).ver, QStringLiteral("9"));
    }

    void installedToolIsStoredWithAllFourKeys()
    {
        // The file starts with one upper-case key for slot 4. After writeTool the TOOLS section
        // must hold exactly four keys, so NAME4 was replaced rather than kept beside a new name
        // key.
        writeBytes(settingsPath(), "[TOOLS]\nNAME4=stara nazwa\n");
        TSettings s = readSettings();
        // TToolEntry's fields go in the order dir, name, rez, ver.
        const TToolEntry entry{QStringLiteral("/opt/trenova/dodatki/plan.sh -a"), QStringLiteral("Plan roczny"),
                               QStringLiteral("PR2"), QStringLiteral("2.0")};
        s.writeTool(4, entry);
        QCOMPARE(s.tools[4].name, entry.name);

        const IniFile ini(settingsPath());
        QCOMPARE(ini.keys(QStringLiteral("TOOLS")).size(), 4);
        const TToolEntry back = readSettings().tools[4];
        QCOMPARE(back.dir, entry.dir);
        QCOMPARE(back.name, entry.name);
        QCOMPARE(back.rez, entry.rez);
        QCOMPARE(back.ver, entry.ver);
    }

    // An integer must be a whole number, optionally negative, and trailing blanks are allowed: "30
    // " reads 30, but "12dni" and "800.5" fall back to 7 and -1. A boolean reads false only for
    // "0"; "2" gives true, and a word such as "nie" keeps the default true.
    void unreadableNumbersGiveDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("letters") << "dataWsteczna" << QByteArray("siedem") << 7;
        QTest::newRow("empty") << "dataWsteczna" << QByteArray("") << 7;
        QTest::newRow("number then text") << "dataWsteczna" << QByteArray("12dni") << 7;
        QTest::newRow("decimal") << "mainWinWidth" << QByteArray("800.5") << -1;
        QTest::newRow("trailing blanks") << "dataWstecznaMin" << QByteArray("30  ") << 30;
        QTest::newRow("negative") << "dataWstecznaMin" << QByteArray("-5") << -5;
        QTest::newRow("bool word") << "pytajPrzedKasowaniem" << QByteArray("nie") << 1;
        QTest::newRow("bool zero") << "pytajPrzedKasowaniem" << QByteArray("0") << 0;
        QTest::newRow("bool other number") << "cbFirstLog" << QByteArray("2") << 1;
    }
    void unreadableNumbersGiveDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // One key per file, so every other field keeps its default.
        writeBytes(settingsPath(), "[OPTIONS]\n" + key.toUtf8() + "=" + value + "\n");
        const TSettings s = readSettings();
        // Maps each key name to its read value so one int column can check both integers and
        // booleans (as 0 or 1).
        const QMap<QString, int> read{
            {"dataWsteczna", s.dataWsteczna},
            {"dataWstecznaMin", s.dataWstecznaMin},
            {"mainWinWidth", s.mainWinWidth},
            {"pytajPrzedKasowaniem", int(s.pytajPrzedKasowaniem)},
            {"cbFirstLog", int(s.cbFirstLog)},
        };
        QCOMPARE(read.value(key), expected);
    }

    void hostileSettingsFileIsLeftAlone_data()
    {
        // Each row's kind decides what HostileFiles puts at the settings path.
        HostileFiles::addRows(HostileFiles::ForReaders);
    }
    void hostileSettingsFileIsLeftAlone()
    {
        QFETCH(int, kind);
        const auto k = HostileFiles::Kind(kind);
        const QString other = m_dataDir.filePath(QStringLiteral("cudzy.txt"));
        const QByteArray content = "[OPTIONS]\ndataWsteczna=3\n";
        // The planted content sets dataWsteczna to 3, so a value of 3 after reading would show the
        // hostile entry was read.
        QVERIFY(HostileFiles::plant(k, settingsPath(), other, content));

        TSettings s;
        {
            // Each step gets its own scope, so the guard covers only that one call.
            const HangGuard guard("reading the settings");
            s.readAll();
        }
        // Defaults remain and the version is still reported as current, even though nothing was
        // read.
        QCOMPARE(s.dataWsteczna, 7);
        QCOMPARE(s.version, QStringLiteral("2.3"));
        s.mainWinWidth = 900;
        {
            const HangGuard guard("writing the settings");
            // Both writes must report failure rather than write through whatever sits at the path.
            QVERIFY(!s.writeFull());
            QVERIFY(!s.writeSizeOnly());
        }
        QVERIFY(HostileFiles::unchanged(k, settingsPath(), other, content));
        // The failure must be logged with the settings path as encoded for the file system.
        QVERIFY(readBytes(ErrorLog::filePath()).contains(QFile::encodeName(settingsPath())));
    }

    void settingsKeepTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");  // of the file as found; empty: no file
        QTest::addColumn<QString>("added");        // tool name the program writes
        QTest::addColumn<QByteArray>("expected");  // encoding of the file written
        const QString polish = QStringLiteral("Plan szkoleń – księgowość");
        QTest::newRow("Windows-1250 stays") << QByteArray("windows-1250") << polish << QByteArray("windows-1250");
        QTest::newRow("UTF-8 stays") << QByteArray("UTF-8") << polish << QByteArray("UTF-8");
        // With no file, the program writes UTF-8.
        QTest::newRow("new file is UTF-8") << QByteArray() << polish << QByteArray("UTF-8");
        // The added name has characters windows-1250 cannot hold, so the whole file must switch to
        // UTF-8, including the name already found in it.
        QTest::newRow("Windows-1250 cannot hold it") << QByteArray("windows-1250") << QStringLiteral("Plan ☃ 計画")
                                                     << QByteArray("UTF-8");
    }
    void settingsKeepTheirEncoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, added);
        QFETCH(QByteArray, expected);
        // This name is written into the planted file in the row's encoding and must read back as
        // the same text.
        const QString found = QStringLiteral("Żółta łódź");
        if (!encoding.isEmpty())
            writeBytes(settingsPath(), "[TOOLS]\nname1=" + encoded(encoding, found) + "\n");

        TSettings s = readSettings();
        if (!encoding.isEmpty())
            QCOMPARE(s.tools[1].name, found);
        s.dataWsteczna = 12;
        QVERIFY(s.writeFull());
        QVERIFY(s.writeTool(2, {QStringLiteral("/opt/plan"), added, {}, QStringLiteral("1")}));

        const QByteArray after = readBytes(settingsPath());
        // The written file is printed as the failure message if the byte sequence is found.
        QVERIFY2(!after.contains("\xEF\xBF\xBD"), after.constData());
        // The new name must appear in the expected encoding, and so must the one found, so a file
        // that switches encoding converts its old text too.
        QVERIFY(after.contains(encoded(expected, added)));
        if (!encoding.isEmpty())
            QVERIFY(after.contains(encoded(expected, found)));
        const TSettings back = readSettings();
        QCOMPARE(back.tools[2].name, added);
        QCOMPARE(back.dataWsteczna, 12);
        if (!encoding.isEmpty())
            QCOMPARE(back.tools[1].name, found);
    }

    void writtenFilesGetTheirModes_data()
    {
        QTest::addColumn<bool>("store");      // the connection store, else the settings
        QTest::addColumn<unsigned>("before"); // mode of the file found; 0: none
        QTest::addColumn<unsigned>("after");
        QTest::newRow("new settings") << false << 0u << 0660u;
        QTest::newRow("settings keep their mode") << false << 0640u << 0640u;
        QTest::newRow("new store") << true << 0u << 0640u;
        // A store readable by all is tightened to 0640, while a settings file keeps the mode it
        // had. A new settings file gets 0660 even though umask 022 turns a requested 0660 into
        // 0640, so the mode must be set explicitly after creation.
        QTest::newRow("store readable by all") << true << 0666u << 0640u;
    }
    void writtenFilesGetTheirModes()
    {
        QFETCH(bool, store);
        QFETCH(unsigned, before);
        QFETCH(unsigned, after);
        // AppPaths::configFile resolves through the config-file variable set in initTestCase.
        const QString path = store ? AppPaths::configFile() : settingsPath();
        QFile::remove(path);
        if (before) {
            writeBytes(path, "; zostawiony\n");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), before) == 0);
        }
        if (store)
            QVERIFY(ConnectionStore::write({QStringLiteral("/srv/t.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("x")}));
        else
            QVERIFY(TSettings().writeFull());
        // Compared as octal text so a failure prints modes such as 640 rather than their decimal
        // values.
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(after, 8));
        if (before)
            QVERIFY(readBytes(path).startsWith("; zostawiony\n"));
        // The temporary file went into place; nothing is left beside it.
        const QStringList leftovers =
            QDir(m_dataDir.path()).entryList({QStringLiteral(".*")}, QDir::Hidden | QDir::Files);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
        // The next row then starts with no file at this path.
        QFile::remove(path);
    }

    void importSettingsRoundTrip()
    {
        const QString path = ImportSettings::fileName();
        QCOMPARE(path, QCoreApplication::applicationDirPath() + QStringLiteral("/Trenova.ini"));
        // The file lies beside the test program; leave it as it was found.
        const bool existed = QFile::exists(path);
        const QByteArray kept = readBytes(path);
        auto restore = qScopeGuard([&] {
            if (existed)
                writeBytes(path, kept);
            else
                QFile::remove(path);
        });
        // Removed only after the guard exists, so the original is put back even if a check below
        // fails.
        QFile::remove(path);

        // With no file, kind 1 reads as eight zeros, false and "T".
        const ImportSettings fresh = ImportSettings::read(1);
        QCOMPARE(fresh.cb, (std::array<int, 8>{}));
        QCOMPARE(fresh.pominPierwszy, false);
        QCOMPARE(fresh.symbolZW, QStringLiteral("T"));

        ImportSettings chosen;
        // Eight values are stored as keys cb1 to cb8; the last one, 4, is what the check on cb8
        // below expects.
        chosen.cb = {3, 1, 0, 7, 2, 0, 5, 4};
        chosen.pominPierwszy = true;
        chosen.symbolZW = QStringLiteral("Zwolniony");
        chosen.write(1);

        const ImportSettings back = ImportSettings::read(1);
        QCOMPARE(back.cb, chosen.cb);
        QCOMPARE(back.pominPierwszy, true);
        QCOMPARE(back.symbolZW, QStringLiteral("Zwolniony"));

        const IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("IMPORTS1"), QStringLiteral("cb8")), QStringLiteral("4"));
        // Booleans are stored as "1".
        QCOMPARE(ini.readString(QStringLiteral("IMPORTS1"), QStringLiteral("pominPierwszy")), QStringLiteral("1"));
        // Another kind has its own section, and the workstation file is apart.
        QCOMPARE(ImportSettings::read(2).symbolZW, QStringLiteral("T"));
        // The settings path must still not exist, so ImportSettings writes nothing into the data
        // folder.
        QVERIFY(!QFile::exists(settingsPath()));
    }
};

// Runs the tests without a GUI application object. The moc include below is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
