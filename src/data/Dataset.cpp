/*
 * Holds a query result in memory with a current row. open() prepares the effective statement,
 * which is the template composed from the query parameters or else the fixed text. It binds every
 * parameter the statement names from m_params, fetches all rows and then fixes each column's
 * display rule by its name. displayText formats cells by those rules. Every move of the current
 * row goes through setCurrentRow, which clamps the row and announces it unless updates are
 * suspended. aboutToReset and reset bracket every change of the row set.
 */
#include "Dataset.h"

#include "Money.h"
#include "TVtUtilities.h"

namespace {

// Columns are matched by exact name. attachDisplayRules and displayRuleOf both read these lists,
// so a name added here changes the grids and the change history alike.
const QStringList kMoneyColumns = {"CENA", "KWOTAZOBOW", "PCENA", "KWOTA", "HCENA", "KOSZT", "KWOTAZOBOWIAZANIA"};
const QStringList kDateColumns = {"DATAOD", "DATADO", "WAZNEDO", "ZOBOWIAZANIEDO", "DODANO"};


}  // namespace

Dataset::Dataset(const QString &name, fb::Attachment &att, fb::Transaction &tra, QObject *parent)
    : QObject(parent), m_name(name), m_att(att), m_tra(tra)
{
    setObjectName(name);
}

void Dataset::setSql(const QString &sql)
{
    m_sql = sql;
    // Dropping the template makes this a fixed-statement dataset again, and effectiveSql then
    // returns this text.
    m_template.reset();
}

void Dataset::setBrowseTemplate(const BrowseTemplate &tpl, const QString &resetSortColumn, bool resetAscending)
{
    m_template = tpl;
    m_queryParam.resetSortColumn = resetSortColumn;
    m_queryParam.resetAscending = resetAscending;
    m_queryParam.reset();
}

QString Dataset::effectiveSql() const { return m_template ? m_template->compose(m_queryParam) : m_sql; }

void Dataset::open()
{
    // The rows read before stay in memory until the new ones take their
    // place: reading a large table again needs no fresh memory.
    deactivate();
    fb::Statement stmt(m_att);
    try {
        // If preparing or binding throws, the dataset stays inactive, because deactivate already
        // announced that, and the old rows are freed.
        stmt.prepare(m_tra, effectiveSql());
        // A name never given to setParam binds a default-constructed value.
        for (const QString &p : stmt.parameterNames())
            stmt.bind(p, m_params.value(p));
    } catch (...) {
        m_rows.clear();
        throw;
    }
    // Announced only once fetching starts, so a failed prepare emits nothing beyond deactivate's
    // pair.
    emit aboutToReset();
    try {
        stmt.fetchAll(m_rows);
    } catch (...) {
        // reset still follows the aboutToReset above, so views are not left waiting; the dataset
        // stays inactive and empty.
        m_rows.clear();
        emit reset();
        throw;
    }
    m_active = true;
    // The rules come from this result's column names, so each open of a different statement gets
    // fresh rules.
    attachDisplayRules();
    // Set directly rather than through setCurrentRow, so the row is announced once, after reset,
    // and not while updates are suspended.
    m_current = m_rows.rowCount() > 0 ? 0 : -1;
    emit reset();
    if (!m_suspended)
        emit currentRowChanged(m_current);
}

void Dataset::close()
{
    deactivate();
    m_rows.clear();
}

void Dataset::deactivate()
{
    // A second close emits no extra aboutToReset/reset pair.
    if (!m_active)
        return;
    emit aboutToReset();
    m_active = false;
    m_rules.clear();
    m_current = -1;
    emit reset();
}

QString Dataset::columnName(int col) const
{
    const auto &cols = m_rows.columns();
    // A column out of range gives an empty name.
    return col >= 0 && col < int(cols.size()) ? cols[size_t(col)].name : QString();
}

