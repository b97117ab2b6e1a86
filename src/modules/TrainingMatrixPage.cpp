/*
 * Builds and drives the training matrix page. build() creates the filter panels, the grid, the
 * legend and the command buttons. filter() turns the widgets into a TrainingMatrix::Filter, and
 * apply and read load a matrix through TrainingMatrix::read and hand it to the shared model.
 * m_read, m_shownFilter and the ReadingPage watcher decide when to read again: on the first show,
 * on "Pokaż", when an applied filter differs, or when the watcher reports that something was
 * written. Print and export reuse the model and the grid. A double click hands off to one of the
 * two callbacks the owner sets.
 */
#include "TrainingMatrixPage.h"

#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/ModuleHost.h"
#include "ui/ReadingPage.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "modules/FilterPanel.h"
#include "modules/TrainingMatrixModel.h"
#include "reports/GridExport.h"
#include "modules/TrainingMatrixPrint.h"
#include "reports/uDMRaporty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Shown = TrainingMatrixModel::Shown;

// Compares every filter field so apply(false) can skip a read that would give the same matrix. A
// field left out here would let a change to it go unread.
bool sameFilter(const TrainingMatrix::Filter &a, const TrainingMatrix::Filter &b)
{
    return a.ck == b.ck && a.stanowisko == b.stanowisko && a.kategoria == b.kategoria && a.nrew == b.nrew
           && a.showDismissed == b.showDismissed;
}

// A lookup list counts as set when it shows a text.
qint64 keyOf(const QComboBox *c) { return c->currentText().trimmed().isEmpty() ? 0 : LookupCombo::key(c); }

}  // namespace

// The model and the watcher are children of this object, and the page widget comes from the host
// by object name.
TrainingMatrixPage::TrainingMatrixPage(ModuleHost &host, TmyDataBase &db, TDMRaporty &reports)
    : QObject(host.window()), page(host.page("macierzPage")), m_host(host), m_db(db), m_reports(reports),
      m_model(new TrainingMatrixModel(this))
{
    // build runs first, so every widget that pageShown touches exists before the watcher that
    // calls it is created.
    build();
    m_watch = new ReadingPage(this, host, db, page, [this] { pageShown(); });
}

TrainingMatrixPage::~TrainingMatrixPage() = default;

