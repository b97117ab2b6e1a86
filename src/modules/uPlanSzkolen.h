#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TfBiblioteka;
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

// A training chosen from the catalogue for the form: its key, its
// description and its catalogue price.
struct ChosenTraining {
    qint64 id = 0;
    QString description;
    double price = 0.0;
};

// "Szkolenie planowane w danym roku": one training planned for a cost group
// in a year. It checks its fields and reports whether it was saved; the
// plan module fills it and writes.
class TfPlanSzkolen : public QDialog {
    Q_OBJECT
public:
    TfPlanSzkolen(TmyDataBase &db, TfBiblioteka &biblioteka, QWidget *parent = nullptr);

    // Chooses a training from the catalogue, starting at the given key;
    // nothing when the user chose none.
    using Chooser = std::function<std::optional<ChosenTraining>(qint64 current)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // Shows the catalogue card of the given training.
    void setDetailsViewer(std::function<void(qint64 id)> viewer) { m_details = std::move(viewer); }

    void rereadLookups();
    void setPlan(const PlannedTraining &plan);
    PlannedTraining plan() const;

    bool execute();

    QLabel *tytul, *Label1;
    QLineEdit *fROK, *fIDSZKOLENIA, *fCENA, *fINNE;
    QComboBox *fMIESIAC, *fCK;
    QPlainTextEdit *fO_IDSZKOLENIA;
    QToolButton *OpenSlowniki1, *SpeedButton2, *SBDodajSzkolenie, *SBDetaleSzkolenia;
    QToolButton *SBZapisz, *SBAnuluj;

    void SBZapiszClick();
    void SBAnulujClick();
    void SBDodajSzkolenieClick();
    void SBDetaleSzkoleniaClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void warn(const QString &text, QWidget *field);

    TmyDataBase &m_db;
    Chooser m_chooser;
    std::function<void(qint64)> m_details;
    bool m_saved = false;
};
