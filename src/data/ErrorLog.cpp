#include "ErrorLog.h"

#include "AppPaths.h"
#include "SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

QString ErrorLog::filePath()
{
    return AppPaths::dataDirectory() + QDir::separator() + "debug" + QDir::separator() + "error.log";
}

namespace {

QString singleLine(const QString &text)
{
    // Server messages come in several lines; a log read line by line must
    // not take their continuation for entries of their own.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QString line = text;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.replace(breaks, QStringLiteral(" | "));
}

}  // namespace

void ErrorLog::append(const QString &text)
{
    const QString line =
        QDateTime::currentDateTime().toString("yyyy.MM.dd HH:mm:ss") + "  " + singleLine(text) + "\n";
    // "debug" made a link by another member would lead the lines elsewhere.
    if (!SafeFile::plainFoldersBelow(AppPaths::dataDirectory(), filePath()))
        return;
    SafeFile::appendToLog(filePath(), line.toUtf8(), 0660);
}

QString ErrorLog::codeText(qint64 code) { return QString("%1").arg(code, 10, 10, QChar('0')); }

QString ErrorLog::codedLine(qint64 code, const QString &message)
{
    return "[" + codeText(code) + "]  " + message;
}
