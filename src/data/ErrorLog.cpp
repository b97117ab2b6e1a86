#include "ErrorLog.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString ErrorLog::filePath()
{
    return AppPaths::dataDirectory() + QDir::separator() + "debug" + QDir::separator() + "error.log";
}

void ErrorLog::append(const QString &text)
{
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QDateTime::currentDateTime().toString("yyyy.MM.dd HH:mm:ss") + "  " + text + "\n";
    file.write(line.toUtf8());
}

QString ErrorLog::codeText(qint64 code) { return QString("%1").arg(code, 10, 10, QChar('0')); }

QString ErrorLog::codedLine(qint64 code, const QString &message)
{
    return "[" + codeText(code) + "]  " + message;
}
