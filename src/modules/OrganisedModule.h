#pragma once

#include "app/BrowseModule.h"

#include <memory>

class BrowseModules;
class ParticipantsList;
class QCheckBox;
class QComboBox;
class QToolButton;
class TfHarmonogram;
class TfMain;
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

    void add();
    void edit();
    void loadCurrent();
    bool preview();
    void refresh();

    // The kind, organiser and finished filters into their slots.
    void applyFilter();
    // The two date fields of the main window into the date slot: only
    // trainings wholly inside the range.
    void applyDateFilter();

    ParticipantsList &participants() { return *m_participants; }

    QComboBox *filtrHarmonogramRodzaj, *filtrHarmonogramOrganizator;
    QToolButton *SpeedButton5, *SpeedButton6, *SBHarmonogramFiltruj;
    QCheckBox *filtrHarmonogramStatus;

private:
    void buildFilters();
    void refreshAndGoTo(qint64 key);
    void editTraining(bool participantsFirst);
    bool isActive();

    BrowseModules &m_browse;
    TfMain &m_main;
    TmyDataBase &m_db;
    TfHarmonogram &m_form;
    std::unique_ptr<ParticipantsList> m_participants;
};

// Joins the organised trainings to the browse mechanism; the shell calls it
// once at start.
BrowseModule &installOrganisedModule(BrowseModules &browse, TfMain &main, TmyDataBase &db, TfHarmonogram &form,
                                     TfUczestnik &card);
