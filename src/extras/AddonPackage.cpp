#include "AddonPackage.h"

#include "data/IniFile.h"

#include <QDir>

namespace {

const QString SectionConfig = QStringLiteral("CONFIG");

// The entries "<word>1" .. "<word>count" of a section. The count comes
// from the package: one larger than the keys the section holds (or below
// zero) is a broken package, refused before anything is made of it, so a
// count of two thousand million costs nothing.
bool entries(const IniFile &ini, const QString &section, const QString &word, QStringList *result, QString *why)
{
    result->clear();
    const QString countText = ini.readString(section, QStringLiteral("count")).trimmed();
    bool ok = true;
    const qlonglong count = countText.isEmpty() ? 0 : countText.toLongLong(&ok);
    // The keys include "count" itself.
    const qsizetype held = ini.keys(section).size();
    if (!ok || count < 0 || (count > 0 && count >= held)) {
        *why = QStringLiteral("Pakiet jest uszkodzony: sekcja [%1] podaje liczbę pozycji %2, a zawiera ich %3.")
                   .arg(section, countText)
                   .arg(qMax<qsizetype>(0, held - 1));
        return false;
    }
    result->reserve(qsizetype(count));
    for (qlonglong k = 1; k <= count; ++k)
        result->append(ini.readString(section, word + QString::number(k)));
    return true;
}

}  // namespace

bool AddonPackage::staysInside(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

bool AddonPackage::read(const QString &path, int slotCount, AddonPackage *package, QString *why)
{
    *package = AddonPackage();
    why->clear();
    const IniFile ini(path);
    if (!ini.errorString().isEmpty()) {
        *why = ini.errorString();
        return false;
    }
    AddonPackage &p = *package;
    p.slot = ini.readInteger(SectionConfig, QStringLiteral("menuid"), -1);
    if (p.slot < 0 || p.slot >= slotCount) {
        *why = QStringLiteral("Pakiet jest uszkodzony: sekcja [CONFIG] nie podaje miejsca dodatku w menu "
                              "(menuid od 0 do %1).")
                   .arg(slotCount - 1);
        p.slot = -1;
        return false;
    }
    p.version = ini.readString(SectionConfig, QStringLiteral("ver"));
    p.name = ini.readString(SectionConfig, QStringLiteral("name"));
    p.dir = ini.readString(SectionConfig, QStringLiteral("dir"));
    p.rez = ini.readString(SectionConfig, QStringLiteral("rez"));
    p.run = ini.readString(SectionConfig, QStringLiteral("run"));
    p.mainFile = ini.readString(SectionConfig, QStringLiteral("mainfile"));
    p.comment = ini.readString(SectionConfig, QStringLiteral("comment"));
    if (!entries(ini, QStringLiteral("MAKEDIR"), QStringLiteral("dir"), &p.makeDirs, why)
        || !entries(ini, QStringLiteral("FILE"), QStringLiteral("file"), &p.files, why)
        || !entries(ini, QStringLiteral("SPECFILE"), QStringLiteral("file"), &p.specialFiles, why))
        return false;
    // A package whose names lead out of its folders is not installed at all.
    bool safe = staysInside(p.dir) && staysInside(p.mainFile) && (p.run.isEmpty() || staysInside(p.run));
    for (const QString &entry : p.makeDirs + p.files + p.specialFiles)
        safe = safe && staysInside(entry);
    if (!safe) {
        *why = QStringLiteral("Pakiet wskazuje pliki poza folderem dodatku.");
        return false;
    }
    return true;
}
