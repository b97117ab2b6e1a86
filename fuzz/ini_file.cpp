// The settings file reader and writer (Trenova.ini, the connection store,
// packages): read, write back, read again gives the same values; and the
// values copied into a new file read back the same too.

#include "FuzzSupport.h"
#include "data/IniFile.h"

#include <QMap>

namespace {

using Values = QMap<QString, QMap<QString, QString>>;

Values valuesOf(const IniFile &ini)
{
    Values values;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            values[section.toCaseFolded()][key.toCaseFolded()] = ini.readString(section, key);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("settings.ini"));
    IniFile ini(path);
    Fuzz::check(ini.errorString().isEmpty(), "a regular file refused", ini.errorString());
    const Values read = valuesOf(ini);
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section)) {
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
        }

    // Written back as it was read.
    Fuzz::check(ini.save(), "save failed", ini.errorString());
    ini.reload();
    Fuzz::check(valuesOf(ini) == read, "values changed by save and reload");

    // Every value written anew into an empty file.
    const QString copyPath = Fuzz::workFolder() + QStringLiteral("/copy.ini");
    QFile::remove(copyPath);
    IniFile copy(copyPath);
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            copy.writeString(section, key, ini.readString(section, key));
    Fuzz::check(copy.save(), "save of the copy failed", copy.errorString());
    copy.reload();
    Fuzz::check(valuesOf(copy) == read, "values changed by writing them into a new file");

    // And removed again, key by key.
    for (const QString &section : copy.sections()) {
        for (const QString &key : copy.keys(section))
            copy.removeKey(section, key);
        Fuzz::check(copy.keys(section).isEmpty(), "a removed key is still there", section);
        copy.removeSection(section);
        Fuzz::check(!copy.hasSection(section), "a removed section is still there", section);
    }
    return 0;
}
