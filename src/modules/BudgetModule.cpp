/*
 * Describes the budget allocation grid to the shared browse mechanism and guards the rule of one
 * budget per year and cost group. secureUniqueness has the schema upgrade add the unique index,
 * then logs or reports whatever stopped it. guardNewPair wraps each insert in a per-group lock and
 * counts taken before and after it. installBudgetModule joins these to the allocation form and,
 * during an edit, locks the year and group.
 */
#include "BudgetModule.h"

#include "ui/BrowseModules.h"
#include "ui/ModuleWrites.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/PlanningSql.h"
#include "data/SchemaUpgrade.h"
#include "data/TmyDataBase.h"
#include "uPodzialBudzetu.h"

#include <QDate>

namespace {

// Code of every log line about the unique index, whether the index could not be added or doubled
// pairs were found.
constexpr int kUpgradeCode = 121904;
// The SQL code that explain treats as the database refusing a second budget for a pair; every
// other error is left to the shared handling.
constexpr int kDuplicateKey = -803;

// Copies the dataset's current row into an allocation; KWOTA goes through a float conversion, so
// it keeps only float precision.
BudgetAllocation allocationOfCurrentRow(const Dataset *ds)
{
    BudgetAllocation a;
    a.rok = ds->integer("ROK");
    a.ck = ds->integer("CK");
    a.kwota = ds->value("KWOTA").toFloat();
    a.inne = ds->text("INNE");
    return a;
}

}  // namespace

const QString BudgetModule::kDuplicateMessage = QStringLiteral("Istnieje już budżet na dany rok i dla wskazanego CK");

void BudgetModule::secureUniqueness(TmyDataBase &db, bool administrator)
{
    const SchemaUpgrade::BudgetUniqueness outcome = SchemaUpgrade::ensureUniqueBudgets(db);
    // Present and Added need nothing more. Failed logs its error only when the error has text.
    // Duplicates leaves the switch, logs the pairs and tells an administrator.
    switch (outcome.result) {
    case SchemaUpgrade::BudgetUniqueness::Present:
    case SchemaUpgrade::BudgetUniqueness::Added:
        return;
    case SchemaUpgrade::BudgetUniqueness::Failed:
        if (!outcome.error.isEmpty())
            db.appendLog(ErrorLog::codedLine(kUpgradeCode, "UQ_BUDZET_ROK_CK: " + outcome.error));
        return;
    case SchemaUpgrade::BudgetUniqueness::Duplicates:
        break;
    }
    db.appendLog(ErrorLog::codedLine(kUpgradeCode, "UQ_BUDZET_ROK_CK: " + outcome.duplicates.join("; ")));
    if (administrator)
        TinfoForm::showInformation(
            "Informacja",
            "W podziale budżetu ten sam rok i ta sama grupa kosztów występują więcej niż raz:\n"
                + outcome.duplicates.join('\n')
                + "\nPlan szkoleń sumuje wtedy wszystkie te kwoty. Usuń lub popraw nadmiarowe pozycje na stronie "
                  "\"Podział budżetu\"; przy następnym uruchomieniu baza danych zacznie sama pilnować, by na dany rok "
                  "i grupę kosztów był tylko jeden budżet.");
}

void BudgetModule::guardNewPair(QList<WriteStep> &steps)
{
    // Both values come from the standard insert step, so steps must not be empty and its first
    // step must carry ROK and CK.
    const SqlParams pair{{"ROK", ModuleWrites::param(steps.first().params, "ROK")},
                         {"CK", ModuleWrites::param(steps.first().params, "CK")}};
    // None of the pair before the insert, one after it. Where the database
    // has the unique index it refuses a second row itself; where it has not
    // (an older database still holding doubled budgets), the writers of the
    // cost group's budgets take its lock first and so write one after the
    // other, and the counts see what the one before has committed.
    steps.prepend({PlanningSql::kBudgetCountSql, pair, false, 0});
    // Prepended after the count, so it ends up first: lock, count before, insert, count after. The
    // lock gets only CK, so it orders all writers of a cost group whatever the year.
    steps.prepend({PlanningSql::kBudgetLockSql, {{"CK", pair.last().second}}, false, -1, true});
    steps.append({PlanningSql::kBudgetCountSql, pair, false, 1});
}

BrowseModule &installBudgetModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfPodzialBudzetu &form)
{
    BrowseModule m;
    m.name = "budget";
    m.page = host.page("pbPodzialBudzetu");
    m.grid = ModulePage::addGrid(m.page, "podzialBudzetuGrid");
    m.dataset = db.DBFPodzialBudzetu;
    m.columns = {{"ROK", "Rok", 6}, {"O_CK", "Gr. kosztów", 24}, {"KWOTA", "Kwota", 14}, {"INNE", "Inne", 30}};
    m.editRight = 4;
    m.holder = &db.DBFUPodzialBudzetu;
    m.keyColumn = "IDBUDZET";
    m.keyParameter = "KEYIDBUDZET";
    m.generatorType = 9;
    m.refreshCode = 101938;
    m.insertCode = 102053;
    m.updateCode = 102055;
    m.deleteCode = 102108;
    m.editWindow = &form;
    // A new allocation starts at the current year, with cost group 0, amount 0 and no note.
    m.clearForm = [&form] {
        form.rereadLookups();
        form.setAllocation({QDate::currentDate().year(), 0, 0.0, QString()});
    };
    m.loadCurrent = [&form, &db] {
        form.rereadLookups();
        form.setAllocation(allocationOfCurrentRow(db.DBFPodzialBudzetu));
    };
    m.showEditWindow = [&form] { return form.execute(); };
    m.formParams = [&form]() -> SqlParams {
        const BudgetAllocation a = form.allocation();
        return {{"CK", a.ck}, {"ROK", a.rok}, {"KWOTA", a.kwota}, {"INNE", a.inne}};
    };
    m.explain = [](const fb::Error &error) {
        if (error.sqlCode() != kDuplicateKey)
            return false;
        TinfoForm::showInformation("Uwaga", BudgetModule::kDuplicateMessage);
        return true;
    };
    // Only inserts get the guard; an edit cannot change the pair, because it locks year and group.
    m.extendWrite = [](WriteKind kind, QList<WriteStep> &steps) {
        if (kind == WriteKind::Insert)
            BudgetModule::guardNewPair(steps);
    };
    m.sumsCaption = "Sumy dla tabeli Podział Budżetu";
    m.sumsSql = PlanningSql::kBudgetSumsSql;
    m.sumsTitle = "Kwota";
    m.csvFileName = "Podział budżetu.csv";
    // edit is set after add because it captures the reference that add returns; that module has to
    // stay at the same address for as long as the lambda lives.
    BrowseModule &added = browse.add(std::move(m));
    // Year and cost group of a saved allocation never change.
    added.edit = [&db, &added, &form] {
        // Unlocked again afterwards, so that adding and copying, which use the same form, can set
        // year and group.
        form.setYearAndGroupLocked(true);
        ModuleWrites::edit(db, added);
        form.setYearAndGroupLocked(false);
    };
    return added;
}
