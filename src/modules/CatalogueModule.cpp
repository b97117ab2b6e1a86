/*
 * Puts the training catalogue on the shared browse mechanism and adds a filter panel above its
 * grid. installCatalogueModule builds the page, the panel and a CatalogueModule held by a shared
 * pointer, which the panel's apply signal and the module's load and refresh hooks keep alive. The
 * filters write SQL fragments into fixed slots of the catalogue dataset's query state and reopen
 * it, and refresh first refills the filter lists from the dictionaries. showTraining opens the
 * card of one training read-only, outside the grid.
 */
#include "CatalogueModule.h"

#include "ui/BrowseModules.h"
#include "ui/EditWindowMode.h"
#include "ui/LookupCombo.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "data/TmyDataBase.h"
#include "FilterPanel.h"
#include "uKatalogSzkolen.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QToolButton>

namespace {

// The right, the generator type and the database codes handed to the browse description; the
// refresh code also goes with each reopen made here.
constexpr int kEditRight = 2;
constexpr int kKeyGenerator = 3;
constexpr int kRefreshCode = 71739;
constexpr int kInsertCode = 81556;
constexpr int kUpdateCode = 81559;
constexpr int kDeleteCode = 81540;
// Indices into the query state's filters. Each filter owns one slot, so applying rewrites only
// that filter's own condition.
enum Slot { KindSlot = 0, OrganiserSlot = 1, StatusSlot = 2 };

// STATUS is stored as T for an active training and a single space otherwise; cardOfCurrentRow
// counts only T as active. Text goes to NAZWA, OPIS and INNE, while the row is read back from
// SNAZWA, SOPIS and SINNE.
SqlParams writeParams(const TrainingCard &c)
{
    return {{"NAZWA", c.nazwa},
            {"SYMBOL", c.symbol},
            {"RODZAJ", c.rodzaj},
            {"OPIS", c.opis},
            {"MINOSOB", c.minOsob},
            {"MAXOSOB", c.maxOsob},
            {"RWAZNOSC", c.rwaznosc},
            {"CZASTRWANIA", c.czasTrwania},
            {"CENA", c.cena},
            {"ORGANIZATOR", c.organizator},
            {"TRENER", c.trener},
            {"RILEZOBOW", c.rilezobow},
            {"KWOTAZOBOW", c.kwotaZobow},
            {"OCENA", c.ocena},
            {"INNE", c.inne},
            {"STATUS", c.aktywny ? QStringLiteral("T") : QStringLiteral(" ")}};
}

// Blank or whitespace-only text counts as no choice, which clears that filter.
bool showsText(const QComboBox *combo) { return !combo->currentText().trimmed().isEmpty(); }

}  // namespace

CatalogueModule::CatalogueModule(TmyDataBase &db, TfKatalogSzkolen &form, FilterPanel &filter)
    : m_db(db), m_form(form)
{
    // The combos and the check are kept so that applyFilter can read them and refresh can refill
    // them.
    m_kind = filter.addLookup("filtrKatalogRodzaj", "Rodzaj", "Rodzaj szkolenia", "SpeedButton20",
                              "Nie filtruj według rodzaju");
    m_organiser = filter.addLookup("filtrKatalogOrganizator", "Organizator", "Organizator szkolenia",
                                   "SpeedButton21", "Nie filtruj według organizatora");
    m_activeOnly = filter.addCheck("filtrKatalogStatus", "Tylko aktywne", "Pokaż tylko aktywne szkolenia");
    filter.addApplyButton("SBKatalogFiltruj", "Filtruj poniższą tabelę");
}

TrainingCard CatalogueModule::cardOfCurrentRow(const Dataset *ds)
{
    TrainingCard c;
    c.aktywny = ds->text("STATUS") == QLatin1String("T");
    c.symbol = ds->text("SYMBOL");
    c.nazwa = ds->text("SNAZWA");
    c.czasTrwania = ds->text("CZASTRWANIA");
    c.inne = ds->text("SINNE");
    c.opis = ds->text("SOPIS");
    c.rodzaj = ds->integer("RODZAJ");
    c.organizator = ds->integer("ORGANIZATOR");
    c.trener = ds->integer("TRENER");
    c.rwaznosc = ds->integer("RWAZNOSC");
    c.rilezobow = ds->integer("RILEZOBOW");
    c.ocena = ds->integer("OCENA");
    c.minOsob = ds->integer("MINOSOB");
    c.maxOsob = ds->integer("MAXOSOB");
    c.cena = ds->value("CENA").toFloat();
    c.kwotaZobow = ds->value("KWOTAZOBOW").toFloat();
    return c;
}

void CatalogueModule::loadCurrent()
{
    m_form.rereadLookups();
    m_form.setCard(cardOfCurrentRow(m_db.DBFKatalogSzkolen));
}

bool CatalogueModule::refresh()
{
    // The filter lists follow the dictionary as re-read on entry.
    LookupCombo::refill(m_kind, m_db.DBFRodzajSzkolenia);
    LookupCombo::refill(m_organiser, m_db.DBFOrganizatorzy);
    // Returns whether the reopen succeeded; the refresh hook set in the installer ignores this
    // result.
    return m_db.reopenBrowse(m_db.DBFKatalogSzkolen, kRefreshCode);
}