void Dataset::attachDisplayRules()
{
    m_rules.clear();
    for (int c = 0; c < m_rows.columnCount(); ++c) {
        const QString &n = m_rows.columns()[size_t(c)].name;
        if (kMoneyColumns.contains(n))
            m_rules.insert(c, DisplayRule::Money);
        else if (kDateColumns.contains(n))
            m_rules.insert(c, DisplayRule::DateNumber);
        else if (n == QLatin1String("MIESIAC"))
            m_rules.insert(c, DisplayRule::MonthName);
    }
    // -1 when the result has no STATUS column, which turns dismissed marking off in displayText.
    m_statusColumn = m_rows.columnIndex("STATUS");
    // Read at each open, so a setMarksDismissed after open takes effect at the next open.
    m_dismissedColumn = m_marksDismissed ? m_rows.columnIndex("PRACOWNIK") : -1;
}

Dataset::DisplayRule Dataset::displayRuleOf(const QString &column)
{
    if (kMoneyColumns.contains(column))
        return DisplayRule::Money;
    if (kDateColumns.contains(column))
        return DisplayRule::DateNumber;
    if (column == QLatin1String("MIESIAC"))
        return DisplayRule::MonthName;
    return DisplayRule::Plain;
}

void Dataset::setCurrentRow(qsizetype row)
{
    // Clamping example with 5 rows: row 7 becomes 5 (one past the last, eof) and row -3 becomes 0.
    // With no rows, any row becomes -1.
    const qsizetype count = rowCount();
    qsizetype target = row;
    if (count == 0)
        target = -1;
    else if (target < 0)
        target = 0;
    else if (target > count)
        target = count;  // one past the last row: eof
    // A move to the row already current announces nothing.
    if (target == m_current)
        return;
    m_current = target;
    if (!m_suspended)
        emit currentRowChanged(m_current);
}

fb::Value Dataset::value(const QString &column) const
{
    const int col = m_rows.columnIndex(column);
    // eof covers a closed dataset, an empty result and the position one past the last row.
    if (col < 0 || eof())
        return {};
    return m_rows.value(m_current, col);
}

QString Dataset::displayText(qsizetype row, int col) const
{
    // Cells out of range and NULL cells show as empty before any rule applies.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount() || m_rows.isNull(row, col))
        return {};
    switch (displayRule(col)) {
    case DisplayRule::Money:
        return Money::format(m_rows.floating(row, col));
    case DisplayRule::DateNumber:
        return TVtUtilities::dateTextOfNumber(int(m_rows.integer(row, col)), true);
    case DisplayRule::MonthName: {
        const qint64 m = m_rows.integer(row, col);
        // A month of 0 or below shows as empty.
        return m > 0 ? TVtUtilities::monthName(int(m)) : QString();
    }
    case DisplayRule::Plain:
        break;
    }
    QString text = m_rows.text(row, col);
    // The mark is added only when the raw STATUS text is exactly "T".
    if (col == m_dismissedColumn && m_statusColumn >= 0 && m_rows.rawText(row, m_statusColumn) == "T")
        text += QStringLiteral(" ZWOLNIONY");
    return text;
}

bool Dataset::locate(const QString &column, qint64 value)
{
    const int col = m_rows.columnIndex(column);
    suspendUpdates();
    bool found = false;
    // Moves inside the loop are not announced; resumeUpdates announces the final row once. A
    // column the result lacks walks to eof and returns false.
    for (first(); !eof(); next()) {
        // NULL cells never match, not even the value 0.
        if (col >= 0 && !m_rows.isNull(m_current, col) && m_rows.integer(m_current, col) == value) {
            found = true;
            break;
        }
    }
    resumeUpdates();
    return found;
}

bool Dataset::locate(const QString &column, const QString &value)
{
    const int col = m_rows.columnIndex(column);
    suspendUpdates();
    bool found = false;
    for (first(); !eof(); next()) {
        if (col >= 0 && m_rows.text(m_current, col) == value) {
            found = true;
            break;
        }
    }
    resumeUpdates();
    return found;
}

void Dataset::suspendUpdates() { ++m_suspended; }

void Dataset::resumeUpdates()
{
    // Only the outermost resume announces, and it announces even when the row did not change. A
    // resume with nothing suspended does nothing.
    if (m_suspended > 0 && --m_suspended == 0)
        emit currentRowChanged(m_current);
}
