#include "SchemaUpgrade.h"

#include "ChangeHistory.h"
#include "DatabaseCreator.h"
#include "TmyDataBase.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// FLOAT is field type 10 in the system tables; views are left out, their
// columns follow their tables.
const QString kNarrowMoneyColumnsSql = QStringLiteral(
    "SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS KOLUMNA "
    "FROM RDB$RELATION_FIELDS RF "
    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
    "WHERE F.RDB$FIELD_TYPE = 10 AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
    "ORDER BY 1, 2");
const QString kBudgetIndexSql =
    QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UQ_BUDZET_ROK_CK'");
const QString kDoubledBudgetsSql = QStringLiteral(
    "SELECT B.ROK, S.OPIS, COUNT(*) FROM BUDZET AS B LEFT OUTER JOIN SLOWNIKI AS S ON S.IDSLOWNIKI=B.CK "
    "GROUP BY B.ROK, B.CK, S.OPIS HAVING COUNT(*) > 1 ORDER BY 1, 2");
const QString kAddBudgetIndexSql = QStringLiteral("CREATE UNIQUE INDEX UQ_BUDZET_ROK_CK ON BUDZET (ROK, CK)");
const QString kWidenColumnSql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE DOUBLE PRECISION");

const QString kParticipantIndexSql =
    QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='UQ_UCZESTNICY_NREW'");
const QString kRepeatedParticipantsSql = QStringLiteral(
    "SELECT COUNT(*), SUM(CASE WHEN H.IDHARMONOGRAM IS NULL THEN 1 ELSE 0 END) FROM "
    "(SELECT IDHARMONOGRAM, NREW FROM UCZESTNICY GROUP BY IDHARMONOGRAM, NREW HAVING COUNT(*) > 1) D "
    "LEFT OUTER JOIN HARMONOGRAM H ON H.IDHARMONOGRAM=D.IDHARMONOGRAM");
const QString kCreateParticipantIndexSql =
    QStringLiteral("CREATE UNIQUE INDEX UQ_UCZESTNICY_NREW ON UCZESTNICY (IDHARMONOGRAM, NREW)");

// Dialect 1 has no quoted identifiers: only plain names can be written into
// the statement, and the schema has no others.
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

}  // namespace

QStringList SchemaUpgrade::narrowMoneyColumns(TmyDataBase &db)
{
    QStringList columns;
    const auto rows = db.helperQuery(kNarrowMoneyColumnsSql, {}, 121901);
    for (qsizetype r = 0; rows && r < rows->rowCount(); ++r) {
        const QString table = rows->text(r, 0);
        const QString column = rows->text(r, 1);
        if (isPlainName(table) && isPlainName(column))
            columns << table + '.' + column;
    }
    return columns;
}

std::optional<fb::Error> SchemaUpgrade::widenMoneyColumns(TmyDataBase &db, const QStringList &columns)
{
    QList<WriteStep> statements;
    for (const QString &column : columns) {
        const QString table = column.section('.', 0, 0);
        const QString name = column.section('.', 1);
        if (!isPlainName(table) || !isPlainName(name))
            return fb::Error(-104, QStringLiteral("Niepoprawna nazwa kolumny: %1").arg(column));
        statements.append({kWidenColumnSql.arg(table, name), {}});
    }
    if (statements.isEmpty())
        return std::nullopt;
    return db.tryWriteAll(statements);
}

namespace {

// Nothing when the catalogue could not be read (reported by the query).
std::optional<bool> hasBudgetIndex(TmyDataBase &db)
{
    const auto rows = db.helperQuery(kBudgetIndexSql, {}, 121903);
    if (!rows)
        return std::nullopt;
    return rows->rowCount() > 0;
}

}  // namespace

SchemaUpgrade::BudgetUniqueness SchemaUpgrade::ensureUniqueBudgets(TmyDataBase &db)
{
    BudgetUniqueness outcome;
    const std::optional<bool> present = hasBudgetIndex(db);
    if (!present)
        return outcome;
    if (*present) {
        outcome.result = BudgetUniqueness::Present;
        return outcome;
    }
    const auto doubled = db.helperQuery(kDoubledBudgetsSql, {}, 121903);
    if (!doubled)
        return outcome;
    for (qsizetype r = 0; r < doubled->rowCount(); ++r)
        outcome.duplicates << QStringLiteral("%1 - %2 (%3 pozycje)")
                                  .arg(doubled->text(r, 0), doubled->text(r, 1), doubled->text(r, 2));
    if (!outcome.duplicates.isEmpty()) {
        outcome.result = BudgetUniqueness::Duplicates;
        return outcome;
    }
    if (const auto error = db.tryWrite(kAddBudgetIndexSql, {})) {
        // Another workstation starting at the same moment may have added it.
        if (hasBudgetIndex(db).value_or(false)) {
            outcome.result = BudgetUniqueness::Present;
            return outcome;
        }
        outcome.error = error->message();
        return outcome;
    }
    outcome.result = BudgetUniqueness::Added;
    return outcome;
}

