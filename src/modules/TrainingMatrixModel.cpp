/*
 * Presents a TrainingMatrix::Matrix as a flat Qt table, with employees as rows and trainings as
 * columns, and works out every role from the stored matrix when a view asks for it. shown() turns
 * each cell's stored state and planned flag into one Shown value. cellText, the colours, the
 * tooltip and the delegate all branch on that value, so they always agree on what a cell means.
 * setMatrix is the only place that replaces the matrix, and it does so inside a model reset.
 * TrainingMatrixDelegate reads ShownRole back through the index to decide whether to add its
 * outline.
 */
#include "TrainingMatrixModel.h"

#include "data/TVtUtilities.h"

#include <QPainter>

using TrainingMatrix::CellState;

namespace {

// Every date in cells and tooltips goes through this one helper, so they all share the format
// TVtUtilities gives with the flag set to true.
QString dateText(int date) { return TVtUtilities::dateTextOfNumber(date, true); }

}  // namespace

TrainingMatrixModel::TrainingMatrixModel(QObject *parent) : QAbstractTableModel(parent) {}

void TrainingMatrixModel::setMatrix(TrainingMatrix::Matrix matrix)
{
    // The reset brackets the move, so attached views drop every index into the old matrix before
    // the new one takes its place.
    beginResetModel();
    m_matrix = std::move(matrix);
    endResetModel();
}

int TrainingMatrixModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children, so any valid parent answers zero. The
    // count comes straight from the vector, narrowed to int.
    return parent.isValid() ? 0 : int(m_matrix.employees.size());
}

int TrainingMatrixModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matrix.trainings.size());
}

TrainingMatrixModel::Shown TrainingMatrixModel::shown(int row, int column) const
{
    const TrainingMatrix::Cell &c = m_matrix.cell(row, column);
    switch (c.state) {
    case CellState::NotRequired: return Shown::NotRequired;
    case CellState::Valid: return Shown::Valid;
    case CellState::Expiring: return Shown::Expiring;
    // Expired and Missing give way to Planned when a run is planned, for example Expired with
    // planned set shows Planned. Valid and Expiring keep their own state even when planned, and
    // the tooltip mentions the plan for those.
    case CellState::Expired: return c.planned ? Shown::Planned : Shown::Expired;
    case CellState::Missing: return c.planned ? Shown::Planned : Shown::Missing;
    }
    // Reached only when state holds a value outside the listed enumerators; such a cell is treated
    // as not required.
    return Shown::NotRequired;
}

QString TrainingMatrixModel::cellText(int row, int column) const
{
    const TrainingMatrix::Cell &c = m_matrix.cell(row, column);
    switch (shown(row, column)) {
    case Shown::NotRequired: return {};
    case Shown::Valid:
    // A zero date means the training has no end date, so it shows "bezterminowo" instead of a "do"
    // date.
    case Shown::Expiring: return c.date == 0 ? QStringLiteral("bezterminowo") : QStringLiteral("do ") + dateText(c.date);
    case Shown::Expired: return QStringLiteral("wygasło ") + dateText(c.date);
    case Shown::Missing: return QStringLiteral("brak");
    case Shown::Planned: {
        // The planned flag can be set without a run being found; the cell then shows a bare
        // "plan". Otherwise it shows both dates joined by an en dash.
        const auto run = m_matrix.plannedRun(row, column);
        if (!run)
            return QStringLiteral("plan");
        return QStringLiteral("plan ") + dateText(run->from) + QChar(0x2013) + dateText(run->to);
    }
    }
    return {};
}

QString TrainingMatrixModel::employeeTitle(int row) const
{
    const TrainingMatrix::Employee &e = m_matrix.employees.at(row);
    // The three-argument arg fills %1 to %3 in one pass. Two spaces then separate the
    // "inNeed/required" counts, for example "name (nrew)  2/5", with ", zwolniony" after the
    // number only for a dismissed employee.
    return QStringLiteral("%1 (%2)%3  %4/%5")
        .arg(e.name, e.nrew, e.dismissed ? QStringLiteral(", zwolniony") : QString())
        .arg(e.inNeed)
        .arg(e.required);
}

QString TrainingMatrixModel::trainingTitle(int column) const
{
    const TrainingMatrix::Training &t = m_matrix.trainings.at(column);
    const QString symbol = t.symbol.trimmed();
    // A blank or whitespace-only symbol falls back to the full name. The newline puts the counts
    // on a second header line.
    return QStringLiteral("%1\n%2/%3").arg(symbol.isEmpty() ? t.name : symbol).arg(t.inNeed).arg(t.required);
}

QString TrainingMatrixModel::shownName(Shown shown)
{
    switch (shown) {
    case Shown::NotRequired: return QStringLiteral("nie wymagane");
    case Shown::Valid: return QStringLiteral("ważne");
    case Shown::Expiring: return QStringLiteral("ważność wkrótce się kończy");
    case Shown::Expired: return QStringLiteral("ważność wygasła");
    case Shown::Missing: return QStringLiteral("brak szkolenia");
    case Shown::Planned: return QStringLiteral("zaplanowane");
    }
    return {};
}

