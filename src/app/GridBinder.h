#pragma once

#include "app/DatasetModel.h"

#include <QObject>
#include <QPointer>
#include <QTableView>

class QTableView;
class QMenu;
class Dataset;

// Ties a grid to its dataset: the model, the current row both ways, whole
// row selection, the title click, double click and Enter, the mouse wheel
// moving by whole rows, Tab leaving the grid, and the context menu.
class GridBinder : public QObject {
    Q_OBJECT
public:
    GridBinder(QTableView *view, Dataset *dataset, const QList<GridColumn> &columns, QMenu *contextMenu = nullptr);

    QTableView *view() const { return m_view; }
    Dataset *dataset() const { return m_dataset; }
    DatasetModel *model() const { return m_model; }

signals:
    void titleClicked(int column, const QString &field);
    void rowActivated();  // double click or Enter

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentRow();
    // The one look of every grid: no row numbers, rows as high as a line of
    // text, each column as wide as its widest expected text, the last one
    // taking what is left.
    void applyLook();

    QPointer<QTableView> m_view;
    QPointer<Dataset> m_dataset;
    DatasetModel *m_model;
    QPointer<QMenu> m_menu;
    bool m_syncing = false;
    int m_wheelRest = 0;  // wheel turn short of a whole row
};