SchemaUpgrade::ParticipantRule SchemaUpgrade::ensureParticipantRule(TmyDataBase &db)
{
    ParticipantRule rule;
    const auto index = db.helperQuery(kParticipantIndexSql, {}, 121903);
    if (!index || index->rowCount() == 0) {
        rule.failure = fb::Error(-901, QStringLiteral("participant index not checked"));
        return rule;
    }
    if (index->integer(0, 0) > 0) {
        rule.indexed = true;
        return rule;
    }
    const auto repeated = db.helperQuery(kRepeatedParticipantsSql, {}, 121904);
    if (!repeated || repeated->rowCount() == 0) {
        rule.failure = fb::Error(-901, QStringLiteral("repeated participants not counted"));
        return rule;
    }
    rule.repeatedInTrainings = int(repeated->integer(0, 0));
    rule.repeatedInDeleted = int(repeated->integer(0, 1));
    if (rule.repeatedInTrainings > 0)
        return rule;
    rule.failure = db.tryWrite(kCreateParticipantIndexSql, {});
    rule.indexed = !rule.failure;
    return rule;
}

namespace {

// The user-made objects of the database, as "KIND NAME"; a trigger also as
// "TRIGGER NAME", a table as "TABLE NAME".
const QString kObjectsSql = QStringLiteral(
    "SELECT 'TABLE', TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'GENERATOR', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'INDEX', TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'EXCEPTION', TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'TRIGGER', TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");

// Nothing when the catalogue could not be read (reported by the query).
std::optional<QSet<QString>> existingObjects(TmyDataBase &db)
{
    const auto rows = db.helperQuery(kObjectsSql, {}, 121905);
    if (!rows)
        return std::nullopt;
    QSet<QString> names;
    for (qsizetype r = 0; r < rows->rowCount(); ++r)
        names.insert(rows->text(r, 0).trimmed() + QLatin1Char(' ') + rows->text(r, 1));
    return names;
}

// What a statement of the creation script makes ("TRIGGER NAME") and, for
// a trigger, the table it belongs to.
struct Made {
    QString object;
    QString table;
};
Made madeBy(const QString &sql)
{
    static const QRegularExpression create(
        QStringLiteral("\\bCREATE\\s+(?:UNIQUE\\s+)?(TABLE|GENERATOR|INDEX|EXCEPTION|TRIGGER)\\s+(\\w+)"
                       "(?:\\s+FOR\\s+(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = create.match(sql);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toUpper() + QLatin1Char(' ') + m.captured(2).toUpper(), m.captured(3).toUpper()};
}

// The history's statements still to be made: every one whose object is
// missing, but a trigger only once its table is there (the attachments'
// table may come later at the same login, and its trigger with it).
std::optional<QStringList> missingHistory(TmyDataBase &db)
{
    const std::optional<QSet<QString>> objects = existingObjects(db);
    if (!objects)
        return std::nullopt;
    QStringList missing;
    QSet<QString> there = *objects;
    for (const QString &sql : ChangeHistory::schemaStatements()) {
        const Made made = madeBy(sql);
        if (made.object.isEmpty() || there.contains(made.object))
            continue;
        if (!made.table.isEmpty() && !there.contains(QStringLiteral("TABLE ") + made.table))
            continue;
        missing << sql;
        there.insert(made.object);
    }
    return missing;
}

}  // namespace

std::optional<fb::Error> SchemaUpgrade::ensureChangeHistory(TmyDataBase &db)
{
    if (ChangeHistory::schemaStatements().isEmpty())
        return fb::Error(-901, QStringLiteral("no change history in the creation script"));
    const std::optional<QStringList> missing = missingHistory(db);
    if (!missing)
        return fb::Error(-901, QStringLiteral("change history not checked"));
    if (missing->isEmpty())
        return std::nullopt;
    QList<WriteStep> statements;
    for (const QString &sql : *missing)
        statements.append({sql, {}});
    const std::optional<fb::Error> error = db.tryWriteAll(statements);
    // Another workstation starting at the same moment may have made it.
    if (error && missingHistory(db).value_or(QStringList{QString()}).isEmpty())
        return std::nullopt;
    return error;
}

namespace {

// The indexes the two largest lists are read in their first order by: the
// register by surname, the catalogue by name. Without them the engine sorts
// every row it reads, whole, at each opening.
const QStringList kReadingOrderIndexes = {QStringLiteral("INDEX IX_PRACOWNICY_NAZWISKO"),
                                          QStringLiteral("INDEX IX_SZKOLENIA_NAZWA")};

}  // namespace

std::optional<fb::Error> SchemaUpgrade::ensureReadingOrderIndexes(TmyDataBase &db)
{
    const std::optional<QSet<QString>> objects = existingObjects(db);
    if (!objects)
        return fb::Error(-901, QStringLiteral("reading order indexes not checked"));
    std::optional<fb::Error> failure;
    for (const QString &sql : DatabaseCreator::statements(DatabaseCreator::script(false))) {
        const QString made = madeBy(sql).object;
        if (!kReadingOrderIndexes.contains(made) || objects->contains(made))
            continue;
        // Each on its own: one that cannot be made now leaves the other made.
        if (auto error = db.tryWriteAll({{sql, {}}}))
            failure = error;
    }
    return failure;
}
