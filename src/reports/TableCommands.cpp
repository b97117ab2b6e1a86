#include "TableCommands.h"

#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "reports/GridExport.h"
#include "reports/uSumy.h"

#include <QToolButton>

TableCommands::TableCommands(BrowseModules &browse, TfMain &main, TmyDataBase &db)
    : m_browse(browse), m_main(main), m_sums(std::make_unique<TfSumy>(db, &main))
{
    connect(main.SBcsv, &QToolButton::clicked, this, &TableCommands::exportActive);
    connect(main.SBSuma, &QToolButton::clicked, this, &TableCommands::sumActive);
}

TableCommands::~TableCommands() = default;

void TableCommands::exportActive()
{
    const BrowseModule *m = m_browse.activeModule();
    if (!m || m->csvFileName.isEmpty() || !m_main.SBcsv->isEnabled())
        return;
    GridExport::exportGrid(&m_main, m->grid, m->csvFileName);
}

void TableCommands::sumActive() { m_sums->showSums(m_browse.activeModule()); }
