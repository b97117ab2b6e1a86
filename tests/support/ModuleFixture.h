#pragma once

#include "ui/BrowseModules.h"
#include "app/uMain.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "support/TestEnvironment.h"

#include <memory>

// The main window over a fresh test database, with the browse mechanism and
// the dictionaries the edit windows pick from. A test opens the database,
// opens the main window, installs its own modules and shows the window;
// closeMainWindow() takes it all down after the test's own windows.
class ModuleFixture {
protected:
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<TfMain> main;
    std::unique_ptr<BrowseModules> browse;
    std::unique_ptr<TfEditBibliotekaAll> editor;
    std::unique_ptr<TfBiblioteka> biblioteka;

    TmyDataBase &db() { return t->db(); }

    // A database made from the program's script, its messages going to the
    // message boxes; false when it could not be made.
    bool openDatabase(bool withDemoData = true);
    void openMainWindow();
    // Shows the main window as the active one; false when it never appears.
    bool showMainWindow();
    void closeMainWindow();
};
