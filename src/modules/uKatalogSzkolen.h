#pragma once

#include "ui/EditWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TfBiblioteka;
class TmyDataBase;

// What the training form shows and returns: one row of SZKOLENIA without
// its key. Dictionary references are 0 for none.
struct TrainingCard {
    QString symbol, nazwa, opis, czasTrwania, inne;
    qint64 rodzaj = 0, organizator = 0, trener = 0, rwaznosc = 0, rilezobow = 0, ocena = 0;
    qint64 minOsob = 0, maxOsob = 0;
    double cena = 0, kwotaZobow = 0;
    bool aktywny = true;
};

// The training form ("Definicja szkolenia"). It checks its fields and
// reports whether it was saved; the catalogue module fills it and writes.
class TfKatalogSzkolen : public EditWindow {
    Q_OBJECT
public:
    TfKatalogSzkolen(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Re-reads the five lookup lists and refills the combo boxes; call
    // before filling the form.
    void rereadLookups();
    void setCard(const TrainingCard &card);
    // The values as checked by a save.
    TrainingCard card() const;


    QLabel *tytul, *Label1;
    QLineEdit *fSYMBOL, *fNAZWA, *fMINOSOB, *fMAXOSOB, *fCZASTRWANIA, *fKWOTAZOBOW, *fCENA, *fINNE;
    QCheckBox *fSTATUS;
    QPlainTextEdit *fOPIS;
    QComboBox *fRODZAJ, *fORGANIZATOR, *fTRENER, *fRWAZNOSC, *fRILEZOBOW, *fOCENA;
    QToolButton *OpenSlowniki1, *OpenSlowniki2, *OpenSlowniki3, *openSlowniki4;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton5, *SpeedButton7, *SpeedButton9;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBZapiszClick();
    void SBAnulujClick();

protected:
    void prepareShowing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool warn(const QString &text, QWidget *field);
    bool checkCount(QLineEdit *field, const QString &notWhole);
    bool checkAmount(QLineEdit *field, const QString &notNumber, const QString &what);

    TmyDataBase &m_db;
};
