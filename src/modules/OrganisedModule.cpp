/*
 * Runs the organised-trainings page. It builds a filter row above the grid and a separate date row
 * under the pages. Their values become SQL fragments in fixed slots of DBFHarmonogram's query
 * state, and reopenBrowse then re-reads the list. installOrganisedModule hands the module to a
 * BrowseModule through lambdas that each hold the shared pointer. Other windows reach it through
 * showRunsOf, openParticipant and showBetween, which set the filters and then open the page
 * through its module button. The m_adding and m_participantToShow flags are set around a shared
 * add or edit and read by loadCurrent during that call. ensureParticipantRule reports, at login,
 * how the participant rule stands.
 */
#include "OrganisedModule.h"

#include "FilterPanel.h"
#include "ParticipantsList.h"
#include "ui/BrowseModules.h"
#include "ui/ModuleWrites.h"
#include "ui/FormFields.h"
#include "ui/FormParts.h"
#include "ui/LookupCombo.h"
#include "ui/ModuleHost.h"
#include "ui/ModulePage.h"
#include "data/TVtUtilities.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/SchemaUpgrade.h"
#include "data/TmyDataBase.h"
#include "uHarmonogram.h"
#include "uSzkoleniaPrompt.h"
#include "uUczestnik.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kEditRight = 8;
constexpr int kRefreshCode = 202150;
constexpr int kInsertCode = 202151;
constexpr int kUpdateCode = 202152;
constexpr int kDeleteCode = 202153;
constexpr int kTrainingKeyType = 8;

// Slots of DBFHarmonogram's filter fragments.
constexpr size_t kTrainingSlot = 0;
constexpr size_t kDateSlot = 1;
constexpr size_t kKindSlot = 2;
constexpr size_t kOrganizerSlot = 3;
constexpr size_t kFinishedSlot = 4;

// LOKALIZACJA goes out as decimal text while the other keys go as numbers. STATUS is "T" for a
// finished run and a single space otherwise, which matches the trimmed comparison in
// cardOfCurrentRow.
SqlParams writeParams(const TrainingRunCard &c)
{
    return {{"IDSZKOLENIA", c.idSzkolenia},
            {"DATAOD", c.dataOd},
            {"DATADO", c.dataDo},
            {"CENA", c.cena},
            {"ORGANIZATOR", c.organizator},
            {"TRENER", c.trener},
            {"LOKALIZACJA", QString::number(c.lokalizacja)},
            {"OCENA", c.ocena},
            {"INNE", c.inne},
            {"STATUS", c.zakonczone ? QStringLiteral("T") : QStringLiteral(" ")}};
}

}  // namespace

OrganisedModule::OrganisedModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfHarmonogram &form,
                                 TfUczestnik &card)
    : m_browse(browse), m_host(host), m_db(db), m_form(form),
      m_participants(std::make_unique<ParticipantsList>(db, form, card))
{
    page = host.page("organizacjaTab");
    grid = ModulePage::addGrid(page, "organizacjaGrid");
    buildFilters();
    buildDateFilter();
    // The lists are re-read by the activation, which runs first.
    QObject::connect(&host, &ModuleHost::moduleRequested, &m_guard, [this](QWidget *shown) {
        if (shown != page)
            return;
        LookupCombo::refill(filtrHarmonogramRodzaj, m_db.DBFRodzajSzkolenia);
        LookupCombo::refill(filtrHarmonogramOrganizator, m_db.DBFOrganizatorzy);
        // A login resets the browse state, the training limit with it.
        if (m_db.DBFHarmonogram->queryParam().filters[kTrainingSlot].isEmpty())
            showTrainingLimit();
    });
    // The text fields and the calendars lead to the same applyDateFilter, which re-reads the list
    // only while this module is the active one.
    auto dateFilter = [this] { applyDateFilter(); };
    for (QLineEdit *e : {filtrOd, filtrDo})
        QObject::connect(e, &QLineEdit::editingFinished, &m_guard, dateFilter);
    FormFields::linkCalendar(DTPFiltrOd, filtrOd);
    FormFields::linkCalendar(DTPFiltrDo, filtrDo);
    // A date picked in a calendar applies the range at once, without waiting for Enter.
    for (QDateEdit *calendar : {DTPFiltrOd, DTPFiltrDo})
        QObject::connect(calendar, &QDateEdit::dateChanged, &m_guard, dateFilter);
    // The participant card's details button opens the training only when a details handler is set
    // and the run has a training chosen, meaning a key other than zero.
    card.setDetailsHandler([this] {
        if (m_form.showTrainingDetails && m_form.trainingKey() != 0)
            m_form.showTrainingDetails(m_form.trainingKey());
    });
}

