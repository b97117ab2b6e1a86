/*
 * Keeps the program's settings in an ini file in the data folder, and the import settings in a
 * file of the same name in the program folder. readAll fills every field from the file, taking
 * each missing key's default from a freshly constructed TSettings; it writes the running version
 * into the file and always replaces the archive tool slot with a computed entry. takeFileChanges
 * merges two snapshots of the file into this object field by field. The writers do nothing once
 * setClosing(true) has been called. current() hands out one shared instance.
 */
#include "TSettings.h"

#include "AppPaths.h"
#include "ErrorLog.h"
#include "IniFile.h"

#include <QDir>
#include <algorithm>

namespace {

const QString SectionVersion = QStringLiteral("VERSION");
const QString SectionOptions = QStringLiteral("OPTIONS");
const QString SectionTools = QStringLiteral("TOOLS");
const QString SettingsFileName = QStringLiteral("Trenova.ini");

// Builds a tool key from a word and a slot number: toolKey("dir", 3) gives "dir3".
QString toolKey(const char *word, int index)
{
    return QLatin1String(word) + QString::number(index);
}

// Valid slots run from 0 to ToolCount - 1; writeTool and storedTool refuse any other.
bool isToolIndex(int index)
{
    return index >= 0 && index < TSettings::ToolCount;
}

}  // namespace

QString TSettings::fileName()
{
    return AppPaths::dataDirectory() + QDir::separator() + SettingsFileName;
}

// Computes a command line, not a folder. With a program folder containing a blank, the program
// path is put in quotes and " TR" is appended after it.
TToolEntry TSettings::archiveTool()
{
    const QChar sep = QDir::separator();
    TToolEntry tool;
    tool.name = QStringLiteral("Archiwizacja bazy danych");
    QString program = AppPaths::programDirectory() + sep + QStringLiteral("archiwizacja") + sep
        + QStringLiteral("sejfix");
    // A command line: a program folder with blanks stays one word.
    if (program.contains(QLatin1Char(' ')))
        program = QLatin1Char('"') + program + QLatin1Char('"');
    tool.dir = program + QStringLiteral(" TR");
    return tool;
}

void TSettings::readAll()
{
    IniFile ini(fileName());
    // The defaults stand in, but whoever looks for the cause finds it.
    if (!ini.errorString().isEmpty())
        ErrorLog::append(ini.errorString());

    for (int n = 0; n < ToolCount; ++n) {
        // Tool keys are read with no default of their own; the four keys of one slot share its
        // number.
        TToolEntry &tool = tools[size_t(n)];
        tool.dir = ini.readString(SectionTools, toolKey("dir", n));
        tool.name = ini.readString(SectionTools, toolKey("name", n));
        tool.rez = ini.readString(SectionTools, toolKey("rez", n));
        tool.ver = ini.readString(SectionTools, toolKey("ver", n));
    }
    // The archive slot is set after the loop, so whatever the file holds under that index never
    // reaches memory.
    tools[ArchiveToolIndex] = archiveTool();

    // The update check compares this value with the server's, so a file left
    // by an older release must carry the version actually running. A file
    // without the key gets it too: otherwise the caption would read "0".
    if (!ini.hasKey(SectionVersion, QStringLiteral("main"))
        || ini.readString(SectionVersion, QStringLiteral("main"), CurrentVersion) != CurrentVersion) {
        // Written only when the key is missing or holds another version; an up-to-date file is not
        // saved again.
        ini.writeString(SectionVersion, QStringLiteral("main"), CurrentVersion);
        // Read back from memory: a file that cannot be written still runs
        // this version.
        ini.save();
    }
    version = ini.readString(SectionVersion, QStringLiteral("main"), QStringLiteral("0"));

    // The in-class initialisers of TSettings are the only defaults: each key absent from the file
    // takes the value of this fresh instance.
    const TSettings defaults;
    newsFileName = ini.readString(SectionOptions, QStringLiteral("newsFileName"), defaults.newsFileName);
    newsURL = ini.readString(SectionOptions, QStringLiteral("newsURL"), defaults.newsURL);
    urlRaporty = ini.readString(SectionOptions, QStringLiteral("URLRaporty"), defaults.urlRaporty);
    urlMain = ini.readString(SectionOptions, QStringLiteral("URLMain"), defaults.urlMain);
    email = ini.readString(SectionOptions, QStringLiteral("Email"), defaults.email);
    pokazujPoradeDnia = ini.readBool(SectionOptions, QStringLiteral("pokazujPoradeDnia"), defaults.pokazujPoradeDnia);
    pytajPrzedZamknieciem =
        ini.readBool(SectionOptions, QStringLiteral("pytajPrzedZamknieciem"), defaults.pytajPrzedZamknieciem);
    pytajPrzedKasowaniem =
        ini.readBool(SectionOptions, QStringLiteral("pytajPrzedKasowaniem"), defaults.pytajPrzedKasowaniem);
    dataWsteczna = ini.readInteger(SectionOptions, QStringLiteral("dataWsteczna"), defaults.dataWsteczna);
    dataWstecznaMin = ini.readInteger(SectionOptions, QStringLiteral("dataWstecznaMin"), defaults.dataWstecznaMin);
    sprawdzajNotatki = ini.readBool(SectionOptions, QStringLiteral("sprawdzajNotatki"), defaults.sprawdzajNotatki);
    cbFirstLog = ini.readBool(SectionOptions, QStringLiteral("cbFirstLog"), defaults.cbFirstLog);
    // A negative warning period is clamped, so -5 in the file becomes 0.
    ostrzegajDni = std::max(0, ini.readInteger(SectionOptions, QStringLiteral("ostrzegajDni"), defaults.ostrzegajDni));
    ostatnieLogowanie =
        ini.readInteger(SectionOptions, QStringLiteral("ostatnieLogowanie"), defaults.ostatnieLogowanie);
    mainWinWidth = ini.readInteger(SectionOptions, QStringLiteral("mainWinWidth"), defaults.mainWinWidth);
    mainWinHeight = ini.readInteger(SectionOptions, QStringLiteral("mainWinHeight"), defaults.mainWinHeight);
}