void TrainingMatrixPage::build()
{
    auto *column = new QVBoxLayout(page);
    // The first panel holds the three group lookups; the second row holds the employee lookup, the
    // dismissed checkbox, "Pokaż" and the print and export buttons.
    column->setContentsMargins(2, 2, 2, 2);
    // Two rows, so the page needs no more width than the register beside it.
    auto *lists = new FilterPanel(page, "macierzFiltr");
    macierzCK = lists->addLookup("macierzCK", "GK", "Grupa kosztów", "macierzBezCK", "Nie filtruj według grupy kosztów");
    macierzStanowisko = lists->addLookup("macierzStanowisko", "Stanowisko", "Stanowisko", "macierzBezStanowiska",
                                         "Nie filtruj według stanowiska");
    macierzKategoria = lists->addLookup("macierzKategoria", "Kat. zaszereg.", "Kategoria zaszeregowania",
                                        "macierzBezKategorii", "Nie filtruj według kategorii zaszeregowania");
    column->addWidget(lists);
    auto *who = new FilterPanel(page, "macierzFiltrPracownika");
    macierzPracownik = who->addLookup("macierzPracownik", "Pracownik",
                                      "Wybierz pracownika z listy albo wpisz jego numer ewidencyjny",
                                      "macierzBezPracownika", "Nie filtruj według pracownika");
    // A number typed in is as good as a name picked from the list.
    macierzPracownik->setEditable(true);
    // A typed number is not added as a new item, so the list only ever holds employees from the
    // database.
    macierzPracownik->setInsertPolicy(QComboBox::NoInsert);
    // Enter in the employee editor applies without forcing, so it reads only when the filters
    // changed or the data went stale.
    connect(macierzPracownik->lineEdit(), &QLineEdit::returnPressed, this, [this] { apply(false); });
    macierzZwolnieni = who->addCheck("macierzZwolnieni", "pokaż zwolnionych", "Pokaż także zwolnionych pracowników");
    macierzPokaz = who->addApplyButton("macierzPokaz", "Pokaż macierz dla wybranych filtrów");
    // The visible caption is short; the longer wording stays in the tooltip.
    macierzPokaz->setText("Pokaż");
    auto *commands = new QHBoxLayout;
    commands->addWidget(who, 1);
    macierzDrukuj = FormParts::flatButton(page, "macierzDrukuj", "Drukuj", "Drukuj macierz szkoleń", 80);
    macierzDoCSV = FormParts::flatButton(page, "macierzDoCSV", "do CSV", "Zapisz macierz do arkusza CSV lub XLSX", 80);
    commands->addSpacing(12);
    commands->addWidget(macierzDrukuj);
    commands->addWidget(macierzDoCSV);
    column->addLayout(commands);
    // Every change a panel applies goes through apply(false), which skips a read when nothing
    // differs.
    for (FilterPanel *panel : {lists, who})
        connect(panel, &FilterPanel::applyRequested, this, [this] { apply(false); });
    // "Pokaż" always reads anew: someone may have changed the data meanwhile.
    disconnect(macierzPokaz, &QToolButton::clicked, who, &FilterPanel::applyRequested);
    // A new login starts without the last user's filters and matrix.
    connect(&m_db, &TmyDataBase::browseStateReset, this, [this, lists, who] {
        lists->clearChoices();
        who->clearChoices();
        // Clearing m_read makes the next pageShown read the matrix afresh with the new user's
        // filters.
        m_read = false;
        m_model->setMatrix({});
        macierzStan->clear();
    });

    macierzGrid = new QTableView(page);
    macierzGrid->setObjectName("macierzGrid");
    macierzGrid->setModel(m_model);
    // The delegate is a child of the grid, so it is deleted along with it.
    macierzGrid->setItemDelegate(new TrainingMatrixDelegate(macierzGrid));
    macierzGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    macierzGrid->setTabKeyNavigation(false);  // the arrows move the cell, Tab leaves
    macierzGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    macierzGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    macierzGrid->setWordWrap(false);
    macierzGrid->setTextElideMode(Qt::ElideRight);
    const QFontMetrics metrics(macierzGrid->font());
    // Fixed sizes keep a large matrix instant: no row or column is measured.
    QHeaderView *rows = macierzGrid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one line of the grid font plus 6 pixels; word wrap is off, so no cell needs
    // more.
    rows->setDefaultSectionSize(metrics.height() + 6);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView *titles = macierzGrid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setSectionsMovable(false);
    // Every training column takes the width of a long expired-date sample plus 10 pixels. Longer
    // texts are cut at the right by the elide mode set above.
    titles->setDefaultSectionSize(metrics.horizontalAdvance(QStringLiteral("wygasło 00.00.00000")) + 10);
    column->addWidget(macierzGrid, 1);

    macierzLegenda = new QWidget(page);
    macierzLegenda->setObjectName("macierzLegenda");
    macierzLegenda->setToolTip("Liczby przy pracowniku i szkoleniu: do uzupełnienia (wygasłe i brakujące) / wymagane");
    auto *legend = new QHBoxLayout(macierzLegenda);
    legend->setContentsMargins(0, 2, 0, 0);
    legend->addWidget(new QLabel("Legenda:", macierzLegenda));
    for (Shown s : {Shown::Valid, Shown::Expiring, Shown::Expired, Shown::Missing, Shown::Planned, Shown::NotRequired}) {
        auto *label = new QLabel(macierzLegenda);
        // The object name carries int(s), for example "macierzLegenda4" for Missing, which is how
        // updateLegend tells the labels apart.
        label->setObjectName(QStringLiteral("macierzLegenda%1").arg(int(s)));
        // Only Missing gets a 2-pixel border in its text colour, so the legend sample looks like
        // the delegate's outlined cell.
        const QString border = s == Shown::Missing
                                   ? QStringLiteral("2px solid %1").arg(TrainingMatrixModel::foreground(s).name())
                                   : QStringLiteral("1px solid #a0a0a0");
        label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: %3; padding: 1px 4px; }")
                                 .arg(TrainingMatrixModel::background(s).name(),
                                      TrainingMatrixModel::foreground(s).name(), border));
        legend->addWidget(label);
        m_legend << label;
    }
    macierzStan = new QLabel(macierzLegenda);
    macierzStan->setObjectName("macierzStan");
    macierzStan->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The counts take a second line when the window is narrow.
    macierzStan->setWordWrap(true);
    macierzStan->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    legend->addSpacing(12);
    legend->addWidget(macierzStan, 1);
    column->addWidget(macierzLegenda);
    // Fills the label texts at once, with the warning period set at build time.
    updateLegend();

    // "Pokaż" goes to showMatrix, which forces a read; the other panel triggers go through
    // apply(false).
    connect(macierzPokaz, &QToolButton::clicked, this, &TrainingMatrixPage::showMatrix);
    connect(macierzDrukuj, &QToolButton::clicked, this, &TrainingMatrixPage::printMatrix);
    connect(macierzDoCSV, &QToolButton::clicked, this, &TrainingMatrixPage::exportMatrix);
    connect(macierzGrid, &QTableView::doubleClicked, this, &TrainingMatrixPage::cellDoubleClicked);
}

