#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class TfBiblioteka;
class TmyDataBase;

// One organised training as its form shows it: a row of HARMONOGRAM.
// Dictionary references and the catalogue key are 0 for none, dates are
// date numbers.
struct TrainingRunCard {
    qint64 idSzkolenia = 0;
    QString opisSzkolenia;
    int dataOd = 0;
    int dataDo = 0;
    double cena = 0;
    qint64 organizator = 0, trener = 0, lokalizacja = 0, ocena = 0;
    QString inne;
    bool zakonczone = false;
};

// The organised-training form ("Organizowanie szkolenia") with its details,
// participants and report tabs. It checks the details and reports whether
// they were saved; the organised-trainings module fills it and writes, and
// the participants list works on its participants tab.
class TfHarmonogram : public QDialog {
    Q_OBJECT
public:
    TfHarmonogram(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Re-reads the organisers, trainers, locations and ratings.
    void rereadLookups();
    void setCard(const TrainingRunCard &card);
    // The details as typed; the price is 0 when it is not a number.
    TrainingRunCard card() const;
    // The catalogue training chosen in the form.
    qint64 trainingKey() const;
    // The training's last day as typed, 0 when it is not a date.
    int lastDay() const;
    // A catalogue training chosen elsewhere (the picker): key, description,
    // price, organiser and trainer.
    void takeTraining(qint64 key, const QString &description, double price, qint64 organizer, qint64 trainer);

    // The participants and report tabs exist only for a saved training.
    void setParticipantsVisible(bool visible);
    // In the read-only preview the participants can only be looked at.
    void setParticipantsReadOnly(bool readOnly);

    bool execute();

    // Hooks of the other windows: choosing a catalogue training, showing
    // its details read-only, printing the training summary.
    std::function<void()> chooseTraining;
    std::function<void(qint64 trainingKey)> showTrainingDetails;
    std::function<void()> printSummary;
    // Exporting the participants grid to a CSV sheet ("uczestnicy.csv").
    std::function<void()> exportParticipants;

    bool detailsChanged = false;
    bool saveRequested = false;
    bool showParticipantsFirst = false;
    bool copyParticipantMode = false;

    QLabel *tytul;
    QToolButton *SBDetaleSzkolenia;
    QTabWidget *PageControl1;
    QWidget *tabSzczegoly, *tabUczestnicy, *tabRaporty;
    // Details.
    QLineEdit *fIDSZKOLENIA;
    QPlainTextEdit *fO_IDSZKOLENIA;
    QToolButton *SBDodajSzkolenie, *SBDetaleSzkolenia2;
    QLineEdit *fDATAOD, *fDATADO, *fCENA, *fINNE;
    QDateEdit *DTPDataOd, *DTPDataDo;
    QComboBox *fORGANIZATOR, *fTRENER, *fLOKALIZACJA, *fOCENA;
    QToolButton *SpeedButton2, *SpeedButton1, *SpeedButton5, *SpeedButton9;
    QToolButton *OpenSlowniki1, *OpenSlowniki2, *OpenSlowniki3, *openSlowniki4;
    QCheckBox *fSTATUS;
    // Participants.
    QTableView *uczestnicyGrid;
    QToolButton *SBPozDodaj, *SBPozEdytuj, *SBPozPodglad, *SBPozUsun, *SBPozKopiuj, *SBPozCsv, *SBPozZalaczniki;
    QMenu *PopupMenu1;
    QAction *PozPodglad1, *PozDodaj1, *PozEdytuj1, *PozUsun1, *PozKopiuj1, *PozZalaczniki1;
    // Report.
    QCheckBox *cbSzczegoly, *cbUczestnicy, *cbSprawdzenie;
    QPushButton *rap2RocznyPlanSzkolen;
    // Bottom.
    QToolButton *SBZapisz, *SpeedButton8;

    void SBZapiszClick();
    void rap2RocznyPlanSzkolenClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void warn(const QString &text, QWidget *field);
    void detailsButtonClick();

    TmyDataBase &m_db;
};
