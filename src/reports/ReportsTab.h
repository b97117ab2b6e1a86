#pragma once

#include "reports/AdditionalReports.h"
#include "reports/ReportCatalog.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TDMRaporty;
class ModuleHost;
class QTabWidget;
class TmyDataBase;

// The pages of the main window's "Raporty" tab: the filters, sort lists and
// buttons of the eight reports, and the additional reports of raporty.cfg.
class ReportsTab : public QObject {
    Q_OBJECT
public:
    ReportsTab(ModuleHost &host, TmyDataBase &db, TDMRaporty &dm);

    // After every login: sort lists with their first pair, calendars on
    // today, the first sheet on show.
    void resetAfterLogin();
    void showFirstSheet();
    // Activating the tab: the lists behind the filters and raporty.cfg read again.
    void activate();

    // The training picker of the catalogue (key and "NAZWA (SYMBOL)"), and
    // the read-only view of a catalogue training; the catalogue installs them.
    using TrainingPicker = std::function<std::optional<std::pair<qint64, QString>>()>;
    void setTrainingPicker(TrainingPicker picker);
    void setTrainingViewer(std::function<void(qint64 id)> viewer);

    // What the report's controls hold.
    ReportCatalog::Filters filters(ReportCatalog::Id id) const;
    void runReport(ReportCatalog::Id id);
    void openAdditionalReport();
    const AdditionalReports::HandOverServer &handOver() const { return m_handOver; }

    // --- controls, by their component names ------------------------------------
    QTabWidget *RaportyTab;
    QWidget *RaportyTab1, *RaportyTab2, *RaportyTab3, *RaportyTab4, *RaportyTab5, *RaportyTabDodatkowe;
    QLineEdit *rf4DataOd, *rf4DataDo;
    QComboBox *rf1Rodzaj, *rf1Organizator, *sortRap1KatalogSzkolen;
    QCheckBox *rf1TylkoAktywne;
    QLineEdit *rf2Rok;
    QComboBox *rf2CK, *fMIESIAC, *sortRap2RocznyBudzetSzkoleniowy, *sortRap2RocznyPlanSzkolen;
    QComboBox *rf3CK, *rf3Stanowisko, *rf3KatZarzereg, *rf3Pracownik, *sortRap3ZestawienieSzkolenWymaganych,
        *sortRap3ZapotrzebowaniaNaSzkolenia;
    QComboBox *rf4Pracownik, *rf4Rodzaj, *rf4Organizator, *sortRap4ZestawienieSzkolenZorganizowanych,
        *sortRap4ZestawienieSzkolenPracownikow;
    QLineEdit *rf4IDSZKOLENIA, *rf4O_IDSZKOLENIA;
    QToolButton *rf4WybierzSzkolenie, *rf4DetaleSzkolenia, *rf4IDSZKOLENIAClear;
    QDateEdit *rf4DataOdDTP, *rf4DataDoDTP;
    QCheckBox *rf4TylkoZakonczone;
    QComboBox *rf5Pracownik, *sortRap5ZobowiazaniaPracownikow;
    QComboBox *CBraportyPrywatne;
    QPushButton *SpeedButton18, *SpeedButton48;

private:
    void build();
    // The dictionary lists of the report filters and the dataset of each.
    QList<std::pair<Dataset *, QList<QComboBox *>>> lookupLists() const;
    QComboBox *sortList(ReportCatalog::Id id) const;

    ModuleHost &m_host;
    TmyDataBase &m_db;
    TDMRaporty &m_dm;
    TrainingPicker m_picker;
    std::function<void(qint64)> m_viewer;
    AdditionalReports::HandOverServer m_handOver;
    QString m_listRefusal;  // why raporty.cfg was not read at the last activation
};