OrganisedModule::~OrganisedModule() = default;

void OrganisedModule::buildDateFilter()
{
    // A row of its own under the pages, shown with this page only.
    filtrData = new QWidget;
    filtrData->setObjectName("filtrData");
    auto *f = new QHBoxLayout(filtrData);
    f->setContentsMargins(6, 2, 6, 2);
    f->addWidget(new QLabel("Filtr na datę", filtrData));
    const QString dateHint = "Dane z okresu (od-do). Wybór zatwierdź klawiszem ENTER";
    const QString pickHint = "Wybierz datę z kalendarza";
    // Both lambdas capture f and the hints by reference. This is valid only because they are
    // called inside this method.
    auto dateField = [&](const QString &name) {
        auto *e = new QLineEdit(filtrData);
        e->setObjectName(name);
        e->setInputMask(FormFields::dateMask());
        e->setToolTip(dateHint);
        e->setStatusTip(dateHint);
        e->setMaximumWidth(100);
        f->addWidget(e);
        return e;
    };
    auto picker = [&](const QString &name) {
        QDateEdit *d = FormParts::datePicker(filtrData, name, pickHint);
        f->addWidget(d);
        return d;
    };
    filtrOd = dateField("filtrOd");
    DTPFiltrOd = picker("DTPFiltrOd");
    f->addWidget(new QLabel("-", filtrData));
    filtrDo = dateField("filtrDo");
    DTPFiltrDo = picker("DTPFiltrDo");
    f->addStretch(1);
    m_host.addFilterRow(page, filtrData);
}

void OrganisedModule::resetDateFilter()
{
    // Filling the fields with the empty date text leaves both bounds open. Nothing is applied
    // here; the slot changes on the next apply.
    for (QLineEdit *e : {filtrOd, filtrDo})
        e->setText(TVtUtilities::emptyDateText());
    DTPFiltrOd->setDate(QDate::currentDate());
    DTPFiltrDo->setDate(QDate::currentDate());
}

void OrganisedModule::showBetween(int from, int to)
{
    // Emitting editingFinished runs applyDateFilter through the connection made in the
    // constructor. That sets the date slot and re-reads only if this module is already active.
    FormFields::setDateNumber(filtrOd, from);
    FormFields::setDateNumber(filtrDo, to);
    // As leaving the field does: the filter takes both dates.
    emit filtrDo->editingFinished();
    m_host.showPage(page);
}

