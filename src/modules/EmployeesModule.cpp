/*
 * Builds the employee register's browse module over DBFEmployees: its grid columns, its write
 * statements and the two conversions between the card and the data. cardOfCurrentRow fills the
 * card from the current row for the edit window, and writeParams turns the edited card back into
 * the parameters of the write. An update that changes the number gets two extra steps: a check
 * that the new number is free runs before it, and the participations are renumbered after it. A
 * database error carrying the duplicate-key code becomes a message to the user.
 */
#include "EmployeesModule.h"

#include "ui/BrowseModules.h"
#include "ui/ModuleWrites.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "ui/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "uOsobowa.h"

namespace {

constexpr int kDuplicateKey = -803;
const QString kDuplicate = QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym");

// NREW is trimmed on the way out only, so spaces typed around a number are never stored. STATUS is
// written as "T" for a dismissed employee and as a single space otherwise. cardOfCurrentRow trims
// before it compares, so both values read back correctly.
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

}  // namespace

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
    // Trimming makes a padded or blank STATUS read as not dismissed; only "T" counts as dismissed.
    c.zwolniony = ds->text("STATUS").trimmed() == QLatin1String("T");
    return c;
}

BrowseModule &installEmployeesModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfOsobowa &card)
{
    BrowseModule m;
    m.name = "employees";
    m.page = host.page("slOsobowa");
    m.grid = ModulePage::addGrid(m.page, "osobowaGrid");
    m.dataset = db.DBFEmployees;
    m.columns = {{"STATUS", "Zw.?", 1},
                 {"NREW", "Nr ewid.", 20, true},
                 {"PRACOWNIK", "Nazwisko", 26},
                 {"O_CK", "Gr. kosztów", 16},
                 {"O_STANOWISKO", "Stanowisko", 22},
                 {"O_KATEGORIA", "Kat. zaszereg.", 22},
                 {"INNE", "Inne", 30}};
    m.editRight = 10;
    // Writes go to DBFUEmployees keyed by the NREW column, and the number held before the edit
    // travels as KEYNREW, which extendWrite reads back as the old number.
    describeWrites(m, &db.DBFUEmployees, "NREW", "KEYNREW", {61736, 61819, 61820, 61821});
    m.textKey = true;
    describeCardWindow(
        m, card, [&db] { return EmployeesModule::cardOfCurrentRow(db.DBFEmployees); }, writeParams);
    // Only errors with the duplicate-key code are explained here, and the lambda returns true for
    // them. Every other error returns false.
    m.explain = [](const fb::Error &error) {
        if (error.sqlCode() != kDuplicateKey)
            return false;
        TinfoForm::showInformation("Uwaga", kDuplicate);
        return true;
    };
    // Inserts and deletes keep their steps unchanged. For an update, the first step must carry
    // both NREW and KEYNREW. For example, renumbering A1 to B2 gives three steps in order: count
    // the rows with B2 other than A1, run the update, then move the participations from A1 to B2.
    // Keeping the number adds no step.
    m.extendWrite = [](WriteKind kind, QList<WriteStep> &steps) {
        if (kind != WriteKind::Update)
            return;
        const QString written = ModuleWrites::param(steps.first().params, "NREW").toText();
        const QString old = ModuleWrites::param(steps.first().params, "KEYNREW").toText();
        if (written == old)
            return;
        // The employee's own row does not count as taken.
        steps.prepend({TmyDataBase::kCountExceptSql.arg("PRACOWNICY", "NREW"), {{"KEY", written}, {"EXCEPT", old}},
                       false, 0});
        // A new number goes with the employee to his participations.
        steps.append({TmyDataBase::kRenumberParticipantsSql, {{"NREW", written}, {"KEYNREW", old}}});
    };
    m.sumsCaption = "Sumy dla tabeli Pracownicy";
    m.csvFileName = "Pracownicy.csv";
    return browse.add(std::move(m));
}
