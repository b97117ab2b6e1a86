#pragma once

#include "data/TrainingMatrix.h"

#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QTableView;
class QToolButton;
class QWidget;
class TDMRaporty;
class ModuleHost;
class ReadingPage;
class TmyDataBase;
class TrainingMatrixModel;

// The "Macierz szkoleń" page of the requirements tab: who is covered by
// which required training, under filters by cost group, position, grading
// category and employee. It only reads; a double click leads to the
// participation behind a cell or, for a missing training, to its runs.
class TrainingMatrixPage : public QObject {
    Q_OBJECT
public:
    TrainingMatrixPage(ModuleHost &host, TmyDataBase &db, TDMRaporty &reports);
    ~TrainingMatrixPage() override;

    // Where a double click leads: the participation (UCZESTNICY key) of a
    // cell that has one, the organised runs of a missing training.
    std::function<void(qint64 participant)> openParticipant;
    std::function<void(qint64 trainingId)> showRunsOf;

    // Re-reads the matrix with the filters as set ("Pokaż").
    void showMatrix();
    void printMatrix();
    void exportMatrix();

    // The filters as set; nullopt (after telling the user) when the typed
    // employee number is unknown.
    std::optional<TrainingMatrix::Filter> filter() const;
    // The filters in words, for the print.
    QString filterDescription() const;
    const TrainingMatrixModel &model() const { return *m_model; }

    QWidget *page;
    QComboBox *macierzCK, *macierzStanowisko, *macierzKategoria, *macierzPracownik;
    QCheckBox *macierzZwolnieni;
    QToolButton *macierzPokaz, *macierzDrukuj, *macierzDoCSV;
    QTableView *macierzGrid;
    QLabel *macierzStan;
    QWidget *macierzLegenda;

private:
    void build();
    void pageShown();
    void rereadLists();
    // Re-reads the matrix when the filters differ from those it was read
    // with (or always, when forced).
    void apply(bool force);
    // Reads the matrix with these filters and shows it.
    void read(const TrainingMatrix::Filter &f);
    void cellDoubleClicked(const QModelIndex &index);
    void updateLegend();

    ModuleHost &m_host;
    TmyDataBase &m_db;
    TDMRaporty &m_reports;
    TrainingMatrixModel *m_model;
    bool m_read = false;
    // Something was written since the matrix was read: it is read again,
    // with the filters it shows, when its page is shown next.
    ReadingPage *m_watch = nullptr;  // a child of this
    TrainingMatrix::Filter m_shownFilter;
    QList<QLabel *> m_legend;
};
