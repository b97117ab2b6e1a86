#pragma once

#include "ui/EditWindow.h"
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TfBiblioteka;
class TfSzkoleniaPrompt;
class TmyDataBase;

// One row of PLANSZKOLEN as the form shows and returns it. CK is a
// dictionary reference and IDSZKOLENIA a catalogue key, 0 for none; MIESIAC
// is 0 for no month, else 1 (January) to 12.
struct PlannedTraining {
    qint64 rok = 0;
    int miesiac = 0;
    qint64 ck = 0;
    qint64 idSzkolenia = 0;
    QString szkolenie;  // "NAZWA (SYMBOL)" as shown
    double cena = 0.0;
    QString inne;
};

// "Szkolenie planowane w danym roku": one training planned for a cost group
// in a year. It checks its fields and reports whether it was saved; the
// plan module fills it and writes.
class TfPlanSzkolen : public EditWindow {
    Q_OBJECT
public:
    TfPlanSzkolen(TmyDataBase &db, TfBiblioteka &biblioteka, TfSzkoleniaPrompt &picker, QWidget *parent = nullptr);

    // What "Zobacz szczegóły szkolenia" does with the chosen training's key
    // (the catalogue's read-only view of that training).
    void setDetailsHandler(std::function<void(qint64 id)> handler) { m_details = std::move(handler); }

    void rereadLookups();
    void setPlan(const PlannedTraining &plan);
    PlannedTraining plan() const;


    QLabel *tytul, *Label1;
    QLineEdit *fROK, *fIDSZKOLENIA, *fCENA, *fINNE;
    QComboBox *fMIESIAC, *fCK;
    QPlainTextEdit *fO_IDSZKOLENIA;
    QToolButton *OpenSlowniki1, *SpeedButton2, *SBDodajSzkolenie, *SBDetaleSzkolenia;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBZapiszClick();
    void SBDodajSzkolenieClick();
    void SBDetaleSzkoleniaClick();

protected:
    void prepareShowing() override;

private:
    TmyDataBase &m_db;
    TfSzkoleniaPrompt &m_picker;
    std::function<void(qint64)> m_details;
};
