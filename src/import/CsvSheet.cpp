#include "CsvSheet.h"

#include "data/SafeFile.h"

namespace CsvSheet {

QString decode(const QByteArray &bytes)
{
    // The settings files already follow this rule; a leading mark is
    // skipped by the UTF-8 decoder.
    return SafeFile::decodeText(bytes);
}

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? size : end + 1;
        if (end < 0)
            end = size;
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        result << text.mid(start, stop - start);
        start = next;
    }
    return result;
}

namespace {

QString withoutFirstQuotePair(QString field)
{
    const qsizetype pair = field.indexOf(QLatin1String("\"\""));
    if (pair >= 0)
        field.remove(pair, 2);
    return field;
}

}  // namespace

QStringList splitLine(const QString &line, QChar separator)
{
    QStringList fields;
    const QString closing = QString(QLatin1Char('"')) + separator;
    qsizetype pos = 0;
    const qsizetype size = line.size();
    for (;;) {
        const bool quoted = pos < size && line.at(pos) == QLatin1Char('"');
        if (quoted) {
            const qsizetype end = line.indexOf(closing, pos + 1);
            if (end >= 0) {
                fields << withoutFirstQuotePair(line.mid(pos + 1, end - pos - 1));
                pos = end + 2;
                continue;
            }
        } else {
            const qsizetype end = line.indexOf(separator, pos);
            if (end >= 0) {
                fields << withoutFirstQuotePair(line.mid(pos, end - pos));
                pos = end + 1;
                continue;
            }
        }
        // The rest of the line is the last field. Its opening quote goes;
        // the last character goes only when it is the closing quote, so an
        // unterminated quote loses no letter of the cell.
        QString last = line.mid(pos);
        if (quoted) {
            last.remove(0, 1);
            if (last.endsWith(QLatin1Char('"')))
                last.chop(1);
        }
        fields << withoutFirstQuotePair(last);
        return fields;
    }
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

bool isSheet(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    for (const QString &line : lines(decode(bytes)))
        if (!line.isEmpty())
            return true;
    return false;
}

namespace {

// The reader drops the first pair of adjacent quotes of a field, so a cell
// holding such a pair is written with one more pair right before it.
QString quotedCell(const QString &cell)
{
    QString written = cell;
    const qsizetype pair = written.indexOf(QLatin1String("\"\""));
    if (pair >= 0)
        written.insert(pair, QLatin1String("\"\""));
    return QLatin1Char('"') + written + QLatin1Char('"');
}

}  // namespace

QByteArray resultSheet(const QList<QStringList> &table, QString *problem)
{
    problem->clear();
    const QChar separator = QLatin1Char(';');
    QString text;
    for (const QStringList &row : table) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString &cell : row)
            cells << quotedCell(cell);
        text += cells.join(separator) + QLatin1String("\r\n");
    }

    // Whatever the cells hold, the sheet is written only when it reads back
    // as it stands in the table.
    const QStringList written = lines(text);
    for (qsizetype r = 0; r < table.size(); ++r) {
        const QStringList &row = table.at(r);
        const QStringList back = splitLine(written.value(r), separator);
        if (back == row)
            continue;
        qsizetype c = 0;
        while (c + 1 < row.size() && c < back.size() && row.at(c) == back.at(c))
            ++c;
        *problem = QStringLiteral("Komórki w wierszu %1, w kolumnie „%2” nie da się zapisać tak, by import "
                                  "odczytał ją bez zmian (znak końca wiersza lub cudzysłów przed średnikiem).")
                       .arg(r)
                       .arg(table.constFirst().value(c, QString::number(c + 1)));
        return {};
    }
    if (written.size() != table.size()) {
        *problem = QStringLiteral("Arkusza nie da się zapisać tak, by import odczytał go bez zmian.");
        return {};
    }

    QByteArray bytes;
    if (SafeFile::encodeWindows1250(text, &bytes) && decode(bytes) == text)
        return bytes;
    // Letters Windows-1250 has no place for, or bytes that would pass for
    // UTF-8 and read back as other letters.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace CsvSheet
