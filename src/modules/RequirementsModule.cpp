/*
 * Installs the required-trainings browse: a grid, a filter panel of three lists placed at the top
 * of the page layout, and a module description for the shared mechanism. Each filter list is
 * paired with its dictionary dataset and a fragment. The apply handler writes the fragment plus
 * the chosen key into the slot with that list's index, or empties the slot, then reopens
 * DBFWymagania. The refresh callback refills the lists from their dictionaries before reopening.
 */
#include "RequirementsModule.h"

#include "ui/BrowseModules.h"
#include "ui/LookupCombo.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "data/TmyDataBase.h"
#include "FilterPanel.h"
#include "uWymagania.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QTableView>

namespace {

constexpr int kRefreshCode = 91641;

// Fills the form from the current row. The other text comes from WINNE.
RequirementCard cardOfCurrentRow(const Dataset *ds)
{
    RequirementCard c;
    c.idSzkolenia = ds->integer("IDSZKOLENIA");
    c.szkolenie = ds->text("O_IDSZKOLENIA");
    c.ck = ds->integer("CK");
    c.stanowisko = ds->integer("STANOWISKO");
    c.kategoria = ds->integer("KATEGORIA");
    c.inne = ds->text("WINNE");
    return c;
}

SqlParams writeParams(const RequirementCard &c)
{
    return {{"IDSZKOLENIA", c.idSzkolenia},
            {"CK", c.ck},
            {"STANOWISKO", c.stanowisko},
            {"KATEGORIA", c.kategoria},
            {"INNE", c.inne}};
}

// The three lists of the filter row with the fragment each contributes.
struct RequirementFilter {
    QComboBox *list;
    Dataset *entries;
    QString fragment;
};

}  // namespace

BrowseModule &installRequirementsModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfWymagania &form)
{
    QWidget *page = host.page("wymaganiaSzkolenia");
    QTableView *grid = ModulePage::addGrid(page, "wymaganiaGrid");
    auto *panel = new FilterPanel(page, "wymaganiaFiltr");
    // The panel is inserted only when the page's layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
        box->insertWidget(0, panel);
    // The position in this list is the filter slot: cost group 0, position 1, category 2.
    const QList<RequirementFilter> filters{
        {panel->addLookup("filtrWymaganiaCK", "GK", "Grupa kosztów", "SpeedButton1",
                          "Nie filtruj według grupy kosztów"),
         db.DBFCK, "AND CK="},
        {panel->addLookup("filtrWymaganiaStanowisko", "Stanowisko", "Stanowisko", "SpeedButton2",
                          "Nie filtruj według stanowiska"),
         db.DBFStanowiska, "AND STANOWISKO="},
        {panel->addLookup("filtrWymaganiaKategoria", "Kat. zaszereg.", "Kategoria zaszeregowania", "SpeedButton4",
                          "Nie filtruj według kategorii zaszeregowania"),
         db.DBFKatZaszereg, "AND KATEGORIA="}};
    panel->addApplyButton("SBWymaganiaFiltr", "Filtruj poniższą tabelę");

    Dataset *requirements = db.DBFWymagania;
    // The filters are captured by copy, so the callback holds its own list of pointers and
    // fragments.
    auto refresh = [&db, requirements, filters] {
        for (const RequirementFilter &f : filters)
            LookupCombo::refill(f.list, f.entries);
        db.reopenBrowse(requirements, kRefreshCode);
    };
    QObject::connect(panel, &FilterPanel::applyRequested, panel, [&db, requirements, filters] {
        TqueryParam &state = requirements->queryParam();
        for (int i = 0; i < filters.size(); ++i) {
            const RequirementFilter &f = filters[i];
            const bool chosen = !f.list->currentText().trimmed().isEmpty();
            // A cost group with key 7 gives "AND CK=7". A blank list empties its slot.
            state.filters[size_t(i)] = chosen ? f.fragment + QString::number(LookupCombo::key(f.list)) : QString();
        }
        db.reopenBrowse(requirements, kRefreshCode);
    });
    QObject::connect(&db, &TmyDataBase::browseStateReset, panel, &FilterPanel::clearChoices);

    BrowseModule m;
    m.name = "requirements";
    m.page = page;
    m.grid = grid;
    m.dataset = requirements;
    m.columns = {{"O_IDSZKOLENIA", "Szkolenie", 50},
                 {"O_CK", "Gr. kosztów", 16},
                 {"O_STANOWISKO", "Stanowisko", 22},
                 {"O_KATEGORIA", "Kat. zaszer.", 22},
                 {"WINNE", "Inne", 30}};
    m.editRight = 6;
    m.lookups = {db.DBFCK, db.DBFStanowiska, db.DBFKatZaszereg};
    m.focusGrid = false;
    // The codes are given in order, with the refresh code first.
    describeWrites(m, &db.DBFUWymagania, "IDWYMAGANIA", "KEYIDWYMAGANIA", {kRefreshCode, 91739, 91741, 91730});
    m.generatorType = 1;
    describeCardWindow(
        m, form, [requirements] { return cardOfCurrentRow(requirements); }, writeParams);
    m.refresh = refresh;
    m.sumsCaption = "Sumy dla tabeli Szkolenia wymagane";
    m.csvFileName = "Szkolenia wymagane.csv";
    return browse.add(std::move(m));
}
