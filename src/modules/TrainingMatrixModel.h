#pragma once

#include "data/TrainingMatrix.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

// The training matrix as a grid: one row per employee, one column per
// training. Every text and colour is worked out when a cell is asked for,
// never when the matrix is set, so ten thousand rows open at once.
class TrainingMatrixModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell shows. A planned run wins over an expired or missing
    // training: the gap is being closed.
    enum class Shown { NotRequired, Valid, Expiring, Expired, Missing, Planned };
    // Cell role holding int(Shown).
    static constexpr int ShownRole = Qt::UserRole + 1;

    explicit TrainingMatrixModel(QObject *parent = nullptr);

    void setMatrix(TrainingMatrix::Matrix matrix);
    const TrainingMatrix::Matrix &matrix() const { return m_matrix; }

    Shown shown(int row, int column) const;
    // The cell's text: "do 31.12.2026", "bezterminowo", "wygasło ...",
    // "brak", "plan ...–..."; empty when not required.
    QString cellText(int row, int column) const;
    // The header texts as the grid shows them: who or what, then "in need /
    // required".
    QString employeeTitle(int row) const;
    QString trainingTitle(int column) const;

    // The state in words, as tooltips and the legend name it.
    static QString shownName(Shown shown);
    // The short name a legend gives the state; `warningDays` is the period
    // the expiring state was judged with.
    static QString legendName(Shown shown, int warningDays);
    static QColor background(Shown shown);
    static QColor foreground(Shown shown);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Section -1 of the vertical header is the title of the row headers'
    // column ("Pracownik"), as an export names it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TrainingMatrix::Matrix m_matrix;
};

// Draws a missing training's cell with a red outline, the rest as usual.
class TrainingMatrixDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