void OrganisedModule::buildFilters()
{
    QWidget *tab = page;
    // The panel is a child of the tab, so the tab owns it and destroys it with itself.
    auto *panel = new FilterPanel(tab, "organizacjaFiltry");
    filtrHarmonogramRodzaj = panel->addLookup("filtrHarmonogramRodzaj", "Rodzaj", "Rodzaj szkolenia", "SpeedButton5",
                                              "Nie filtruj według rodzaju");
    filtrHarmonogramOrganizator = panel->addLookup("filtrHarmonogramOrganizator", "Organizator",
                                                   "Organizator szkolenia", "SpeedButton6",
                                                   "Nie filtruj według organizatora");
    filtrHarmonogramStatus =
        panel->addCheck("filtrHarmonogramStatus", "Tylko zakończ.", "Pokaż tylko zakończone szkolenia");
    SBHarmonogramFiltruj = panel->addApplyButton("SBHarmonogramFiltruj", "Filtruj poniższą tabelę");
    // This label and its X button are visible only while the list is limited to one training, as
    // decided in showTrainingLimit.
    filtrHarmonogramSzkolenie = new QLabel(panel);
    filtrHarmonogramSzkolenie->setObjectName("filtrHarmonogramSzkolenie");
    panel->addWidget(filtrHarmonogramSzkolenie);
    SpeedButtonSzkolenie = FormParts::flatButton(panel, "SpeedButtonSzkolenie", "X", "Pokaż wszystkie szkolenia");
    panel->addWidget(SpeedButtonSzkolenie);
    showTrainingLimit();
    // The X button drops only the training limit; the kind, organiser, finished and date filters
    // stay as they are.
    QObject::connect(SpeedButtonSzkolenie, &QToolButton::clicked, &m_guard, [this] {
        m_db.DBFHarmonogram->queryParam().filters[kTrainingSlot].clear();
        showTrainingLimit();
        refresh();
    });
    // The page's layout must be a QVBoxLayout. Inserting at index 0 puts the panel above the grid.
    static_cast<QVBoxLayout *>(tab->layout())->insertWidget(0, panel);
    QObject::connect(panel, &FilterPanel::applyRequested, &m_guard, [this] { applyFilter(); });
    // On a browse-state reset the choices are emptied without applying them, and the training
    // label follows the training slot.
    QObject::connect(&m_db, &TmyDataBase::browseStateReset, &m_guard, [this, panel] {
        panel->clearChoices();
        showTrainingLimit();
    });
}

bool OrganisedModule::isActive()
{
    // With no active module this returns false. Otherwise the active module belongs here only if
    // it browses DBFHarmonogram.
    BrowseModule *active = m_browse.activeModule();
    return active && active->dataset == m_db.DBFHarmonogram;
}

void OrganisedModule::refresh() { m_db.reopenBrowse(m_db.DBFHarmonogram, kRefreshCode); }

void OrganisedModule::applyFilter()
{
    // A refused date leaves every slot as it was and skips the re-read.
    if (!takeDateRange())
        return;
    TqueryParam &state = m_db.DBFHarmonogram->queryParam();
    // Each slot is cleared first, so a list that was emptied drops its fragment. For example, a
    // kind whose key is 3 gives "AND RODZAJ=3", and clearing that list later removes the fragment.
    state.filters[kKindSlot].clear();
    state.filters[kOrganizerSlot].clear();
    state.filters[kFinishedSlot].clear();
    // Whether a list counts as empty is tested on its shown text, not on its key.
    if (!filtrHarmonogramRodzaj->currentText().trimmed().isEmpty())
        state.filters[kKindSlot] = QStringLiteral("AND RODZAJ=%1").arg(LookupCombo::key(filtrHarmonogramRodzaj));
    if (!filtrHarmonogramOrganizator->currentText().trimmed().isEmpty())
        state.filters[kOrganizerSlot] =
            QStringLiteral("AND H.ORGANIZATOR=%1").arg(LookupCombo::key(filtrHarmonogramOrganizator));
    if (filtrHarmonogramStatus->isChecked())
        state.filters[kFinishedSlot] = QStringLiteral("AND H.STATUS=\"T\"");
    refresh();
}

void OrganisedModule::applyDateFilter()
{
    // Outside this page the date slot is still updated, so the next read of the list uses the new
    // range.
    if (takeDateRange() && isActive())
        refresh();
}

