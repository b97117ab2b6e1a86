#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TSettings;

// The workstation options. Saving takes the controls into the settings of
// the run and writes the settings file at once; cancelling changes nothing.
class TfOpcjeProgramu : public QDialog {
    Q_OBJECT
public:
    explicit TfOpcjeProgramu(TSettings &settings, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *ogolne;
    QWidget *SprawdzanieTerminy;
    QCheckBox *PokazujPoradeDnia;
    QCheckBox *pytajPrzedKasowaniem;
    QCheckBox *pytajPrzedZamknieciem;
    QCheckBox *sprawdzajNotatki;
    QLineEdit *dataPrzed;
    QLineEdit *dataPo;
    QLineEdit *ostrzegajDni;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void SpeedButton1Click();

    TSettings &m_settings;
};
