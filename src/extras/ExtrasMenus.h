#pragma once

#include "extras/AddonInstaller.h"

#include <QObject>
#include <QString>
#include <memory>

class ModuleHost;
class TmyDataBase;
class TfNews;
class TfAktualizacja;
class TfAbout;

// The help menu's services beyond the tip of the day, and the "Dodatki"
// menu: news, update check, about box, manual, support mail, the add-on
// slots and their installer.
class ExtrasMenus : public QObject {
    Q_OBJECT
public:
    ExtrasMenus(ModuleHost &host, TmyDataBase &db);
    ~ExtrasMenus() override;

    // What anyone but an administrator is told by the archiving tool's
    // menu item and by the tool itself.
    static const QString kArchiveForAdministrators;

    // Where "Pomoc" (F1) looks for the manual.
    static QString manualPath();
    // The command line a slot runs, with "#" of slots 0 and 1 replaced by
    // the maker's tool in the program folder.
    static QString commandOf(int slot);
    static QString fixedToolPath(int slot);

    void openManual();
    void sendSupportMail();
    void runTool(int slot);
    // The archiving tool of the last slot, for an administrator only. An
    // embedded database file can be
    // open in one process only, so the program lets go of it while the tool
    // runs and connects again when the tool ends.
    void runArchiveTool();

    std::unique_ptr<TfNews> news;
    std::unique_ptr<TfAktualizacja> aktualizacja;
    std::unique_ptr<TfAbout> about;
    AddonInstaller installer;

private:
    ModuleHost &m_host;
    TmyDataBase &m_db;
};
