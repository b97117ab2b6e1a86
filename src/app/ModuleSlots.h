#pragma once

class TfMain;

// The modules the main window hosts, in the order of the module bar and of
// the "Widok" menu: each one's button, menu item and page. The pages are
// empty frames here (with the sheets and tabs of the pages that have
// them); each module builds its grid, filters and side controls into its
// own page.
namespace ModuleSlots {

void addTo(TfMain &main);

}  // namespace ModuleSlots