void TrainingMatrixPage::updateLegend()
{
    // The warning period is read from the current settings on each call, so a changed period shows
    // at the next page visit.
    const int days = TSettings::current().ostrzegajDni;
    for (QLabel *label : std::as_const(m_legend)) {
        // Takes the number after the "macierzLegenda" prefix back to a state; "macierzLegenda2"
        // gives Expiring.
        const auto s = Shown(label->objectName().mid(QStringLiteral("macierzLegenda").size()).toInt());
        label->setText(TrainingMatrixModel::legendName(s, days));
        label->setToolTip(TrainingMatrixModel::shownName(s));
    }
}

void TrainingMatrixPage::rereadLists()
{
    LookupCombo::rereadEmployeeGroups(m_db, macierzCK, macierzStanowisko, macierzKategoria);
    // The employee table is reopened before the list is filled from it.
    m_db.reopen(m_db.DBFPracownicyPrompt);
    // An index below zero means the text was typed rather than picked. It is saved here, because
    // refilling the list replaces the edit text, and put back afterwards.
    const QString typed = macierzPracownik->currentIndex() < 0 ? macierzPracownik->currentText() : QString();
    LookupCombo::fillEmployees(macierzPracownik, m_db.DBFPracownicyPrompt);
    if (!typed.isEmpty())
        macierzPracownik->setEditText(typed);
}

void TrainingMatrixPage::pageShown()
{
    // The lookup lists and the legend are refreshed on every visit, whether or not the matrix is
    // read again.
    rereadLists();
    updateLegend();
    // The first visit shows the matrix at once; later ones keep the filters
    // the user asked for until "Pokaż", but not counts a write (a new
    // requirement, a participant) has made wrong.
    if (!m_read)
        showMatrix();
    else if (m_watch->stale())
        read(m_shownFilter);
}

std::optional<TrainingMatrix::Filter> TrainingMatrixPage::filter() const
{
    TrainingMatrix::Filter f;
    f.ck = keyOf(macierzCK);
    f.stanowisko = keyOf(macierzStanowisko);
    f.kategoria = keyOf(macierzKategoria);
    f.showDismissed = macierzZwolnieni->isChecked();
    const QString typed = macierzPracownik->currentText().trimmed();
    const int index = macierzPracownik->currentIndex();
    // A blank employee box leaves nrew empty, so no single employee is chosen.
    if (typed.isEmpty())
        return f;
    // The current item only counts when its text still matches what is typed; an edited text falls
    // through to the search below.
    if (index >= 0 && macierzPracownik->itemText(index).trimmed() == typed) {
        f.nrew = macierzPracownik->itemData(index).toString();
        return f;
    }
    // A typed number, or a name typed in full.
    int found = macierzPracownik->findData(typed);
    if (found < 0)
        found = macierzPracownik->findText(typed, Qt::MatchFixedString);
    // Nothing matched: the user is told, and the empty result makes apply stop without reading.
    if (found < 0) {
        TinfoForm::showInformation("Uwaga", QStringLiteral("Nie ma pracownika o numerze %1. Wybierz pracownika z "
                                                           "listy albo popraw numer.")
                                                .arg(typed));
        return std::nullopt;
    }
    f.nrew = macierzPracownik->itemData(found).toString();
    return f;
}

