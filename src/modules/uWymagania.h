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

// What the requirement form shows and returns: one row of WYMAGANIA
// without its key, and the text of its training.
struct RequirementCard {
    qint64 idSzkolenia = 0;
    QString szkolenie;  // "name (symbol)"
    qint64 ck = 0, stanowisko = 0, kategoria = 0;
    QString inne;
};

// The requirement form ("Definicja szkoleń wymaganych"): a catalogue
// training chosen through the picker, for a cost group, a position and/or a
// grading category. It checks its fields and reports whether it was saved;
// the requirements module fills it and writes.
class TfWymagania : public EditWindow {
    Q_OBJECT
public:
    TfWymagania(TmyDataBase &db, TfBiblioteka &biblioteka, TfSzkoleniaPrompt &picker, QWidget *parent = nullptr);

    // What "Zobacz szczegóły szkolenia" does with the chosen training's key.
    void setDetailsHandler(std::function<void(qint64)> handler) { m_details = std::move(handler); }

    void rereadLookups();
    void setCard(const RequirementCard &card);
    RequirementCard card() const;


    QLabel *tytul, *Label1;
    QComboBox *fCK, *fSTANOWISKO, *fKATEGORIA;
    QLineEdit *fINNE, *fIDSZKOLENIA;
    QPlainTextEdit *fO_IDSZKOLENIA;
    QToolButton *SBDodajSzkolenie, *SBDetaleSzkolenia;
    QToolButton *OpenSlowniki1, *OpenSlowniki2, *OpenSlowniki3;
    QToolButton *SpeedButton2, *SpeedButton3, *SpeedButton7;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBDodajSzkolenieClick();
    void SBDetaleSzkoleniaClick();
    void SBZapiszClick();
    void SBAnulujClick();

protected:
    void prepareShowing() override;

private:
    void warn(const QString &text, QWidget *field);

    TmyDataBase &m_db;
    TfSzkoleniaPrompt &m_picker;
    std::function<void(qint64)> m_details;
};
