#pragma once

#include "app/uMain.h"
#include "data/TmyDataBase.h"
#include "modules/uBiblioteka.h"
#include "modules/uEditBibliotekaAll.h"
#include "modules/uOsobowa.h"
#include "ui/BrowseModules.h"

#include <QString>

namespace bench {

// The windows the window benchmarks measure in: the main window over the
// benchmark's database, the dictionaries, the employee card and the browse
// mechanism, with every right granted. The modules are the benchmark's to
// install.
struct Windows {
    TfMain main{QStringList{"bench", "ENABLEMULTIRUN"}};
    TmyDataBase db;
    TfEditBibliotekaAll editBiblioteka;
    TfBiblioteka biblioteka{db, editBiblioteka};
    TfOsobowa card{db, biblioteka};
    BrowseModules browse;

    Windows();
    // Connects to the database at `location`; false when it cannot.
    bool open(const QString &location);
};

}  // namespace bench
