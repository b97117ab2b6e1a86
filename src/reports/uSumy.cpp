/*
 * Shows a small non-modal window with a two-row grid: column titles in row 0 and values in row 1.
 * showSums first resets the window to a single blank column under the no-table caption. It then
 * fills the grid from the module it is given. If the module has no sums SQL, the grid shows only
 * the dataset's row count. Otherwise it shows the count and the total from one query, built from
 * sumsSql plus the dataset's filter fragments. setColumns and setValue are the only writers of the
 * grid cells. titles() and values() read the cells back, and values() strips the padding that
 * setValue adds. Escape in the grid closes the window, and a check box toggles stays-on-top
 * without losing the window's visibility.
 */
#include "uSumy.h"

#include "ui/BrowseModule.h"
#include "ui/FormParts.h"
#include "data/Money.h"
#include "data/TmyDataBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

const QString TfSumy::kDefaultCaption = QStringLiteral("Sumy wybranych kolumn dla tabeli");
const QString TfSumy::kNoTableCaption =
    QStringLiteral("Włącz odpowiednią tabelę i ponownie kliknij \"Przelicz sumy\"");

namespace {
constexpr int kSumsCode = 73001;
const QString kCount = QStringLiteral("Ilość rekordów");
}  // namespace

TfSumy::TfSumy(TmyDataBase &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName("fSumy");
    setWindowTitle(kDefaultCaption);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // Row 0 holds the titles and row 1 the values. setColumns changes only the column count, so
    // these two rows stay for the window's life.
    SumyGrid = new QTableWidget(2, 1, this);
    SumyGrid->setObjectName("SumyGrid");
    SumyGrid->horizontalHeader()->hide();
    SumyGrid->verticalHeader()->hide();
    SumyGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SumyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SumyGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // The height fits exactly the two rows plus a small margin, so the grid never scrolls and the
    // window does not grow taller than its content.
    SumyGrid->setFixedHeight(SumyGrid->verticalHeader()->defaultSectionSize() * 2 + 4);
    // The grid has the focus after showSums, so this filter is what lets Escape close the window
    // from there.
    SumyGrid->installEventFilter(this);
    layout->addWidget(SumyGrid);

    auto *bottom = new QHBoxLayout;
    cbTop = new QCheckBox("Okno zawsze na wierzchu", this);
    cbTop->setObjectName("cbTop");
    connect(cbTop, &QCheckBox::toggled, this, [this](bool on) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // Changing the flags hides the window; it stays where it was.
        if (shown)
            show();
    });
    SpeedButton1 = FormParts::flatButton(this, "SpeedButton1", "&Zamknij", "Zamknij to okno");
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::close);
    bottom->addWidget(cbTop);
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton1);
    layout->addLayout(bottom);
    resize(420, sizeHint().height());
    // Starts in the same state showSums resets to: one untitled column with an empty value.
    setColumns({QString()});
}

bool TfSumy::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the Escape, so the grid never sees it; every other event goes on to
    // the base class.
    if (watched == SumyGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfSumy::setColumns(const QStringList &titles)
{
    // clear() deletes the items but keeps both rows, so setColumns only needs to set the column
    // count.
    SumyGrid->clear();
    SumyGrid->setColumnCount(int(titles.size()));
    const QBrush panel = palette().brush(QPalette::Window);
    for (int c = 0; c < titles.size(); ++c) {
        auto *title = new QTableWidgetItem(titles.at(c));
        title->setTextAlignment(Qt::AlignCenter);
        // The window's own background makes the title cells read as headings, since both headers
        // are hidden.
        title->setBackground(panel);
        SumyGrid->setItem(0, c, title);
        // Each column gets an empty value item, so values() finds an item in every cell.
        setValue(c, QString());
    }
}

void TfSumy::setValue(int column, const QString &value)
{
    // Right-aligned and followed by a blank, clear of the grid line.
    auto *item = new QTableWidgetItem(value.isEmpty() ? QString() : value + QLatin1Char(' '));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SumyGrid->setItem(1, column, item);
}

QStringList TfSumy::titles() const
{
    QStringList texts;
    for (int c = 0; c < SumyGrid->columnCount(); ++c)
        texts << (SumyGrid->item(0, c) ? SumyGrid->item(0, c)->text() : QString());
    return texts;
}

QStringList TfSumy::values() const
{
    QStringList texts;
    for (int c = 0; c < SumyGrid->columnCount(); ++c)
        texts << (SumyGrid->item(1, c) ? SumyGrid->item(1, c)->text().trimmed() : QString());
    return texts;
}

void TfSumy::showSums(const BrowseModule *m)
{
    // The reset comes first, so a null module, a module without a caption, or a query with no rows
    // all leave the no-table caption or blank values instead of the previous sums.
    setWindowTitle(kNoTableCaption);
    setColumns({QString()});
    if (m && !m->sumsCaption.isEmpty()) {
        setWindowTitle(m->sumsCaption);
        const bool withSum = !m->sumsSql.isEmpty();
        setColumns(withSum ? QStringList{kCount, m->sumsTitle} : QStringList{kCount});
        if (!withSum) {
            // Without sumsSql the count is the dataset's rowCount(), i.e. the rows the dataset
            // holds, not a fresh database count.
            setValue(0, QString::number(m->dataset->rowCount()));
        } else {
            // The same filter fragments as the list, each on its own line.
            QStringList lines{m->sumsSql};
            const BrowseTemplate *tpl = m->dataset->browseTemplate();
            // With no browse template, no fragments are added and the query runs as sumsSql alone.
            const int fragments = tpl ? tpl->filterSlots : 0;
            for (int i = 0; i < fragments; ++i)
                lines << m->dataset->queryParam().filters[size_t(i)];
            // A null result or an empty row set leaves both values blank; the query's column 0 is
            // the count and column 1 the sum.
            if (auto rows = m_db.helperQuery(lines.join('\n'), {}, kSumsCode); rows && rows->rowCount() > 0) {
                setValue(0, QString::number(rows->integer(0, 0)));
                // SQL SUM over no matching rows is NULL, which is shown here as a formatted zero
                // amount.
                setValue(1, Money::format(rows->isNull(0, 1) ? 0.0 : rows->floating(0, 1)));
            }
        }
    }
    // raise() and activateWindow() bring an already open window forward on a repeated call.
    // Focusing the grid makes Escape close it.
    show();
    raise();
    activateWindow();
    SumyGrid->setFocus();
}
