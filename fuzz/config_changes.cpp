// A configuration change file named by the update information: groups of
// file, section, key and value. Nothing it names may lie outside the data
// folder it is applied to.

#include "FuzzSupport.h"
#include "extras/UpdateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString root = [] {
        const QString folder = Fuzz::workFolder() + QStringLiteral("/data");
        QDir().mkpath(folder + QStringLiteral("/include"));
        return folder;
    }();
    const QString path = Fuzz::inputFile(Fuzz::bytes(data, size), QStringLiteral("changes.txt"));
    QStringList lines;
    QString why;
    Fuzz::check(UpdateInfo::readLines(path, qint64(16) << 20, &lines, &why), "change file not read", why);
    std::map<QString, QList<UpdateInfo::Change>> byFile;
    if (!UpdateInfo::parseChanges(lines, root, &byFile, &why)) {
        Fuzz::check(!why.isEmpty() && byFile.empty(), "a refusal without a reason");
        return 0;
    }
    for (const auto &[file, changes] : byFile) {
        Fuzz::check(file.startsWith(root + QLatin1Char('/')), "a change outside the data folder", file);
        for (const UpdateInfo::Change &change : changes)
            Fuzz::check(!change.section.isEmpty() && !change.key.isEmpty(), "a change without section or key");
    }
    return 0;
}
