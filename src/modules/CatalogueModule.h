#pragma once

#include "ui/BrowseModule.h"

#include <memory>

class BrowseModules;
class FilterPanel;
class Dataset;
class QCheckBox;
class QComboBox;
class TfKatalogSzkolen;
class ModuleHost;
class TmyDataBase;
struct TrainingCard;

// The training catalogue on the "katalogTab" page: the grid of
// DBFKatalogSzkolen and its filter, behind the training form.
// the training form. Every command is the shared browse mechanism's; the
// module says how its form is filled and read and how its filter reads.
class CatalogueModule {
public:
    CatalogueModule(TmyDataBase &db, TfKatalogSzkolen &form, FilterPanel &filter);

    static TrainingCard cardOfCurrentRow(const Dataset *catalogue);

    void loadCurrent();
    // Writes the filter panel into the browse state and re-reads.
    void applyFilter();
    bool refresh();
    // The read-only view of one training, as the catalogue with its own
    // filter holds it; nothing when the filter hides it. True when shown.
    bool showTraining(qint64 id);

private:
    TmyDataBase &m_db;
    TfKatalogSzkolen &m_form;
    QComboBox *m_kind, *m_organiser;
    QCheckBox *m_activeOnly;
};

// Joins the catalogue to the browse mechanism; the shell calls it once at
// start. The module stays alive with the browse mechanism; the returned
// handle serves the windows that show a training's details.
std::shared_ptr<CatalogueModule> installCatalogueModule(BrowseModules &browse, ModuleHost &host, TmyDataBase &db,
                                                        TfKatalogSzkolen &form);
