/*
 * Lists recorded changes, read only, either for one row (showRow) or for all rows under the date,
 * user and table filters (showList). Both paths set or clear m_row and then call refresh. refresh
 * builds a ChangeHistory::Filter that is always limited to readableTables, reads the listing, and
 * showEntries copies it into m_entries and the grid model. print hands m_entries to the shared
 * TDMRaporty runner: the report's user dataset moves m_printed over m_entries, and the variable
 * handler returns the entry at m_printed. watchGrids installs an application-wide filter, so
 * Ctrl+H on any dataset grid opens that grid's current row here.
 */
#include "uHistoriaZmian.h"

#include "access/LoginState.h"
#include "access/Rights.h"
#include "ui/DatasetModel.h"
#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/SchemaUpgrade.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "reports/GridExport.h"
#include "reports/uDMRaporty.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each database call site passes its own code: reading the listing, reading the logins, and
// reporting a schema upgrade failure.
constexpr int kReadCode = 930101;
constexpr int kLoginsCode = 930102;
constexpr int kUpgradeCode = 930103;
const QString kInfo = QStringLiteral("Informacja");
// Both texts are item 0 of their combo boxes; refresh treats index 0 as no filter on that column.
const QString kAllUsers = QStringLiteral("(wszyscy)");
const QString kAllTables = QStringLiteral("(wszystkie)");

// The read right each table's rows are shown under; users' accounts and
// rights, and the program's settings, belong to user management.
int readRightOf(const QString &table)
{
    // Tables are matched by exact name, and each one needs its own read right; an Administrator
    // passes readableTables for every table anyway.
    if (table == QLatin1String("PRACOWNICY") || table == QLatin1String("SLOWNIKI"))
        return Rights::BibliotekaOdczyt;
    if (table == QLatin1String("SZKOLENIA"))
        return Rights::KatalogOdczyt;
    if (table == QLatin1String("WYMAGANIA"))
        return Rights::WymaganiaOdczyt;
    if (table == QLatin1String("BUDZET") || table == QLatin1String("PLANSZKOLEN"))
        return Rights::BudzetOdczyt;
    if (table == QLatin1String("HARMONOGRAM") || table == QLatin1String("UCZESTNICY")
        || table == QLatin1String("ZALACZNIKI"))
        return Rights::OrganizacjaOdczyt;
    // Any table not named above, users' accounts and settings among them, is readable only with
    // the Administrator right.
    return Rights::Administrator;
}

// The order must match the cells built in showEntries; the model's column count, nine, is taken
// from this list's size.
const QStringList kTitles = {"Data", "Godzina", "Użytkownik", "Tabela", "Klucz", "Operacja", "Kolumna", "Było", "Jest"};

// The layout's names of the columns of a printed row.
const QStringList kFields = {"DATA", "GODZINA", "UZYTKOWNIK", "TABELA", "KLUCZ", "OPERACJA", "KOLUMNA", "BYLO", "JEST"};

// Maps a layout field name to the entry's member. An unknown name gives an empty string, but
// print's handler checks kFields first, so unknown names reach the common resolver instead.
QString field(const ChangeHistory::Entry &e, const QString &name)
{
    if (name == QLatin1String("DATA"))
        return e.date;
    if (name == QLatin1String("GODZINA"))
        return e.time;
    if (name == QLatin1String("UZYTKOWNIK"))
        return e.login;
    if (name == QLatin1String("TABELA"))
        return e.table;
    if (name == QLatin1String("KLUCZ"))
        return e.key;
    if (name == QLatin1String("OPERACJA"))
        return e.operation;
    if (name == QLatin1String("KOLUMNA"))
        return e.column;
    if (name == QLatin1String("BYLO"))
        return e.oldValue;
    if (name == QLatin1String("JEST"))
        return e.newValue;
    return QString();
}

}  // namespace

