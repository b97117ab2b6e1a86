#include "EmployeesModule.h"

#include "app/BrowseModules.h"
#include "app/EditWriteFlow.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "uOsobowa.h"

#include <memory>

namespace {

constexpr int kEditRight = 10;
constexpr int kRefreshCode = 61736;
constexpr int kInsertCode = 61819;
constexpr int kUpdateCode = 61820;
constexpr int kDeleteCode = 61821;
constexpr int kDuplicateKey = -803;
const QString kDuplicate = QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym");

SqlParams writeParams(const EmployeeCard &c)
{
    return {{"NREW", c.nrew.trimmed()},
            {"NAZWISKO", c.nazwisko},
            {"IMIE", c.imie},
            {"CK", c.ck},
            {"STANOWISKO", c.stanowisko},
            {"KATEGORIA", c.kategoria},
            {"LOGIN", c.login},
            {"HASLO", c.haslo},
            {"INNE", c.inne},
            {"STATUS", c.zwolniony ? QStringLiteral("T") : QStringLiteral(" ")}};
}

bool explainDuplicate(const fb::Error &error)
{
    if (error.sqlCode() != kDuplicateKey)
        return false;
    TinfoForm::showInformation("Uwaga", kDuplicate);
    return true;
}

}  // namespace

EmployeesModule::EmployeesModule(TfMain &main, TmyDataBase &db, TfOsobowa &card)
    : m_main(main), m_db(db), m_card(card)
{
}

EmployeeCard EmployeesModule::cardOfCurrentRow(const Dataset *ds)
{
    EmployeeCard c;
    c.nrew = ds->text("NREW");
    c.nazwisko = ds->text("NAZWISKO");
    c.imie = ds->text("IMIE");
    c.login = ds->text("LOGIN");
    c.haslo = ds->text("HASLO");
    c.inne = ds->text("INNE");
    c.ck = ds->integer("CK");
    c.stanowisko = ds->integer("STANOWISKO");
    c.kategoria = ds->integer("KATEGORIA");
    c.zwolniony = ds->text("STATUS").trimmed() == QLatin1String("T");
    return c;
}

void EmployeesModule::loadCurrent()
{
    m_card.rereadLookups();
    m_card.setCard(cardOfCurrentRow(m_db.DBFEmployees));
}

void EmployeesModule::refreshAndGoTo(const QString &nrew)
{
    if (m_db.reopenBrowse(m_db.DBFEmployees, kRefreshCode))
        m_db.gotoRow(m_db.DBFEmployees, "NREW", nrew);
}

void EmployeesModule::add()
{
    Dataset *ds = m_db.DBFEmployees;
    if (m_main.copyMarker) {
        m_main.copyMarker = false;
        if (ds->isEmpty() || ds->eof())
            return;
        loadCurrent();
    } else {
        m_card.rereadLookups();
        m_card.setCard({});
    }
    QString written;
    const EditWriteFlow flow{[this] { return m_card.execute(); },
                             [this, &written]() -> std::optional<fb::Error> {
                                 const EmployeeCard c = m_card.card();
                                 written = c.nrew.trimmed();
                                 return m_db.tryWrite(m_db.DBFUEmployees.insertSql, writeParams(c));
                             },
                             explainDuplicate, kInsertCode};
    if (flow.run(m_db))
        refreshAndGoTo(written);
}

void EmployeesModule::edit()
{
    Dataset *ds = m_db.DBFEmployees;
    if (ds->isEmpty() || ds->eof())
        return;
    // As stored: numbers brought in by the import may end in blanks.
    const QString oldNumber = ds->text("NREW");
    loadCurrent();
    QString written;
    const EditWriteFlow flow{
        [this] { return m_card.execute(); },
        [this, &written, &oldNumber]() -> std::optional<fb::Error> {
            const EmployeeCard c = m_card.card();
            written = c.nrew.trimmed();
            // The employee's own row does not count as taken; a check that
            // failed stops the write as well.
            if (written != oldNumber)
                if (auto taken = m_db.checkUnique(written, "PRACOWNICY", "NREW", oldNumber))
                    return taken;
            SqlParams params = writeParams(c);
            params.append({"KEYNREW", oldNumber});
            // A new number goes with the employee to his participations.
            return m_db.tryWriteAll({{m_db.DBFUEmployees.updateSql, params, true},
                                     {TmyDataBase::kRenumberParticipantsSql, {{"NREW", written}, {"KEYNREW", oldNumber}}}});
        },
        explainDuplicate, kUpdateCode};
    if (flow.run(m_db))
        refreshAndGoTo(written);
}

BrowseModule &installEmployeesModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfOsobowa &card)
{
    auto ops = std::make_shared<EmployeesModule>(main, db, card);
    BrowseModule m;
    m.name = "employees";
    m.page = main.slOsobowa;
    m.grid = main.osobowaGrid;
    m.dataset = db.DBFEmployees;
    m.columns = {{"STATUS", "Zw.?", 1},
                 {"NREW", "Nr ewid.", 20},
                 {"PRACOWNIK", "Nazwisko", 26},
                 {"O_CK", "Gr. kosztów", 16},
                 {"O_STANOWISKO", "Stanowisko", 22},
                 {"O_KATEGORIA", "Kat. zaszereg.", 22},
                 {"INNE", "Inne", 30}};
    m.editRight = kEditRight;
    m.focusGrid = true;
    m.holder = &db.DBFUEmployees;
    m.keyColumn = "NREW";
    m.keyParameter = "KEYNREW";
    m.textKey = true;
    m.refreshCode = kRefreshCode;
    m.deleteCode = kDeleteCode;
    m.editWindow = &card;
    m.add = [ops] { ops->add(); };
    m.edit = [ops] { ops->edit(); };
    m.loadCurrent = [ops] { ops->loadCurrent(); };
    m.showEditWindow = [&card] { return card.execute(); };
    return browse.add(std::move(m));
}
