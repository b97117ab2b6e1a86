#pragma once

#include <QString>
#include <QStringList>

// The tips file "porady.dat": one tip a line, UTF-8 or (from older servers)
// Windows-1250. No widgets: the tip window and the update check read it here.
namespace TipsFile {

constexpr int MaxTips = 300;

// At most MaxTips lines of the file. A missing file gives none and no
// complaint; anything that cannot be a tips file (not a regular file, larger
// than SafeFile::SettingsLimit, unreadable, holding NUL bytes) gives none and the reason, naming the file, in *damage.
QStringList read(const QString &filePath, QString *damage = nullptr);
// The same for the bytes of the file.
QStringList parse(const QByteArray &bytes, const QString &filePath, QString *damage = nullptr);

}  // namespace TipsFile
