/*
 * Builds the training-plan sheet and describes its browse module to the shared mechanism. Above
 * the grid sit a year field, a cost-group lookup with an apply button, and the budget balance
 * labels. applyFilter turns the year and group into SQL fragments in two filter slots of
 * DBFPlanSzkolen's query state and calls refreshWithBalance. That method refills the group list,
 * reopens the grid and recomputes the balance, and the module's refresh callback calls it too. The
 * balance is shown only while the sheet is current and both slots are set, comparing the budget
 * and planned sums in whole grosze.
 */
#include "PlanModule.h"

#include "ui/BrowseModules.h"
#include "ui/LookupCombo.h"
#include "ui/FormFields.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "data/Money.h"
#include "data/PlanningSql.h"
#include "data/TmyDataBase.h"
#include "FilterPanel.h"
#include "uPlanSzkolen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <memory>

namespace {

// Used for the balance queries and the grid's reopen, and also given to the browse module as its
// refresh code.
constexpr int kRefreshCode = 71732;
const QString kNoBalance = QStringLiteral("(wybierz rok i CK)");
const QString kUnreadable = QStringLiteral("(nie udało się odczytać)");

// Whole grosze of a sum that may be NULL (no rows), so that the comparison
// sees the amounts as written, not their binary left-overs.
std::optional<qint64> groszeOfSum(TmyDataBase &db, const QString &sql)
{
    // A failed query gives nullopt. No rows or a NULL sum count as 0. A sum of 1500.5 gives
    // 150050.
    const auto rows = db.helperQuery(sql, {}, kRefreshCode);
    if (!rows)
        return std::nullopt;
    if (rows->rowCount() == 0 || rows->isNull(0, 0))
        return 0;
    return std::llround(Money::round(rows->floating(0, 0)) * 100.0);
}

// Fills the edit form from the current grid row. The price comes from PCENA and the other text
// from PINNE.
PlannedTraining planOfCurrentRow(const Dataset *ds)
{
    PlannedTraining p;
    p.rok = ds->integer("ROK");
    p.miesiac = int(ds->integer("MIESIAC"));
    p.ck = ds->integer("CK");
    p.idSzkolenia = ds->integer("IDSZKOLENIA");
    p.szkolenie = ds->text("O_IDSZKOLENIA");
    p.cena = ds->value("PCENA").toFloat();
    p.inne = ds->text("PINNE");
    return p;
}

}  // namespace

// The module's parent is the host window, which owns it. installPlanModule hands out only a
// reference.
PlanModule::PlanModule(ModuleHost &host, TmyDataBase &db) : QObject(host.window()), m_host(host), m_db(db)
{
    buildPanel();
}

void PlanModule::buildPanel()
{
    // The year, cost-group filter and the balance above the grid.
    page = m_host.page("pbPlanSzkolen");
    auto *planLayout = new QVBoxLayout(page);
    planLayout->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("Rok:", page));
    filtrPlanSzkolenRok = new QLineEdit(page);
    filtrPlanSzkolenRok->setObjectName("filtrPlanSzkolenRok");
    filtrPlanSzkolenRok->setMaximumWidth(80);
    row->addWidget(filtrPlanSzkolenRok);
    row->addStretch(1);
    planLayout->addLayout(row);
    grid = ModulePage::addGrid(page, "planSzkolenGrid");
    auto *filter = new FilterPanel(page, "planSzkolenFiltr");
    // The lookup's clear button is created under the name given here and looked up by that name
    // just below.
    filtrPlanSzkolenCK = filter->addLookup("filtrPlanSzkolenCK", "GK", "Grupa kosztów", "SpeedButton3",
                                           "Nie filtruj według grupy kosztów");
    SpeedButton3 = filter->findChild<QToolButton *>("SpeedButton3");
    SBPlanSzkolenFiltr = filter->addApplyButton("SBPlanSzkolenFiltr", "Filtruj poniższą tabelę");
    labKwotaBudzetu = new QLabel(kNoBalance, page);
    labKwotaBudzetu->setObjectName("labKwotaBudzetu");
    showPrzekroczono = new QLabel(page);
    showPrzekroczono->setObjectName("showPrzekroczono");
    QFont bold = labKwotaBudzetu->font();
    bold.setBold(true);
    labKwotaBudzetu->setFont(bold);
    showPrzekroczono->setFont(bold);
    // Hidden until a balance has been computed.
    showPrzekroczono->hide();
    // The row holds the label, the year field and the stretch, so at is 2. The filter, the budget
    // caption, the amount, a spacing and the overrun label therefore follow the year field, in
    // that order.
    int at = row->count() - 1;  // before the closing stretch
    row->insertWidget(at++, filter);
    row->insertWidget(at++, new QLabel("Budżet:", page));
    row->insertWidget(at++, labKwotaBudzetu);
    row->insertSpacing(at++, 12);
    row->insertWidget(at++, showPrzekroczono);

    connect(filter, &FilterPanel::applyRequested, this, &PlanModule::applyFilter);
    // When the data module resets the browse state, the lookup choices are cleared as well.
    connect(&m_db, &TmyDataBase::browseStateReset, filter, &FilterPanel::clearChoices);
    // Only the year field is watched, so the filter below handles no other object.
    filtrPlanSzkolenRok->installEventFilter(this);
}

