/*
 * Turns files fetched from the server into data without writing anything: readLines gives text
 * lines, read takes the update information from an INI file, and parseChanges checks a change file
 * and groups its changes by target file. Each function clears *why first and reports a failure as
 * a Polish reason in it.
 */
#include "UpdateInfo.h"

#include "data/IniFile.h"
#include "data/SafeFile.h"

#include <QDir>

namespace UpdateInfo {

bool readLines(const QString &path, qint64 maxBytes, QStringList *lines, QString *why)
{
    why->clear();
    const SafeFile::Content file = SafeFile::readRegular(path, maxBytes);
    if (!file.ok()) {
        *why = file.status == SafeFile::Content::Missing
            ? QStringLiteral("Brak pliku %1.").arg(QDir::toNativeSeparators(path))
            : file.error;
        return false;
    }
    QString text = SafeFile::decodeText(file.bytes);
    // Only CR LF is turned into LF, so a lone CR stays in its line. A final newline leaves an
    // empty last element, which is removed below.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    *lines = text.split(QLatin1Char('\n'));
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

bool read(const QString &path, int toolCount, Information *info, QString *why)
{
    *info = Information();
    // Only a file that cannot be read as settings fails; a missing key just reads as whatever
    // readString gives for it.
    const IniFile server(path);
    *why = server.errorString();
    if (!why->isEmpty())
        return false;
    const QString version = QStringLiteral("VERSION"), tools = QStringLiteral("TOOLS");
    info->mainVersion = server.readString(version, QStringLiteral("main"));
    info->tipsVersion = server.readString(version, QStringLiteral("tips"));
    info->changesFile = server.readString(QStringLiteral("INI"), QStringLiteral("file"));
    info->comment = server.readString(QStringLiteral("INFORMATION"), QStringLiteral("comment"));
    // Always appends toolCount entries, numbered from 0: with a toolCount of 3 the keys are
    // name0..name2, ver0..ver2 and comment0..comment2.
    for (int n = 0; n < toolCount; ++n) {
        const QString number = QString::number(n);
        info->tools.append({server.readString(tools, QStringLiteral("name") + number),
                            server.readString(tools, QStringLiteral("ver") + number),
                            server.readString(tools, QStringLiteral("comment") + number)});
    }
    return true;
}

bool parseChanges(const QStringList &lines, const QString &rootFolder, std::map<QString, QList<Change>> *byFile,
                  QString *why)
{
    byFile->clear();
    why->clear();
    QStringList content = lines;
    // Trailing blank lines are dropped before counting: 8 lines followed by two empty ones make
    // two groups, while 9 lines are refused.
    while (!content.isEmpty() && content.last().trimmed().isEmpty())
        content.removeLast();
    if (content.isEmpty() || content.size() % 4 != 0) {
        *why = QStringLiteral("Plik zmian konfiguracji jest uszkodzony: liczba wierszy (%1) nie dzieli się na grupy po cztery.")
                   .arg(content.size());
        return false;
    }
    const QString root = QDir::cleanPath(rootFolder);
    std::map<QString, QList<Change>> changes;
    for (qsizetype i = 0; i < content.size(); i += 4) {
        const qsizetype group = i / 4 + 1;
        QString relative = content.at(i).trimmed();
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Backslashes become '/' and a leading '/' is added. Under root "/data", "sub\a.ini"
        // becomes "/data/sub/a.ini", while "..\a.ini" cleans to "/a.ini" and fails the check
        // below, as does a path naming the root itself.
        if (!relative.startsWith(QLatin1Char('/')))
            relative.prepend(QLatin1Char('/'));
        const QString path = QDir::cleanPath(root + relative);
        const QString section = content.at(i + 1).trimmed();
        const QString key = content.at(i + 2).trimmed();
        if (!path.startsWith(root + QLatin1Char('/'))) {
            *why = QStringLiteral("Plik zmian konfiguracji jest uszkodzony: grupa %1 wskazuje plik poza folderem "
                                  "danych (%2).")
                       .arg(group)
                       .arg(content.at(i).trimmed());
            return false;
        }
        if (section.isEmpty() || key.isEmpty()) {
            *why = QStringLiteral("Plik zmian konfiguracji jest uszkodzony: grupa %1 nie podaje sekcji lub klucza.")
                       .arg(group);
            return false;
        }
        if (!SafeFile::plainFoldersBelow(root, path, why))
            return false;
        // The value line is kept untrimmed; changes to the same file stay in their order in the
        // change file.
        changes[path].append({section, key, content.at(i + 3)});
    }
    // The map is filled locally and swapped in only after every group has passed, so a refused
    // file leaves *byFile empty.
    byFile->swap(changes);
    return true;
}

}  // namespace UpdateInfo