QString TrainingMatrixModel::legendName(Shown shown, int warningDays)
{
    switch (shown) {
    case Shown::Valid: return QStringLiteral("ważne");
    case Shown::Expiring:
        // A warning period of zero or less gives the fixed text instead of a day count; 30 gives
        // "kończy się (30 dni)".
        return warningDays > 0 ? QStringLiteral("kończy się (%1 dni)").arg(warningDays)
                               : QStringLiteral("bez ostrzegania");
    case Shown::Expired: return QStringLiteral("wygasło");
    case Shown::Missing: return QStringLiteral("brak");
    case Shown::Planned: return QStringLiteral("plan");
    case Shown::NotRequired: return QStringLiteral("nie wymagane");
    }
    return {};
}

QColor TrainingMatrixModel::background(Shown shown)
{
    // The grid, the page legend and the print all take their colours from here, so all three
    // match. Missing stays white, and the delegate's outline is what sets it apart.
    switch (shown) {
    case Shown::NotRequired: return QColor(0xe4, 0xe4, 0xe4);
    case Shown::Valid: return QColor(0xc6, 0xef, 0xce);
    case Shown::Expiring: return QColor(0xff, 0xdf, 0x8a);
    case Shown::Expired: return QColor(0xff, 0xb3, 0xb3);
    case Shown::Missing: return QColor(Qt::white);
    case Shown::Planned: return QColor(0xbd, 0xd7, 0xf5);
    }
    return {};
}

QColor TrainingMatrixModel::foreground(Shown shown)
{
    switch (shown) {
    case Shown::NotRequired: return QColor(0x80, 0x80, 0x80);
    case Shown::Valid: return QColor(0x00, 0x5a, 0x1e);
    case Shown::Expiring: return QColor(0x7a, 0x4a, 0x00);
    case Shown::Expired:
    case Shown::Missing: return QColor(0xa0, 0x00, 0x00);
    case Shown::Planned: return QColor(0x0b, 0x3d, 0x91);
    }
    return {};
}

QVariant TrainingMatrixModel::data(const QModelIndex &index, int role) const
{
    // Positions at or beyond the current counts get an empty variant, so the lookups below only
    // ever see rows and columns in range.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    // Stored as a plain int; the delegate compares it with int(Shown::Missing).
    case ShownRole: return int(shown(row, column));
    case Qt::BackgroundRole: return background(shown(row, column));
    case Qt::ForegroundRole: return foreground(shown(row, column));
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ToolTipRole: {
        const TrainingMatrix::Employee &e = m_matrix.employees.at(row);
        const TrainingMatrix::Training &t = m_matrix.trainings.at(column);
        // The tooltip is built as name (nrew), then the training name, then the symbol when it is
        // not blank, then the state in words. A colon and the cell text follow only when that text
        // is not empty, which a NotRequired cell never has.
        QString tip = QStringLiteral("%1 (%2)\n%3").arg(e.name, e.nrew, t.name);
        if (!t.symbol.trimmed().isEmpty())
            tip += QStringLiteral(" (%1)").arg(t.symbol.trimmed());
        const Shown s = shown(row, column);
        tip += QStringLiteral("\n") + shownName(s);
        const QString text = cellText(row, column);
        if (!text.isEmpty())
            tip += QStringLiteral(": ") + text;
        // A refresher planned for a training still valid is worth knowing.
        const TrainingMatrix::Cell &c = m_matrix.cell(row, column);
        // A Planned cell already shows its dates, so the extra plan line is only added to cells
        // whose planned flag is hidden behind another state.
        if (c.planned && s != Shown::Planned)
            if (const auto run = m_matrix.plannedRun(row, column))
                tip += QStringLiteral("\nzaplanowane: %1%2%3").arg(dateText(run->from), QChar(0x2013), dateText(run->to));
        return tip;
    }
    default: return {};
    }
}

QVariant TrainingMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row-header column title answers DisplayRole only; every other role for it is empty.
    if (orientation == Qt::Vertical && section == -1)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Pracownik")) : QVariant();
    if (section < 0)
        return {};
    if (orientation == Qt::Vertical) {
        if (section >= rowCount())
            return {};
        const TrainingMatrix::Employee &e = m_matrix.employees.at(section);
        if (role == Qt::DisplayRole)
            return employeeTitle(section);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("%1 (%2)\nDo uzupełnienia %3 z %4 wymaganych szkoleń")
                .arg(e.name, e.nrew)
                .arg(e.inNeed)
                .arg(e.required);
        // Dismissed employees get a grey header.
        if (role == Qt::ForegroundRole && e.dismissed)
            return QColor(0x80, 0x80, 0x80);
        return {};
    }
    if (section >= columnCount())
        return {};
    const TrainingMatrix::Training &t = m_matrix.trainings.at(section);
    if (role == Qt::DisplayRole)
        return trainingTitle(section);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("%1\nDo uzupełnienia %2 z %3 wymagających")
            .arg(t.name)
            .arg(t.inNeed)
            .arg(t.required);
    return {};
}

void TrainingMatrixDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The default painting runs first, so the background, text and selection are already drawn
    // when the outline goes on top.
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(TrainingMatrixModel::ShownRole).toInt() != int(TrainingMatrixModel::Shown::Missing))
        return;
    painter->save();
    painter->setPen(QPen(TrainingMatrixModel::foreground(TrainingMatrixModel::Shown::Missing), 2));
    painter->setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so insetting the rectangle by 1.5 keeps the whole
    // stroke inside the cell. NoBrush leaves the text uncovered, and save and restore keep this
    // pen from reaching later painting.
    painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
    painter->restore();
}
