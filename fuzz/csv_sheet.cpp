// The CSV sheet reader of the employee import: decoding (UTF-8 with or
// without a byte-order mark, else Windows-1250), lines and fields with each
// separator the import offers; and the result sheet, which must read back
// cell for cell whenever it is written at all.

#include "FuzzSupport.h"
#include "import/CsvSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    if (!CsvSheet::isSheet(bytes))
        return 0;
    const QString text = CsvSheet::decode(bytes);
    const QStringList lines = CsvSheet::lines(text);
    QList<QStringList> table;
    for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t'), QChar(u'|')}) {
        for (const QString &line : lines) {
            const QStringList fields = CsvSheet::splitLine(line, separator);
            Fuzz::check(!fields.isEmpty(), "a line gave no field");
            for (const QString &field : fields)
                CsvSheet::asciiUpper(CsvSheet::trimmed(field));
            if (separator == QChar(u';') && table.size() < 64)
                table << fields;
        }
    }
    QString problem;
    const QByteArray sheet = CsvSheet::resultSheet(table, &problem);
    if (!problem.isEmpty())
        return 0;
    // What was written reads back as the table.
    const QStringList back = CsvSheet::lines(CsvSheet::decode(sheet));
    Fuzz::check(back.size() == table.size(), "result sheet: other number of rows");
    for (qsizetype r = 0; r < table.size(); ++r)
        Fuzz::check(CsvSheet::splitLine(back.at(r), QChar(u';')) == table.at(r), "result sheet: row changed",
                    back.at(r));
    return 0;
}
