#include "OrganisedModule.h"

#include "ParticipantsList.h"
#include "app/BrowseModules.h"
#include "app/EditWriteFlow.h"
#include "app/FormFields.h"
#include "app/FormParts.h"
#include "app/LookupCombo.h"
#include "app/uMain.h"
#include "app/uMessageBoxes.h"
#include "data/TmyDataBase.h"
#include "uHarmonogram.h"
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
const QString kNoKey = QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli");

// Slots of DBFHarmonogram's filter fragments.
constexpr size_t kDateSlot = 1;
constexpr size_t kKindSlot = 2;
constexpr size_t kOrganizerSlot = 3;
constexpr size_t kFinishedSlot = 4;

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

// Applies a filter when its control is left or gets Enter while its list
// is closed (an open list takes its keys itself).
class FilterTrigger : public QObject {
public:
    FilterTrigger(QObject *parent, std::function<void()> apply) : QObject(parent), m_apply(std::move(apply)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_apply();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_apply();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

}  // namespace

OrganisedModule::OrganisedModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfHarmonogram &form,
                                 TfUczestnik &card)
    : m_browse(browse), m_main(main), m_db(db), m_form(form),
      m_participants(std::make_unique<ParticipantsList>(db, form, card))
{
    buildFilters();
    // The lists are re-read by the activation, which runs first.
    QObject::connect(&main, &TfMain::moduleRequested, filtrHarmonogramRodzaj, [this](QWidget *page) {
        if (page != m_main.organizacjaTab)
            return;
        LookupCombo::refill(filtrHarmonogramRodzaj, m_db.DBFRodzajSzkolenia);
        LookupCombo::refill(filtrHarmonogramOrganizator, m_db.DBFOrganizatorzy);
    });
    auto dateFilter = [this] { applyDateFilter(); };
    for (QLineEdit *e : {main.filtrOd, main.filtrDo})
        QObject::connect(e, &QLineEdit::editingFinished, filtrHarmonogramRodzaj, dateFilter);
    FormFields::linkCalendar(main.DTPFiltrOd, main.filtrOd, dateFilter);
    FormFields::linkCalendar(main.DTPFiltrDo, main.filtrDo, dateFilter);
    card.setDetailsHandler([this] {
        if (m_form.showTrainingDetails && m_form.trainingKey() != 0)
            m_form.showTrainingDetails(m_form.trainingKey());
    });
}

OrganisedModule::~OrganisedModule() = default;

void OrganisedModule::buildFilters()
{
    QWidget *tab = m_main.organizacjaTab;
    auto *row = new QWidget(tab);
    row->setObjectName("organizacjaFiltry");
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto combo = [&](const QString &name, const QString &label, const QString &hint) {
        auto *c = new QComboBox(row);
        c->setObjectName(name);
        FormParts::setHint(c, hint);
        c->setMinimumWidth(180);
        auto *caption = new QLabel(label, row);
        caption->setBuddy(c);
        l->addWidget(caption);
        l->addWidget(c);
        return c;
    };
    filtrHarmonogramRodzaj = combo("filtrHarmonogramRodzaj", "Rodzaj", "Rodzaj szkolenia");
    SpeedButton5 = FormParts::flatButton(row, "SpeedButton5", "X", "Nie filtruj według rodzaju");
    l->addWidget(SpeedButton5);
    filtrHarmonogramOrganizator = combo("filtrHarmonogramOrganizator", "Organizator", "Organizator szkolenia");
    SpeedButton6 = FormParts::flatButton(row, "SpeedButton6", "X", "Nie filtruj według organizatora");
    l->addWidget(SpeedButton6);
    filtrHarmonogramStatus = new QCheckBox("Tylko zakończ.", row);
    filtrHarmonogramStatus->setObjectName("filtrHarmonogramStatus");
    FormParts::setHint(filtrHarmonogramStatus, "Pokaż tylko zakończone szkolenia");
    l->addWidget(filtrHarmonogramStatus);
    SBHarmonogramFiltruj = FormParts::flatButton(row, "SBHarmonogramFiltruj", "Filtruj", "Filtruj poniższą tabelę");
    l->addWidget(SBHarmonogramFiltruj);
    l->addStretch(1);
    static_cast<QVBoxLayout *>(tab->layout())->insertWidget(0, row);

    auto apply = [this] { applyFilter(); };
    auto *trigger = new FilterTrigger(row, apply);
    for (QWidget *w : std::initializer_list<QWidget *>{filtrHarmonogramRodzaj, filtrHarmonogramOrganizator,
                                                       filtrHarmonogramStatus})
        w->installEventFilter(trigger);
    QObject::connect(filtrHarmonogramRodzaj, &QComboBox::activated, row, apply);
    QObject::connect(filtrHarmonogramOrganizator, &QComboBox::activated, row, apply);
    QObject::connect(filtrHarmonogramStatus, &QCheckBox::clicked, row, apply);
    QObject::connect(SBHarmonogramFiltruj, &QToolButton::clicked, row, apply);
    QObject::connect(SpeedButton5, &QToolButton::clicked, row, [this] {
        LookupCombo::clear(filtrHarmonogramRodzaj);
        applyFilter();
    });
    QObject::connect(SpeedButton6, &QToolButton::clicked, row, [this] {
        LookupCombo::clear(filtrHarmonogramOrganizator);
        applyFilter();
    });
}

