#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <functional>

#include "data/Dataset.h"

class Dataset;

// One grid column: the dataset field it shows, its title, and how many
// characters the widest text it is meant to show has (the grid sizes the
// column from its font, so it fits whatever font the user has).
struct GridColumn {
    QString field;
    QString title;
    int chars = 12;
    // Texts of any letters typed by the user (a key such as the employee's
    // number): sized for `chars` of the widest capital, not of digits.
    bool anyLetters = false;
};

// The one table model behind every grid: a window onto a dataset's rows,
// formatted by the dataset's display rules. Cells are formatted only when
// painted, so a table of 100,000 rows costs nothing until scrolled.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset *dataset, QList<GridColumn> columns, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    const QList<GridColumn> &gridColumns() const { return m_columns; }
    // Dataset column index behind the grid column, -1 when missing.
    int datasetColumn(int gridColumn) const;

    // The highlighted column title (drawn white); -1 for none.
    void setHighlightedColumn(int column);
    int highlightedColumn() const { return m_highlighted; }

    // Roles beyond the text, given per row (the colours of a row's state);
    // none by default.
    using RowRoles = std::function<QVariant(qsizetype row, int role)>;
    void setRowRoles(RowRoles roles) { m_rowRoles = std::move(roles); }

    // The displayed texts of a row joined in column order, as searched.
    QString joinedRowText(qsizetype row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void resolveColumns();

    QPointer<Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QList<int> m_datasetColumns;
    int m_highlighted = -1;
    RowRoles m_rowRoles;
};
