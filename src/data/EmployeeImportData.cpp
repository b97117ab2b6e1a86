#include "EmployeeImportData.h"

#include "ChangeHistory.h"
#include "TmyDataBase.h"
#include "fb/Win1250.h"

namespace {

// The parameters of kNumbersSql, "N0" to "N99", named once.
const QStringList kNumberNames = [] {
    QStringList names;
    for (int i = 0; i < EmployeeImportData::kNumbersAtOnce; ++i)
        names << QStringLiteral("N%1").arg(i);
    return names;
}();

}  // namespace

// Dictionary texts compare in dialect 1, where double quotes make a string.
const QString EmployeeImportData::kNumbersSql = [] {
    QStringList params;
    for (const QString &name : kNumberNames)
        params << QLatin1Char(':') + name;
    return QStringLiteral("SELECT NREW FROM PRACOWNICY WHERE NREW IN (%1)").arg(params.join(", "));
}();
const QString EmployeeImportData::kCostGroupSql =
    QStringLiteral("SELECT IDSLOWNIKI FROM SLOWNIKI WHERE TYP=\"CKNUM\" AND OPIS=:PARAM0");
const QString EmployeeImportData::kPositionSql =
    QStringLiteral("SELECT IDSLOWNIKI FROM SLOWNIKI WHERE TYP=\"STANO\" AND OPIS=:PARAM0");
const QString EmployeeImportData::kCategorySql =
    QStringLiteral("SELECT IDSLOWNIKI FROM SLOWNIKI WHERE TYP=\"ZASZE\" AND OPIS=:PARAM0");

namespace {

// Longest texts the columns take: a longer number or dictionary text cannot
// be in the table, and the server would refuse it as a parameter.
constexpr int kNumberLength = 20;
constexpr int kDictionaryTextLength = 255;

// Texts compare in the database padded with blanks: trailing blanks do not
// count, leading ones do.
std::string numberKey(std::string_view bytes)
{
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.remove_suffix(1);
    return std::string(bytes);
}

qint64 keyOf(const QString &text)
{
    bool ok = false;
    const qint64 key = text.toLongLong(&ok);
    return ok ? key : -1;
}

}  // namespace

EmployeeImportData::EmployeeImportData(TmyDataBase &db)
    : m_db(db),
      // Verification only reads: a read-only read-committed transaction
      // costs the server no bookkeeping of its own at its start and end.
      m_read(db.FBDataBase, fb::TxMode::ReadOnlyCommitted),
      m_write(db.FBDataBase, fb::TxMode::ServerDefault),
      m_costGroup(db.FBDataBase),
      m_position(db.FBDataBase),
      m_category(db.FBDataBase),
      m_insert(db.FBDataBase)
{
}

EmployeeImportData::~EmployeeImportData()
{
    endLookups();
    rollbackImport();
}

void EmployeeImportData::beginLookups(const QStringList &numbers)
{
    endLookups();
    for (auto &cache : m_found)
        cache.clear();
    m_numbers.clear();
    m_read.setLockTimeout(m_db.DBFMySqlTransaction.transaction().lockTimeout());
    m_read.start();
    // Only numbers the column can hold can be taken.
    QStringList wanted;
    for (const QString &n : numbers)
        if (!n.isEmpty() && n.size() <= kNumberLength && fb::win1250::holds(n))
            wanted << n;
    if (wanted.isEmpty())
        return;
    fb::Statement taken(m_db.FBDataBase);
    taken.prepare(m_read, kNumbersSql);
    fb::ResultSet rows;
    for (qsizetype from = 0; from < wanted.size(); from += kNumbersAtOnce) {
        // The last group repeats its last number in the places left over.
        for (int i = 0; i < kNumbersAtOnce; ++i)
            taken.bind(kNumberNames.at(i), wanted.at(qMin(from + i, wanted.size() - 1)));
        taken.fetchAll(rows);
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            m_numbers.insert(numberKey(rows.rawText(r, 0)));
    }
    m_costGroup.prepare(m_read, kCostGroupSql);
    m_position.prepare(m_read, kPositionSql);
    m_category.prepare(m_read, kCategorySql);
}

bool EmployeeImportData::numberExists(const QString &nrew)
{
    // A number too long for the column, or with a letter Windows-1250 has
    // no form for, cannot be stored, so it is not taken either.
    if (nrew.size() > kNumberLength || !fb::win1250::holds(nrew))
        return false;
    const QByteArray bytes = fb::win1250::encode(nrew);
    return m_numbers.count(numberKey(std::string_view(bytes.constData(), size_t(bytes.size())))) > 0;
}

std::optional<qint64> EmployeeImportData::dictionaryKey(Dictionary dictionary, const QString &text)
{
    auto &cache = m_found[int(dictionary)];
    if (auto it = cache.find(text); it != cache.end())
        return it->second;
    std::optional<qint64> key;
    if (text.size() <= kDictionaryTextLength) {
        fb::Statement &stmt = dictionary == Dictionary::CostGroup ? m_costGroup
                              : dictionary == Dictionary::Position ? m_position
                                                                   : m_category;
        stmt.bind("PARAM0", text);
        fb::ResultSet rows;
        stmt.fetch(rows, 1);
        if (rows.rowCount() > 0)
            key = rows.integer(0, 0);
    }
    cache.emplace(text, key);
    return key;
}

void EmployeeImportData::endLookups() noexcept
{
    m_numbers.clear();
    for (fb::Statement *stmt : {&m_costGroup, &m_position, &m_category})
        stmt->close();
    if (!m_read.isActive())
        return;
    try {
        m_read.commit();
    } catch (const fb::Error &) {
        m_read.rollbackQuietly();
    }
}

void EmployeeImportData::beginImport()
{
    rollbackImport();
    m_write.setLockTimeout(m_db.DBFTransaction.transaction().lockTimeout());
    m_write.start();
    m_db.nameWriter(m_write, m_insert);
    // Thousands of rows are recorded in a few history rows at the commit.
    ChangeHistory::beginBulkAdditions(m_write, m_insert);
    m_added.clear();
    m_insert.prepare(m_write, m_db.DBFUEmployees.insertSql);
}

void EmployeeImportData::insert(const ImportedEmployee &e)
{
    // The names as literals: a row builds no texts of its own for them.
    m_insert.bind(QStringLiteral("NREW"), e.nrew);
    m_insert.bind(QStringLiteral("NAZWISKO"), e.nazwisko);
    m_insert.bind(QStringLiteral("IMIE"), e.imie);
    m_insert.bind(QStringLiteral("CK"), keyOf(e.ck));
    m_insert.bind(QStringLiteral("STANOWISKO"), keyOf(e.stanowisko));
    m_insert.bind(QStringLiteral("KATEGORIA"), keyOf(e.kategoria));
    m_insert.bind(QStringLiteral("LOGIN"), QString());
    m_insert.bind(QStringLiteral("HASLO"), QString());
    m_insert.bind(QStringLiteral("INNE"), e.inne);
    m_insert.bind(QStringLiteral("STATUS"), e.status);
    // An INSERT ... VALUES adds its row or throws.
    m_insert.executeWithoutCount();
    m_added << e.nrew;
}

void EmployeeImportData::commitImport()
{
    m_insert.close();
    ChangeHistory::recordBulkAdditions(m_write, m_insert, QStringLiteral("PRACOWNICY"), m_added);
    m_write.commit();
}

void EmployeeImportData::rollbackImport() noexcept
{
    m_insert.close();
    m_write.rollbackQuietly();
}
