#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table of texts, row 0 holding the column titles.
using TextTable = QList<QStringList>;

// Writes a table of texts as a CSV sheet for spreadsheet programs: every
// cell between double quotes, cells separated by ";", lines ending with
// CR LF, Windows-1250 bytes without a byte-order mark. A double quote inside
// a cell is doubled, so a cell holding ";" or a quote reads back whole.
class TVtExportToCSV {
public:
    // The bytes of the sheet.
    static QByteArray format(const TextTable &table);

    // Replaces the file with the sheet; false (with the reason) when it was
    // not written. An existing file stays as it was until the new one is
    // complete.
    static bool write(const TextTable &table, const QString &fileName, QString *error = nullptr);

    // Mode of a new exported file: 0666 less the user's umask.
    static unsigned newDocumentMode();
};
