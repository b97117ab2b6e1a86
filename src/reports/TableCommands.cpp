/*
 * Wires the host's CSV and sums buttons to handlers that act on whichever module is active at
 * click time; the sums window is created once here and lives as long as this object.
 */
#include "TableCommands.h"

#include "ui/BrowseModules.h"
#include "ui/ModuleHost.h"
#include "reports/GridExport.h"
#include "reports/uSumy.h"

#include <QToolButton>

TableCommands::TableCommands(BrowseModules &browse, ModuleHost &host, TmyDataBase &db)
    : m_browse(browse), m_host(host), m_sums(std::make_unique<TfSumy>(db, host.window()))
{
    connect(host.commands().csv, &QToolButton::clicked, this, &TableCommands::exportActive);
    connect(host.commands().sums, &QToolButton::clicked, this, &TableCommands::sumActive);
}

TableCommands::~TableCommands() = default;

void TableCommands::exportActive()
{
    const BrowseModule *m = m_browse.activeModule();
    // Returns without a word when no module is active, when the module names no CSV file, or when
    // the button is disabled, so a direct call obeys the button state too.
    if (!m || m->csvFileName.isEmpty() || !m_host.commands().csv->isEnabled())
        return;
    GridExport::exportGrid(m_host.window(), m->grid, m->csvFileName);
}

// The active module may be null; it is passed on as it is.
void TableCommands::sumActive() { m_sums->showSums(m_browse.activeModule()); }
