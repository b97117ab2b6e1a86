#include "GridBinder.h"

#include "data/Dataset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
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
    // Tab goes on to the next control as everywhere else; the arrows, Page
    // keys and the wheel move the row.
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    applyLook();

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

void GridBinder::applyLook()
{
    const QFontMetrics metrics(m_view->font());
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    // Fixed row heights keep a large table instant: nothing measures rows.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(metrics.height() + 6);
    // A cell draws its text inside the focus frame's margin on both sides.
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    const QList<GridColumn> &columns = m_model->gridColumns();
    for (int c = 0; c < columns.size(); ++c) {
        // Digits are as wide as an average letter, and the widest expected
        // texts (numbers, codes) are mostly digits.
        const QChar sample = columns[c].anyLetters ? QLatin1Char('W') : QLatin1Char('0');
        const int text = metrics.horizontalAdvance(QString(columns[c].chars, sample)) + 2 * margin + 1;
        m_view->setColumnWidth(c, qMax(text, m_view->horizontalHeader()->sectionSizeHint(c)));
    }
    m_view->horizontalHeader()->setStretchLastSection(true);
}

void GridBinder::showCurrentRow()
{
    if (!m_view || !m_dataset)
        return;
    const qsizetype row = m_dataset->currentRow();
    if (row < 0 || row >= m_dataset->rowCount()) {
        // The dataset stands on no row (past its end): no row of the grid
        // may look chosen either, or a command would seem to act on it.
        m_syncing = true;
        m_view->selectionModel()->clear();
        m_syncing = false;
        return;
    }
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
    // A row chosen by other means ends a turn of the wheel.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_wheelRest = 0;
    if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
        // Whole rows per notch, forward turns move up; the view follows the
        // dataset's current row. Touchpads and fine wheels send parts of a
        // notch: they add up until they make whole rows. A turn the other
        // way starts afresh.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0 || m_dataset->rowCount() == 0) {
            m_wheelRest = 0;
            return false;  // sideways scrolling, or nothing to move: the view's own
        }
        if ((delta > 0) != (m_wheelRest > 0))
            m_wheelRest = 0;
        m_wheelRest += delta;
        const int steps = m_wheelRest / 120;
        m_wheelRest -= steps * 120;
        if (steps == 0)
            return true;
        const qsizetype target = qBound<qsizetype>(0, m_dataset->currentRow() - steps, m_dataset->rowCount() - 1);
        if (target == m_dataset->currentRow())
            return false;  // at the end already: whoever is around may scroll
        m_dataset->setCurrentRow(target);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