QString TrainingMatrixPage::filterDescription() const
{
    QStringList words;
    // The description uses the visible texts, not the keys, so the print shows the names the user
    // saw. A blank lookup adds nothing, and with no filters set the result is an empty string.
    auto add = [&words](const QString &caption, const QComboBox *c) {
        if (!c->currentText().trimmed().isEmpty())
            words << caption + QStringLiteral(": ") + c->currentText().trimmed();
    };
    add(QStringLiteral("GK"), macierzCK);
    add(QStringLiteral("Stanowisko"), macierzStanowisko);
    add(QStringLiteral("Kategoria"), macierzKategoria);
    add(QStringLiteral("Pracownik"), macierzPracownik);
    if (macierzZwolnieni->isChecked())
        words << QStringLiteral("z pracownikami zwolnionymi");
    return words.join(QStringLiteral(", "));
}

void TrainingMatrixPage::apply(bool force)
{
    const auto f = filter();
    // filter() has already told the user why there is no filter.
    if (!f)
        return;
    // A read is skipped only if it is not forced, a matrix has been read, nothing was written
    // since, and the filters are unchanged.
    if (!force && m_read && !m_watch->stale() && sameFilter(*f, m_shownFilter))
        return;
    read(*f);
}

void TrainingMatrixPage::read(const TrainingMatrix::Filter &f)
{
    QString error;
    // The cursor is restored before the result is checked, so it comes back on failure too.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Today's date and the current warning period go into the read, so Expiring is judged as of
    // now.
    auto matrix = TrainingMatrix::read(m_db, f, TVtUtilities::todayNumber(), TSettings::current().ostrzegajDni, &error);
    QGuiApplication::restoreOverrideCursor();
    // A failed read was reported where it happened; the matrix shown stays.
    if (!matrix)
        return;
    // The filter, the read flag and the watcher are updated only after a read that worked.
    m_shownFilter = f;
    m_read = true;
    m_watch->markRead();
    // The counts are taken before the matrix is moved into the model.
    const int employees = int(matrix->employees.size());
    const int trainings = int(matrix->trainings.size());
    int inNeed = 0;
    for (const TrainingMatrix::Employee &e : std::as_const(matrix->employees))
        inNeed += e.inNeed;
    m_model->setMatrix(std::move(*matrix));
    macierzStan->setText(QStringLiteral("Pracowników: %1, szkoleń: %2, do uzupełnienia: %3")
                             .arg(employees)
                             .arg(trainings)
                             .arg(inNeed));
}

// "Pokaż" always forces a read, even when the filters have not changed.
void TrainingMatrixPage::showMatrix() { apply(true); }

void TrainingMatrixPage::printMatrix()
{
    // A page that was never shown still prints a matrix: it is read first, with the current
    // filters.
    if (!m_read)
        showMatrix();
    // The question every long report asks, before the matrix is laid out.
    const int pages = TrainingMatrixPrint::estimatedPages(m_model->rowCount(), m_model->columnCount());
    // Above the reports' page threshold the user is asked first; declining cancels the print.
    if (pages > TDMRaporty::kAskAbovePages && !TDMRaporty::askBeforeManyPages(QStringLiteral("Wydruk macierzy"), pages))
        return;
    // The filters described are the widgets' current texts.
    TrainingMatrixPrint::print(m_reports, *m_model, filterDescription());
}

void TrainingMatrixPage::exportMatrix()
{
    if (!m_read)
        showMatrix();
    // The export works from the grid view as it stands; "macierz.csv" is passed as the file name.
    GridExport::exportGrid(m_host.window(), macierzGrid, QStringLiteral("macierz.csv"));
}

void TrainingMatrixPage::cellDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const TrainingMatrix::Matrix &m = m_model->matrix();
    const TrainingMatrix::Training &training = m.trainings.at(index.column());
    // NotRequired cells do nothing. A Missing cell has no participation to open, so it leads to
    // the training's runs when that callback is set.
    switch (m_model->shown(index.row(), index.column())) {
    case Shown::NotRequired: return;
    case Shown::Missing:
        if (showRunsOf)
            showRunsOf(training.id);
        return;
    default: break;
    }
    // A failed look-up was reported where it happened.
    const qint64 participant =
        TrainingMatrix::participantOf(m_db, m.employees.at(index.row()).nrew, training.id, nullptr);
    if (participant != 0 && openParticipant)
        openParticipant(participant);
}
