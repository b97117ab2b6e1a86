/*
 * Builds a modal options dialog with two tabs, one of check boxes and one of day counts, over a
 * TSettings object that the caller must keep alive for the dialog's life. Each time the program
 * shows the dialog, FormShow copies the settings into the controls and returns to the first tab.
 * The save button (SpeedButton1) copies the controls back, writes the settings file and accepts.
 * The cancel button (SpeedButton2) only rejects. Because the next show reloads every control,
 * edits left by a cancel never reach the settings.
 */
#include "uOpcjeProgramu.h"

#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QCheckBox *makeCheckBox(const QString &caption, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Makes a day-count field: the tooltip carries the hint, the validator admits only digits, and the
// width fits the widest value the validator allows.
QLineEdit *makeNumberField(const QString &name, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setToolTip(hint);
    // Days: four digits are more than ten years. The field takes no more,
    // so what it shows is always what is saved (a longer number would not
    // fit the option); a longer text pasted is refused as a whole.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
    FormParts::fitWidth(field, QStringLiteral("9999"));
    return field;
}

}  // namespace

// m_settings is bound once to the caller's object, and the dialog reads and writes that object in
// place.
TfOpcjeProgramu::TfOpcjeProgramu(TSettings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("fOpcjeProgramu"));
    setWindowTitle(QStringLiteral("Opcje programu"));
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // General page.
    ogolne = new QWidget;
    ogolne->setObjectName(QStringLiteral("ogolne"));
    auto *programLabel = new QLabel(QStringLiteral("Ustawienia programu:"), ogolne);
    PokazujPoradeDnia = makeCheckBox(QStringLiteral("Pokazuj poradę dnia podczas uruchomienia programu"),
                                     QStringLiteral("PokazujPoradeDnia"), ogolne);
    pytajPrzedKasowaniem = makeCheckBox(QStringLiteral("Pytaj przed kasowaniem danych w tabelach"),
                                        QStringLiteral("pytajPrzedKasowaniem"), ogolne);
    pytajPrzedZamknieciem = makeCheckBox(QStringLiteral("Pytaj przed zamknięciem programu"),
                                         QStringLiteral("pytajPrzedZamknieciem"), ogolne);
    auto *generalLayout = new QVBoxLayout(ogolne);
    generalLayout->addWidget(programLabel);
    generalLayout->addWidget(PokazujPoradeDnia);
    generalLayout->addWidget(pytajPrzedKasowaniem);
    generalLayout->addWidget(pytajPrzedZamknieciem);
    generalLayout->addStretch();
    // The page was made without a parent; addTab reparents it into PageControl1, which then owns
    // it.
    PageControl1->addTab(ogolne, QStringLiteral("    Opcje globalne    "));

    // Date checks page.
    SprawdzanieTerminy = new QWidget;
    SprawdzanieTerminy->setObjectName(QStringLiteral("SprawdzanieTerminy"));
    auto *checksLabel = new QLabel(QStringLiteral("Które elementy sprawdzać podczas startu programu?"), SprawdzanieTerminy);
    sprawdzajNotatki = makeCheckBox(QStringLiteral("Sprawdzaj notatki"), QStringLiteral("sprawdzajNotatki"), SprawdzanieTerminy);
    dataPrzed = makeNumberField(QStringLiteral("dataPrzed"), QStringLiteral("Ile dni przed terminem informować "),
                                SprawdzanieTerminy);
    dataPo = makeNumberField(QStringLiteral("dataPo"),
                             QStringLiteral("Ile dni po terminie informować. Wartość 0 oznacza bezterminowo."),
                             SprawdzanieTerminy);
    auto *beforeLabel = new QLabel(QStringLiteral("Ile dni przed terminem informować "), SprawdzanieTerminy);
    beforeLabel->setBuddy(dataPrzed);
    auto *afterLabel = new QLabel(QStringLiteral("Ile dni po terminie informować "), SprawdzanieTerminy);
    afterLabel->setBuddy(dataPo);
    auto *afterNote = new QLabel(QStringLiteral(" Wartość 0 oznacza bezterminowo"), SprawdzanieTerminy);
    // The two day-count rows share a form layout so their labels and fields line up. The second
    // row's field sits in an inner row with the note after it.
    auto *numbers = new QFormLayout;
    numbers->addRow(beforeLabel, dataPrzed);
    auto *afterRow = new QHBoxLayout;
    afterRow->addWidget(dataPo);
    afterRow->addWidget(afterNote);
    afterRow->addStretch();
    numbers->addRow(afterLabel, afterRow);
    // ostrzegajDni sits in its own sentence-like row (label, field, trailing label) below the
    // form, not inside it.
    ostrzegajDni = makeNumberField(QStringLiteral("ostrzegajDni"),
                                   QStringLiteral("Ile dni przed końcem ważności szkolenia lub zobowiązania "
                                                  "ostrzegać przy logowaniu. Wartość 0 wyłącza ostrzeżenia."),
                                   SprawdzanieTerminy);
    auto *warnLabel = new QLabel(QStringLiteral("Ostrzegaj o końcu ważności szkoleń i zobowiązań na"), SprawdzanieTerminy);
    warnLabel->setBuddy(ostrzegajDni);
    auto *warnRow = new QHBoxLayout;
    warnRow->addWidget(warnLabel);
    warnRow->addWidget(ostrzegajDni);
    warnRow->addWidget(new QLabel(QStringLiteral("dni przed"), SprawdzanieTerminy));
    warnRow->addStretch();
    auto *datesLayout = new QVBoxLayout(SprawdzanieTerminy);
    datesLayout->addWidget(checksLabel);
    datesLayout->addWidget(sprawdzajNotatki);
    datesLayout->addLayout(numbers);
    datesLayout->addLayout(warnRow);
    datesLayout->addStretch();
    PageControl1->addTab(SprawdzanieTerminy, QStringLiteral("Sprawdzanie terminów"));

    // SpeedButton1 saves and SpeedButton2 cancels; the '&' in each caption gives the button an Alt
    // shortcut.
    SpeedButton1 = FormParts::dialogButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("  &Zapisz   "));
    SpeedButton2 = FormParts::dialogButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("  &Anuluj   "));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(460, 280);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfOpcjeProgramu::SpeedButton1Click);
    // Cancel goes straight to reject, so no control is read and the settings keep their values.
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// Qt marks a show as spontaneous when the window system causes it, such as restoring a minimized
// window. Only a show started by the program (show or exec) reloads the controls, so a restore
// keeps the user's unsaved edits.
void TfOpcjeProgramu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfOpcjeProgramu::FormShow()
{
    // Every opening starts on the first tab, whichever tab was left open before.
    PageControl1->setCurrentWidget(ogolne);
    PokazujPoradeDnia->setChecked(m_settings.pokazujPoradeDnia);
    pytajPrzedKasowaniem->setChecked(m_settings.pytajPrzedKasowaniem);
    pytajPrzedZamknieciem->setChecked(m_settings.pytajPrzedZamknieciem);
    sprawdzajNotatki->setChecked(m_settings.sprawdzajNotatki);
    // The field names differ from the options: dataPrzed shows dataWsteczna and dataPo shows
    // dataWstecznaMin. SpeedButton1Click writes them back to the same pair.
    dataPrzed->setText(QString::number(m_settings.dataWsteczna));
    dataPo->setText(QString::number(m_settings.dataWstecznaMin));
    ostrzegajDni->setText(QString::number(m_settings.ostrzegajDni));
}

