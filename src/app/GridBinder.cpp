#include "GridBinder.h"

#include "data/Dataset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QWheelEvent>

GridBinder::GridBinder(QTableView *view, Dataset *dataset, const QList<GridColumn> &columns, QMenu *contextMenu)
    : QObject(view), m_view(view), m_dataset(dataset), m_model(new DatasetModel(dataset, columns, this)),
      m_menu(contextMenu)
{
    view->setModel(m_model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed row heights keep a large table instant: nothing measures rows.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < columns.size(); ++c)
        view->setColumnWidth(c, columns[c].width);

    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid())
                    m_dataset->setCurrentRow(current.row());
            });
    connect(dataset, &Dataset::currentRowChanged, this, &GridBinder::showCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridBinder::showCurrentRow);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit titleClicked(section, m_model->gridColumns().value(section).field); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated();
    });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    if (m_menu) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { m_menu->popup(m_view->viewport()->mapToGlobal(pos)); });
    }
}

void GridBinder::showCurrentRow()
{
    if (!m_view || !m_dataset)
        return;
    const qsizetype row = m_dataset->currentRow();
    if (row < 0 || row >= m_dataset->rowCount())
        return;
    m_syncing = true;
    const QModelIndex index = m_model->index(int(row), qMax(0, m_view->currentIndex().column()));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    m_syncing = false;
}

bool GridBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_view) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit rowActivated();
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
        // Whole rows per notch, forward turns move up; the view follows the
        // dataset's current row.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0 && m_dataset->rowCount() > 0) {
            const qsizetype target =
                qBound<qsizetype>(0, m_dataset->currentRow() - steps, m_dataset->rowCount() - 1);
            m_dataset->setCurrentRow(target);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