TSettings TSettings::fromFile()
{
    TSettings settings;
    settings.readAll();
    return settings;
}

void TSettings::takeFileChanges(const TSettings &before, const TSettings &after)
{
    // A field takes the file's value only where the file changed between the two snapshots. If the
    // file went from 7 to 14 while this object holds 30, the result is 14; if the file stayed at
    // 7, 30 is kept.
    auto take = [](auto &mine, const auto &old, const auto &now) {
        if (old != now)
            mine = now;
    };
    take(version, before.version, after.version);
    take(newsFileName, before.newsFileName, after.newsFileName);
    take(newsURL, before.newsURL, after.newsURL);
    take(urlRaporty, before.urlRaporty, after.urlRaporty);
    take(urlMain, before.urlMain, after.urlMain);
    take(email, before.email, after.email);
    take(pokazujPoradeDnia, before.pokazujPoradeDnia, after.pokazujPoradeDnia);
    take(pytajPrzedZamknieciem, before.pytajPrzedZamknieciem, after.pytajPrzedZamknieciem);
    take(pytajPrzedKasowaniem, before.pytajPrzedKasowaniem, after.pytajPrzedKasowaniem);
    take(dataWsteczna, before.dataWsteczna, after.dataWsteczna);
    take(dataWstecznaMin, before.dataWstecznaMin, after.dataWstecznaMin);
    take(sprawdzajNotatki, before.sprawdzajNotatki, after.sprawdzajNotatki);
    take(ostrzegajDni, before.ostrzegajDni, after.ostrzegajDni);
    take(ostatnieLogowanie, before.ostatnieLogowanie, after.ostatnieLogowanie);
    take(cbFirstLog, before.cbFirstLog, after.cbFirstLog);
    take(mainWinWidth, before.mainWinWidth, after.mainWinWidth);
    take(mainWinHeight, before.mainWinHeight, after.mainWinHeight);
    // Tool entries are compared whole, so a change to any one of their four strings takes the
    // entire entry.
    for (size_t n = 0; n < tools.size(); ++n)
        take(tools[n], before.tools[n], after.tools[n]);
}

bool TSettings::writeFull() const
{
    // While closing, nothing is written and false is returned, just as for a failed save.
    if (m_closing)
        return false;
    IniFile ini(fileName());
    ini.writeBool(SectionOptions, QStringLiteral("PokazujPoradeDnia"), pokazujPoradeDnia);
    ini.writeBool(SectionOptions, QStringLiteral("pytajPrzedZamknieciem"), pytajPrzedZamknieciem);
    ini.writeBool(SectionOptions, QStringLiteral("pytajPrzedKasowaniem"), pytajPrzedKasowaniem);
    ini.writeInteger(SectionOptions, QStringLiteral("dataWsteczna"), dataWsteczna);
    ini.writeInteger(SectionOptions, QStringLiteral("dataWstecznaMin"), dataWstecznaMin);
    ini.writeBool(SectionOptions, QStringLiteral("sprawdzajNotatki"), sprawdzajNotatki);
    ini.writeBool(SectionOptions, QStringLiteral("cbFirstLog"), cbFirstLog);
    ini.writeInteger(SectionOptions, QStringLiteral("ostrzegajDni"), ostrzegajDni);
    ini.writeInteger(SectionOptions, QStringLiteral("ostatnieLogowanie"), ostatnieLogowanie);
    ini.writeInteger(SectionOptions, QStringLiteral("mainWinWidth"), mainWinWidth);
    ini.writeInteger(SectionOptions, QStringLiteral("mainWinHeight"), mainWinHeight);
    // The result of save is passed on; false means the file was not written.
    return ini.save();
}

