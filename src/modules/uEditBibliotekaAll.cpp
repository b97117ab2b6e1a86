/*
 * Provides a modal dialog with one visible text field and one hidden field for the additional
 * value. execute fills the caption, label and values, runs exec and returns m_saved. showEvent
 * resets m_saved, and only the save path sets it. Enter in the text field is routed to the save
 * path through the event filter. The caller reads opis and dodatkowe afterwards, whether or not
 * the dialog was saved.
 */
#include "uEditBibliotekaAll.h"

#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/TVtUtilities.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// What the user may type; the column itself holds 255 characters.
constexpr int kTypingLimit = 100;
}

TfEditBibliotekaAll::TfEditBibliotekaAll(QWidget *parent) : QDialog(parent)
{
    setObjectName("fEditBibliotekaAll");
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    LOpisPola1 = new QLabel(this);
    LOpisPola1->setObjectName("LOpisPola1");
    FOpis = new QLineEdit(this);
    FOpis->setObjectName("FOpis");
    // Only the starting limit; execute sets the limit again for each entry.
    FOpis->setMaxLength(kTypingLimit);
    FOpis->setMinimumWidth(380);
    LOpisPola1->setBuddy(FOpis);
    layout->addWidget(LOpisPola1);
    layout->addWidget(FOpis);

    // DODATKOWE travels through the dialog unseen: only the fixed periods
    // give it a meaning, and those are not edited here.
    LOpisPola2 = new QLabel(this);
    LOpisPola2->setObjectName("LOpisPola2");
    FUzup1 = new QLineEdit(this);
    FUzup1->setObjectName("FUzup1");
    // The hidden value is limited to 20 characters.
    FUzup1->setMaxLength(20);
    LOpisPola2->hide();
    FUzup1->hide();
    layout->addWidget(LOpisPola2);
    layout->addWidget(FUzup1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SpeedButton1 = FormParts::flatButton(this, "SpeedButton1", "&Zapisz", "Zapisz zmiany", 90);
    SpeedButton2 = FormParts::flatButton(this, "SpeedButton2", "&Anuluj", "Anuluj zmiany", 90);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfEditBibliotekaAll::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfEditBibliotekaAll::SpeedButton2Click);
    FOpis->installEventFilter(this);
}

bool TfEditBibliotekaAll::execute(const QString &caption, const QString &label, const QString &opis,
                                  const QString &dodatkowe)
{
    setWindowTitle(caption);
    LOpisPola1->setText(label);
    LOpisPola2->clear();
    // Other programs and the import may have stored a longer text; the
    // limit grows to it for this entry, so saving never cuts it.
    FOpis->setMaxLength(qMax(kTypingLimit, int(opis.size())));
    // The text is set after the limit is raised, because QLineEdit cuts a text longer than its
    // maximum length. A stored 140-character text raises the limit to 140, while a 30-character
    // text leaves it at 100.
    FOpis->setText(opis);
    FUzup1->setText(dodatkowe);
    exec();
    // Reset in showEvent, so closing with Esc or Anuluj returns false.
    return m_saved;
}

// Returned untrimmed, even after a refused or cancelled showing.
QString TfEditBibliotekaAll::opis() const { return FOpis->text(); }
QString TfEditBibliotekaAll::dodatkowe() const { return FUzup1->text(); }

void TfEditBibliotekaAll::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_saved = false;
    // All text is selected, so typing replaces the old text.
    FOpis->setFocus();
    FOpis->selectAll();
}

bool TfEditBibliotekaAll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FOpis && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter takes the save path and is consumed, so it goes no further than this filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfEditBibliotekaAll::SpeedButton1Click()
{
    // A text of zero trimmed length is refused; the dialog stays open with the focus back on the
    // field.
    if (TVtUtilities::trimmedLength(FOpis->text()) == 0) {
        TinfoForm::showInformation("Uwaga", "Nie wypełniono pola");
        FOpis->setFocus();
        return;
    }
    m_saved = true;
    accept();
}

// Leaves m_saved false, so execute reports no save.
void TfEditBibliotekaAll::SpeedButton2Click() { reject(); }
