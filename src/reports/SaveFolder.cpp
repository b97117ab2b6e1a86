/*
 * Proposes a save path by joining a cleaned name to the folder remembered from the last save in
 * this run, falling back to documents and then home.
 */
#include "SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &lastFolder()
{
    // Function-local static shared by every caller for the whole process; it stays empty until
    // remember() is first called.
    static QString folder;
    return folder;
}

QString defaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

QString SaveFolder::proposal(const QString &name)
{
    QString fileName = name.trimmed();
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Only "/" is replaced and NUL removed; other characters pass through unchanged.
    fileName.remove(QChar(0));
    // An empty or since-deleted remembered folder is not a directory, so the default is used
    // instead.
    const QString folder = QFileInfo(lastFolder()).isDir() ? lastFolder() : defaultFolder();
    return QDir(folder).filePath(fileName);
}

void SaveFolder::remember(const QString &chosenPath)
{
    lastFolder() = QFileInfo(chosenPath).absolutePath();
}