// The report's user dataset is set up at the end. Its first callback resets m_printed to 0, the
// next one increments it, and it reports the end once m_printed reaches m_entries.size(), so an
// empty list prints no rows.
TfHistoriaZmian::TfHistoriaZmian(TmyDataBase &db, TDMRaporty &reports, QWidget *parent)
    : QDialog(parent), m_db(db), m_reports(reports)
{
    setObjectName("fHistoriaZmian");
    setWindowTitle("Historia zmian");
    resize(980, 560);

    opis = new QLabel(this);
    opis->setObjectName("opis");

    panelFiltr = new QWidget(this);
    panelFiltr->setObjectName("panelFiltr");
    filtrOd = FormFields::dateField(panelFiltr, "filtrOd", "Zmiany od dnia (puste: od początku)");
    filtrDo = FormFields::dateField(panelFiltr, "filtrDo", "Zmiany do dnia (puste: do dziś)");
    filtrUzytkownik = new QComboBox(panelFiltr);
    filtrUzytkownik->setObjectName("filtrUzytkownik");
    filtrTabela = new QComboBox(panelFiltr);
    filtrTabela->setObjectName("filtrTabela");
    btnPokaz = FormParts::dialogButton(panelFiltr, "btnPokaz", "&Pokaż");
    auto *filters = new QHBoxLayout(panelFiltr);
    filters->setContentsMargins(0, 0, 0, 0);
    filters->addWidget(new QLabel("Od:", panelFiltr));
    filters->addWidget(filtrOd);
    filters->addWidget(new QLabel("Do:", panelFiltr));
    filters->addWidget(filtrDo);
    filters->addWidget(new QLabel("Użytkownik:", panelFiltr));
    filters->addWidget(filtrUzytkownik, 1);
    filters->addWidget(new QLabel("Tabela:", panelFiltr));
    filters->addWidget(filtrTabela, 1);
    filters->addWidget(btnPokaz);

    // Starts with no rows; showEntries sets the row count for each listing.
    m_model = new QStandardItemModel(0, int(kTitles.size()), this);
    m_model->setHorizontalHeaderLabels(kTitles);
    historiaGrid = new QTableView(this);
    historiaGrid->setObjectName("historiaGrid");
    historiaGrid->setModel(m_model);
    historiaGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historiaGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    historiaGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    historiaGrid->verticalHeader()->hide();
    historiaGrid->horizontalHeader()->setStretchLastSection(true);

    btnDrukuj = FormParts::dialogButton(this, "btnDrukuj", "&Drukuj");
    btnZapisz = FormParts::dialogButton(this, "btnZapisz", "&Zapisz do pliku", "Zapisz listę jako CSV lub XLSX");
    btnZamknij = FormParts::dialogButton(this, "btnZamknij", "Zam&knij");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDrukuj);
    buttons->addWidget(btnZapisz);
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(opis);
    layout->addWidget(panelFiltr);
    layout->addWidget(historiaGrid, 1);
    layout->addLayout(buttons);

    // refresh and print return bool; when they run as slots, the result is discarded.
    connect(btnPokaz, &QPushButton::clicked, this, &TfHistoriaZmian::refresh);
    connect(btnDrukuj, &QPushButton::clicked, this, &TfHistoriaZmian::print);
    connect(btnZapisz, &QPushButton::clicked, this, &TfHistoriaZmian::exportGrid);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // The printed rows are walked by the report itself.
    m_report.setDataset("frUserDataset1",
                        ReportEngine::UserDataset{[this] { m_printed = 0; }, [this] { ++m_printed; },
                                                  [this] { return m_printed >= m_entries.size(); }});
}

// Removes the application filter that watchGrids may have installed, so Qt does not call
// eventFilter on a destroyed dialog.
TfHistoriaZmian::~TfHistoriaZmian()
{
    qApp->removeEventFilter(this);
}

// Keeps the order of ChangeHistory::tables(). An empty result means the user may read no recorded
// table, which showList refuses.
QStringList TfHistoriaZmian::readableTables(const LoginState &login)
{
    QStringList tables;
    for (const QString &table : ChangeHistory::tables())
        if (login.hasRight(Rights::Administrator) || login.hasRight(readRightOf(table)))
            tables << table;
    return tables;
}

void TfHistoriaZmian::fillFilters()
{
    filtrUzytkownik->clear();
    filtrUzytkownik->addItem(kAllUsers);
    // The logins are read again on each showList, so users added since the last opening appear.
    filtrUzytkownik->addItems(ChangeHistory::logins(m_db, kLoginsCode));
    filtrTabela->clear();
    filtrTabela->addItem(kAllTables);
    // Each item shows the table's title and stores its name as item data; refresh filters by that
    // data, not by the shown text.
    for (const QString &table : readableTables(LoginState::current()))
        filtrTabela->addItem(ChangeHistory::tableTitle(table), table);
}

