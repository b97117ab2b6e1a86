/*
 * Imports employees from a CSV sheet in three steps the buttons enforce: loading splits the file
 * into ImportSheetModel, verification turns each data row into a Row holding an ImportedEmployee
 * and a passed flag, and the import inserts the passed rows in one transaction that is committed
 * or rolled back as a whole. The combo boxes map sheet columns to employee fields. Any change of
 * them, of the mark or of the first-row option disables import and saving until the sheet is
 * verified again. Status and remark cells appended to every row carry the outcome, and saveLog
 * writes the whole table as a sheet the loader reads back unchanged.
 */
#include "uImportPracownik.h"

#include "CsvSheet.h"
#include "ui/FileChooser.h"
#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/SafeFile.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"
#include "data/fb/Win1250.h"
#include "reports/TVtExportToCSV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using FormParts::flatButton;
using FormParts::setHint;

namespace {

// Key under which ImportSettings keeps this window's configuration, used for both reading and
// writing.
constexpr int kImportKind = 1;
// Error code passed to reportError when the file cannot be read from disk; kReadCode tags every
// other failure of this window, in the log as well.
constexpr int kOpenCode = 809;
constexpr int kReadCode = 802;
// SQL code compared with sqlCode() to tell the user the number is taken. This happens when two
// rows of the sheet carry one number: both pass verification, since neither is in the database
// yet, and the second insert fails.
constexpr int kDuplicateKey = -803;
const QString kNone = QStringLiteral("Brak danych");
const QString kColumn = QStringLiteral("Kolumna #");
const QString kOk = QStringLiteral("Ok");
const QString kFailed = QStringLiteral("Błędy");
// A row that passed verification but is not in the database after the
// import: the import was stopped or undone as a whole.
const QString kNotImported = QStringLiteral("Nie");
const QStringList kFilters{QStringLiteral("Arkusz .CSV (*.csv)"), QStringLiteral("Wszystkie pliki (*)")};
const QString kDbError = QStringLiteral("Błąd bazy danych ");

// Column limits of PRACOWNICY: a longer text would make the server refuse
// the whole import, so verification refuses the row instead.
struct Limit {
    int list;
    int length;
    const char *field;
};
// The order follows the values array in verifyRow: number, first name, surname, remark.
constexpr Limit kLimits[] = {{0, 20, "Numer ewidencyjny"}, {1, 30, "Imię"}, {2, 120, "Nazwisko"}, {7, 255, "Inne"}};

// Indices into cb and into the labels built in the constructor, in the same order.
enum List { Number, FirstName, Surname, Dismissed, CostGroup, Position, Category, Remark };

// A server's message may run over several lines; a status cell holds one, so
// the result sheet reads back as it was written.
QString oneLine(QString text)
{
    // CR LF is replaced first, so a Windows line end becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

}  // namespace

// --- the sheet ------------------------------------------------------------------

void ImportSheetModel::setSheet(QList<QStringList> rows)
{
    beginResetModel();
    // An empty sheet still has one row, so columnCount stays above zero; its single column is
    // below what canVerify() needs.
    if (rows.isEmpty())
        rows << QStringList();
    // Every row is padded to the widest row plus two, and the extra cells take the status and the
    // remark from setStatus(). Rows of 3, 5 and 4 fields give 5 sheet columns and 7 cells in each
    // row, so data() can index any column below columnCount().
    int columns = 1;
    for (const QStringList &r : std::as_const(rows))
        columns = std::max(columns, int(r.size()));
    for (QStringList &r : rows) {
        while (r.size() < columns + 2)
            r << QString();
    }
    m_rows = std::move(rows);
    m_sheetColumns = columns;
    // No status change is pending after a reset; the reset itself tells the views everything.
    m_changedFrom = m_changedTo = -1;
    endResetModel();
}

void ImportSheetModel::setStatus(int row, const QString &status, const QString &remark)
{
    QStringList &r = m_rows[row];
    r[statusColumn()] = status;
    r[remarkColumn()] = oneLine(remark);
    // Only the pending range widens here; views learn nothing until publishStatus(). Rows 7, 3 and
    // 9 set one after another give the range 3 to 9.
    m_changedFrom = m_changedFrom < 0 ? row : std::min(m_changedFrom, row);
    m_changedTo = std::max(m_changedTo, row);
}

void ImportSheetModel::publishStatus()
{
    if (m_changedFrom < 0)
        return;
    // One signal covers both result columns over the whole range, however many rows changed.
    emit dataChanged(index(m_changedFrom, statusColumn()), index(m_changedTo, remarkColumn()));
    m_changedFrom = m_changedTo = -1;
}

QList<QStringList> ImportSheetModel::table() const
{
    QStringList titles;
    for (int c = 0; c < columnCount(); ++c)
        titles << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The header titles form the first row, so row r of the result is the row numbered r in the
    // view's vertical header, which the row number in resultSheet's problem relies on.
    QList<QStringList> all{titles};
    all += m_rows;
    return all;
}

int ImportSheetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ImportSheetModel::columnCount(const QModelIndex &parent) const
{
    // Zero only with no rows, which setSheet() never leaves.
    return parent.isValid() || m_rows.isEmpty() ? 0 : m_sheetColumns + 2;
}

QVariant ImportSheetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Every row holds m_sheetColumns + 2 cells, so any valid index of this model is in range.
    return m_rows.at(index.row()).at(index.column());
}

