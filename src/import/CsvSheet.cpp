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

}  // namespace CsvSheet
