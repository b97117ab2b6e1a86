/*
 * Shows the ending validities and commitments for a range, read through TrainingState into a
 * dataset bound to a table view. Each row is coloured by whether its end date lies before the
 * range's today. showRange must run first: it stores the range that the colours, the description
 * and the print filter all read, fills the dataset, and opens the modal window only when rows came
 * back. Print and export work on the same dataset and grid while the window is open.
 */
#include "uKoniecWaznosci.h"

#include "ui/FormParts.h"
#include "ui/GridBinder.h"
#include "data/Dataset.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/GridExport.h"
#include "reports/uDMRaporty.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Code passed to reportFailure when reading the list fails.
constexpr qint64 kReadCode = 151201;

QString dateText(int number) { return TVtUtilities::dateTextOfNumber(number, true); }

}  // namespace

TfKoniecWaznosci::TfKoniecWaznosci(TmyDataBase &db, TDMRaporty &reports, QWidget *parent)
    : QDialog(parent), m_db(db), m_reports(reports), m_ds(TrainingState::endingList(db))
{
    setObjectName(QStringLiteral("fKoniecWaznosci"));
    setWindowTitle(QStringLiteral("Kończące się ważności i zobowiązania"));
    setModal(true);

    opis = new QLabel(this);
    opis->setObjectName(QStringLiteral("opis"));
    opis->setWordWrap(true);

    koniecWaznosciGrid = new QTableView(this);
    koniecWaznosciGrid->setObjectName(QStringLiteral("koniecWaznosciGrid"));
    koniecWaznosciGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    koniecWaznosciGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    koniecWaznosciGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_binder = new GridBinder(koniecWaznosciGrid, m_ds,
                              {{QStringLiteral("DATADO"), QStringLiteral("Do dnia"), 10},
                               {QStringLiteral("STAN"), QStringLiteral("Stan"), 10},
                               {QStringLiteral("RODZAJ"), QStringLiteral("Rodzaj"), 16},
                               {QStringLiteral("PRACOWNIK"), QStringLiteral("Pracownik"), 24},
                               {QStringLiteral("NREW"), QStringLiteral("Nr ewid."), 10},
                               {QStringLiteral("SZKOLENIE"), QStringLiteral("Szkolenie"), 30}});
    // A row's state by its colour: ended red, ending soon amber.
    m_binder->model()->setRowRoles([this](qsizetype row, int role) -> QVariant {
        // Only the background role is supplied; any other role gets an empty value.
        if (role != Qt::BackgroundRole)
            return {};
        const int date = int(m_ds->rows().integer(row, m_ds->columnIndex(QStringLiteral("DATADO"))));
        // A DATADO before today counts as ended; today and later count as ending soon.
        return QBrush(date < m_range.today ? endedColour() : endingColour());
    });
    connect(m_binder, &GridBinder::rowActivated, this, [this] {
        // Nothing happens when no handler is set or the dataset has no current row.
        if (openParticipant && !m_ds->eof())
            openParticipant(m_ds->integer(QStringLiteral("IDUCZESTNICY")));
    });

    btnDrukuj = FormParts::dialogButton(this, QStringLiteral("btnDrukuj"), QStringLiteral("&Drukuj"),
                                        QStringLiteral("Podgląd wydruku listy"));
    btnCsv = FormParts::dialogButton(this, QStringLiteral("btnCsv"), QStringLiteral("do &CSV"),
                                     QStringLiteral("Zapisz listę w arkuszu CSV lub XLSX"));
    btnZamknij = FormParts::dialogButton(this, QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"));
    connect(btnDrukuj, &QPushButton::clicked, this, &TfKoniecWaznosci::print);
    connect(btnCsv, &QPushButton::clicked, this, &TfKoniecWaznosci::exportCsv);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDrukuj);
    buttons->addWidget(btnCsv);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormParts::titleLabel(this, QStringLiteral("Kończące się ważności szkoleń i zobowiązania")));
    layout->addWidget(opis);
    layout->addWidget(koniecWaznosciGrid, 1);
    layout->addLayout(buttons);
    resize(900, 440);
}

QString TfKoniecWaznosci::periodText() const
{
    return QStringLiteral("Ważności szkoleń i zobowiązania kończące się od %1 do %2. Czerwone już minęły, "
                          "żółte kończą się wkrótce. Dwuklik otwiera uczestnika szkolenia.")
        .arg(dateText(m_range.from), dateText(m_range.to));
}

TfKoniecWaznosci::Result TfKoniecWaznosci::showRange(const TrainingState::Range &range)
{
    // The range is stored first so the row colours and the description text use it.
    m_range = range;
    if (const auto failure = TrainingState::readEnding(m_db, m_ds, range)) {
        m_db.reportFailure(*failure, kReadCode);
        // On a failed read the window is not shown.
        return Result::Failed;
    }
    // An empty list returns without opening the window, so the caller can tell no rows from a
    // shown list.
    if (m_ds->isEmpty())
        return Result::Empty;
    opis->setText(periodText());
    m_ds->first();
    koniecWaznosciGrid->setFocus();
    // exec blocks until the window closes; Shown is returned only afterwards.
    exec();
    return Result::Shown;
}

bool TfKoniecWaznosci::print()
{
    // Remembered before the report runs, to be restored once it has walked the rows.
    const qsizetype row = m_ds->currentRow();
    // The report reads this dataset only during run; it is detached again right after.
    m_reports.masterDataset = m_ds;
    m_reports.filterDescription =
        QStringLiteral("okres od %1 do %2").arg(dateText(m_range.from), dateText(m_range.to));
    m_reports.documentName = windowTitle();
    const bool shown = m_reports.run(m_reports.frReport1, QStringLiteral("koniecWaznosci.frf"),
                                     [this](const QString &name) -> std::optional<QString> {
                                         // Field names that match a dataset column are resolved
                                         // from the dataset; any other name returns nullopt.
                                         if (m_ds->columnIndex(name) >= 0)
                                             return TDMRaporty::column(m_ds, name);
                                         return std::nullopt;
                                     });
    m_reports.masterDataset = nullptr;
    // The report walks the rows; the user's row stays chosen.
    m_ds->setCurrentRow(row);
    return shown;
}

void TfKoniecWaznosci::exportCsv()
{
    // Exports the grid as shown, with koniec_waznosci.csv passed as the file name.
    GridExport::exportGrid(this, koniecWaznosciGrid, QStringLiteral("koniec_waznosci.csv"));
}
