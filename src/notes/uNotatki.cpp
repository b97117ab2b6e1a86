#include "uNotatki.h"

#include "NoteBook.h"
#include "ui/ForcedClose.h"
#include "ui/FormParts.h"
#include "ui/uMessageBoxes.h"
#include "data/DbMessages.h"
#include "data/ErrorLog.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"
#include "data/TypedDate.h"
#include "data/TmyDataBase.h"
#include "data/fb/Win1250.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The masked field shows "  .  .    " when empty; each separator is
// escaped so that any locale separator stays a literal in the mask.
QString dateMask()
{
    const QString sep = QStringLiteral("\\") + TVtUtilities::dateSeparator();
    return QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("0000; ");
}

}  // namespace

TfNotatki::TfNotatki(NoteBook &notes, QWidget *parent) : QDialog(parent), m_notes(notes)
{
    setObjectName(QStringLiteral("fNotatki"));
    setWindowTitle(QStringLiteral("Notatki"));
    setModal(true);

    title = FormParts::titleLabel(this, QStringLiteral("Edytuj notatki"), QStringLiteral("title"));

    ilosc_n = new QLineEdit(this);
    ilosc_n->setObjectName(QStringLiteral("ilosc_n"));
    ilosc_n->setReadOnly(true);
    ilosc_n->setToolTip(QStringLiteral("Numer edytowanej notatki z listy notatek (od 1 do 30)"));
    ilosc_n->setMaximumWidth(60);

    termin = new QLineEdit(this);
    termin->setObjectName(QStringLiteral("termin"));
    termin->setInputMask(dateMask());
    termin->setToolTip(QStringLiteral(
        "Termin od kiedy notatka nabiera ważności. Po tej dacie program bedzie wyświetlał przypomnienie o notatce"));
    termin->installEventFilter(this);

    DateTimePicker1 = FormParts::datePicker(this, QStringLiteral("DateTimePicker1"));

    notatka = new QPlainTextEdit(this);
    notatka->setObjectName(QStringLiteral("notatka"));
    notatka->installEventFilter(this);

    prev = FormParts::dialogButton(this, QStringLiteral("prev"), QStringLiteral("&<<"), QStringLiteral("Poprzednia notatka z listy notatek"));
    next = FormParts::dialogButton(this, QStringLiteral("next"), QStringLiteral("&>>"), QStringLiteral("Następna notatka z listy notatek"));
    usun = FormParts::dialogButton(this, QStringLiteral("usun"), QStringLiteral("Wyczyść"), QStringLiteral("Czyści bieżącą notatkę"));
    SpeedButton1 = FormParts::dialogButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));

    auto *numberLabel = new QLabel(QStringLiteral("Numer notatki:"), this);
    numberLabel->setBuddy(ilosc_n);
    auto *dateLabel = new QLabel(QStringLiteral("Termin notatki:"), this);
    dateLabel->setBuddy(termin);

    auto *fields = new QGridLayout;
    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(ilosc_n, 0, 1);
    fields->addWidget(dateLabel, 1, 0);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(termin);
    dateRow->addWidget(DateTimePicker1);
    dateRow->addStretch();
    fields->addLayout(dateRow, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(prev);
    buttons->addWidget(next);
    buttons->addWidget(usun);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addWidget(notatka, 1);
    layout->addLayout(buttons);
    resize(460, 340);

    connect(prev, &QPushButton::clicked, this, &TfNotatki::prevClick);
    connect(next, &QPushButton::clicked, this, &TfNotatki::nextClick);
    connect(usun, &QPushButton::clicked, this, &TfNotatki::usunClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TfNotatki::DateTimePicker1Change);
    connect(notatka, &QPlainTextEdit::textChanged, this, &TfNotatki::notatkaChange);
}

void TfNotatki::editNotes()
{
    exec();
    if (TmyDataBase *db = TmyDataBase::instance())
        m_notes.save(*db);
}

void TfNotatki::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfNotatki::FormShow()
{
    // A click on the day already selected changes no date, yet the user
    // means that day; only the calendar's click says so. Connected here, as
    // the picker may have been given another calendar since the last show.
    connect(DateTimePicker1->calendarWidget(), &QCalendarWidget::clicked, this, &TfNotatki::DateTimePicker1Click,
            Qt::UniqueConnection);
    showSlot(1);
    notatka->setFocus();
}

