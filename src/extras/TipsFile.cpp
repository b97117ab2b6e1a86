#include "TipsFile.h"

#include "data/SafeFile.h"

#include <QDir>

namespace TipsFile {

QStringList parse(const QByteArray &bytes, const QString &filePath, QString *damage)
{
    if (damage)
        damage->clear();
    const auto damaged = [&](const QString &why) {
        if (damage)
            *damage = QStringLiteral("Plik porad dnia %1 jest uszkodzony: %2.")
                          .arg(QDir::toNativeSeparators(filePath), why);
        return QStringList();
    };
    // A text file holds no NUL: a binary file or a UTF-16 text in its place.
    if (bytes.contains('\0'))
        return damaged(QStringLiteral("nie jest plikiem tekstowym"));
    // Tips files from the maker's server may still come in Windows-1250.
    // Lines end with LF, CR LF or a CR alone, as the settings files: a CR
    // left in a tip would show as a stray character in the window.
    QString text = SafeFile::decodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line, not an empty tip
    if (lines.size() > MaxTips)
        lines.resize(MaxTips);
    return lines;
}

QStringList read(const QString &filePath, QString *damage)
{
    if (damage)
        damage->clear();
    const SafeFile::Content file = SafeFile::readRegular(filePath, SafeFile::SettingsLimit);
    if (file.status == SafeFile::Content::Missing)
        return {};
    if (!file.ok()) {
        if (damage)
            *damage = QStringLiteral("Plik porad dnia nie został odczytany: %1").arg(file.error);
        return {};
    }
    return parse(file.bytes, filePath, damage);
}

}  // namespace TipsFile
