/*
 * Builds the whole sheet in memory with format(), then hands the bytes in one call to
 * SafeFile::replaceFile with the mode from newDocumentMode().
 */
#include "TVtExportToCSV.h"

#include "data/SafeFile.h"
#include "data/fb/Win1250.h"

#include <sys/stat.h>

QByteArray TVtExportToCSV::format(const TextTable &table)
{
    QByteArray out;
    for (const QStringList &row : table) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ';';
            out += '"';
            // Encoding happens before quotes are doubled, so the doubling works on bytes; a cell
            // a"b is written as "a""b".
            QByteArray cell = fb::win1250::encode(row.at(c));
            if (cell.contains('"'))
                cell.replace("\"", "\"\"");
            out += cell;
            out += '"';
        }
        // Every row ends with CR LF, including the last; an empty row gives a bare line ending and
        // an empty table gives no bytes.
        out += "\r\n";
    }
    return out;
}

bool TVtExportToCSV::write(const TextTable &table, const QString &fileName, QString *error)
{
    return SafeFile::replaceFile(fileName, format(table), {newDocumentMode(), false}, error);
}

unsigned TVtExportToCSV::newDocumentMode()
{
    // A sheet is the user's own document.
    return SafeFile::documentMode();
}
