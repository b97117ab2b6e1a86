#include "uSzkoleniaPrompt.h"

#include "ui/FormParts.h"
#include "ui/GridBinder.h"
#include "ui/LookupCombo.h"
#include "data/TmyDataBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshCode = 231740;
enum Slot { KindSlot = 0, OrganiserSlot = 1, StatusSlot = 2 };

bool showsText(const QComboBox *combo) { return !combo->currentText().trimmed().isEmpty(); }


}  // namespace

TfSzkoleniaPrompt::TfSzkoleniaPrompt(TmyDataBase &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_trainings(db.DBFSzkoleniaPrompt)
{
    setObjectName("fSzkoleniaPrompt");
    setWindowTitle("Wybierz szkolenie z katalogu szkoleń");
    setModal(true);
    resize(820, 520);

    auto *layout = new QVBoxLayout(this);
    tytul = FormParts::titleLabel(this, "Katalog szkoleń");
    layout->addWidget(tytul);

    filtrRodzajSzkolenia = FormParts::lookupList(this, "filtrRodzajSzkolenia", "Rodzaj szkolenia", 220);
    filtrOrganizator = FormParts::lookupList(this, "filtrOrganizator", "Organizator", 220);
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "X", "Nie wskazuj żadnego rodzaju");
    SpeedButton1 = FormParts::flatButton(this, "SpeedButton1", "X", "Nie wskazuj żadnego organizatora");
    filtrKatalogStatus = new QCheckBox("Tylko aktywne", this);
    filtrKatalogStatus->setObjectName("filtrKatalogStatus");
    FormParts::setHint(filtrKatalogStatus, "Pokaż tylko aktywne szkolenia");
    SBFiltruj = FormParts::flatButton(this, "SBFiltruj", "&Szukaj", "Szukaj szkoleń wg podanego filtra", 80);

    auto *filters = new QGridLayout;
    auto *kindLabel = new QLabel("Rodzaj szkolenia", this);
    kindLabel->setBuddy(filtrRodzajSzkolenia);
    auto *organiserLabel = new QLabel("Organizator", this);
    organiserLabel->setBuddy(filtrOrganizator);
    filters->addWidget(kindLabel, 0, 0);
    filters->addWidget(filtrRodzajSzkolenia, 0, 1);
    filters->addWidget(SpeedButton2, 0, 2);
    filters->addWidget(organiserLabel, 1, 0);
    filters->addWidget(filtrOrganizator, 1, 1);
    filters->addWidget(SpeedButton1, 1, 2);
    filters->addWidget(filtrKatalogStatus, 0, 3);
    filters->addWidget(SBFiltruj, 1, 3);
    filters->setColumnStretch(4, 1);
    layout->addLayout(filters);

    szkoleniaGrid = new QTableView(this);
    szkoleniaGrid->setObjectName("szkoleniaGrid");
    m_binder = new GridBinder(szkoleniaGrid, m_trainings,
                              {{"STATUS", "Akt", 1},
                               {"NAZWA", "Nazwa szkolenia", 40},
                               {"SYMBOL", "Symbol", 10},
                               {"O_RODZAJ", "Rodzaj szkolenia", 18},
                               {"O_ORGANIZATOR", "Organizator", 18},
                               {"O_OCENA", "Ocena szkolenia", 12},
                               {"CENA", "Cena", 10}});
    layout->addWidget(szkoleniaGrid, 1);

    auto *buttons = new QHBoxLayout;
    SBDetaleSzkolenia = FormParts::flatButton(this, "SBDetaleSzkolenia", "Szczegóły", "Zobacz szczegóły szkolenia");
    SBWybierz = FormParts::flatButton(this, "SBWybierz", "&Wybierz", "Wybierz kontrahenta", 90);
    SpeedButton6 = FormParts::flatButton(this, "SpeedButton6", "&Anuluj", "Anuluj zmiany", 90);
    buttons->addWidget(SBDetaleSzkolenia);
    buttons->addStretch();
    buttons->addWidget(SBWybierz);
    buttons->addWidget(SpeedButton6);
    layout->addLayout(buttons);

    for (QToolButton *b : {SpeedButton1, SpeedButton2})
        b->setFocusPolicy(Qt::NoFocus);

    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        LookupCombo::clear(filtrRodzajSzkolenia);
        applyFilter();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        LookupCombo::clear(filtrOrganizator);
        applyFilter();
    });
    for (QComboBox *c : {filtrRodzajSzkolenia, filtrOrganizator}) {
        connect(c, &QComboBox::activated, this, [this] { applyFilter(); });
        c->installEventFilter(this);
    }
    connect(filtrKatalogStatus, &QCheckBox::clicked, this, [this] { applyFilter(); });
    connect(SBFiltruj, &QToolButton::clicked, this, [this] { applyFilter(); });
    connect(SBWybierz, &QToolButton::clicked, this, [this] { SBWybierzClick(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { reject(); });
    connect(SBDetaleSzkolenia, &QToolButton::clicked, this, [this] { SBDetaleSzkoleniaClick(); });
    connect(m_binder, &GridBinder::rowActivated, this, [this] { SBWybierzClick(); });
    connect(m_binder, &GridBinder::titleClicked, this, [this](int column, const QString &field) { sortBy(column, field); });
}

QString TfSzkoleniaPrompt::description(const Dataset *trainings)
{
    return trainings->text("NAZWA") + " (" + trainings->text("SYMBOL") + ")";
}

bool TfSzkoleniaPrompt::execute()
{
    // The filter lists are read anew, keeping what the user chose last time
    // as long as those entries still exist.
    m_db.reopen(m_db.DBFRodzajSzkolenia);
    m_db.reopen(m_db.DBFOrganizatorzy);
    LookupCombo::refill(filtrRodzajSzkolenia, m_db.DBFRodzajSzkolenia);
    LookupCombo::refill(filtrOrganizator, m_db.DBFOrganizatorzy);
    for (QComboBox *c : {filtrRodzajSzkolenia, filtrOrganizator})
        if (c->currentIndex() < 0)
            LookupCombo::clear(c);
    trainingChosen = false;
    applyFilter();
    positionOnChosen();
    szkoleniaGrid->setFocus();
    exec();
    return trainingChosen;
}

void TfSzkoleniaPrompt::positionOnChosen()
{
    m_trainings->suspendUpdates();
    if (!m_trainings->locate("IDSZKOLENIA", chosenTrainingId) && !m_trainings->isEmpty())
        m_trainings->setCurrentRow(m_trainings->rowCount() - 1);
    m_trainings->resumeUpdates();
}

void TfSzkoleniaPrompt::applyFilter()
{
    TqueryParam &state = m_trainings->queryParam();
    state.filters[KindSlot] = showsText(filtrRodzajSzkolenia)
                                  ? " AND RODZAJ=" + QString::number(LookupCombo::key(filtrRodzajSzkolenia))
                                  : QString();
    state.filters[OrganiserSlot] = showsText(filtrOrganizator)
                                       ? " AND ORGANIZATOR=" + QString::number(LookupCombo::key(filtrOrganizator))
                                       : QString();
    state.filters[StatusSlot] = filtrKatalogStatus->isChecked() ? QStringLiteral(" AND STATUS=\"T\"") : QString();
    m_db.reopenBrowse(m_trainings, kRefreshCode);
}

void TfSzkoleniaPrompt::sortBy(int column, const QString &field)
{
    TqueryParam &state = m_trainings->queryParam();
    if (state.sortColumn == field)
        state.ascending = !state.ascending;
    state.sortColumn = field;
    m_db.reopenBrowse(m_trainings, kRefreshCode);
    m_binder->model()->setHighlightedColumn(column);
}

void TfSzkoleniaPrompt::SBWybierzClick()
{
    if (m_trainings->isEmpty() || m_trainings->eof())
        return;
    chosenTrainingId = m_trainings->integer("IDSZKOLENIA");
    trainingChosen = true;
    accept();
}

void TfSzkoleniaPrompt::SBDetaleSzkoleniaClick()
{
    if (m_trainings->isEmpty() || m_trainings->eof() || !m_details)
        return;
    m_details(m_trainings->integer("IDSZKOLENIA"));
}

bool TfSzkoleniaPrompt::eventFilter(QObject *watched, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(watched);
    if (combo && isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            if (leavesForAnotherControl(combo, static_cast<QFocusEvent *>(event)->reason()))
                applyFilter();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applyFilter();
                return true;
            }
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfSzkoleniaPrompt::leavesForAnotherControl(const QComboBox *list, Qt::FocusReason reason) const
{
    // Only the user moving on to another control of the picker leaves a
    // list. Its own popup, the picker closing or another window opening
    // (the details) take the focus away without the user leaving: applying
    // the list then would read the trainings again and put the cursor on
    // the first row, under the row being chosen or looked at.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible())
        return false;
    // The focus is already on its way to the next control when the list
    // hears it has lost it.
    const QWidget *next = QApplication::focusWidget();
    return next && next != list && next->window() == this;
}

void TfSzkoleniaPrompt::standOnChosen()
{
    // The callers read the chosen training's columns from the current row:
    // it must be the row of the returned key whatever happened to the list
    // while the window closed.
    if (!m_trainings->eof() && m_trainings->integer("IDSZKOLENIA") == chosenTrainingId)
        return;
    if (m_trainings->locate("IDSZKOLENIA", chosenTrainingId))
        return;
    // Read again without the filter slots, which are empty by now.
    if (m_db.reopenBrowse(m_trainings, kRefreshCode) && m_trainings->locate("IDSZKOLENIA", chosenTrainingId))
        return;
    // The training is gone from the catalogue meanwhile: nothing is chosen.
    trainingChosen = false;
}

void TfSzkoleniaPrompt::done(int result)
{
    // The slots are emptied, the lists keep their choice: the next opening
    // applies them again. The dataset stays on its row for the caller.
    QDialog::done(result);
    m_trainings->queryParam().filters.fill(QString());
    if (trainingChosen)
        standOnChosen();
}