void TfOpcjeProgramu::SpeedButton1Click()
{
    m_settings.pokazujPoradeDnia = PokazujPoradeDnia->isChecked();
    m_settings.pytajPrzedKasowaniem = pytajPrzedKasowaniem->isChecked();
    m_settings.pytajPrzedZamknieciem = pytajPrzedZamknieciem->isChecked();
    m_settings.sprawdzajNotatki = sprawdzajNotatki->isChecked();
    // A field that does not hold a whole number keeps its option.
    bool ok = false;
    // The validator lets in at most four digits, so toInt fails only on an empty field. Clearing
    // dataPrzed and saving keeps the old dataWsteczna, while "0012" saves 12.
    const int before = dataPrzed->text().toInt(&ok);
    if (ok)
        m_settings.dataWsteczna = before;
    const int after = dataPo->text().toInt(&ok);
    if (ok)
        m_settings.dataWstecznaMin = after;
    const int warnDays = ostrzegajDni->text().toInt(&ok);
    if (ok)
        m_settings.ostrzegajDni = warnDays;
    // The options hold for this run either way; the user must know they
    // will be gone at the next start.
    if (!m_settings.writeFull())
        TinfoForm::showInformation("Uwaga", QStringLiteral("Nie udało się zapisać opcji w pliku %1. "
                                                           "Obowiązują do zamknięcia programu.")
                                                .arg(QDir::toNativeSeparators(TSettings::fileName())));
    // The dialog is accepted whatever writeFull returned, so a caller testing the result of exec
    // cannot tell whether the file was written.
    accept();
}
