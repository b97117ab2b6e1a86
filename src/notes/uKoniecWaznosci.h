#pragma once

#include "data/TrainingState.h"

#include <QColor>
#include <QDialog>
#include <functional>

class Dataset;
class GridBinder;
class QLabel;
class QPushButton;
class QTableView;
class TDMRaporty;
class TmyDataBase;

// The validities and commitments that end within the warning period or
// have ended since the last login, shown at login and from the start page.
// Ended rows are red, rows still running amber.
class TfKoniecWaznosci : public QDialog {
    Q_OBJECT
public:
    TfKoniecWaznosci(TmyDataBase &db, TDMRaporty &reports, QWidget *parent = nullptr);

    enum class Result { Shown, Empty, Failed };
    // Reads the list of the range and shows it modally when it has rows;
    // a failure is reported in the standard way.
    Result showRange(const TrainingState::Range &range);

    // Background of an ended row and of one that ends soon.
    static QColor endedColour() { return QColor(0xf4, 0xb4, 0xb4); }
    static QColor endingColour() { return QColor(0xff, 0xd5, 0x80); }

    // Double-click or Enter on a row: the participation (IDUCZESTNICY).
    std::function<void(qint64 participant)> openParticipant;

    Dataset *dataset() const { return m_ds; }
    // Lays out the list through the report engine and shows the preview.
    bool print();
    void exportCsv();

    QLabel *opis;
    QTableView *koniecWaznosciGrid;
    QPushButton *btnDrukuj, *btnCsv, *btnZamknij;

private:
    QString periodText() const;

    TmyDataBase &m_db;
    TDMRaporty &m_reports;
    Dataset *m_ds;
    GridBinder *m_binder;
    TrainingState::Range m_range;
};