void CatalogueModule::applyFilter()
{
    TqueryParam &state = m_db.DBFKatalogSzkolen->queryParam();
    QComboBox *kind = m_kind;
    QComboBox *organiser = m_organiser;
    // Example: kind with key 5, no organiser and active only ticked give AND RODZAJ=5, an empty
    // slot and AND STATUS="T". Every slot is rewritten each time, so clearing a combo drops its
    // condition.
    state.filters[KindSlot] = showsText(kind) ? "AND RODZAJ=" + QString::number(LookupCombo::key(kind)) : QString();
    state.filters[OrganiserSlot] =
        showsText(organiser) ? "AND ORGANIZATOR=" + QString::number(LookupCombo::key(organiser)) : QString();
    state.filters[StatusSlot] = m_activeOnly->isChecked() ? QStringLiteral("AND STATUS=\"T\"") : QString();
    m_db.reopenBrowse(m_db.DBFKatalogSzkolen, kRefreshCode);
}

bool CatalogueModule::showTraining(qint64 id)
{
    Dataset *ds = m_db.DBFKatalogSzkolen;
    // Zero is refused without reading. Otherwise the browse is reopened and the training is looked
    // up in it by IDSZKOLENIA, and false comes back if either step fails.
    if (id == 0 || !m_db.reopenBrowse(ds, kRefreshCode) || !ds->locate("IDSZKOLENIA", id))
        return false;
    loadCurrent();
    // Read-only only for this showing; the form is made editable again once it closes, so the
    // browse's own add and edit still get an editable form.
    EditWindowMode::setEditable(&m_form, false);
    m_form.execute();
    EditWindowMode::setEditable(&m_form, true);
    return true;
}

std::shared_ptr<CatalogueModule> installCatalogueModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db,
                                                        TfKatalogSzkolen &form)
{
    QWidget *page = host.page("katalogTab");
    QTableView *grid = ModulePage::addGrid(page, "katalogGrid");
    auto *filter = new FilterPanel(page, "katalogFiltr");
    // The panel is put first in the page's layout only when that layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
        box->insertWidget(0, filter);
    auto ops = std::make_shared<CatalogueModule>(db, form, *filter);
    // The lambda holds a shared copy of ops, which keeps the module alive for as long as the
    // panel's connection exists.
    QObject::connect(filter, &FilterPanel::applyRequested, filter, [ops] { ops->applyFilter(); });
    // When the database resets the browse state, the panel's choices are cleared as well.
    QObject::connect(&db, &TmyDataBase::browseStateReset, filter, &FilterPanel::clearChoices);

    BrowseModule m;
    m.name = "catalogue";
    m.page = page;
    m.grid = grid;
    m.dataset = db.DBFKatalogSzkolen;
    m.columns = {{"STATUS", "St", 1},
                 {"SYMBOL", "Symbol", 10},
                 {"SNAZWA", "Nazwa", 40},
                 {"O_RODZAJ", "Rodzaj szkolenia", 18},
                 {"OSOB", "Ile osób", 6},
                 {"CENA", "Cena", 10},
                 {"O_ORGANIZATOR", "Organizator", 24},
                 {"CZASTRWANIA", "Ile trwa?", 14},
                 {"O_RWAZNOSC", "Ile ważne?", 10},
                 {"O_RILEZOBOW", "Okres zobow.", 10},
                 {"KWOTAZOBOW", "Kwota zobow.", 10},
                 {"O_TRENER", "Trener", 18},
                 {"O_OCENA", "Ocena szkolenia", 12},
                 {"SOPIS", "Opis", 30},
                 {"SINNE", "Inne", 20}};
    m.editRight = kEditRight;
    m.lookups = {db.DBFRodzajSzkolenia, db.DBFOrganizatorzy};
    m.focusGrid = false;
    m.holder = &db.DBFUKatalogSzkolen;
    m.keyColumn = "IDSZKOLENIA";
    m.keyParameter = "KEYIDSZKOLENIA";
    m.refreshCode = kRefreshCode;
    m.deleteCode = kDeleteCode;
    m.editWindow = &form;
    m.generatorType = kKeyGenerator;
    m.insertCode = kInsertCode;
    m.updateCode = kUpdateCode;
    m.clearForm = [&form] {
        form.rereadLookups();
        form.setCard({});
    };
    m.loadCurrent = [ops] { ops->loadCurrent(); };
    m.showEditWindow = [&form] { return form.execute(); };
    m.formParams = [&form] { return writeParams(form.card()); };
    m.refresh = [ops] { ops->refresh(); };
    m.sumsCaption = "Sumy dla tabeli Katalog Szkoleń";
    m.sumsSql = TmyDataBase::kCatalogueSumsSql;
    m.sumsTitle = "Wartość szkoleń";
    m.csvFileName = "Katalog szkoleń.csv";
    browse.add(std::move(m));
    return ops;
}