bool OrganisedModule::isActive()
{
    BrowseModule *active = m_browse.activeModule();
    return active && active->dataset == m_db.DBFHarmonogram;
}

void OrganisedModule::refresh() { m_db.reopenBrowse(m_db.DBFHarmonogram, kRefreshCode); }

void OrganisedModule::applyFilter()
{
    TqueryParam &state = m_db.DBFHarmonogram->queryParam();
    state.filters[kKindSlot].clear();
    state.filters[kOrganizerSlot].clear();
    state.filters[kFinishedSlot].clear();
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
    const int from = FormFields::dateNumber(m_main.filtrOd);
    int to = FormFields::dateNumber(m_main.filtrDo);
    if (to == 0)
        to = 99999999;
    m_db.DBFHarmonogram->queryParam().filters[kDateSlot] =
        QStringLiteral("AND DATAOD >= %1 AND DATADO<= %2").arg(from).arg(to);
    if (isActive())
        refresh();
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
    m_participants->read(m_db.DBFHarmonogram->integer("IDHARMONOGRAM"));
    m_form.setParticipantsVisible(true);
    m_form.setCard(cardOfCurrentRow(m_db.DBFHarmonogram));
}

bool OrganisedModule::preview()
{
    m_form.setParticipantsReadOnly(true);
    const bool saved = m_form.execute();
    m_form.setParticipantsReadOnly(false);
    return saved;
}

void OrganisedModule::refreshAndGoTo(qint64 key)
{
    if (m_db.reopenBrowse(m_db.DBFHarmonogram, kRefreshCode))
        m_db.gotoRow(m_db.DBFHarmonogram, "IDHARMONOGRAM", key);
}

void OrganisedModule::add()
{
    Dataset *ds = m_db.DBFHarmonogram;
    if (m_main.copyMarker) {
        m_main.copyMarker = false;
        if (ds->isEmpty() || ds->eof())
            return;
        loadCurrent();
    } else {
        m_form.rereadLookups();
        m_form.setCard({});
        m_form.fCENA->setText("0");
    }
    // A new training gets its participants once it is saved.
    m_form.setParticipantsVisible(false);
    int key = -1;
    const EditWriteFlow flow{[this] { return m_form.execute(); },
                             [this, &key]() -> std::optional<fb::Error> {
                                 if (key == -1)
                                     key = m_db.newKey(kTrainingKeyType);
                                 if (key == -1)
                                     return fb::Error(-901, kNoKey);
                                 SqlParams params = writeParams(m_form.card());
                                 params.append({"IDHARMONOGRAM", key});
                                 return m_db.tryWrite(m_db.DBFUHarmonogram.insertSql, params);
                             },
                             [this](const fb::Error &error) {
                                 if (error.iscCode() != 0 || error.message() != kNoKey)
                                     return false;
                                 m_db.reportError(kNoKey, false, kInsertCode);
                                 return true;
                             },
                             kInsertCode};
    if (!flow.run(m_db))
        return;
    refreshAndGoTo(key);
    if (!ds->eof() && ds->integer("IDHARMONOGRAM") == key)
        editTraining(true);
}

void OrganisedModule::edit() { editTraining(false); }

void OrganisedModule::editTraining(bool participantsFirst)
{
    Dataset *ds = m_db.DBFHarmonogram;
    if (ds->isEmpty() || ds->eof())
        return;
    const qint64 key = ds->integer("IDHARMONOGRAM");
    loadCurrent();
    m_form.showParticipantsFirst = participantsFirst;
    const EditWriteFlow flow{[this] { return m_form.execute(); },
                             [this, key]() -> std::optional<fb::Error> {
                                 SqlParams params = writeParams(m_form.card());
                                 params.append({"KEYIDHARMONOGRAM", key});
                                 return m_db.tryWrite(m_db.DBFUHarmonogram.updateSql, params, true);
                             },
                             {},
                             kUpdateCode};
    if (flow.run(m_db))
        refreshAndGoTo(key);
}

BrowseModule &installOrganisedModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfHarmonogram &form,
                                     TfUczestnik &card)
{
    auto ops = std::make_shared<OrganisedModule>(browse, main, db, form, card);
    BrowseModule m;
    m.name = "organised";
    m.page = main.organizacjaTab;
    m.grid = main.organizacjaGrid;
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
    m.add = [ops] { ops->add(); };
    m.edit = [ops] { ops->edit(); };
    m.loadCurrent = [ops] { ops->loadCurrent(); };
    m.showEditWindow = [ops] { return ops->preview(); };
    return browse.add(std::move(m));
}