void TfNotatki::done(int result)
{
    // Closing by "&OK", Enter, Escape or the title bar all keep the edits.
    // A closing forced by a signal cannot wait for a correction: the other
    // notes are still written, and the text of a shown note that could not
    // be kept goes to the error log instead of being lost with the window.
    const bool forced = ForcedClose::isRequested(this);
    if (storeShown(forced ? Refusal::Logged : Refusal::Told) || forced)
        QDialog::done(result);
}

bool TfNotatki::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == termin && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            accept();
            return true;
        }
        if ((watched == termin || watched == notatka) && key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfNotatki::storeShown(Refusal refusal)
{
    auto refuse = [&](const QString &why, QWidget *field) {
        if (refusal == Refusal::Logged) {
            ErrorLog::append(QStringLiteral("Notatka %1 nie została zapisana przy zamykaniu programu (%2). Jej treść: %3 %4")
                                 .arg(m_shown)
                                 .arg(why, termin->displayText(), notatka->toPlainText()));
        } else {
            TinfoForm::showInformation(QStringLiteral("Uwaga"), why);
            field->setFocus();
        }
        return false;
    };
    if (NoteBook::isBlank(notatka->toPlainText())) {
        m_notes.clearSlot(m_shown);
        return true;
    }
    // The notebook is written as a whole: one text the database cannot
    // store would keep every note from being saved.
    if (!fb::win1250::holds(notatka->toPlainText()))
        return refuse(DbMessages::unstorableText(), notatka);
    // A date that names no real day (30.02, a half-typed one) is refused as
    // every typed date is: kept blank it would lose what was typed, kept as
    // it stands its reminder would fall on another day.
    if (!TypedDate::number(termin->displayText()))
        return refuse(TypedDate::refusal(QStringLiteral("Termin notatki"), termin->displayText()), termin);
    if (!TVtUtilities::isValidDateText(termin->displayText()))
        termin->setText(TVtUtilities::emptyDateText());
    NoteSlot &s = m_notes.slot(m_shown);
    s.date = termin->displayText();
    s.text = notatka->toPlainText();
    return true;
}

void TfNotatki::showSlot(int number)
{
    m_filling = true;
    m_shown = number;
    const NoteSlot &s = m_notes.slot(number);
    ilosc_n->setText(QString::number(number));
    notatka->setPlainText(s.text);
    if (s.date.isEmpty())
        termin->clear();
    else
        termin->setText(s.date);
    DateTimePicker1->setDate(TVtUtilities::dateTimeOfText(termin->displayText()).date());
    m_filling = false;
}

void TfNotatki::prevClick()
{
    if (!storeShown())
        return;
    showSlot(m_shown == 1 ? NoteBook::SlotCount : m_shown - 1);
}

void TfNotatki::nextClick()
{
    if (!storeShown())
        return;
    showSlot(m_shown == NoteBook::SlotCount ? 1 : m_shown + 1);
}

void TfNotatki::usunClick()
{
    if (TSettings::current().pytajPrzedKasowaniem
        && !TquestionForm::ask(QStringLiteral("Pytanie"), QStringLiteral("Czy usunąć bieżącą notatkę?")))
        return;
    m_filling = true;
    termin->clear();
    notatka->clear();
    m_filling = false;
    m_notes.clearSlot(m_shown);
}

void TfNotatki::DateTimePicker1Change()
{
    if (m_filling)
        return;
    termin->setText(TVtUtilities::dateTextOfDateTime(DateTimePicker1->date().startOfDay()));
}

void TfNotatki::DateTimePicker1Click(QDate date)
{
    if (!m_filling)
        termin->setText(TVtUtilities::dateTextOfDateTime(date.startOfDay()));
}

void TfNotatki::notatkaChange()
{
    // The text column holds 254 characters; longer input is cut where it
    // is typed, not lost in a failed save.
    const QString text = notatka->toPlainText();
    if (text.size() <= NoteBook::MaxTextLength)
        return;
    const QSignalBlocker blocker(notatka);
    notatka->setPlainText(text.left(NoteBook::MaxTextLength));
    QTextCursor cursor = notatka->textCursor();
    cursor.movePosition(QTextCursor::End);
    notatka->setTextCursor(cursor);
}