bool TSettings::writeSizeOnly() const
{
    if (m_closing)
        return false;
    IniFile ini(fileName());
    ini.writeInteger(SectionOptions, QStringLiteral("mainWinWidth"), mainWinWidth);
    ini.writeInteger(SectionOptions, QStringLiteral("mainWinHeight"), mainWinHeight);
    return ini.save();
}

void TSettings::setClosing(bool closing)
{
    m_closing = closing;
}

bool TSettings::isClosing() const
{
    return m_closing;
}

bool TSettings::writeTool(int index, const TToolEntry &entry)
{
    // An index out of range changes neither the file nor memory.
    if (!isToolIndex(index))
        return false;
    IniFile ini(fileName());
    ini.writeString(SectionTools, toolKey("name", index), entry.name);
    ini.writeString(SectionTools, toolKey("dir", index), entry.dir);
    ini.writeString(SectionTools, toolKey("ver", index), entry.ver);
    ini.writeString(SectionTools, toolKey("rez", index), entry.rez);
    // Memory is updated before the save, so the entry stays in tools even when the file cannot be
    // written.
    tools[size_t(index)] = entry;
    return ini.save();
}

// Reads the slot straight from the file, bypassing tools and the archive override applied by
// readAll; an index out of range gives an empty entry.
TToolEntry TSettings::storedTool(int index)
{
    TToolEntry tool;
    if (!isToolIndex(index))
        return tool;
    const IniFile ini(fileName());
    tool.dir = ini.readString(SectionTools, toolKey("dir", index));
    tool.name = ini.readString(SectionTools, toolKey("name", index));
    tool.rez = ini.readString(SectionTools, toolKey("rez", index));
    tool.ver = ini.readString(SectionTools, toolKey("ver", index));
    return tool;
}

// ---------------------------------------------------------------------------

namespace {

QString importSection(int kind)
{
    // importSection(2) gives "IMPORTS2"; each kind of import keeps its own section.
    return QStringLiteral("IMPORTS") + QString::number(kind);
}

QString columnKey(int column)
{
    // Keys count from 1 while columns count from 0: column 0 is stored as "cb1".
    return QStringLiteral("cb") + QString::number(column + 1);
}

}  // namespace

QString ImportSettings::fileName()
{
    return AppPaths::programDirectory() + QDir::separator() + SettingsFileName;
}

// damage may be null. An unreadable file gives defaults plus a message. A bad value returns a
// fresh default object, dropping the values already read, so partly read settings never reach the
// caller. Missing keys keep their defaults.
ImportSettings ImportSettings::read(int kind, QString *damage)
{
    if (damage)
        damage->clear();
    const IniFile ini(fileName());
    const QString section = importSection(kind);
    ImportSettings settings;
    const auto damaged = [&](const QString &why) {
        if (damage)
            *damage = QStringLiteral("Ustawienia importu w pliku %1 są uszkodzone: %2.")
                          .arg(QDir::toNativeSeparators(fileName()), why);
        return ImportSettings();
    };
    if (!ini.errorString().isEmpty()) {
        if (damage)
            *damage = QStringLiteral("Ustawienia importu nie zostały odczytane: %1").arg(ini.errorString());
        return settings;
    }
    for (int i = 0; i < ColumnCount; ++i) {
        if (!ini.hasKey(section, columnKey(i)))
            continue;
        bool ok = false;
        const QString text = ini.readString(section, columnKey(i));
        // Blanks around the number are allowed: " 4 " reads as 4, while "-1" or "abc" marks the
        // section damaged.
        settings.cb[size_t(i)] = text.trimmed().toInt(&ok);
        if (!ok || settings.cb[size_t(i)] < 0)
            return damaged(QStringLiteral("[%1] %2=%3 nie jest numerem pozycji listy").arg(section, columnKey(i), text));
    }
    const QString skip = QStringLiteral("pominPierwszy");
    if (ini.hasKey(section, skip)) {
        const QString text = ini.readString(section, skip).trimmed();
        // After trimming, only "0" and "1" are accepted; "true" or "2" marks the section damaged.
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return damaged(QStringLiteral("[%1] %2=%3 nie jest wartością 0 ani 1").arg(section, skip, text));
        settings.pominPierwszy = text == QLatin1String("1");
    }
    // A missing symbolZW key gives "T".
    settings.symbolZW = ini.readString(section, QStringLiteral("symbolZW"), QStringLiteral("T"));
    return settings;
}

bool ImportSettings::write(int kind) const
{
    IniFile ini(fileName());
    const QString section = importSection(kind);
    // Every column is written, so a later read finds all the cb keys present.
    for (int i = 0; i < ColumnCount; ++i)
        ini.writeInteger(section, columnKey(i), cb[size_t(i)]);
    ini.writeBool(section, QStringLiteral("pominPierwszy"), pominPierwszy);
    ini.writeString(section, QStringLiteral("symbolZW"), symbolZW);
    return ini.save();
}

TSettings &TSettings::current()
{
    // Constructed on the first call only; until readAll or fromFile fills it, it holds the
    // in-class defaults.
    static TSettings settings;
    return settings;
}
