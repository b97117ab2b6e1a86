#include "BudgetModule.h"

#include "app/BrowseModules.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/PlanningSql.h"
#include "data/SchemaUpgrade.h"
#include "data/TmyDataBase.h"
#include "uPodzialBudzetu.h"

#include <QDate>
#include <memory>

namespace {

constexpr int kEditRight = 4;
constexpr int kKeyType = 9;
constexpr int kRefreshCode = 101938;
constexpr int kCheckCode = 102103;
constexpr int kInsertCode = 102053;
constexpr int kUpdateCode = 102055;
constexpr int kDeleteCode = 102108;
constexpr int kUpgradeCode = 121904;
constexpr int kDuplicateKey = -803;

SqlParams pairParams(const BudgetAllocation &a) { return {{"ROK", a.rok}, {"CK", a.ck}}; }

}  // namespace

const QString BudgetModule::kDuplicateMessage = QStringLiteral("Istnieje już budżet na dany rok i dla wskazanego CK");

BudgetModule::BudgetModule(TfMain &main, TmyDataBase &db, TfPodzialBudzetu &form)
    : m_main(main), m_db(db), m_form(form)
{
}

void BudgetModule::loadCurrent()
{
    const Dataset *ds = m_db.DBFPodzialBudzetu;
    m_form.rereadLookups();
    BudgetAllocation a;
    a.rok = ds->integer("ROK");
    a.ck = ds->integer("CK");
    a.kwota = ds->value("KWOTA").toFloat();
    a.inne = ds->text("INNE");
    m_form.setAllocation(a);
}

bool BudgetModule::refresh() { return m_db.reopenBrowse(m_db.DBFPodzialBudzetu, kRefreshCode); }

void BudgetModule::refreshAndGoTo(qint64 key)
{
    if (refresh())
        m_db.gotoRow(m_db.DBFPodzialBudzetu, "IDBUDZET", key);
}

bool BudgetModule::taken(const BudgetAllocation &a)
{
    const auto rows = m_db.helperQuery(PlanningSql::kBudgetCountSql, pairParams(a), kCheckCode);
    // A check that could not be made has been reported; it lets nothing through.
    if (!rows)
        return true;
    if (rows->rowCount() > 0 && rows->integer(0, 0) > 0) {
        TinfoForm::showInformation("Uwaga", kDuplicateMessage);
        return true;
    }
    return false;
}

bool BudgetModule::insert(qint64 &writtenKey)
{
    while (m_form.execute()) {
        const BudgetAllocation a = m_form.allocation();
        if (taken(a))
            continue;
        const int key = m_db.newKey(kKeyType);
        if (key < 0) {
            // A failed call has been told by the data module already.
            if (m_db.isConnected())
                m_db.reportError("Nie udało się pobrać nowego klucza dla tabeli", true, kInsertCode);
            continue;
        }
        // The count after the insert, in the same transaction, catches
        // another workstation saving the same pair at the same moment.
        const auto error = m_db.tryWriteAll(
            {{m_db.DBFUPodzialBudzetu.insertSql,
              {{"IDBUDZET", key}, {"CK", a.ck}, {"ROK", a.rok}, {"KWOTA", a.kwota}, {"INNE", a.inne}}}},
            WriteCheck{PlanningSql::kBudgetCountSql, pairParams(a), 1});
        if (!error) {
            writtenKey = key;
            return true;
        }
        if (error->sqlCode() == kDuplicateKey)
            TinfoForm::showInformation("Uwaga", kDuplicateMessage);
        else
            m_db.reportFailure(*error, kInsertCode);
    }
    return false;
}

void BudgetModule::add()
{
    Dataset *ds = m_db.DBFPodzialBudzetu;
    if (m_main.copyMarker) {
        m_main.copyMarker = false;
        if (ds->isEmpty() || ds->eof())
            return;
        loadCurrent();
    } else {
        m_form.rereadLookups();
        m_form.setAllocation({QDate::currentDate().year(), 0, 0.0, QString()});
    }
    qint64 key = 0;
    if (insert(key))
        refreshAndGoTo(key);
}

void BudgetModule::edit()
{
    Dataset *ds = m_db.DBFPodzialBudzetu;
    if (ds->isEmpty() || ds->eof())
        return;
    const qint64 key = ds->integer("IDBUDZET");
    loadCurrent();
    m_form.setYearAndGroupLocked(true);
    bool written = false;
    while (!written && m_form.execute()) {
        const BudgetAllocation a = m_form.allocation();
        const auto error = m_db.tryWrite(m_db.DBFUPodzialBudzetu.updateSql,
                                         {{"KWOTA", a.kwota}, {"INNE", a.inne}, {"KEYIDBUDZET", key}}, true);
        if (!error)
            written = true;
        else
            m_db.reportFailure(*error, kUpdateCode);
    }
    m_form.setYearAndGroupLocked(false);
    if (written)
        refreshAndGoTo(key);
}

void BudgetModule::secureUniqueness(TmyDataBase &db, bool administrator)
{
    const SchemaUpgrade::BudgetUniqueness outcome = SchemaUpgrade::ensureUniqueBudgets(db);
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

BrowseModule &installBudgetModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfPodzialBudzetu &form)
{
    auto ops = std::make_shared<BudgetModule>(main, db, form);
    BrowseModule m;
    m.name = "budget";
    m.page = main.pbPodzialBudzetu;
    m.grid = main.podzialBudzetuGrid;
    m.dataset = db.DBFPodzialBudzetu;
    m.columns = {{"ROK", "Rok", 6}, {"O_CK", "Gr. kosztów", 24}, {"KWOTA", "Kwota", 14}, {"INNE", "Inne", 30}};
    m.editRight = kEditRight;
    m.focusGrid = true;
    m.holder = &db.DBFUPodzialBudzetu;
    m.keyColumn = "IDBUDZET";
    m.keyParameter = "KEYIDBUDZET";
    m.refreshCode = kRefreshCode;
    m.deleteCode = kDeleteCode;
    m.editWindow = &form;
    m.add = [ops] { ops->add(); };
    m.edit = [ops] { ops->edit(); };
    m.loadCurrent = [ops] { ops->loadCurrent(); };
    m.showEditWindow = [&form] { return form.execute(); };
    return browse.add(std::move(m));
}