bool OrganisedModule::takeDateRange()
{
    // While the refusal is shown, the field loses focus and emits editingFinished again. This
    // guard makes that second call return false at once.
    if (m_refusingDate)
        return false;
    const std::pair<QLineEdit *, QString> fields[] = {{filtrOd, QStringLiteral("Filtr na datę (od)")},
                                                      {filtrDo, QStringLiteral("Filtr na datę (do)")}};
    int bounds[2] = {0, 0};
    // The first field that is refused stops the loop before the slot is written, so the range
    // applied before stays.
    for (int i = 0; i < 2; ++i) {
        QString refusal;
        const std::optional<int> number = FormFields::takeDate(fields[i].first, fields[i].second, refusal);
        if (!number) {
            m_refusingDate = true;
            FormParts::warn(refusal, fields[i].first);
            m_refusingDate = false;
            return false;
        }
        bounds[i] = *number;
    }
    // A field read as 0 leaves its bound open. With both fields at 0 the fragment is "AND DATAOD
    // >= 0 AND DATADO<= 99999999", which matches every run.
    const int to = bounds[1] == 0 ? 99999999 : bounds[1];
    m_db.DBFHarmonogram->queryParam().filters[kDateSlot] =
        QStringLiteral("AND DATAOD >= %1 AND DATADO<= %2").arg(bounds[0]).arg(to);
    return true;
}

void OrganisedModule::showTrainingLimit()
{
    // The training label's text is set only by showRunsOf. It is cleared here once the training
    // slot is empty, so stale text cannot come back.
    const bool limited = !m_db.DBFHarmonogram->queryParam().filters[kTrainingSlot].isEmpty();
    if (!limited)
        filtrHarmonogramSzkolenie->clear();
    filtrHarmonogramSzkolenie->setVisible(limited);
    SpeedButtonSzkolenie->setVisible(limited);
}

void OrganisedModule::clearFilters()
{
    // Every slot is cleared, the training slot included. The label and the re-read are left to the
    // callers.
    LookupCombo::clear(filtrHarmonogramRodzaj);
    LookupCombo::clear(filtrHarmonogramOrganizator);
    filtrHarmonogramStatus->setChecked(false);
    filtrOd->clear();
    filtrDo->clear();
    m_db.DBFHarmonogram->queryParam().filters.fill(QString());
}

bool OrganisedModule::showOrganisedPage()
{
    // Only as the user could: the module button follows the rights.
    QToolButton *button = m_host.button("SBOrganizacja");
    // The result is isActive rather than true, so callers learn whether the click really made this
    // module the active one.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return isActive();
}

void OrganisedModule::showRunsOf(qint64 training)
{
    QString title;
    // A failed query (null rows) changes nothing. A training with no title row still limits the
    // list, with an empty title.
    if (const auto rows = m_db.helperQuery(TmyDataBase::kTrainingTitleSql, {{"IDSZKOLENIA", training}}, 202154);
        rows && rows->rowCount() > 0)
        title = rows->text(0, 0);
    else if (!rows)
        return;
    clearFilters();
    // The slot is set after clearFilters, so no other filter can hide the training's runs.
    m_db.DBFHarmonogram->queryParam().filters[kTrainingSlot] = QStringLiteral("AND H.IDSZKOLENIA=%1").arg(training);
    filtrHarmonogramSzkolenie->setText(QStringLiteral("Szkolenie: %1").arg(title));
    showTrainingLimit();
    if (!showOrganisedPage())
        TinfoForm::showInformation("Informacja", "Nie masz uprawnień do przeglądania szkoleń zorganizowanych.");
}

bool OrganisedModule::openParticipant(qint64 participant)
{
    // A failed query returns false without a message to the user.
    const auto rows = m_db.helperQuery(TmyDataBase::kParticipantRunSql, {{"IDUCZESTNICY", participant}}, 202155);
    if (!rows)
        return false;
    if (rows->rowCount() == 0) {
        TinfoForm::showInformation("Informacja", "Tego uczestnika nie ma już na liście żadnego szkolenia.");
        return false;
    }
    // The first column of the first row is the run's key.
    const qint64 run = rows->integer(0, 0);
    if (!showOrganisedPage()) {
        TinfoForm::showInformation("Informacja", "Nie masz uprawnień do przeglądania szkoleń zorganizowanych.");
        return false;
    }
    Dataset *ds = m_db.DBFHarmonogram;
    // The list as it is currently filtered is tried first; only if the run is missing are the
    // filters dropped and the list re-read for a second try.
    m_db.gotoRow(ds, "IDHARMONOGRAM", run);
    if (ds->isEmpty() || ds->eof() || ds->integer("IDHARMONOGRAM") != run) {
        // The filters hide the run: the list shows everything again.
        clearFilters();
        showTrainingLimit();
        refresh();
        m_db.gotoRow(ds, "IDHARMONOGRAM", run);
        if (ds->isEmpty() || ds->eof() || ds->integer("IDHARMONOGRAM") != run) {
            TinfoForm::showInformation("Informacja", "Szkolenia tego uczestnika nie ma już w bazie danych.");
            return false;
        }
    }
    // loadCurrent reads m_participantToShow during the edit. It is reset afterwards so later edits
    // do not jump to this participant.
    m_participantToShow = participant;
    m_form.showParticipantsFirst = true;
    m_browse.edit();
    m_participantToShow = 0;
    return true;
}