bool PlanModule::eventFilter(QObject *watched, QEvent *event)
{
    // The year filter as the filter row's lists: Enter or leaving it
    // applies the filter; a window or menu taking the focus for a moment is
    // no leaving.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyFilter();
            // Enter is consumed after applying. Focus-out events are always passed on.
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            applyFilter();
    }
    return QObject::eventFilter(watched, event);
}

void PlanModule::applyFilter()
{
    // The field is rewritten to the number parsed, or emptied when its text does not parse.
    QLineEdit *yearField = filtrPlanSzkolenRok;
    const std::optional<qint64> year = FormFields::parseWhole(yearField->text());
    yearField->setText(year ? QString::number(*year) : QString());
    TqueryParam &state = m_db.DBFPlanSzkolen->queryParam();
    // Both slots are emptied first, so a blanked control drops its fragment.
    state.filters[PlanningSql::kPlanCostGroupSlot].clear();
    state.filters[PlanningSql::kPlanYearSlot].clear();
    if (!filtrPlanSzkolenCK->currentText().trimmed().isEmpty())
        state.filters[PlanningSql::kPlanCostGroupSlot] =
            QStringLiteral("AND CK=%1").arg(LookupCombo::key(filtrPlanSzkolenCK));
    // A year of 0 sets no year filter.
    if (year && *year != 0)
        state.filters[PlanningSql::kPlanYearSlot] = QStringLiteral("AND ROK=%1").arg(*year);
    refreshWithBalance();
}

bool PlanModule::refreshWithBalance()
{
    // The list follows the dictionary as re-read on entry; a list that
    // could not be read leaves the filter as the user set it.
    if (m_db.DBFCK->isActive())
        LookupCombo::refill(filtrPlanSzkolenCK, m_db.DBFCK);
    // The balance is computed even when the reopen failed, and the reopen's result is what the
    // method returns.
    const bool read = m_db.reopenBrowse(m_db.DBFPlanSzkolen, kRefreshCode);
    showBalance();
    return read;
}