void TfHistoriaZmian::showList()
{
    // Clearing m_row switches refresh to the filtered mode; this must happen before refresh runs.
    m_row.reset();
    if (readableTables(LoginState::current()).isEmpty()) {
        TinfoForm::showInformation(kInfo, "Nie masz uprawnień do odczytu danych, których zmiany są zapisywane.");
        return;
    }
    setWindowTitle("Historia zmian");
    opis->setText("Zmiany zapisane w bazie danych, od najstarszej.");
    panelFiltr->show();
    fillFilters();
    // Both bounds are set to today, so the first listing holds only today's changes.
    FormFields::setDateNumber(filtrOd, TVtUtilities::todayNumber());
    FormFields::setDateNumber(filtrDo, TVtUtilities::todayNumber());
    // If the dates are refused or the read fails, the grid is emptied so no earlier listing stays
    // visible; the dialog still opens.
    if (!refresh())
        m_model->removeRows(0, m_model->rowCount());
    filtrOd->setFocus();
    openModal();
}

void TfHistoriaZmian::showRow(const ChangeHistory::RowRef &row)
{
    // The rights are checked against the row's table before anything is set. A refusal leaves
    // m_row and the dialog unchanged.
    if (!readableTables(LoginState::current()).contains(row.table)) {
        TinfoForm::showInformation(kInfo, "Nie masz uprawnień do odczytu historii tych danych.");
        return;
    }
    // m_row must be set before refresh, which then filters by this table and key and ignores the
    // filter panel.
    m_row = row;
    setWindowTitle("Historia zmian pozycji");
    opis->setText(QStringLiteral("%1, klucz %2").arg(ChangeHistory::tableTitle(row.table), row.key));
    panelFiltr->hide();
    // Unlike showList, a failed read does not open the dialog.
    if (!refresh())
        return;
    historiaGrid->setFocus();
    openModal();
}

// When the dialog is already shown, for example after Ctrl+H pressed while it is open, the new
// listing replaces the old one in place and exec is not entered a second time.
void TfHistoriaZmian::openModal()
{
    if (isVisible())
        return;
    exec();
}

bool TfHistoriaZmian::refresh()
{
    ChangeHistory::Filter filter;
    // The table list restricts every query, including the single-row mode, to tables the current
    // login may read.
    filter.tables = readableTables(LoginState::current());
    if (m_row) {
        filter.table = m_row->table;
        filter.key = m_row->key;
    } else {
        QString refusal;
        // takeDate gives nullopt and fills `refusal` for a date it cannot accept; the focus then
        // goes to the field at fault.
        const std::optional<int> from = FormFields::takeDate(filtrOd, "Od", refusal);
        if (!from) {
            TinfoForm::showInformation("Uwaga", refusal);
            filtrOd->setFocus();
            return false;
        }
        const std::optional<int> to = FormFields::takeDate(filtrDo, "Do", refusal);
        if (!to) {
            TinfoForm::showInformation("Uwaga", refusal);
            filtrDo->setFocus();
            return false;
        }
        // A bound of 0 is not compared, so the order of the dates is checked only when both are
        // given.
        if (*from > 0 && *to > 0 && *from > *to) {
            TinfoForm::showInformation("Uwaga", "Data początkowa jest późniejsza niż końcowa.");
            filtrOd->setFocus();
            return false;
        }
        filter.from = *from;
        filter.to = *to;
        if (filtrUzytkownik->currentIndex() > 0)
            filter.login = filtrUzytkownik->currentText();
        if (filtrTabela->currentIndex() > 0)
            filter.table = filtrTabela->currentData().toString();
    }
    // On nullopt the grid and m_entries keep their previous content.
    const std::optional<ChangeHistory::Listing> listing = ChangeHistory::read(m_db, filter, kReadCode);
    if (!listing)
        return false;
    showEntries(*listing);
    // The message comes after the grid is filled, so the user sees the first kListLimit rows
    // behind it.
    if (listing->cut)
        TinfoForm::showInformation(kInfo, QStringLiteral("Pokazano pierwsze %1 zmian. Zawęź filtry, by zobaczyć "
                                                         "pozostałe.")
                                              .arg(ChangeHistory::kListLimit));
    return true;
}