TrainingRunCard OrganisedModule::cardOfCurrentRow(const Dataset *ds)
{
    TrainingRunCard c;
    c.idSzkolenia = ds->integer("IDSZKOLENIA");
    c.opisSzkolenia = ds->text("O_IDSZKOLENIA");
    c.dataOd = int(ds->integer("DATAOD"));
    c.dataDo = int(ds->integer("DATADO"));
    c.cena = ds->value("HCENA").toFloat();
    c.organizator = ds->integer("HORGANIZATOR");
    c.trener = ds->integer("HTRENER");
    c.lokalizacja = ds->integer("LOKALIZACJA");
    c.ocena = ds->integer("HOCENA");
    c.inne = ds->text("HINNE");
    c.zakonczone = ds->text("HSTATUS").trimmed() == QLatin1String("T");
    return c;
}

void OrganisedModule::loadCurrent()
{
    m_form.rereadLookups();
    // The participants are read for the current run before the card is set.
    m_participants->read(m_db.DBFHarmonogram->integer("IDHARMONOGRAM"));
    if (m_participantToShow != 0)
        m_db.gotoRow(m_db.DBFUczestnicy, "IDUCZESTNICY", m_participantToShow);
    // While adding, the participants stay hidden, because the run does not exist until it is
    // saved.
    m_form.setParticipantsVisible(!m_adding);
    m_form.setCard(cardOfCurrentRow(m_db.DBFHarmonogram));
}

void OrganisedModule::clearForm()
{
    m_form.rereadLookups();
    m_form.setCard({});
    // Sets the price field to "0" in place of whatever the empty card gave it.
    m_form.fCENA->setText("0");
    m_form.setParticipantsVisible(false);
}

SqlParams OrganisedModule::formParams() const { return writeParams(m_form.card()); }

void OrganisedModule::add(const BrowseModule &module)
{
    Dataset *ds = m_db.DBFHarmonogram;
    // The copy marker is consumed here and reset before the add, so a later plain add is not taken
    // for a copy.
    const bool copy = m_host.copyMarker;
    m_host.copyMarker = false;
    // A new training, a copy too, gets its participants once it is saved.
    m_adding = true;
    bool shown = false;
    const bool written = ModuleWrites::add(m_db, module, copy, &shown);
    m_adding = false;
    // The new training opens again on its participants tab, unless the
    // filters keep it from the list.
    if (!written || !shown || ds->isEmpty() || ds->eof())
        return;
    m_form.showParticipantsFirst = true;
    ModuleWrites::edit(m_db, module);
}

