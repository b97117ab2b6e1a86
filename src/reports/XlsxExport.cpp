/*
 * Turns a text table into a one-sheet workbook with libxlsxwriter. Column widths and formats are
 * set first, then cells are written row by row, and the file is built in a private temporary
 * folder before SafeFile::copyFile puts it in place. A column's kind decides whether its text is
 * parsed into a number or a date, and any text that does not parse is written as a plain string.
 */
#include "XlsxExport.h"

#include "data/Money.h"
#include "data/SafeFile.h"
#include "data/TVtUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>

namespace XlsxExport {

namespace {

// Upper bound of a column width, in characters.
constexpr double kMaxWidth = 60;
// Far beyond any sheet of the program's lists.
constexpr qint64 kMaxBytes = qint64(1) << 30;

QString failure(const QString &fileName, const QString &why)
{
    return QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, why);
}

}  // namespace

QString sheetNameOf(const QString &text)
{
    QString name = text;
    for (QChar &c : name)
        if (QStringView(u"[]:*?/\\").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // Trimmed after the substitution and cut to 31 characters; the apostrophes are stripped after
    // the cut, so the name may end up shorter.
    name = name.trimmed().left(31);
    // Strips one apostrophe per pass from either end: "'x'" becomes "x", and "''" becomes empty
    // and so falls back to "Arkusz1".
    while (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name = name.startsWith(QLatin1Char('\'')) ? name.mid(1) : name.chopped(1);
    // Excel keeps this name for itself.
    if (name.isEmpty() || name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Arkusz1");
    return name;
}

bool write(const TextTable &table, const QList<Kind> &kinds, const QString &fileName, QString *error,
           const QString &sheetName)
{
    // Sets the error text when one was asked for and yields false, so each failure path is a
    // single return.
    auto fail = [&](const QString &why) {
        if (error)
            *error = failure(fileName, why);
        return false;
    };
    // The library writes to a name, not to an open file: the workbook is
    // put together in a folder beside the file that only this user may
    // enter, and is then copied into place through the program's one way of
    // writing a file, which refuses links, FIFOs and folders at the name and
    // leaves an earlier file as it was on any failure.
    QTemporaryDir privateFolder(QFile::decodeName(SafeFile::temporaryNameBeside(fileName)));
    if (!privateFolder.isValid())
        return fail(privateFolder.errorString());
    const QString built = privateFolder.filePath(QStringLiteral("arkusz.xlsx"));
    const QByteArray temp = QFile::encodeName(built);

    lxw_workbook_options options{};
    // In this mode rows must be written in ascending order, which the row loop below keeps.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(temp.constData(), &options);
    if (!book)
        return fail(QStringLiteral("nie udało się utworzyć skoroszytu"));
    // The name is cleaned here as well, so a caption with forbidden characters does not make the
    // sheet creation fail.
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetNameOf(sheetName).toUtf8().constData());
    if (!sheet) {
        // Closed even on failure so that the library releases the workbook.
        workbook_close(book);
        return fail(QStringLiteral("nie udało się utworzyć arkusza"));
    }
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");

    // The column count comes from the title row only; cells past it in later rows are still
    // written, but without a width or a format.
    const int columns = table.isEmpty() ? 0 : int(table.first().size());
    // When kinds is shorter than the columns, the missing columns count as Text.
    auto kindOf = [&kinds](int c) { return c < kinds.size() ? kinds.at(c) : Kind::Text; };
    // Widths from the longest text of each column, in characters; a date
    // shows as ten.
    for (int c = 0; c < columns; ++c) {
        qsizetype widest = 0;
        for (const QStringList &row : table)
            widest = std::max(widest, c < row.size() ? row.at(c).size() : 0);
        if (kindOf(c) == Kind::Date)
            widest = std::max<qsizetype>(widest, 10);
        lxw_format *format = kindOf(c) == Kind::Money ? money : kindOf(c) == Kind::Date ? date : nullptr;
        // For example, a widest text of 20 characters gives 20 * 1.1 + 2 = 24; any text of 53 or
        // more characters reaches the cap of 60.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(kMaxWidth, double(widest) * 1.1 + 2), format);
    }
    // Freezes row 0, so the titles stay visible while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);

    lxw_error result = LXW_NO_ERROR;
    // Stops at the first library error, and the result is carried out to the checks after closing.
    for (qsizetype r = 0; r < table.size() && result == LXW_NO_ERROR; ++r) {
        const QStringList &row = table.at(r);
        for (int c = 0; c < row.size() && result == LXW_NO_ERROR; ++c) {
            const QString &text = row.at(c);
            // An empty text leaves the cell blank instead of writing an empty string.
            if (text.isEmpty())
                continue;
            const auto rr = lxw_row_t(r);
            const auto cc = lxw_col_t(c);
            // Titles are always bold strings, whatever the kind of their column.
            if (r == 0) {
                result = worksheet_write_string(sheet, rr, cc, text.toUtf8().constData(), bold);
                continue;
            }
            if (kindOf(c) == Kind::Money) {
                // An amount that does not parse falls through to the plain string below.
                if (const std::optional<double> amount = Money::parse(text)) {
                    result = worksheet_write_number(sheet, rr, cc, *amount, money);
                    continue;
                }
            } else if (kindOf(c) == Kind::Date) {
                const int number = TVtUtilities::dateNumberOfText(text, true);
                // The number is read as year * 10000 + month * 100 + day; zero or an impossible
                // day makes the text be written as a string.
                const QDate day(number / 10000, number / 100 % 100, number % 100);
                if (number > 0 && day.isValid()) {
                    // Date only: the time of day is midnight.
                    lxw_datetime when{day.year(), day.month(), day.day(), 0, 0, 0};
                    result = worksheet_write_datetime(sheet, rr, cc, &when, date);
                    continue;
                }
            }
            result = worksheet_write_string(sheet, rr, cc, text.toUtf8().constData(), nullptr);
        }
    }
    // Closed before either error is checked; a write error is reported in preference to a close
    // error.
    const lxw_error closed = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    // The temporary folder and its workbook are removed when privateFolder goes out of scope,
    // after this copy, which is capped at kMaxBytes and uses the same mode as a CSV export.
    return SafeFile::copyFile(built, fileName, kMaxBytes, {TVtExportToCSV::newDocumentMode(), false}, error);
}

}  // namespace XlsxExport
