#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <map>

// What the maker's server publishes for the update check, read without any
// window: the update information ("upgradeinfo.ini") and a configuration
// change file it names.
namespace UpdateInfo {

// The lines of a fetched text file of at most maxBytes, in either encoding
// the server may use; false with the reason when it cannot be read.
bool readLines(const QString &path, qint64 maxBytes, QStringList *lines, QString *why);

struct Tool {
    QString name, version, comment;
};

struct Information {
    QString mainVersion;   // [VERSION] main
    QString tipsVersion;   // [VERSION] tips
    QString changesFile;   // [INI] file
    QString comment;       // [INFORMATION] comment
    QList<Tool> tools;     // [TOOLS] name<n>, ver<n>, comment<n> for n = 0..toolCount-1
};

// Reads the update information; false with the reason when the file cannot
// be read as settings at all.
bool read(const QString &path, int toolCount, Information *info, QString *why);

struct Change {
    QString section, key, value;
};

// A configuration change file: groups of four lines (file below the data
// directory, section, key, value). Every group is checked before anything is
// written: a file leading out of `root`, through a link or a non-folder, an
// empty section or key, or a group cut short makes the whole file refused
// with the reason in *why (Polish). On success the changes by target file.
bool parseChanges(const QStringList &content, const QString &root, std::map<QString, QList<Change>> *byFile,
                  QString *why);

}  // namespace UpdateInfo