std::shared_ptr<OrganisedModule> installOrganisedModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db,
                                                        TfHarmonogram &form, TfUczestnik &card,
                                                        TfSzkoleniaPrompt &picker)
{
    // The lambdas below each hold this pointer, so the module lives as long as the stored
    // BrowseModule keeps them.
    auto ops = std::make_shared<OrganisedModule>(browse, host, db, form, card);
    BrowseModule m;
    m.name = "organised";
    m.page = ops->page;
    m.grid = ops->grid;
    m.dataset = db.DBFHarmonogram;
    m.columns = {{"HSTATUS", "Zak.?", 1},
                 {"DATAOD", "Data od", 10},
                 {"DATADO", "Data do", 10},
                 {"O_IDSZKOLENIA", "Nazwa szkolenia", 40},
                 {"O_RODZAJ", "Rodzaj szkolenia", 20},
                 {"O_ORGANIZATOR", "Organizator", 20},
                 {"HCENA", "Cena", 9},
                 {"O_TRENER", "Trener", 20},
                 {"O_LOKALIZACJA", "Lokalizacja", 16},
                 {"O_OCENA", "Ocena szkolenia", 12},
                 {"HINNE", "Inne", 30}};
    m.editRight = kEditRight;
    m.lookups = {db.DBFRodzajSzkolenia, db.DBFOrganizatorzy};
    m.focusGrid = false;
    m.holder = &db.DBFUHarmonogram;
    m.keyColumn = "IDHARMONOGRAM";
    m.keyParameter = "KEYIDHARMONOGRAM";
    m.refreshCode = kRefreshCode;
    m.deleteCode = kDeleteCode;
    m.editWindow = &form;
    m.generatorType = kTrainingKeyType;
    m.insertCode = kInsertCode;
    m.updateCode = kUpdateCode;
    m.clearForm = [ops] { ops->clearForm(); };
    m.formParams = [ops] { return ops->formParams(); };
    m.loadCurrent = [ops] { ops->loadCurrent(); };
    // The form is captured by reference, so it must outlive the browse mechanism.
    m.showEditWindow = [&form] { return form.execute(); };
    m.csvFileName = "Organizowanie.csv";
    m.sumsCaption = "Sumy dla tabeli Organizacja Szkoleń";
    // Joined as the list is, so its filter fragments select the same rows.
    m.sumsSql = TmyDataBase::kOrganisedSumsSql;
    m.sumsTitle = "Wartość szkoleń";
    BrowseModule &joined = browse.add(std::move(m));
    // The add handler is set after browse.add because it needs the stored module, not the
    // moved-from m.
    joined.add = [ops, &joined] { ops->add(joined); };
    // The picker opens on the form's current training. Cancelling leaves the form untouched. On
    // accept, the key comes from the picker, and the description, price, organiser and trainer
    // come from DBFSzkoleniaPrompt's current row.
    form.chooseTraining = [&form, &picker, &db] {
        picker.chosenTrainingId = form.trainingKey();
        if (!picker.execute())
            return;
        const Dataset *chosen = db.DBFSzkoleniaPrompt;
        form.takeTraining(picker.chosenTrainingId, TfSzkoleniaPrompt::description(chosen),
                          chosen->value("CENA").toFloat(), chosen->integer("ORGANIZATOR"), chosen->integer("TRENER"));
    };
    return ops;
}

void ensureParticipantRule(TmyDataBase &db, bool administrator)
{
    // There are three outcomes: a failure is logged under its code; the rule being in place, or a
    // user who is not an administrator, ends quietly; otherwise the administrator is told the
    // counts of repeated rows.
    const SchemaUpgrade::ParticipantRule rule = SchemaUpgrade::ensureParticipantRule(db);
    if (rule.failure) {
        // Tried again at the next login; the list still refuses a repeated
        // employee at this workstation.
        TmyDataBase::appendLog(ErrorLog::codedLine(121905, rule.failure->message()));
        return;
    }
    if (rule.indexed || !administrator)
        return;
    QString text = QStringLiteral("Na listach uczestników szkoleń ten sam pracownik jest zapisany więcej niż raz "
                                  "(przypadków: %1).")
                       .arg(rule.repeatedInTrainings);
    // The count of repeats in deleted trainings is added only when it is above zero.
    if (rule.repeatedInDeleted > 0)
        text += QStringLiteral(" %1 z nich dotyczy szkoleń już usuniętych.").arg(rule.repeatedInDeleted);
    text += QStringLiteral(" Program niczego nie usuwa sam. Dopóki powtórzenia pozostają w bazie, dwa stanowiska "
                           "mogą jednocześnie dopisać tego samego pracownika do jednego szkolenia. Usuń "
                           "powtórzone pozycje z list uczestników.");
    TinfoForm::showInformation("Informacja", text);
}
