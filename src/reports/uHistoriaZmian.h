#pragma once

#include "data/ChangeHistory.h"
#include "reports/engine/Report.h"

#include <QDialog>

struct LoginState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TDMRaporty;
class TmyDataBase;

// "Historia zmian": the recorded changes, read only. For one row (Ctrl+H on
// a grid) or, with the filters of date range, user and table, for all rows.
// A reader sees the changes of the tables he may read: every table for
// rights 0 (user management), otherwise those of his read rights; users'
// accounts and rights only with rights 0.
class TfHistoriaZmian : public QDialog {
    Q_OBJECT
public:
    TfHistoriaZmian(TmyDataBase &db, TDMRaporty &reports, QWidget *parent = nullptr);
    ~TfHistoriaZmian() override;

    // The tables whose history the user may read.
    static QStringList readableTables(const LoginState &login);

    // The listing with its filters, showing today's changes first.
    void showList();
    // The history of one row; refused with a message when the user may not
    // read its table.
    void showRow(const ChangeHistory::RowRef &row);
    // Ctrl+H on any grid of the program opens the history of its current
    // row; installed once on the application.
    void watchGrids();

    // Reads the changes the filters ask for; false when refused or failed.
    bool refresh();
    bool print();
    void exportGrid();
    // A database made before the history gets it at login (SchemaUpgrade);
    // a failure is reported in the standard way.
    static void ensureRecording(TmyDataBase &db);

    QLabel *opis;
    QWidget *panelFiltr;
    QLineEdit *filtrOd, *filtrDo;
    QComboBox *filtrUzytkownik, *filtrTabela;
    QPushButton *btnPokaz;
    QTableView *historiaGrid;
    QPushButton *btnDrukuj, *btnZapisz, *btnZamknij;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFilters();
    void showEntries(const ChangeHistory::Listing &listing);
    void openModal();

    TmyDataBase &m_db;
    TDMRaporty &m_reports;
    QStandardItemModel *m_model;
    ReportEngine::Report m_report;
    QList<ChangeHistory::Entry> m_entries;
    qsizetype m_printed = 0;
    std::optional<ChangeHistory::RowRef> m_row;
};
