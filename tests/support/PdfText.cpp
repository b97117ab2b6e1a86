/*
 * Runs pdftotext on the file, writing the text to standard output ("-"), and decodes that output
 * as UTF-8.
 */
#include "PdfText.h"

#include <QProcess>

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          path, QStringLiteral("-")});
    // Waits up to 60 seconds; a failed start, a timeout or a nonzero exit code gives an empty
    // string.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
