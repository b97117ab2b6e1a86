#pragma once

#include "ui/BrowseModule.h"

#include <QObject>
#include <memory>

class BrowseModules;
class ParticipantsList;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TfHarmonogram;
class ModuleHost;
class TfSzkoleniaPrompt;
class TfUczestnik;
class TmyDataBase;
struct TrainingRunCard;

// The organised trainings on the "Organizowanie" tab: the grid of
// DBFHarmonogram with its filters and the date filter, and the add, copy
// and edit operations behind the organised-training form. Preview, delete,
// sorting and search are the shared browse mechanism's.
class OrganisedModule {
public:
    OrganisedModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db, TfHarmonogram &form, TfUczestnik &card);
    ~OrganisedModule();

    static TrainingRunCard cardOfCurrentRow(const Dataset *harmonogram);

    // The shared add, after which a new training opens again on its
    // participants tab.
    void add(const BrowseModule &module);
    void clearForm();
    SqlParams formParams() const;
    void loadCurrent();
    void refresh();

    // The kind, organiser and finished filters into their slots, with the
    // date range the fields show; nothing is applied when a date is refused.
    void applyFilter();
    // The two date fields of the main window into the date slot: only
    // trainings wholly inside the range; an empty field is an open bound.
    // A date that names no real day is refused and the list stays as it was.
    void applyDateFilter();

    ParticipantsList &participants() { return *m_participants; }

    // Shows the organised trainings listing only the runs of one catalogue
    // training, every other filter cleared; a label over the list names the
    // training and its button shows all runs again.
    void showRunsOf(qint64 training);
    // Opens the run a participation belongs to on its participants tab,
    // standing on the participant (as a preview when the user may not
    // edit). False, after telling the user, when it cannot be shown.
    bool openParticipant(qint64 participant);
    // The trainings between two date numbers, as the user would set the
    // date filter, on screen.
    void showBetween(int from, int to);
    // Empties the date filter and sets its calendars to today (at login).
    void resetDateFilter();

    // The page, its grid and the date filter row under the pages.
    QWidget *page;
    QTableView *grid;
    QWidget *filtrData;
    QLineEdit *filtrOd, *filtrDo;
    QDateEdit *DTPFiltrOd, *DTPFiltrDo;

    QLabel *filtrHarmonogramSzkolenie;
    QToolButton *SpeedButtonSzkolenie;

    QComboBox *filtrHarmonogramRodzaj, *filtrHarmonogramOrganizator;
    QToolButton *SBHarmonogramFiltruj;
    QCheckBox *filtrHarmonogramStatus;

private:
    void buildFilters();
    void buildDateFilter();
    bool isActive();
    void clearFilters();
    void showTrainingLimit();
    bool showOrganisedPage();
    // The date slot from the two date fields; false, after telling the user
    // and with the focus on the field, when one names no real day: the slot
    // keeps the range applied before.
    bool takeDateRange();

    // Ends the connections of the main window's controls with the module.
    QObject m_guard;
    BrowseModules &m_browse;
    ModuleHost &m_host;
    TmyDataBase &m_db;
    TfHarmonogram &m_form;
    std::unique_ptr<ParticipantsList> m_participants;
    bool m_adding = false;
    // While a refused date is being told: the message takes the focus from
    // the field, and leaving the field must not refuse the same date twice.
    bool m_refusingDate = false;
    qint64 m_participantToShow = 0;
};

// Joins the organised trainings to the browse mechanism; the shell calls it
// once at start.
// The module stays alive with the browse mechanism; the returned handle
// serves the windows that lead to a participant or to a training's runs.
std::shared_ptr<OrganisedModule> installOrganisedModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db,
                                                        TfHarmonogram &form, TfUczestnik &card,
                                                        TfSzkoleniaPrompt &picker);

// At login: makes the database keep "one employee once per training" when
// it does not yet (SchemaUpgrade::ensureParticipantRule) and tells an
// administrator about rows that keep it from doing so.
void ensureParticipantRule(TmyDataBase &db, bool administrator);
