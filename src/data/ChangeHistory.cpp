#include "ChangeHistory.h"

#include "DatabaseCreator.h"
#include "Dataset.h"
#include "Money.h"
#include "TVtUtilities.h"

namespace {

const QString kColumns =
    QStringLiteral("SELECT FIRST %1 DATA, CZAS, LOGIN, TABELA, KLUCZ, OPERACJA, KOLUMNA, STARA, NOWA FROM HISTORIA "
                   "WHERE 1=1");
const QString kBulkAdditionsSql = QStringLiteral(
    "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TRENOVA_DODANIA_ZBIORCZO', '1') FROM RDB$DATABASE");
const QString kBulkRowSql =
    QStringLiteral("INSERT INTO HISTORIA (TABELA, KLUCZ, OPERACJA, NOWA) VALUES (:TABELA, '*', 'I', :KLUCZE)");
// The keys of a bulk row, each between line feeds, within NOWA's 2000.
constexpr qsizetype kBulkKeysLength = 2000;
const QString kLoginsSql = QStringLiteral("SELECT DISTINCT LOGIN FROM HISTORIA ORDER BY 1");

struct Covered {
    const char *table;
    const char *title;
    const char *dataset;  // browse dataset showing its rows, or none
    const char *keyColumn;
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
    {"USERZY", "Użytkownicy", "DBFUsers", "NAZWA"},
    {"UPRAWNIENIA", "Uprawnienia", nullptr, nullptr},
    {"SYSTEM", "Ustawienia systemowe", nullptr, nullptr},
};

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
    for (const Covered &c : kCovered) {
        if (!c.dataset || ds.name() != QLatin1String(c.dataset))
            continue;
        if (ds.eof() || ds.rowCount() == 0 || ds.columnIndex(QLatin1String(c.keyColumn)) < 0)
            return std::nullopt;
        const QString key = ds.value(QLatin1String(c.keyColumn)).toText();
        if (key.isEmpty())
            return std::nullopt;
        return RowRef{QLatin1String(c.table), key};
    }
    return std::nullopt;
}

std::optional<ChangeHistory::Listing> ChangeHistory::read(TmyDataBase &db, const Filter &filter, int errorCode)
{
    Listing listing;
    if (filter.tables.isEmpty())
        return listing;
    // One row more than shown tells that the filter left out some.
    QString sql = kColumns.arg(kListLimit + 1);
    SqlParams params;
    if (filter.from > 0) {
        sql += QStringLiteral(" AND DATA >= :OD");
        params.append({QStringLiteral("OD"), filter.from});
    }
    if (filter.to > 0) {
        sql += QStringLiteral(" AND DATA <= :DO");
        params.append({QStringLiteral("DO"), filter.to});
    }
    if (!filter.login.isEmpty()) {
        sql += QStringLiteral(" AND LOGIN = :LOGIN");
        params.append({QStringLiteral("LOGIN"), filter.login});
    }
    if (!filter.table.isEmpty()) {
        sql += QStringLiteral(" AND TABELA = :TABELA");
        params.append({QStringLiteral("TABELA"), filter.table});
        if (!filter.key.isEmpty()) {
            // Its own rows, and the bulk additions that name it.
            sql += QStringLiteral(" AND (KLUCZ = :KLUCZ OR (KLUCZ = '*' AND OPERACJA = 'I' AND "
                                  "POSITION(CAST(:WKLUCZACH AS VARCHAR(70)) IN NOWA) > 0))");
            params.append({QStringLiteral("KLUCZ"), filter.key});
            params.append({QStringLiteral("WKLUCZACH"), QStringLiteral("\n%1\n").arg(filter.key)});
        }
    }
    QStringList allowed;
    for (qsizetype i = 0; i < filter.tables.size(); ++i) {
        allowed << QStringLiteral(":T%1").arg(i);
        params.append({QStringLiteral("T%1").arg(i), filter.tables.at(i)});
    }
    sql += QStringLiteral(" AND TABELA IN (%1) ORDER BY IDHISTORIA").arg(allowed.join(QStringLiteral(", ")));
    const auto rows = db.helperQuery(sql, params, errorCode);
    if (!rows)
        return std::nullopt;
    const qsizetype count = std::min<qsizetype>(rows->rowCount(), kListLimit);
    listing.cut = rows->rowCount() > kListLimit;
    listing.entries.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        Entry e;
        e.date = TVtUtilities::dateTextOfNumber(int(rows->integer(r, 0)), true);
        e.time = timeText(rows->integer(r, 1));
        e.login = rows->text(r, 2);
        e.table = tableTitle(rows->text(r, 3));
        e.key = rows->text(r, 4);
        e.operation = operationTitle(rows->text(r, 5));
        e.column = rows->text(r, 6);
        e.oldValue = rows->isNull(r, 7) ? QString() : shownValue(e.column, rows->text(r, 7));
        e.newValue = rows->isNull(r, 8) ? QString() : shownValue(e.column, rows->text(r, 8));
        if (rows->text(r, 5) == QLatin1String("I")) {
            // A bulk row: the row asked for, or every key it names.
            e.key = filter.key.isEmpty() ? rows->text(r, 8).split('\n', Qt::SkipEmptyParts).join(QStringLiteral(", "))
                                         : filter.key;
            e.newValue.clear();
        }
        listing.entries.append(e);
    }
    return listing;
}

QStringList ChangeHistory::logins(TmyDataBase &db, int errorCode)
{
    QStringList names;
    const auto rows = db.helperQuery(kLoginsSql, {}, errorCode);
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
    for (const Covered &c : kCovered)
        if (table == QLatin1String(c.table))
            return QString::fromUtf8(c.title);
    return table;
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
    return letter;
}

QString ChangeHistory::shownValue(const QString &column, const QString &stored)
{
    bool ok = false;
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
    QString chunk = QStringLiteral("\n");
    auto flush = [&] {
        statement.bind("KLUCZE", chunk);
        statement.execute();
        chunk = QStringLiteral("\n");
    };
    for (const QString &key : keys) {
        if (chunk.size() + key.size() + 1 > kBulkKeysLength)
            flush();
        chunk += key + QLatin1Char('\n');
    }
    if (chunk.size() > 1)
        flush();
    statement.close();
}

QStringList ChangeHistory::schemaStatements()
{
    QStringList result;
    const QStringList all = DatabaseCreator::statements(DatabaseCreator::script(false));
    for (const QString &sql : all)
        if (sql.contains(QLatin1String("HISTORIA")))
            result << sql;
    return result;
}
