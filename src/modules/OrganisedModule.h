#pragma once

#include "app/BrowseModule.h"

#include <QObject>
#include <memory>

class BrowseModules;
class ParticipantsList;
class QCheckBox;
class QComboBox;
class QToolButton;
class TfHarmonogram;
class TfMain;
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
    OrganisedModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfHarmonogram &form, TfUczestnik &card);
    ~OrganisedModule();

    static TrainingRunCard cardOfCurrentRow(const Dataset *harmonogram);

    // The shared add, after which a new training opens again on its
    // participants tab.
    void add(const BrowseModule &module);
    void clearForm();
    SqlParams formParams() const;
    void loadCurrent();
    void refresh();

    // The kind, organiser and finished filters into their slots.
    void applyFilter();
    // The two date fields of the main window into the date slot: only
    // trainings wholly inside the range.
    void applyDateFilter();

    ParticipantsList &participants() { return *m_participants; }

    QComboBox *filtrHarmonogramRodzaj, *filtrHarmonogramOrganizator;
    QToolButton *SBHarmonogramFiltruj;
    QCheckBox *filtrHarmonogramStatus;

private:
    void buildFilters();
    bool isActive();

    // Ends the connections of the main window's controls with the module.
    QObject m_guard;
    BrowseModules &m_browse;
    TfMain &m_main;
    TmyDataBase &m_db;
    TfHarmonogram &m_form;
    std::unique_ptr<ParticipantsList> m_participants;
    bool m_adding = false;
};

// Joins the organised trainings to the browse mechanism; the shell calls it
// once at start.
BrowseModule &installOrganisedModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfHarmonogram &form,
                                     TfUczestnik &card, TfSzkoleniaPrompt &picker);

// At login: makes the database keep "one employee once per training" when
// it does not yet (SchemaUpgrade::ensureParticipantRule) and tells an
// administrator about rows that keep it from doing so.
void ensureParticipantRule(TmyDataBase &db, bool administrator);