QVariant ImportSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == statusColumn())
        return QStringLiteral("Zaimportowano?");
    if (section == remarkColumn())
        return QStringLiteral("Uwagi");
    return kColumn + QString::number(section + 1);
}

// --- the window -----------------------------------------------------------------

TfImportPracownik::TfImportPracownik(TmyDataBase &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_data(db), m_sheet(new ImportSheetModel(this))
{
    setObjectName("fImportPracownik");
    setWindowTitle("Import pracowników");
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    tytul = FormParts::titleLabel(this, "Import pracowników z arkusza .CSV");
    top->addWidget(tytul);
    top->addStretch(1);
    SpeedButton2 = flatButton(this, "SpeedButton2", "Załaduj &arkusz .CSV",
                              "Wczytaj arkusz .CSV do modułu importującego dane");
    top->addWidget(SpeedButton2);
    layout->addLayout(top);

    auto *middle = new QHBoxLayout;
    CSV = new QTableView(this);
    CSV->setObjectName("CSV");
    setHint(CSV, "Załadowany arkusz .CSV. W ostatnich kolumnach zapisano status importu");
    CSV->setModel(m_sheet);
    CSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CSV->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    CSV->verticalHeader()->setDefaultSectionSize(CSV->fontMetrics().height() + 6);
    CSV->horizontalHeader()->setDefaultSectionSize(100);
    // Runs after each setSheet(), whose reset moves the two result columns to the new sheet's
    // width.
    connect(m_sheet, &QAbstractItemModel::modelReset, this, [this] {
        CSV->setColumnWidth(m_sheet->remarkColumn(), 200);
        // The status column is at least as wide as its title.
        const int status = m_sheet->statusColumn();
        CSV->setColumnWidth(status, qMax(100, CSV->horizontalHeader()->sectionSizeHint(status)));
    });
    middle->addWidget(CSV, 1);

    auto *side = new QGridLayout;
    int line = 0;
    auto *heading = new QLabel("Przypisz kolumnom arkusza odpowiednie znaczenie merytoryczne", this);
    heading->setObjectName("Label1");
    heading->setWordWrap(true);
    side->addWidget(heading, line++, 0, 1, 2);
    // Listed in the order of List, so cb[i] stands for the field that List value i names.
    const char *labels[ListCount] = {"Numer ewidencyjny *)", "Imię", "Nazwisko *)", "Czy zwolniony", "Grupa kosztów",
                                     "Stanowisko", "Kategoria zaszeregowania", "Inne"};
    for (int i = 0; i < ListCount; ++i) {
        cb[size_t(i)] = new QComboBox(this);
        cb[size_t(i)]->setObjectName(QStringLiteral("cb%1").arg(i + 1));
        setHint(cb[size_t(i)], "Wskaż kolumnę, która zawiera pożądaną informację");
        side->addWidget(new QLabel(labels[i], this), line, 0);
        side->addWidget(cb[size_t(i)], line++, 1);
        // Any change of a mapping drops a verification made with the old one.
        connect(cb[size_t(i)], &QComboBox::currentIndexChanged, this, &TfImportPracownik::settingsChanged);
    }
    side->addWidget(FormParts::noteLabel(this, "Label10", "*) Informacje wymagane"), line++, 0, 1, 2);

    separator = new QComboBox(this);
    separator->setObjectName("separator");
    separator->setEditable(true);
    separator->addItems({";", ","});
    // Only the first character splits the fields when a sheet is loaded; an empty text stops the
    // load.
    separator->lineEdit()->setMaxLength(1);
    setHint(separator, "Wprowadź lub wybierz separator kolumn z listy");
    side->addWidget(new QLabel("Separator kolumn", this), line, 0);
    side->addWidget(separator, line++, 1);

    symbolZW = new QComboBox(this);
    symbolZW->setObjectName("symbolZW");
    symbolZW->setEditable(true);
    // Compared with each Dismissed cell after both are raised with asciiUpper, so a mark "tak"
    // matches a cell holding "TAK".
    symbolZW->addItems({"T", "TAK", "TRUE", "YES", "+", "1"});
    setHint(symbolZW, "Wprowadź lub wybierz z listy sposób oznaczenia konieczności księgowania VATu użyty w arkuszy .CSV");
    side->addWidget(new QLabel("Symbol oznaczający pracownika zwolnionego", this), line, 0);
    side->addWidget(symbolZW, line++, 1);
    connect(symbolZW, &QComboBox::currentTextChanged, this, &TfImportPracownik::settingsChanged);

    pominPierwszy = new QCheckBox("Pomiń pierwszy wiersz", this);
    pominPierwszy->setObjectName("pominPierwszy");
    setHint(pominPierwszy, "Pomiń podczas importu pierwszy wiersz arkusza (np. nagłówki kolumn)");
    connect(pominPierwszy, &QCheckBox::clicked, this, &TfImportPracownik::settingsChanged);
    side->addWidget(pominPierwszy, line++, 0, 1, 2);
    nieCzysc = new QCheckBox("Nie czyść ustawień po wczytaniu .CSV", this);
    nieCzysc->setObjectName("nieCzysc");
    // Checked, the lists stay as they were when the new sheet has as many columns as the one they
    // were built for.
    nieCzysc->setChecked(true);
    side->addWidget(nieCzysc, line++, 0, 1, 2);
    side->setRowStretch(line, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    zweryfikuj = flatButton(this, "zweryfikuj", "Zw&eryfikuj", "Weryfikuje poprawność arkusza");
    rozpocznij = flatButton(this, "rozpocznij", "&Importuj", "Rozpocznij import danych kosztowych do tabeli kosztów");
    zapisz = flatButton(this, "zapisz", "Zapisz log", "Zapisz arkusz .CSV wraz z informacjami o wyniku importu");
    SpeedButton6 = flatButton(this, "SpeedButton6", "&Zamknij", "Zamknij");
    for (QToolButton *b : {zweryfikuj, rozpocznij, zapisz})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton6);
    layout->addLayout(bottom);

    connect(SpeedButton2, &QToolButton::clicked, this, &TfImportPracownik::SpeedButton2Click);
    connect(zweryfikuj, &QToolButton::clicked, this, &TfImportPracownik::verify);
    connect(rozpocznij, &QToolButton::clicked, this, &TfImportPracownik::import);
    connect(zapisz, &QToolButton::clicked, this, &TfImportPracownik::zapiszClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfImportPracownik::reject);

    resize(900, 560);
    resetWindow();
}

TfImportPracownik::~TfImportPracownik() = default;

void TfImportPracownik::showEvent(QShowEvent *event)
{
    // A loaded sheet stays with its lists and results until the next load.
    if (!m_loaded)
        resetWindow();
    QDialog::showEvent(event);
}

void TfImportPracownik::resetWindow()
{
    for (QToolButton *b : {zweryfikuj, rozpocznij, zapisz})
        b->setEnabled(false);
    separator->setCurrentText(";");
    symbolZW->setCurrentText("T");
    pominPierwszy->setChecked(false);
    resetGrid();
    // Zero columns give lists holding only kNone.
    fillLists(0);
    // Setting symbolZW's text above can run settingsChanged() while the old sheet and lists still
    // match, enabling Zweryfikuj; the buttons are turned off again once grid and lists are empty.
    for (QToolButton *b : {zweryfikuj, rozpocznij, zapisz})
        b->setEnabled(false);
}

void TfImportPracownik::resetGrid()
{
    // The model keeps one empty row, and m_rows is emptied so no verified Row outlives the sheet.
    m_sheet->setSheet({});
    m_rows.clear();
}

void TfImportPracownik::fillLists(int sheetColumns)
{
    // Item 0 is kNone and item c is the sheet's column c - 1, which is why readers subtract one
    // from currentIndex().
    QStringList items{kNone};
    for (int c = 1; c <= sheetColumns; ++c)
        items << kColumn + QString::number(c);
    for (QComboBox *list : cb) {
        // Refilling emits no currentIndexChanged, so settingsChanged() does not run once per list.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(0);
    }
}

bool TfImportPracownik::canVerify() const
{
    // A number and a surname need two columns; a list built for another
    // sheet could point past the end of this one's rows.
    if (m_sheet->sheetColumns() < 2)
        return false;
    // Lists built for a 4-column sheet hold 5 items and are refused while a 3-column sheet is
    // loaded.
    for (const QComboBox *list : cb)
        if (list->count() != m_sheet->sheetColumns() + 1)
            return false;
    return true;
}

void TfImportPracownik::settingsChanged()
{
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
    // Verification is offered only while the lists fit the loaded sheet; import and saving wait
    // for it.
    zweryfikuj->setEnabled(canVerify());
}

// Row 0 is the first data row unless the first row is to be skipped.
int TfImportPracownik::firstDataRow() const { return pominPierwszy->isChecked() ? 1 : 0; }

void TfImportPracownik::SpeedButton2Click()
{
    QFileDialog chooser(this, "Otwórz arkusz .CSV");
    chooser.setObjectName("OpenDialog1");
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters(kFilters);
    chooser.setDefaultSuffix("csv");
    // A cancelled or empty choice leaves the window as it is.
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    loadSheet(chooser.selectedFiles().constFirst());
}

void TfImportPracownik::loadSheet(const QString &fileName)
{
    // Kept so that a load failing before it touches the grid gives the buttons back as they were.
    const bool couldVerify = zweryfikuj->isEnabled(), couldImport = rozpocznij->isEnabled(),
               couldSave = zapisz->isEnabled();
    for (QToolButton *b : {zweryfikuj, rozpocznij, zapisz})
        b->setEnabled(false);

    // Only a regular file of a sane size: a FIFO would hang the window, a
    // device or a huge file would swallow the machine's memory.
    const SafeFile::Content content = SafeFile::readRegular(fileName, CsvSheet::SizeLimit);
    if (!content.ok()) {
        // A missing file gets its own sentence; any other failure carries the text readRegular
        // gave.
        const QString reason = content.status == SafeFile::Content::Missing
                                   ? QStringLiteral("Plik %1 nie istnieje.").arg(fileName)
                                   : content.error;
        m_db.reportError("Błąd podczas otwierania pliku. Jeśli plik otwarty jest w innym programie (Np. MS Excel), "
                         "zamknij go i spróbuj załadować go ponownie. " + reason,
                         true, kOpenCode);
        // The sheet shown before is still there and as usable as it was.
        zweryfikuj->setEnabled(couldVerify);
        rozpocznij->setEnabled(couldImport);
        zapisz->setEnabled(couldSave);
        return;
    }

    if (!CsvSheet::isSheet(content.bytes)) {
        // Nothing of it was taken: the sheet shown before stays usable.
        m_db.reportError("Niepoprawny format arkusza .CSV", true, kReadCode);
        zweryfikuj->setEnabled(couldVerify);
        rozpocznij->setEnabled(couldImport);
        zapisz->setEnabled(couldSave);
        return;
    }

    // The sheet the lists were built for; none after a reset.
    const int previousColumns = cb[0]->count() - 1;
    // From here on the old sheet is gone, whatever follows.
    resetGrid();
    const QString sep = separator->currentText();
    // The separator box is editable and can be left empty.
    if (sep.isEmpty()) {
        // The grid is empty now, so are the lists.
        fillLists(0);
        TinfoForm::showInformation("Błąd", "Niepoprawny separator kolumn!");
        return;
    }
    QList<QStringList> rows;
    const QStringList lines = CsvSheet::lines(CsvSheet::decode(content.bytes));
    rows.reserve(lines.size());
    for (const QString &line : lines)
        rows << CsvSheet::splitLine(line, sep.at(0));
    m_sheet->setSheet(std::move(rows));
    // One Row per model row, so m_rows is indexed by the model's row numbers.
    m_rows = QList<Row>(m_sheet->rowCount());

    // The old mapping is kept only when it fits this sheet's width and the user asked to keep it;
    // otherwise every list falls back to kNone.
    if (!(previousColumns == m_sheet->sheetColumns() && nieCzysc->isChecked()))
        fillLists(m_sheet->sheetColumns());
    zweryfikuj->setEnabled(canVerify());
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
    m_loaded = true;
    // Asked after every successful load; the answer only decides whether the stored mapping
    // replaces the current lists.
    if (TquestionForm::ask("Pytanie", "Arkusz załadowany poprawnie. Czy przywrócić poprzednią konfigurację imporu?"))
        restoreConfiguration();
}

void TfImportPracownik::restoreConfiguration()
{
    QString damage;
    const ImportSettings stored = ImportSettings::read(kImportKind, &damage);
    if (!damage.isEmpty()) {
        // The user asked for the stored configuration: say why it is not there.
        ErrorLog::append(damage);
        TinfoForm::showInformation("Informacja", damage + QStringLiteral(" Przyjęto ustawienia domyślne."));
    }
    for (int i = 0; i < ListCount; ++i) {
        const int index = stored.cb[size_t(i)];
        // A stored index that does not fit this sheet's lists falls back to kNone: a stored 6 with
        // a 4-column sheet, whose lists hold 5 items, gives 0.
        cb[size_t(i)]->setCurrentIndex(index > 0 && index < cb[size_t(i)]->count() ? index : 0);
    }
    pominPierwszy->setChecked(stored.pominPierwszy);
    symbolZW->setCurrentText(stored.symbolZW);
    // Run even when no index changed, since setChecked() emits no clicked signal and the buttons
    // must follow the restored settings.
    settingsChanged();
}

bool TfImportPracownik::saveConfiguration()
{
    ImportSettings chosen;
    for (int i = 0; i < ListCount; ++i)
        chosen.cb[size_t(i)] = cb[size_t(i)]->currentIndex();
    chosen.pominPierwszy = pominPierwszy->isChecked();
    chosen.symbolZW = symbolZW->currentText();
    // The stored indices name sheet columns by position, so they fit only sheets laid out alike;
    // kNone is stored as 0.
    return chosen.write(kImportKind);
}

void TfImportPracownik::reject()
{
    // Asked at every close through reject(). A failed write is reported, but the window closes in
    // any case.
    if (TquestionForm::ask("Pytanie", "Czy zapamiętać konfigurację imporu?") && !saveConfiguration())
        TinfoForm::showInformation("Informacja", QStringLiteral("Nie udało się zapisać konfiguracji importu w pliku %1.")
                                                     .arg(ImportSettings::fileName()));
    QDialog::reject();
}

QProgressDialog *TfImportPracownik::startProgress(const QString &label, int rows)
{
    // Small sheets are worked through without a dialog; callers test the pointer before each use.
    if (rows <= progressRows)
        return nullptr;
    auto *progress = new QProgressDialog(label, "Przerwij", 0, rows, this);
    progress->setObjectName("postep");
    progress->setWindowTitle("Import pracowników");
    // Window-modal, so the rest of the window takes no input while processEvents() runs during the
    // work.
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(progressDelayMs);
    progress->setAutoClose(false);
    // Without these, setValue(maximum) in the last stopRequested() call would reset the dialog,
    // clearing wasCanceled(), and hide it.
    progress->setAutoReset(false);
    progress->setValue(0);
    // Qt shows a dialog with no delay only once the event loop runs, which
    // the work does not let it do before its first update.
    if (progressDelayMs <= 0)
        progress->show();
    // The request is kept apart from the dialog's own state: the dialog's
    // reset() clears its cancel flag, and the work loop must see the click
    // however the dialog's state changes afterwards.
    m_stopRequested = false;
    connect(progress, &QProgressDialog::canceled, this, [this] { m_stopRequested = true; });
    return progress;
}

bool TfImportPracownik::stopRequested(QProgressDialog *progress, int done)
{
    progress->setValue(done);
    // The user's input is taken here: Qt's own dialog does it only once it
    // has shown itself, not when shown at once.
    QCoreApplication::processEvents();
    // Either source counts: the flag set by canceled() or the dialog's own state.
    return m_stopRequested || progress->wasCanceled();
}

QString TfImportPracownik::verifyRow(int row, Row &out)
{
    // passed is set true only after every check below, so each early return leaves the row out of
    // the import.
    out = Row{};
    ImportedEmployee &e = out.employee;
    // canVerify() keeps every list within the sheet's columns.
    auto sheetCell = [this, row](List list) -> QString {
        // Item 0 of each list is kNone, so item 1 reads sheet column 0; assigned() is tested
        // first, so -1 is never passed.
        return m_sheet->cell(row, cb[size_t(list)]->currentIndex() - 1);
    };
    auto assigned = [this](List list) { return cb[size_t(list)]->currentIndex() > 0; };

    if (!assigned(Number))
        return QStringLiteral("Brak numeru ewidencyjnego");
    // As in the sheet: blanks around a number are part of it.
    e.nrew = sheetCell(Number);
    // Such a number could never be typed on the employee card, and reports
    // put numbers between double quotes.
    if (e.nrew.contains(QLatin1Char('"')))
        return QStringLiteral("Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole");
    // The employee card refuses an empty number as well.
    if (CsvSheet::trimmed(e.nrew).isEmpty())
        return QStringLiteral("Brak numeru ewidencyjnego");
    // Called between beginLookups() and endLookups() in verify(), which gathered every number of
    // the sheet beforehand.
    if (m_data.numberExists(e.nrew))
        return QStringLiteral("Pracownik o podanym numerze ewidencyjnym już istnieje");
    // The first name is optional: an unassigned column gives an empty name, not a failure.
    e.imie = assigned(FirstName) ? CsvSheet::trimmed(sheetCell(FirstName)) : QString();
    if (!assigned(Surname))
        return QStringLiteral("Brak nazwiska");
    e.nazwisko = CsvSheet::trimmed(sheetCell(Surname));
    if (e.nazwisko.isEmpty())
        return QStringLiteral("Brak nazwiska");
    // A blank status unless the mapped cell matches the mark. The cell is not trimmed, so " T"
    // does not match "T".
    e.status = QStringLiteral(" ");
    if (assigned(Dismissed) && CsvSheet::asciiUpper(sheetCell(Dismissed)) == m_dismissedMark)
        e.status = QStringLiteral("T");

    struct Lookup {
        List list;
        EmployeeImportData::Dictionary dictionary;
        QString *target;
        const char *missing;
    };
    const Lookup lookups[] = {
        {CostGroup, EmployeeImportData::Dictionary::CostGroup, &e.ck, "Brak wskazanej grupy kosztów w słownikach"},
        {Position, EmployeeImportData::Dictionary::Position, &e.stanowisko, "Brak wskazanego stanowiska w słownikach"},
        {Category, EmployeeImportData::Dictionary::Category, &e.kategoria,
         "Brak wskazanej kategorii zaszeregowania w słownikach"}};
    for (const Lookup &l : lookups) {
        *l.target = QStringLiteral("-1");
        const QString text = assigned(l.list) ? CsvSheet::trimmed(sheetCell(l.list)) : QString();
        if (text.isEmpty())
            continue;
        const std::optional<qint64> key = m_data.dictionaryKey(l.dictionary, text);
        if (!key)
            return QString::fromUtf8(l.missing);
        // Thousands of rows name the same few entries: each key's text is
        // made once and shared.
        auto known = m_keyTexts.find(*key);
        if (known == m_keyTexts.end())
            known = m_keyTexts.emplace(*key, QString::number(*key)).first;
        *l.target = known->second;
    }
    e.inne = assigned(Remark) ? CsvSheet::trimmed(sheetCell(Remark)) : QString();

    // Same order as kLimits: number, first name, surname, remark.
    const QString *values[] = {&e.nrew, &e.imie, &e.nazwisko, &e.inne};
    for (size_t i = 0; i < std::size(kLimits); ++i) {
        // Lengths count QString units, so a number of 21 characters is refused against the limit
        // of 20.
        if (values[i]->size() > kLimits[i].length)
            return QStringLiteral("Pole „%1” może mieć najwyżej %2 znaków")
                .arg(QString::fromUtf8(kLimits[i].field))
                .arg(kLimits[i].length);
        // The database keeps Windows-1250 texts: a letter without a place
        // there would come back as "?".
        if (!fb::win1250::holds(*values[i]))
            return QStringLiteral("Pole „%1” zawiera znaki, których baza danych nie przechowuje")
                .arg(QString::fromUtf8(kLimits[i].field));
    }
    out.passed = true;
    return {};
}

bool TfImportPracownik::connected()
{
    // A connection lost since the last action is made again first, as every
    // other action of the program does.
    if (m_db.isConnected() || m_db.reconnect())
        return true;
    // On failure the user sees the reconnect's message and the action does nothing.
    TinfoForm::showInformation("Błąd bazy danych", m_db.lastConnectMessage());
    return false;
}

void TfImportPracownik::verify()
{
    if (!canVerify() || !connected())
        return;
    // Cleared so the question before import and the message below reflect this run only.
    m_errors = false;
    const int first = firstDataRow();
    const int last = m_sheet->rowCount() - 1;
    // The loop never reaches row 0 when the first row is skipped, so its status from an earlier
    // run is cleared here; every row the loop visits is overwritten.
    m_sheet->setStatus(0, QString(), QString());
    // Every Row starts over, so nothing passed in an earlier run survives a stopped one.
    m_rows = QList<Row>(m_sheet->rowCount());
    // Raised once here instead of in every row.
    m_dismissedMark = CsvSheet::asciiUpper(symbolZW->currentText());
    // The shared key texts start empty each run.
    m_keyTexts.clear();
    // The numbers as verifyRow() reads them, looked up together.
    QStringList numbers;
    // Without a number column there is nothing to look up; every row then fails on its own.
    if (cb[size_t(Number)]->currentIndex() > 0)
        for (int row = first; row <= last; ++row)
            numbers << m_sheet->cell(row, cb[size_t(Number)]->currentIndex() - 1);
    try {
        // A failure here ends the verification before any row is checked, and endLookups() still
        // runs.
        m_data.beginLookups(numbers);
    } catch (const fb::Error &e) {
        m_data.endLookups();
        m_db.reportFailure(e, kReadCode);
        // Publishes the cleared status of row 0.
        m_sheet->publishStatus();
        return;
    }
    std::unique_ptr<QProgressDialog> progress(startProgress("Weryfikacja arkusza .CSV…", last - first + 1));
    QElapsedTimer tick;
    tick.start();
    bool cancelled = false;
    for (int row = first; row <= last; ++row) {
        // At most every 30 ms the view gets the pending statuses and the user's input is taken. In
        // between, rows are checked without returning to the event loop.
        if (progress && tick.elapsed() >= 30) {
            m_sheet->publishStatus();
            tick.restart();
            if (stopRequested(progress.get(), row - first)) {
                cancelled = true;
                break;
            }
        }
        // Ok first, replaced below when the row fails.
        m_sheet->setStatus(row, kOk, QString());
        QString error;
        try {
            error = verifyRow(row, m_rows[row]);
        } catch (const fb::Error &e) {
            // A database error fails this row only; the loop goes on with the next one.
            m_rows[row].passed = false;
            error = kDbError + e.message();
            m_db.reportFailure(e, kReadCode);
        }
        if (!error.isEmpty()) {
            m_sheet->setStatus(row, kFailed, error);
            m_errors = true;
        }
    }
    // "Przerwij" clicked after the last look at it still counts.
    if (progress && !cancelled)
        cancelled = stopRequested(progress.get(), last - first + 1);
    // Ends the lookups begun above on every path that reaches here.
    m_data.endLookups();
    // Closed before any message box appears.
    progress.reset();
    m_sheet->publishStatus();
    if (cancelled) {
        // A stopped verification lets no row into the import until the sheet is verified in full.
        for (Row &r : m_rows)
            r.passed = false;
        TinfoForm::showInformation("Informacja", "Weryfikację przerwano. Arkusz trzeba zweryfikować ponownie.");
        return;
    }
    // Verification is offered again only after a setting changes, which also disables import and
    // saving.
    zweryfikuj->setEnabled(false);
    rozpocznij->setEnabled(true);
    zapisz->setEnabled(true);
    if (m_errors)
        TinfoForm::showInformation(
            "Uwaga", "Wykryto błędy weryfikacji danych. Sprawdź komentarz w kolumnie po prawo w tabeli .CSV");
    else
        TinfoForm::showInformation("Informacja", "Nie wykryto problemów. Arkusz .CSV wydaje się być poprawny.");
}

void TfImportPracownik::import()
{
    const QString question =
        QStringLiteral("Zalecamy wykonanie archiwizacji bazy danych przed dokonaniem importu. ")
        + (m_errors ? QStringLiteral("W zweryfikowanym arkuszu wykryto błędy. Czy kontynuować import danych z "
                                     "pominięciem usterek?")
                    : QStringLiteral("Czy kontynuować import danych?"));
    // Declining, or a connection that cannot be made, leaves the database and the table untouched.
    if (!TquestionForm::ask("Uwaga", question) || !connected())
        return;

    const int first = firstDataRow();
    // Taken from m_rows, which holds one Row per model row.
    const int last = int(m_rows.size()) - 1;
    int added = 0;
    bool failed = false;
    bool cancelled = false;
    int inserting = -1;  // the row being sent; -1 while no row is to blame
    try {
        // A failure of beginImport() reaches the catch with inserting still -1, so it is reported
        // as a database error and charged to no row.
        m_data.beginImport();
        std::unique_ptr<QProgressDialog> progress(startProgress("Import pracowników…", last - first + 1));
        QElapsedTimer tick;
        tick.start();
        for (int row = first; row <= last; ++row) {
            if (progress && tick.elapsed() >= 30) {
                tick.restart();
                if (stopRequested(progress.get(), row - first)) {
                    cancelled = true;
                    break;
                }
            }
            // Rows that failed verification are skipped and keep their "Błędy" status.
            if (!m_rows.at(row).passed)
                continue;
            inserting = row;
            // If insert() throws, inserting still names this row, and the catch uses it.
            m_data.insert(m_rows.at(row).employee);
            inserting = -1;
            ++added;
        }
        // Until here nothing is visible to anyone else: stopping leaves the
        // database as it was, even when "Przerwij" came with the last rows.
        if (progress && !cancelled)
            cancelled = stopRequested(progress.get(), last - first + 1);
        if (cancelled)
            m_data.rollbackImport();
        else
            m_data.commitImport();
    } catch (const fb::Error &e) {
        m_data.rollbackImport();
        failed = true;
        // -803 becomes a sentence about the number; any other code shows the server's own message.
        const QString message = e.sqlCode() == kDuplicateKey
                                    ? QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym")
                                    : kDbError + e.message();
        if (inserting >= 0) {
            m_sheet->setStatus(inserting, kFailed, message);
            m_sheet->publishStatus();
        }
        // A lost connection or a failure tied to no row goes through reportFailure(). A row's own
        // error is only appended to the log, since the table already shows it.
        if (e.connectionLost() || inserting < 0)
            m_db.reportFailure(e, kReadCode);
        else
            TmyDataBase::appendLog(ErrorLog::codedLine(kReadCode, e.message()));
    }
    // Every row that passed says what became of it: in the database, or not
    // there because the import as a whole was stopped or undone.
    const QString undone = cancelled ? QStringLiteral("Nie zaimportowano: import przerwano")
                           : inserting >= 0
                               ? QStringLiteral("Nie zaimportowano: import wycofano z powodu błędu w wierszu %1")
                                     .arg(inserting + 1)
                               : QStringLiteral("Nie zaimportowano: import wycofano z powodu błędu bazy danych");
    // The undone text numbers rows as the vertical header does: a failure at model row 4 is
    // reported as row 5.
    for (int row = first; row <= last; ++row) {
        // The failed row keeps its own message; rows that never passed keep their verification
        // status.
        if (!m_rows.at(row).passed || (failed && row == inserting))
            continue;
        if (cancelled || failed)
            m_sheet->setStatus(row, kNotImported, undone);
        else
            m_sheet->setStatus(row, kOk, QString());
    }
    m_sheet->publishStatus();
    if (cancelled) {
        TinfoForm::showInformation("Informacja", "Import przerwano. Nie dodano żadnego pracownika.");
        return;
    }
    // A failed import is undone as a whole: nothing of it was added. The
    // table is pointed to only when it names the row that failed.
    const bool rowBlamed = failed && inserting >= 0;
    if (failed)
        added = 0;
    TinfoForm::showInformation(
        "Informacja", QStringLiteral("Operacja zakończona")
                          + (rowBlamed ? QStringLiteral(" Podczas importu pojawiły się błędy. Prosze sprawdzić ich opis "
                                                     "w tabeli .CSV")
                                    : QString())
                          + QStringLiteral(". Dodano wierszy: %1.").arg(added));
}

void TfImportPracownik::zapiszClick()
{
    QFileDialog chooser(this, "Zapisz wyniku importu do arkusza .CSV");
    chooser.setObjectName("SaveDialog1");
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilters(kFilters);
    chooser.setDefaultSuffix("csv");
    if (execFileChooser(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    saveLog(chooser.selectedFiles().constFirst());
}

void TfImportPracownik::saveLog(const QString &fileName)
{
    // Written so that the import reads every cell back as it stands.
    QString problem;
    // The table starts with the header titles. When a cell would not read back unchanged, problem
    // names it and the bytes are empty.
    const QByteArray bytes = CsvSheet::resultSheet(m_sheet->table(), &problem);
    QString error = problem;
    // A problem from resultSheet stops the write; otherwise error receives replaceFile's reason
    // when writing fails.
    if (problem.isEmpty()
        && SafeFile::replaceFile(fileName, bytes, {TVtExportToCSV::newDocumentMode(), false}, &error)) {
        TinfoForm::showInformation("Informacja", "Arkusz wynikowy zapisano.");
    } else {
        // Logged with kReadCode, the code this window uses for every failure except opening the
        // sheet.
        TmyDataBase::appendLog(ErrorLog::codedLine(kReadCode, error));
        // The reason, in Polish, tells the user what to change (folder,
        // rights, room on the disk).
        TinfoForm::showInformation("Informacja", "Wystąpił błąd podczas zapisu arkusza wynikowego."
                                                     + (error.isEmpty() ? QString() : " " + error));
    }
}
