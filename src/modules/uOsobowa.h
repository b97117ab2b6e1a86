#pragma once

#include "ui/EditWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TfBiblioteka;
class TmyDataBase;

// What the employee card shows and returns: one row of PRACOWNICY. Keys are
// dictionary references, 0 for none.
struct EmployeeCard {
    QString nrew, nazwisko, imie, login, haslo, inne;
    qint64 ck = 0, stanowisko = 0, kategoria = 0;
    bool zwolniony = false;
};

// The employee card ("Kartoteka osobowa"). It checks its fields and reports
// whether it was saved; the employees module fills it and writes.
class TfOsobowa : public EditWindow {
    Q_OBJECT
public:
    TfOsobowa(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Re-reads the three lookup lists and refills the combo boxes; call
    // before filling the card.
    void rereadLookups();
    void setCard(const EmployeeCard &card);
    EmployeeCard card() const;


    QLabel *tytul, *Label1;
    QLineEdit *fNREW, *fNAZWISKO, *fIMIE, *fINNE, *fLOGIN, *fHASLO;
    QCheckBox *fSTATUS;
    QComboBox *fCK, *fSTANOWISKO, *fKATEGORIA;
    QToolButton *OpenSlowniki1, *OpenSlowniki2, *OpenSlowniki3;
    QToolButton *SpeedButton2, *SpeedButton3, *SpeedButton7;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBZapiszClick();
    void SBAnulujClick();

protected:
    void prepareShowing() override;

private:
    void warn(const QString &text, QLineEdit *field);

    TmyDataBase &m_db;
};
