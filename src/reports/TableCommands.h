#pragma once

#include <QObject>
#include <memory>

class BrowseModules;
class ModuleHost;
class TfSumy;
class TmyDataBase;

// The two toolbar commands that read a module's list without changing it:
// "do CSV" saves the grid on screen, "Przelicz sumy" counts and sums it.
// Both work for any module from its description alone.
class TableCommands : public QObject {
    Q_OBJECT
public:
    TableCommands(BrowseModules &browse, ModuleHost &host, TmyDataBase &db);
    ~TableCommands() override;

    void exportActive();
    void sumActive();
    TfSumy *sums() const { return m_sums.get(); }

private:
    BrowseModules &m_browse;
    ModuleHost &m_host;
    std::unique_ptr<TfSumy> m_sums;
};
