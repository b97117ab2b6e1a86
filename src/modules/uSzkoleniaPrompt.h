#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class Dataset;
class GridBinder;
class TmyDataBase;

// The training picker ("Wybierz szkolenie z katalogu szkoleń"): the windows
// that need a catalogue training choose it here. A caller sets
// chosenTrainingId to its current training (0 for none), calls execute(),
// and when trainingChosen is true takes chosenTrainingId and reads what
// else it needs from the current row of the data module's
// DBFSzkoleniaPrompt, which stays on the chosen training.
class TfSzkoleniaPrompt : public QDialog {
    Q_OBJECT
public:
    TfSzkoleniaPrompt(TmyDataBase &db, QWidget *parent = nullptr);

    qint64 chosenTrainingId = 0;
    bool trainingChosen = false;

    // Shows the picker modally; returns trainingChosen. After a choice the
    // current row of DBFSzkoleniaPrompt is the row of chosenTrainingId.
    bool execute();

    // "Name (symbol)" of the current row of DBFSzkoleniaPrompt, as the
    // callers show a chosen training.
    static QString description(const Dataset *trainings);

    // What "Zobacz szczegóły szkolenia" does with the key of the current row
    // (the catalogue's read-only view of that training).
    void setDetailsHandler(std::function<void(qint64)> handler) { m_details = std::move(handler); }

    QLabel *tytul;
    QComboBox *filtrRodzajSzkolenia, *filtrOrganizator;
    QToolButton *SpeedButton1, *SpeedButton2;
    QCheckBox *filtrKatalogStatus;
    QToolButton *SBFiltruj;
    QTableView *szkoleniaGrid;
    QToolButton *SBWybierz, *SpeedButton6, *SBDetaleSzkolenia;

    void applyFilter();
    void SBWybierzClick();
    void SBDetaleSzkoleniaClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void sortBy(int column, const QString &field);
    void positionOnChosen();
    // Whether a filter list losing the focus for that reason is left by the
    // user for another control of the picker.
    bool leavesForAnotherControl(const QComboBox *list, Qt::FocusReason reason) const;
    void standOnChosen();

    TmyDataBase &m_db;
    Dataset *m_trainings;
    GridBinder *m_binder;
    std::function<void(qint64)> m_details;
};
