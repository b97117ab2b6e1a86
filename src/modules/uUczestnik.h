#pragma once

#include "ui/EditWindow.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class Dataset;
class TfBiblioteka;
class TmyDataBase;

// One participant of an organised training: a row of UCZESTNICY as the
// form shows it. Dates are date numbers, 0 for none.
struct ParticipantCard {
    QString nrew;
    qint64 ck = 0;
    double koszt = 0;
    double kwotaZobowiazania = 0;
    int wazneDo = 0;
    int zobowiazanieDo = 0;
    QString inne;
    bool obecny = true;
};

// The participant form ("Uczestnik szkolenia"). It checks its fields and
// reports whether it was saved; the participants list fills it and writes.
class TfUczestnik : public EditWindow {
    Q_OBJECT
public:
    TfUczestnik(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Re-reads the cost groups now and the employees when their list is
    // first opened (or a participant is shown): a large register takes
    // seconds to read.
    void rereadLists();
    void setCard(const ParticipantCard &card);
    ParticipantCard card() const;
    // The training's last day as its form holds it (0: none), against which
    // the dates are checked.
    void setLastDay(int dateNumber) { m_lastDay = dateNumber; }
    // What the details button opens (the catalogue training, read-only).
    void setDetailsHandler(std::function<void()> handler) { m_details = std::move(handler); }


    // KOSZT is a whole number of złoty; saving lets only whole złoty
    // through, so the rounding changes nothing typed.
    static qint64 wholeCost(double cost);

    QLabel *tytul;
    QToolButton *SBDetaleSzkolenia;
    QComboBox *fNREW, *fCK;
    QToolButton *SpeedButton3, *OpenSlowniki2;
    QLineEdit *fKOSZT, *fKWOTAZOBOWIAZANIA, *fWAZNEDO, *fZOBOWIAZANIEDO, *fINNE;
    QDateEdit *DTPWAZNEDO, *DTPZOBOWIAZANIEDO;
    QCheckBox *fOBECNY;
    QToolButton *SpeedButton4, *SpeedButton6;

    void SpeedButton4Click();

protected:
    void prepareShowing() override;

private:
    // Reads the employee list into the participant box.
    void readEmployees();
    void warn(const QString &text, QWidget *field);
    void fNREWChosen();

    TmyDataBase &m_db;
    int m_lastDay = 0;
    std::function<void()> m_details;
};
