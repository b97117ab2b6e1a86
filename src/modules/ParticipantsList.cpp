/*
 * Drives the participant grid on a training run's form. The constructor binds the grid to
 * DBFUczestnicy and connects each toolbar button, popup action, row activation and title click to
 * a command, all with m_guard as context object. read stores the run key and reopens the grid with
 * it. add, copy and edit fill the card from defaults or the current row and hand it to
 * EditWriteFlow, whose write callback runs insertSteps or updateSteps through tryWriteAll; after a
 * successful run the grid is re-read and positioned on the written row. remove, preview,
 * attachments and sortBy act on the current row and re-read with the stored run.
 */
#include "ParticipantsList.h"

#include "ui/EditWindowMode.h"
#include "ui/EditWriteFlow.h"
#include "ui/GridBinder.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TmyDataBase.h"
#include "uHarmonogram.h"
#include "uUczestnik.h"
#include "uZalaczniki.h"

#include <QAction>
#include <QToolButton>

namespace {

// Codes handed, with the read, insert, update, delete and period query, to the data module's calls
// and to EditWriteFlow.
constexpr int kReadCode = 202301;
constexpr int kInsertCode = 202302;
constexpr int kUpdateCode = 202303;
constexpr int kDeleteCode = 202304;
constexpr int kPeriodsCode = 202305;
// Passed to newKey when add draws the key of a new participant.
constexpr int kParticipantKeyType = 2;
// The sqlCode that add and edit take for the employee being listed twice. Their handlers show
// their own message and return true instead of leaving the error to the flow.
constexpr int kDuplicateKey = -803;
const QString kAddDuplicate = QStringLiteral(
    "Wskazany pracownik jest już na liście uczestników. Anuluj operację lub dodaj innego pracownika.");
const QString kEditDuplicate = QStringLiteral(
    "Wskazany pracownik jest już na liście uczestników. Anuluj operację lub podaj innego pracownika.");
// Also the text of the error add builds when newKey fails, and add's handler recognises that error
// by this text.
const QString kNoKey = QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli");

// Parameters shared by insert and update. OBECNY is stored as "T" or a single space, and
// cardOfCurrentRow reads only a trimmed "T" back as present.
SqlParams writeParams(const ParticipantCard &c)
{
    return {{"NREW", c.nrew},
            {"KOSZT", TfUczestnik::wholeCost(c.koszt)},
            {"CK", c.ck},
            {"WAZNEDO", c.wazneDo},
            {"ZOBOWIAZANIEDO", c.zobowiazanieDo},
            {"KWOTAZOBOWIAZANIA", c.kwotaZobowiazania},
            {"INNE", c.inne},
            {"OBECNY", c.obecny ? QStringLiteral("T") : QStringLiteral(" ")}};
}

// A period is the number of months its dictionary entry carries.
int months(const QString &text)
{
    bool ok = false;
    // Text that does not parse gives 0, which defaults takes as no date. For example, " 12 " gives
    // 12, while "" or "abc" gives 0.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// The grid binder gets each column's field, caption and width, plus the popup menu. The
// attachments window is created with the form as its parent.
ParticipantsList::ParticipantsList(TmyDataBase &db, TfHarmonogram &form, TfUczestnik &card)
    : m_db(db), m_form(form), m_card(card), m_files(new TfZalaczniki(db, &form)),
      m_binder(new GridBinder(form.uczestnicyGrid, db.DBFUczestnicy,
                              {{"PRACOWNIK", "Nazwisko uczestnika", 30},
                               {"OBECNY", "Obec.?", 2},
                               {"O_CK", "Grupa kosztów", 16},
                               {"KOSZT", "Koszt", 9},
                               {"WAZNEDO", "Ważne do", 10},
                               {"ZOBOWIAZANIEDO", "Data zobow.", 10},
                               {"KWOTAZOBOWIAZANIA", "Kwota zobow.", 9},
                               {"UINNE", "Inne", 20},
                               {"ZALACZNIKI", "Załączniki", 6}},
                              form.PopupMenu1))
{
    // Every command hands the focus back to the grid: after a card opened
    // with the mouse its keys (Insert, F2, Delete, the arrows) work at once.
    const auto then = [this](void (ParticipantsList::*command)()) {
        // Holds the command as a member pointer. The grid takes the focus only when it is visible,
        // so a command run while the tab is hidden does not move the focus.
        return [this, command] {
            (this->*command)();
            if (m_binder->view()->isVisible())
                m_binder->view()->setFocus(Qt::OtherFocusReason);
        };
    };
    // Each command can be reached both from its speed button and from its popup-menu action, and
    // both run through the same wrapper.
    QObject::connect(form.SBPozDodaj, &QToolButton::clicked, &m_guard, then(&ParticipantsList::add));
    QObject::connect(form.PozDodaj1, &QAction::triggered, &m_guard, then(&ParticipantsList::add));
    QObject::connect(form.SBPozKopiuj, &QToolButton::clicked, &m_guard, then(&ParticipantsList::copy));
    QObject::connect(form.PozKopiuj1, &QAction::triggered, &m_guard, then(&ParticipantsList::copy));
    QObject::connect(form.SBPozEdytuj, &QToolButton::clicked, &m_guard, then(&ParticipantsList::edit));
    QObject::connect(form.PozEdytuj1, &QAction::triggered, &m_guard, then(&ParticipantsList::edit));
    QObject::connect(form.SBPozPodglad, &QToolButton::clicked, &m_guard, then(&ParticipantsList::preview));
    QObject::connect(form.PozPodglad1, &QAction::triggered, &m_guard, then(&ParticipantsList::preview));
    QObject::connect(form.SBPozUsun, &QToolButton::clicked, &m_guard, then(&ParticipantsList::remove));
    QObject::connect(form.PozUsun1, &QAction::triggered, &m_guard, then(&ParticipantsList::remove));
    QObject::connect(form.SBPozZalaczniki, &QToolButton::clicked, &m_guard, then(&ParticipantsList::attachments));
    QObject::connect(form.PozZalaczniki1, &QAction::triggered, &m_guard, then(&ParticipantsList::attachments));
    // Activating a row runs edit. When the edit button is disabled, edit falls back to preview.
    QObject::connect(m_binder, &GridBinder::rowActivated, &m_guard, then(&ParticipantsList::edit));
    QObject::connect(m_binder, &GridBinder::titleClicked, &m_guard,
                     [this](int column, const QString &field) { sortBy(column, field); });
}

// Two of the same employee in one run fail the whole write: the unique
// index holds back a second row being written, and where a database has no
// such index, the writers of the run's participants take the run's lock
// first and so write one after the other, and the count after the write
// sees the row the one before committed.
QList<WriteStep> ParticipantsList::insertSteps(const TmyDataBase &db, const ParticipantCard &card, qint64 key, qint64 training)
{
    // Appends the new key and the run to the shared parameters. The run is written only on insert.
    SqlParams params = writeParams(card);
    params.append({{"IDUCZESTNICY", key}, {"IDHARMONOGRAM", training}});
    // Three steps in order: lock the run, insert the row, then count the rows of this NREW in the
    // run.
    return {{TmyDataBase::kLockTrainingRunSql, {{"IDHARMONOGRAM", training}}, false, -1, true},
            {db.DBFUUczestnicy.insertSql, params},
            {TmyDataBase::kCountParticipantSql, {{"IDHARMONOGRAM", training}, {"NREW", card.nrew}}, false, 1}};
}

// Unlike insertSteps, the run is not among the update parameters, so an edit never moves a
// participant to another run. The run is used here only for the lock and the count, and the row is
// addressed by KEYIDUCZESTNICY.
QList<WriteStep> ParticipantsList::updateSteps(const TmyDataBase &db, const ParticipantCard &card, qint64 key, qint64 training)
{
    SqlParams params = writeParams(card);
    params.append({"KEYIDUCZESTNICY", key});
    return {{TmyDataBase::kLockTrainingRunSql, {{"IDHARMONOGRAM", training}}, false, -1, true},
            {db.DBFUUczestnicy.updateSql, params, true},
            {TmyDataBase::kCountParticipantSql, {{"IDHARMONOGRAM", training}, {"NREW", card.nrew}}, false, 1}};
}

void ParticipantsList::read(qint64 training)
{
    // Stored so that readAndGoTo, remove and sortBy re-read the same run.
    m_training = training;
    // The parameter must be set before the reopen, which reads with it.
    m_db.DBFUczestnicy->setParam("KEYIDHARMONOGRAM", training);
    m_db.reopenBrowse(m_db.DBFUczestnicy, kReadCode);
}

void ParticipantsList::readAndGoTo(qint64 participant)
{
    // Used after each successful write so the grid shows the written values and the cursor lands
    // on that participant.
    read(m_training);
    m_db.gotoRow(m_db.DBFUczestnicy, "IDUCZESTNICY", participant);
}

ParticipantCard ParticipantsList::cardOfCurrentRow() const
{
    const Dataset *ds = m_db.DBFUczestnicy;
    ParticipantCard c;
    c.nrew = ds->text("NREW");
    // The cost group is read from the UCK column and the other text from UINNE, not from CK and
    // INNE.
    c.ck = ds->integer("UCK");
    c.koszt = ds->value("KOSZT").toFloat();
    c.kwotaZobowiazania = ds->value("KWOTAZOBOWIAZANIA").toFloat();
    c.wazneDo = int(ds->integer("WAZNEDO"));
    c.zobowiazanieDo = int(ds->integer("ZOBOWIAZANIEDO"));
    c.inne = ds->text("UINNE");
    c.obecny = ds->text("OBECNY").trimmed() == QLatin1String("T");
    return c;
}

void ParticipantsList::fillCard(const ParticipantCard &card)
{
    // The lists are re-read before the card is set, so the values being set can be found in them.
    m_card.rereadLists();
    m_card.setCard(card);
    // The card receives the training's last day from the form.
    m_card.setLastDay(m_form.lastDay());
}

ParticipantCard ParticipantsList::defaults()
{
    ParticipantCard c;
    const qint64 catalogue = m_form.trainingKey();
    // Without a catalogue training (key 0), the card stays as default-constructed.
    if (catalogue == 0)
        return c;
    // Column 0 holds the commitment amount, column 1 the months of validity, and column 2 the
    // months of commitment. A failed or empty query leaves the card unchanged.
    const auto rows = m_db.helperQuery(TmyDataBase::kTrainingPeriodsSql, {{"IDSZKOLENIA", catalogue}}, kPeriodsCode);
    if (!rows || rows->rowCount() == 0)
        return c;
    c.kwotaZobowiazania = rows->floating(0, 0);
    const int lastDay = m_form.lastDay();
    // With no last day, the amount is still proposed but no dates are.
    if (lastDay <= 0)
        return c;
    // Each date counts from the last day. With "24" in column 1, wazneDo becomes 24 months after
    // it. An empty or unparsable entry leaves the date unset.
    if (const int valid = months(rows->text(0, 1)); valid > 0)
        c.wazneDo = TVtUtilities::addMonths(lastDay, valid);
    if (const int bound = months(rows->text(0, 2)); bound > 0)
        c.zobowiazanieDo = TVtUtilities::addMonths(lastDay, bound);
    return c;
}

void ParticipantsList::copy()
{
    // add reads and clears this flag at once, so only this call copies and the next plain add
    // starts from defaults.
    m_form.copyParticipantMode = true;
    add();
}

void ParticipantsList::add()
{
    const bool copying = m_form.copyParticipantMode;
    // Cleared before the early return below, so a copy with nothing to copy does not leak into the
    // next add.
    m_form.copyParticipantMode = false;
    if (copying) {
        // Nothing to copy from, so no card is shown.
        if (m_db.DBFUczestnicy->isEmpty() || m_db.DBFUczestnicy->eof())
            return;
        fillCard(cardOfCurrentRow());
    } else {
        fillCard(defaults());
    }
    // -1 means no key has been drawn yet. The write callback captures key by reference, so it
    // draws a key only once even if it runs again, and readAndGoTo can use the key afterwards.
    int key = -1;
    // The run is fixed when the card opens.
    const qint64 training = m_training;
    const EditWriteFlow flow{[this] { return m_card.execute(); },
                             [this, &key, training]() -> std::optional<fb::Error> {
                                 if (key == -1)
                                     key = m_db.newKey(kParticipantKeyType);
                                 // A failed draw becomes an error with kNoKey as its message,
                                 // which the handler below picks out.
                                 if (key == -1)
                                     return fb::Error(-901, kNoKey);
                                 return m_db.tryWriteAll(insertSteps(m_db, m_card.card(), key, training));
                             },
                             [this](const fb::Error &error) {
                                 if (error.sqlCode() == kDuplicateKey) {
                                     TinfoForm::showInformation("Uwaga", kAddDuplicate);
                                     return true;
                                 }
                                 // A missing key is reported here only while the connection holds.
                                 // Either way it counts as handled.
                                 if (error.iscCode() == 0 && error.message() == kNoKey) {
                                     // A lost connection has been told by the data module.
                                     if (m_db.isConnected())
                                         m_db.reportError(kNoKey, false, kInsertCode);
                                     return true;
                                 }
                                 // Any other error is left to the flow.
                                 return false;
                             },
                             kInsertCode, &m_card};
    // The grid is re-read only when the flow reports success, and then it is positioned on the new
    // key.
    if (flow.run(m_db))
        readAndGoTo(key);
}

void ParticipantsList::edit()
{
    // A disabled edit button marks the list as read-only, so edit and row activation show the card
    // without writing.
    if (!m_form.SBPozEdytuj->isEnabled()) {
        preview();
        return;
    }
    Dataset *ds = m_db.DBFUczestnicy;
    if (ds->isEmpty() || ds->eof())
        return;
    // The key is taken before the card opens. It addresses the update and the re-read.
    const qint64 key = ds->integer("IDUCZESTNICY");
    const qint64 training = m_training;
    fillCard(cardOfCurrentRow());
    const EditWriteFlow flow{[this] { return m_card.execute(); },
                             [this, key, training]() -> std::optional<fb::Error> {
                                 // The card is read when the write runs, so it carries the values
                                 // the user confirmed.
                                 return m_db.tryWriteAll(updateSteps(m_db, m_card.card(), key, training));
                             },
                             [](const fb::Error &error) {
                                 // Only a duplicate is handled here. There is no key case because
                                 // the row already has a key.
                                 if (error.sqlCode() != kDuplicateKey)
                                     return false;
                                 TinfoForm::showInformation("Uwaga", kEditDuplicate);
                                 return true;
                             },
                             kUpdateCode, &m_card};
    if (flow.run(m_db))
        readAndGoTo(key);
}

void ParticipantsList::preview()
{
    Dataset *ds = m_db.DBFUczestnicy;
    if (ds->isEmpty() || ds->eof())
        return;
    fillCard(cardOfCurrentRow());
    // The card is made read-only for this showing only and editable again afterwards, because add
    // and edit share it. Its result is ignored and nothing is written.
    EditWindowMode::setEditable(&m_card, false);
    m_card.execute();
    EditWindowMode::setEditable(&m_card, true);
}

void ParticipantsList::remove()
{
    Dataset *ds = m_db.DBFUczestnicy;
    if (ds->isEmpty() || ds->eof())
        return;
    // The question is asked only when the pytajPrzedKasowaniem setting is on.
    if (TSettings::current().pytajPrzedKasowaniem
        && !TquestionForm::ask("Pytanie", "Czy na pewno usunąć zaznaczoną pozycję?"))
        return;
    const qint64 key = ds->integer("IDUCZESTNICY");
    // A failed delete is always reported. Only an error meaning the row is already gone still goes
    // on to re-read the list.
    if (auto error = m_db.tryWrite(m_db.DBFUUczestnicy.deleteSql, {{"KEYIDUCZESTNICY", key}}, true)) {
        m_db.reportFailure(*error, kDeleteCode);
        // A row deleted elsewhere leaves the list as well.
        if (!DbMessages::isRowGone(*error))
            return;
    }
    read(m_training);
}

void ParticipantsList::attachments()
{
    Dataset *ds = m_db.DBFUczestnicy;
    if (ds->isEmpty() || ds->eof())
        return;
    const qint64 key = ds->integer("IDUCZESTNICY");
    // The same rule as the participants themselves: only a list that may
    // be edited may have its attachments changed.
    if (m_files->showFor(key, ds->text("PRACOWNIK"), m_form.SBPozEdytuj->isEnabled()))
        readAndGoTo(key);
}

void ParticipantsList::sortBy(int column, const QString &field)
{
    TqueryParam &state = m_db.DBFUczestnicy->queryParam();
    // Clicking the sorted column again flips the direction. A new column keeps the current
    // direction. For example, a second click on KOSZT changes ascending to descending.
    if (state.sortColumn == field)
        state.ascending = !state.ascending;
    state.sortColumn = field;
    read(m_training);
    // The column is highlighted after the re-read.
    m_binder->model()->setHighlightedColumn(column);
}
