#pragma once

#include "TqueryParam.h"
#include "fb/FbClient.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

// A query result held in memory with a current row. Browse datasets compose
// their statement from a line template and the module's TqueryParam; every
// dataset formats its cells by the display rules fixed when it opens.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class DisplayRule { Plain, Money, DateNumber, MonthName };

    Dataset(const QString &name, fb::Attachment &att, fb::Transaction &tra, QObject *parent = nullptr);

    const QString &name() const { return m_name; }

    // A fixed statement; a browse dataset takes a template instead.
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void setBrowseTemplate(const BrowseTemplate &tpl, const QString &resetSortColumn, bool resetAscending = true);
    bool isBrowse() const { return m_template.has_value(); }
    TqueryParam &queryParam() { return m_queryParam; }
    const BrowseTemplate *browseTemplate() const { return m_template ? &*m_template : nullptr; }
    // The statement the next open will run.
    QString effectiveSql() const;

    // The employee pick list adds " ZWOLNIONY" to PRACOWNIK of a dismissed
    // employee (STATUS "T").
    void setMarksDismissed(bool on) { m_marksDismissed = on; }

    void setParam(const QString &name, const fb::Value &value) { m_params.insert(name.toUpper(), value); }

    // Throws fb::Error; the data module reports.
    void open();
    void close();
    bool isActive() const { return m_active; }

    qsizetype rowCount() const { return m_active ? m_rows.rowCount() : 0; }
    bool isEmpty() const { return rowCount() == 0; }
    int columnCount() const { return m_rows.columnCount(); }
    int columnIndex(const QString &name) const { return m_rows.columnIndex(name); }
    QString columnName(int col) const;
    const fb::ResultSet &rows() const { return m_rows; }

    // Current row: -1 when empty or closed.
    qsizetype currentRow() const { return m_current; }
    void setCurrentRow(qsizetype row);
    void first() { setCurrentRow(0); }
    void next() { setCurrentRow(m_current + 1); }
    bool eof() const { return m_current < 0 || m_current >= rowCount(); }

    // Values of the current row by column name; NULL when the name or row is missing.
    fb::Value value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toText(); }
    qint64 integer(const QString &column) const { return value(column).toInteger(); }

    // The cell as a grid shows it.
    QString displayText(qsizetype row, int col) const;
    DisplayRule displayRule(int col) const { return m_rules.value(col, DisplayRule::Plain); }
    // How a column of that name is shown wherever it appears (the change
    // history shows stored values by it).
    static DisplayRule displayRuleOf(const QString &column);

    // Moves to the first row whose column equals the value; stays at the end
    // (eof) when there is none. Returns whether it was found.
    bool locate(const QString &column, qint64 value);
    bool locate(const QString &column, const QString &value);

    // While suspended, current-row moves are not announced; resuming
    // announces the final row once.
    void suspendUpdates();
    void resumeUpdates();

signals:
    void aboutToReset();
    void reset();
    void currentRowChanged(qsizetype row);

private:
    void attachDisplayRules();
    // Closed to its readers, its rows kept for the next reading to reuse.
    void deactivate();

    QString m_name;
    fb::Attachment &m_att;
    fb::Transaction &m_tra;
    QString m_sql;
    std::optional<BrowseTemplate> m_template;
    TqueryParam m_queryParam;
    QHash<QString, fb::Value> m_params;
    fb::ResultSet m_rows;
    QHash<int, DisplayRule> m_rules;
    int m_statusColumn = -1;
    int m_dismissedColumn = -1;
    bool m_marksDismissed = false;
    bool m_active = false;
    qsizetype m_current = -1;
    int m_suspended = 0;
};
