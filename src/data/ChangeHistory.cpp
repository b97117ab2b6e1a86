/*
 * Reads the HISTORIA change log, either as a filtered flat listing or as the life of one row, and
 * records bulk additions into it. For one row, lifeOf walks back from the present key through each
 * renumbering of the key column, giving spans of change numbers. read then queries each span,
 * adding part tables' rows and the bulk rows that name the key, and merges everything by change
 * number. kCovered decides which tables are shown, their titles, which browse dataset marks a
 * current row, and which tables' rows belong to another table's rows.
 */
#include "ChangeHistory.h"

#include "DatabaseCreator.h"
#include "Dataset.h"
#include "Money.h"
#include "TVtUtilities.h"

#include <algorithm>

namespace {

// %1 is the FIRST limit, and "WHERE 1=1" lets each filter be appended as " AND ...". The column
// order fixes the indexes that entryOf and read use; IDHISTORIA is column 9.
const QString kColumns = QStringLiteral(
    "SELECT FIRST %1 DATA, CZAS, LOGIN, TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA, IDHISTORIA FROM HISTORIA "
    "WHERE 1=1");
// A row's own rows and the bulk additions that name it.
const QString kOwnRows = QStringLiteral(
    "(KLUCZ = :KLUCZ OR (KLUCZ = '*' AND OPERACJA = 'I' AND POSITION(CAST(:WKLUCZACH AS VARCHAR(70)) IN NOWA) > 0))");
// Where the life of a row under one key began, before a given change: its
// addition, or the renumbering that gave it the key (recorded under the new
// key, the old one in STARA); a deletion of the key ends an earlier row's.
const QString kLifeStartSql = QStringLiteral(
    "SELECT FIRST 1 IDHISTORIA, OPERACJA, STARA FROM HISTORIA WHERE TABELA = :TABELA AND IDHISTORIA < :PRZED AND "
    "((KLUCZ = :KLUCZ AND (OPERACJA IN ('D', 'U') OR (OPERACJA = 'Z' AND KOLUMNA = :KOLUMNA))) OR "
    "(KLUCZ = '*' AND OPERACJA = 'I' AND POSITION(CAST(:WKLUCZACH AS VARCHAR(70)) IN NOWA) > 0)) "
    "ORDER BY IDHISTORIA DESC");
// The largest 32-bit signed value, used as the open upper end of a span's change numbers.
constexpr qint64 kNoLimit = 2147483647;
// Sets a context variable for the user transaction; the variable lasts until that transaction
// ends.
const QString kBulkAdditionsSql = QStringLiteral(
    "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO', '1') FROM RDB$DATABASE");
const QString kBulkRowSql =
    QStringLiteral("INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, NOWA) VALUES (:TABELA, '*', 'I', :KLUCZE)");
// The keys of a bulk row, each between line feeds, within NOWA's 2000.
constexpr qsizetype kBulkKeysLength = 2000;
const QString kLoginsSql = QStringLiteral("SELECT DISTINCT LOGIN FROM HISTORIA ORDER BY 1");

// One table known to the history: tables, tableTitle, currentRow and read's part lookup all go
// through kCovered.
struct Covered {
    const char *table;
    const char *title;
    const char *dataset;  // browse dataset showing its rows, or none
    // The column the history's key is: a renumbered row's history goes on
    // from its old key. None for a composite key.
    const char *keyColumn;
    // Rows recorded as part of a row of that table, their key beginning
    // with its key and "/": its history shows them.
    const char *partOf = nullptr;
};
// Order: as the user meets the modules.
const Covered kCovered[] = {
    {"PRACOWNICY", "Pracownicy", "DBFEmployees", "NREW"},
    {"SLOWNIKI", "Słowniki", "DBFDictionary", "IDSLOWNIKI"},
    {"SZKOLENIA", "Katalog szkoleń", "DBFKatalogSzkolen", "IDSZKOLENIA"},
    {"WYMAGANIA", "Wymagania", "DBFWymagania", "IDWYMAGANIA"},
    {"BUDZET", "Podział budżetu", "DBFPodzialBudzetu", "IDBUDZET"},
    {"PLANSZKOLEN", "Plan szkoleń", "DBFPlanSzkolen", "IDPLANSZKOLEN"},
    {"HARMONOGRAM", "Szkolenia zorganizowane", "DBFHarmonogram", "IDHARMONOGRAM"},
    {"UCZESTNICY", "Uczestnicy", "DBFUczestnicy", "IDUCZESTNICY"},
    {"ZALACZNIKI", "Załączniki", nullptr, nullptr, "UCZESTNICY"},
    {"USERZY", "Użytkownicy", "DBFUsers", "NAZWA"},
    {"UPRAWNIENIA", "Uprawnienia", nullptr, nullptr},
    {"SYSTEM", "Ustawienia systemowe", nullptr, nullptr},
};

// The time is stored as one number hhmmss, so 93005 gives 09:30:05.
QString timeText(qint64 hhmmss)
{
    return QStringLiteral("%1:%2:%3")
        .arg(hhmmss / 10000, 2, 10, QLatin1Char('0'))
        .arg(hhmmss / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(hhmmss % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<ChangeHistory::RowRef> ChangeHistory::currentRow(const Dataset &ds)
{
    // The first entry whose dataset name matches decides; an entry without a dataset never
    // matches.
    for (const Covered &c : kCovered) {
        if (!c.dataset || ds.name() != QLatin1String(c.dataset))
            continue;
        // If there is no current row, no key column in the dataset, or an empty key, there is no
        // row to show a history for.
        if (ds.eof() || ds.rowCount() == 0 || ds.columnIndex(QLatin1String(c.keyColumn)) < 0)
            return std::nullopt;
        const QString key = ds.value(QLatin1String(c.keyColumn)).toText();
        if (key.isEmpty())
            return std::nullopt;
        return RowRef{QLatin1String(c.table), key};
    }
    return std::nullopt;
}

namespace {

// A linear search over kCovered. An unknown table gives null, which callers treat as having no key
// column and as showing its raw name.
const Covered *coveredTable(const QString &table)
{
    for (const Covered &c : kCovered)
        if (table == QLatin1String(c.table))
            return &c;
    return nullptr;
}

// A stretch of the history of one row under one key: the changes numbered
// from `from` up to (not including) `before`.
struct Span {
    QString key;
    qint64 from = 0;
    qint64 before = kNoLimit;
};

// The stretches of the row's life, newest first: back from its present key
// through each renumbering to the key it was added under. A key taken again
// after its earlier row was deleted or renumbered shows only the new row's
// changes. Nothing when the reading failed (reported).
std::optional<QList<Span>> lifeOf(TmyDataBase &db, const QString &table, const QString &key, int errorCode)
{
    const Covered *covered = coveredTable(table);
    // Without a key column (a table not covered, or one with a composite key), KOLUMNA is empty
    // and the walk never goes past its first span.
    const QString keyColumn = covered && covered->keyColumn ? QLatin1String(covered->keyColumn) : QString();
    QList<Span> spans;
    Span span{key};
    // Each step goes to an earlier change: the walk ends.
    for (;;) {
        // WKLUCZACH wraps the key in line feeds, the way recordBulkAdditions stores keys, so key
        // 12 matches "\n12\n" but not the inside of "\n112\n".
        const auto start = db.helperQuery(kLifeStartSql,
                                          {{QStringLiteral("TABELA"), table},
                                           {QStringLiteral("PRZED"), span.before},
                                           {QStringLiteral("KLUCZ"), span.key},
                                           {QStringLiteral("KOLUMNA"), keyColumn},
                                           {QStringLiteral("WKLUCZACH"), QStringLiteral("\n%1\n").arg(span.key)}},
                                          errorCode);
        if (!start)
            return std::nullopt;
        // No start was found, so the row's life reaches back to the first change and the span
        // keeps from = 0.
        if (start->rowCount() == 0) {
            spans << span;
            return spans;
        }
        const qint64 id = start->integer(0, 0);
        const QString operation = start->text(0, 1);
        // A deletion of this key belongs to an earlier row, so the span starts just after it and
        // the walk stops.
        if (operation == QLatin1String("U")) {
            span.from = id + 1;
            spans << span;
            return spans;
        }
        // An addition, a bulk addition or a renumbering opens the span at that change itself.
        span.from = id;
        spans << span;
        if (operation != QLatin1String("Z") || keyColumn.isEmpty() || start->isNull(0, 2))
            return spans;
        // A renumbering: the walk continues under the old key from STARA, up to but not including
        // the renumbering. For example, key 7 renumbered from 3 at change 50 gives the span {7,
        // from 50, before kNoLimit}, then a span for 3 before 50.
        span = Span{start->text(0, 2), 0, id};
    }
}

ChangeHistory::Entry entryOf(const fb::ResultSet &rows, qsizetype r, const QString &rowKey)
{
    ChangeHistory::Entry e;
    e.date = TVtUtilities::dateTextOfNumber(int(rows.integer(r, 0)), true);
    e.time = timeText(rows.integer(r, 1));
    e.login = rows.text(r, 2);
    e.table = ChangeHistory::tableTitle(rows.text(r, 3));
    e.key = rows.text(r, 4);
    e.operation = ChangeHistory::operationTitle(rows.text(r, 5));
    e.column = rows.text(r, 6);
    e.oldValue = rows.isNull(r, 7) ? QString() : ChangeHistory::shownValue(e.column, rows.text(r, 7));
    e.newValue = rows.isNull(r, 8) ? QString() : ChangeHistory::shownValue(e.column, rows.text(r, 8));
    // NOWA of a bulk row holds its key list, not a value, so it is never shown as the new value.
    // With no row asked for, the keys "\n12\n7\n" show as "12, 7".
    if (rows.text(r, 5) == QLatin1String("I")) {
        // A bulk row: the row asked for, or every key it names.
        e.key = rowKey.isEmpty() ? rows.text(r, 8).split('\n', Qt::SkipEmptyParts).join(QStringLiteral(", ")) : rowKey;
        e.newValue.clear();
    }
    return e;
}

}  // namespace

std::optional<ChangeHistory::Listing> ChangeHistory::read(TmyDataBase &db, const Filter &filter, int errorCode)
{
    Listing listing;
    // Allowing no table gives an empty listing, not a failure.
    if (filter.tables.isEmpty())
        return listing;
    // One row more than shown tells that the filter left out some.
    const QString select = kColumns.arg(kListLimit + 1);
    QString common;
    SqlParams commonParams;
    if (filter.from > 0) {
        common += QStringLiteral(" AND DATA >= :OD");
        commonParams.append({QStringLiteral("OD"), filter.from});
    }
    if (filter.to > 0) {
        common += QStringLiteral(" AND DATA <= :DO");
        commonParams.append({QStringLiteral("DO"), filter.to});
    }
    if (!filter.login.isEmpty()) {
        common += QStringLiteral(" AND LOGIN = :LOGIN");
        commonParams.append({QStringLiteral("LOGIN"), filter.login});
    }
    QStringList allowed;
    // Each allowed table gets its own parameter (T0, T1, ...), so the IN list is bound rather than
    // spliced in as text.
    for (qsizetype i = 0; i < filter.tables.size(); ++i) {
        allowed << QStringLiteral(":T%1").arg(i);
        commonParams.append({QStringLiteral("T%1").arg(i), filter.tables.at(i)});
    }
    common += QStringLiteral(" AND TABELA IN (%1)").arg(allowed.join(QStringLiteral(", ")));

    // Without both a table and a key there is no single row, so this gives a flat listing,
    // narrowed to the table when one is given.
    if (filter.table.isEmpty() || filter.key.isEmpty()) {
        QString sql = select + common;
        SqlParams params = commonParams;
        if (!filter.table.isEmpty()) {
            sql += QStringLiteral(" AND TABELA = :TABELA");
            params.append({QStringLiteral("TABELA"), filter.table});
        }
        const auto rows = db.helperQuery(sql + QStringLiteral(" ORDER BY IDHISTORIA"), params, errorCode);
        if (!rows)
            return std::nullopt;
        // The extra row fetched only sets cut; at most kListLimit entries are kept.
        const qsizetype count = std::min<qsizetype>(rows->rowCount(), kListLimit);
        listing.cut = rows->rowCount() > kListLimit;
        listing.entries.reserve(count);
        for (qsizetype r = 0; r < count; ++r)
            listing.entries.append(entryOf(*rows, r, QString()));
        return listing;
    }

    // One row: each key it had, within the time it had it, with the rows
    // recorded as its parts.
    const std::optional<QList<Span>> spans = lifeOf(db, filter.table, filter.key, errorCode);
    if (!spans)
        return std::nullopt;
    // Collects the tables whose rows are parts of the filtered table's rows, such as ZALACZNIKI
    // for UCZESTNICY.
    QStringList parts;
    for (const Covered &c : kCovered)
        if (c.partOf && filter.table == QLatin1String(c.partOf))
            parts << QLatin1String(c.table);
    QList<QPair<qint64, Entry>> found;
    for (const Span &span : *spans) {
        // Each span gets its own query on its key and its range of change numbers, limited by
        // FIRST like the flat listing. The range applies to part rows too.
        QString sql = select + common
                      + QStringLiteral(" AND IDHISTORIA >= :OD_ZMIANY AND IDHISTORIA < :PRZED AND ((TABELA = :TABELA AND ")
                      + kOwnRows + QLatin1Char(')');
        SqlParams params = commonParams;
        params.append({QStringLiteral("OD_ZMIANY"), span.from});
        params.append({QStringLiteral("PRZED"), span.before});
        params.append({QStringLiteral("TABELA"), filter.table});
        params.append({QStringLiteral("KLUCZ"), span.key});
        params.append({QStringLiteral("WKLUCZACH"), QStringLiteral("\n%1\n").arg(span.key)});
        for (qsizetype i = 0; i < parts.size(); ++i) {
            sql += QStringLiteral(" OR (TABELA = :CZESC%1 AND KLUCZ STARTING WITH :PREFIKS)").arg(i);
            params.append({QStringLiteral("CZESC%1").arg(i), parts.at(i)});
        }
        // PREFIKS is bound only when some part clause uses it. The key plus "/" matches part keys
        // such as "12/3" but not "123".
        if (!parts.isEmpty())
            params.append({QStringLiteral("PREFIKS"), span.key + QLatin1Char('/')});
        sql += QStringLiteral(") ORDER BY IDHISTORIA");
        const auto rows = db.helperQuery(sql, params, errorCode);
        if (!rows)
            return std::nullopt;
        for (qsizetype r = 0; r < rows->rowCount(); ++r)
            found.append({rows->integer(r, 9), entryOf(*rows, r, span.key)});
    }
    // Spans come newest first, so the merged rows are put back into change-number order before the
    // limit is applied.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    listing.cut = found.size() > kListLimit;
    const qsizetype count = std::min<qsizetype>(found.size(), kListLimit);
    listing.entries.reserve(count);
    for (qsizetype r = 0; r < count; ++r)
        listing.entries.append(found.at(r).second);
    return listing;
}

QStringList ChangeHistory::logins(TmyDataBase &db, int errorCode)
{
    QStringList names;
    const auto rows = db.helperQuery(kLoginsSql, {}, errorCode);
    // A failed read gives an empty list rather than nothing.
    for (qsizetype r = 0; rows && r < rows->rowCount(); ++r)
        names << rows->text(r, 0);
    return names;
}

QStringList ChangeHistory::tables()
{
    QStringList names;
    for (const Covered &c : kCovered)
        names << QLatin1String(c.table);
    return names;
}

QString ChangeHistory::tableTitle(const QString &table)
{
    const Covered *c = coveredTable(table);
    // A table not in kCovered is shown under its own name.
    return c ? QString::fromUtf8(c->title) : table;
}

QString ChangeHistory::operationTitle(const QString &letter)
{
    if (letter == QLatin1String("D"))
        return QStringLiteral("Dodanie");
    if (letter == QLatin1String("Z"))
        return QStringLiteral("Zmiana");
    if (letter == QLatin1String("U"))
        return QStringLiteral("Usunięcie");
    if (letter == QLatin1String("I"))
        return QStringLiteral("Dodanie (import)");
    // An unknown letter is shown as it is.
    return letter;
}

QString ChangeHistory::shownValue(const QString &column, const QString &stored)
{
    bool ok = false;
    // When a value cannot be parsed, the stored text is shown unchanged.
    switch (Dataset::displayRuleOf(column)) {
    case Dataset::DisplayRule::Money: {
        const double amount = stored.toDouble(&ok);
        return ok ? Money::format(amount) : stored;
    }
    case Dataset::DisplayRule::DateNumber: {
        const int number = stored.toInt(&ok);
        if (!ok)
            return stored;
        const QString text = TVtUtilities::dateTextOfNumber(number, true);
        // 0 shows as whatever dateTextOfNumber gives for it; any other number that gives no text
        // is shown as stored.
        return number == 0 || !text.isEmpty() ? text : stored;
    }
    case Dataset::DisplayRule::MonthName: {
        const int month = stored.toInt(&ok);
        return ok && month >= 1 && month <= 12 ? TVtUtilities::monthName(month) : stored;
    }
    case Dataset::DisplayRule::Plain:
        break;
    }
    return stored;
}

void ChangeHistory::beginBulkAdditions(fb::Transaction &transaction, fb::Statement &statement)
{
    // Closing before and after leaves the caller's statement free for other work.
    statement.close();
    statement.prepare(transaction, kBulkAdditionsSql);
    statement.execute();
    statement.close();
}

void ChangeHistory::recordBulkAdditions(fb::Transaction &transaction, fb::Statement &statement, const QString &table,
                                        const QStringList &keys)
{
    statement.close();
    if (keys.isEmpty())
        return;
    statement.prepare(transaction, kBulkRowSql);
    statement.bind("TABELA", table);
    // Each chunk starts with a line feed and each key is followed by one, so every key sits
    // between line feeds: keys 12 and 7 give "\n12\n7\n".
    QString chunk = QStringLiteral("\n");
    auto flush = [&] {
        statement.bind("KLUCZE", chunk);
        statement.execute();
        chunk = QStringLiteral("\n");
    };
    for (const QString &key : keys) {
        // A key that would take the chunk past kBulkKeysLength starts a new row, and flush resets
        // the chunk to a single line feed.
        if (chunk.size() + key.size() + 1 > kBulkKeysLength)
            flush();
        chunk += key + QLatin1Char('\n');
    }
    // A size of 1 is the bare line feed, meaning there are no keys left to write.
    if (chunk.size() > 1)
        flush();
    statement.close();
}

QStringList ChangeHistory::schemaStatements()
{
    QStringList result;
    // Keeps the creation script's statements that mention HISTORIA, found by plain text match.
    const QStringList all = DatabaseCreator::statements(DatabaseCreator::script(false));
    for (const QString &sql : all)
        if (sql.contains(QLatin1String("HISTORIA")))
            result << sql;
    return result;
}
