#pragma once

#include "data/EmployeeImportData.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>
#include <unordered_map>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressDialog;
class QTableView;
class QToolButton;
class TmyDataBase;

// The loaded sheet with its two status columns: each row one line of the
// file, the titles "Kolumna #n", "Zaimportowano?" and "Uwagi".
class ImportSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows as parsed; every row is padded to the widest one and gets the two
    // status columns. At least one row and one sheet column.
    void setSheet(QList<QStringList> rows);
    int sheetColumns() const { return m_sheetColumns; }
    int statusColumn() const { return m_sheetColumns; }
    int remarkColumn() const { return m_sheetColumns + 1; }

    const QString &cell(int row, int column) const { return m_rows.at(row).at(column); }
    void setStatus(int row, const QString &status, const QString &remark);
    // Announces status changes made since the last call.
    void publishStatus();

    // The titles and every row, as "Zapisz log" writes them.
    QList<QStringList> table() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QStringList> m_rows;
    int m_sheetColumns = 1;
    int m_changedFrom = -1;
    int m_changedTo = -1;
};

// "Import pracowników": employees from a CSV sheet. The user loads a sheet,
// says which sheet column holds which attribute, verifies the rows against
// the database and imports the rows that passed, all in one transaction.
// The window lives for the whole run and keeps its sheet and settings.
class TfImportPracownik : public QDialog {
    Q_OBJECT
public:
    static constexpr int ListCount = 8;

    explicit TfImportPracownik(TmyDataBase &db, QWidget *parent = nullptr);
    ~TfImportPracownik() override;

    // Work on more rows than this shows a progress window (after a moment).
    int progressRows = 500;
    // How long work runs before its progress window shows.
    int progressDelayMs = 400;

    // The steps behind the buttons, after the file dialogs.
    void loadSheet(const QString &fileName);
    void verify();
    void import();
    void saveLog(const QString &fileName);

    ImportSheetModel *sheet() const { return m_sheet; }

    QLabel *tytul;
    QToolButton *SpeedButton2, *zweryfikuj, *rozpocznij, *zapisz, *SpeedButton6;
    QTableView *CSV;
    std::array<QComboBox *, ListCount> cb{};
    QComboBox *separator, *symbolZW;
    QCheckBox *pominPierwszy, *nieCzysc;

    void SpeedButton2Click();
    void zapiszClick();

public slots:
    // Closing asks whether to keep the import configuration.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row {
        ImportedEmployee employee;
        bool passed = false;
    };

    void resetWindow();
    void resetGrid();
    void fillLists(int sheetColumns);
    // Verification needs a sheet of two columns at least and lists built
    // for it.
    bool canVerify() const;
    void settingsChanged();
    void restoreConfiguration();
    bool saveConfiguration();
    int firstDataRow() const;
    bool connected();
    // Verifies one row; the error text, empty when it passed.
    QString verifyRow(int row, Row &out);
    QProgressDialog *startProgress(const QString &label, int rows);
    // Shows how far the work is and takes the user's input; true once
    // "Przerwij" was clicked or the window closed.
    bool stopRequested(QProgressDialog *progress, int done);

    TmyDataBase &m_db;
    EmployeeImportData m_data;
    ImportSheetModel *m_sheet;
    QList<Row> m_rows;
    bool m_loaded = false;
    bool m_errors = false;
    bool m_stopRequested = false;
    // The symbol of a dismissed employee as verifyRow() compares it, read
    // once for a verification.
    QString m_dismissedMark;
    // Dictionary keys as the rows hold them, within one verification.
    std::unordered_map<qint64, QString> m_keyTexts;
};
