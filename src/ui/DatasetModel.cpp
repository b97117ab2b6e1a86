/*
 * Shows a dataset's rows as a table. Each grid column is mapped to a dataset column by its field
 * name, and a cell's text is asked of the dataset only when a view wants it. The mapping is
 * resolved in the constructor and again inside every dataset reset, so views reread only after it
 * is current. Roles other than display come from an optional per-row callback.
 */
#include "DatasetModel.h"

#include "data/Dataset.h"

#include <QBrush>
#include <QColor>

DatasetModel::DatasetModel(Dataset *dataset, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns))
{
    // The reset is bracketed: views are told before the dataset changes, and the column indices
    // are resolved again before the reset ends.
    connect(dataset, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(dataset, &Dataset::reset, this, [this] {
        resolveColumns();
        endResetModel();
    });
    resolveColumns();
}

void DatasetModel::resolveColumns()
{
    m_datasetColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_datasetColumns << (m_dataset ? m_dataset->columnIndex(c.field) : -1);
}

// A grid column out of range gives -1, as an unmatched field does.
int DatasetModel::datasetColumn(int gridColumn) const { return m_datasetColumns.value(gridColumn, -1); }

void DatasetModel::setHighlightedColumn(int column)
{
    m_highlighted = column;
    // Every title is repainted, since both the old and the new highlighted title change; with no
    // columns the range is 0 to 0.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(m_columns.size()) - 1));
}

QString DatasetModel::joinedRowText(qsizetype row) const
{
    QString text;
    for (int c = 0; c < m_columns.size(); ++c)
        text += m_dataset->displayText(row, m_datasetColumns[c]);
    return text;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : int(m_dataset->rowCount());
}

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset)
        return {};
    if (role != Qt::DisplayRole)
        return m_rowRoles && index.row() < m_dataset->rowCount() ? m_rowRoles(index.row(), role) : QVariant();
    return m_dataset->displayText(index.row(), m_datasetColumns.value(index.column(), -1));
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    // Once any column is highlighted, every title gets an explicit colour, white on it and black
    // elsewhere; with none the style's own colour stays.
    if (role == Qt::ForegroundRole && m_highlighted >= 0)
        return QBrush(section == m_highlighted ? QColor(Qt::white) : QColor(Qt::black));
    if (role == Qt::BackgroundRole && section == m_highlighted)
        return QBrush(QColor(0x6f, 0x94, 0xb8));
    return {};
}
