#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Reading the CSV sheets other systems write: the text of the file, its
// lines and the fields of a line. The rules are those of the sheets the
// import has always accepted, not RFC 4180: a quoted field ends only at a
// double quote standing right before the separator, and only the first pair
// of adjacent double quotes in a field stands for nothing.
namespace CsvSheet {

// Sheets larger than this are refused before anything is read.
constexpr qint64 SizeLimit = qint64(256) << 20;

// The text of a sheet: UTF-8 when the bytes are valid UTF-8 (a byte-order
// mark is dropped), else Windows-1250, what spreadsheet programs here write.
QString decode(const QByteArray &bytes);

// Lines end with LF or CR LF; the end of the last line needs no line end.
// An empty text has no lines.
QStringList lines(const QString &text);

// The fields of one line. Never fails: every line gives at least one field.
QStringList splitLine(const QString &line, QChar separator);

// Blanks and control characters removed at both ends.
QString trimmed(const QString &text);

// Letters a to z raised to A to Z; every other character stays as it is.
QString asciiUpper(const QString &text);

// False for what cannot be a sheet: no text at all (nothing but line ends),
// or a NUL byte, which no text sheet holds (a binary file, a UTF-16 text).
bool isSheet(const QByteArray &bytes);

// The bytes of a result sheet that splitLine() with ";" gives back cell for
// cell: every cell between double quotes, cells separated by ";", each row
// one line ending with CR LF. Windows-1250 when every cell has a place there,
// else UTF-8 with a byte-order mark, so no letter turns into "?". A cell the
// reader could not give back (a line break, or a double quote right before
// ";") gives empty bytes and `problem` names its row and column.
QByteArray resultSheet(const QList<QStringList> &table, QString *problem);

}  // namespace CsvSheet