void PlanModule::showBalance()
{
    const TqueryParam &state = m_db.DBFPlanSzkolen->queryParam();
    const QString &group = state.filters[PlanningSql::kPlanCostGroupSlot];
    const QString &year = state.filters[PlanningSql::kPlanYearSlot];
    // When the page sits in a stacked widget and is not its current page, no sums are queried. A
    // page with another kind of parent skips this check.
    const auto *sheets = qobject_cast<QStackedWidget *>(page->parentWidget());
    if ((sheets && sheets->currentWidget() != page) || group.isEmpty() || year.isEmpty()) {
        showPrzekroczono->hide();
        labKwotaBudzetu->setText(kNoBalance);
        return;
    }
    const std::optional<qint64> budget = groszeOfSum(m_db, PlanningSql::budgetSumSql(group, year));
    // The planned sum is queried only after the budget has been read.
    const std::optional<qint64> planned =
        budget ? groszeOfSum(m_db, PlanningSql::planSumSql(group, year)) : std::nullopt;
    if (!budget || !planned) {
        // Reported already; a balance of another filter or of nothing must
        // not stand there as if it were this one's.
        showPrzekroczono->hide();
        labKwotaBudzetu->setText(kUnreadable);
        return;
    }
    showPrzekroczono->show();
    labKwotaBudzetu->setText(Money::format(double(*budget) / 100.0));
    QPalette palette = showPrzekroczono->palette();
    // With a budget of 100000 grosze and a plan of 125050, the label reads the overrun 250.50 in
    // red. An equal plan shows a remainder of zero in green.
    if (*planned > *budget) {
        palette.setColor(QPalette::WindowText, Qt::red);
        showPrzekroczono->setText("Przekroczono o " + Money::format(double(*planned - *budget) / 100.0));
    } else {
        palette.setColor(QPalette::WindowText, Qt::darkGreen);
        showPrzekroczono->setText("Pozostalo " + Money::format(double(*budget - *planned) / 100.0));
    }
    showPrzekroczono->setPalette(palette);
}

void PlanModule::showPlanOf(int year, qint64 costGroup)
{
    // The sheet first: showing it re-reads the cost-group list the filter
    // is then chosen from.
    m_host.showPage(page);
    filtrPlanSzkolenRok->setText(QString::number(year));
    if (costGroup != 0)
        LookupCombo::setKey(filtrPlanSzkolenCK, costGroup);
    else
        LookupCombo::clear(filtrPlanSzkolenCK);
    // The filter is applied through the button, as a user's click would apply it. A cost group of
    // 0 leaves the group slot empty.
    SBPlanSzkolenFiltr->click();
}

PlanModule &installPlanModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfPlanSzkolen &form)
{
    auto *panel = new PlanModule(host, db);
    BrowseModule m;
    m.name = "plan";
    m.page = panel->page;
    m.grid = panel->grid;
    m.dataset = db.DBFPlanSzkolen;
    m.columns = {{"ROK", "Rok", 6},
                 {"MIESIAC", "Miesiac", 12},
                 {"O_CK", "Gr. kosztów", 20},
                 {"O_IDSZKOLENIA", "Szkolenie", 40},
                 {"PCENA", "Cena", 12},
                 {"PINNE", "Inne", 30}};
    m.editRight = 4;
    m.lookups = {db.DBFCK};
    m.holder = &db.DBFUPlanSzkolen;
    m.keyColumn = "IDPLANSZKOLEN";
    m.keyParameter = "KEYIDPLANSZKOLEN";
    m.generatorType = 6;
    m.refreshCode = kRefreshCode;
    m.insertCode = 102157;
    m.updateCode = 102159;
    m.deleteCode = 102202;
    m.editWindow = &form;
    // The shared mechanism's re-reads also go through refreshWithBalance, so the balance follows
    // each write.
    m.refresh = [panel] { panel->refreshWithBalance(); };
    // A new plan starts in the current year.
    m.clearForm = [&form] {
        form.rereadLookups();
        PlannedTraining fresh;
        fresh.rok = QDate::currentDate().year();
        form.setPlan(fresh);
    };
    m.loadCurrent = [&form, &db] {
        form.rereadLookups();
        form.setPlan(planOfCurrentRow(db.DBFPlanSzkolen));
    };
    m.showEditWindow = [&form] { return form.execute(); };
    // These are the parameters the shared mechanism writes from the form.
    m.formParams = [&form]() -> SqlParams {
        const PlannedTraining p = form.plan();
        return {{"CK", p.ck},          {"ROK", p.rok},   {"MIESIAC", p.miesiac}, {"IDSZKOLENIA", p.idSzkolenia},
                {"CENA", p.cena},      {"INNE", p.inne}};
    };
    m.sumsCaption = "Sumy dla tabeli Plan Szkoleń";
    m.sumsSql = PlanningSql::kPlanSumsSql;
    m.sumsTitle = "Cena";
    m.csvFileName = "Plan szkoleń.csv";
    browse.add(std::move(m));
    return *panel;
}