void TfHistoriaZmian::showEntries(const ChangeHistory::Listing &listing)
{
    // print reads m_entries, so the printed rows are always the ones in the grid.
    m_entries = listing.entries;
    m_model->removeRows(0, m_model->rowCount());
    m_model->setRowCount(int(m_entries.size()));
    for (int r = 0; r < int(m_entries.size()); ++r) {
        const ChangeHistory::Entry &e = m_entries.at(r);
        const QStringList cells{e.date, e.time, e.login, e.table, e.key, e.operation, e.column, e.oldValue,
                                e.newValue};
        for (int c = 0; c < int(cells.size()); ++c)
            m_model->setItem(r, c, new QStandardItem(cells.at(c)));
    }
    historiaGrid->resizeColumnsToContents();
    // Selects the last row. The buttons below stay disabled for an empty list, which print would
    // also refuse.
    if (!m_entries.isEmpty())
        historiaGrid->selectRow(int(m_entries.size()) - 1);
    btnDrukuj->setEnabled(!m_entries.isEmpty());
    btnZapisz->setEnabled(!m_entries.isEmpty());
}

bool TfHistoriaZmian::print()
{
    if (m_entries.isEmpty())
        return false;
    QString filters;
    // In row mode, the label text (table title and key) is used as the filter description.
    // Otherwise the raw field texts are used, so empty dates print as empty.
    if (m_row) {
        filters = opis->text();
    } else {
        filters = QStringLiteral("okres od %1 do %2, użytkownik: %3, tabela: %4")
                      .arg(filtrOd->text(), filtrDo->text(), filtrUzytkownik->currentText(),
                           filtrTabela->currentText());
    }
    m_reports.filterDescription = filters;
    return m_reports.run(m_report, QStringLiteral("historiaZmian.frf"),
                         [this](const QString &name) -> std::optional<QString> {
                             // The handler returns nullopt for names outside kFields and whenever
                             // m_printed is not on a row (bands before the first row or after the
                             // last). Those names fall through to the common resolver.
                             if (!kFields.contains(name) || m_printed < 0 || m_printed >= m_entries.size())
                                 return std::nullopt;
                             return field(m_entries.at(m_printed), name);
                         });
}

void TfHistoriaZmian::exportGrid()
{
    // The proposed file name is the CSV one; GridExport handles the choice of format.
    GridExport::exportGrid(this, historiaGrid, QStringLiteral("historia_zmian.csv"));
}

// Every key press of every widget in the application passes through eventFilter from then on.
void TfHistoriaZmian::watchGrids() { qApp->installEventFilter(this); }

bool TfHistoriaZmian::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only Ctrl+H with no other modifier is taken; every other event goes on unchanged.
    if (key->key() != Qt::Key_H || key->modifiers() != Qt::ControlModifier)
        return QDialog::eventFilter(watched, event);
    // Keys go to the grid that has the focus; a key a grid passed on to
    // its window is not taken again there.
    auto *grid = qobject_cast<QTableView *>(watched);
    // Only a QTableView showing a DatasetModel that has a dataset qualifies; any other widget's
    // Ctrl+H is passed on.
    const auto *model = grid ? qobject_cast<const DatasetModel *>(grid->model()) : nullptr;
    if (!model || !model->dataset())
        return QDialog::eventFilter(watched, event);
    if (const auto row = ChangeHistory::currentRow(*model->dataset()))
        showRow(*row);
    else
        TinfoForm::showInformation(kInfo, "Dla tej listy lub tej pozycji historia zmian nie jest dostępna.");
    // The key is consumed even when the row has no history, so it is not handled a second time by
    // a parent.
    return true;
}

void TfHistoriaZmian::ensureRecording(TmyDataBase &db)
{
    // ensureChangeHistory returns an error only on failure; the error goes to reportFailure with
    // this file's upgrade code.
    if (const auto error = SchemaUpgrade::ensureChangeHistory(db))
        db.reportFailure(*error, kUpgradeCode);
}
