/*
 * Shows due notes one at a time in a modal read-only window. checkReminders asks the notebook for
 * due slots using the current settings and login, showReminders loops over them, and each showNote
 * blocks in exec until it is closed. The slot shown last is remembered, so the delete button
 * clears that slot and saves the notebook at once.
 */
#include "uShowNotatka.h"

#include "NoteBook.h"
#include "ui/FormParts.h"
#include "access/LoginState.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"
#include "data/TmyDataBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfShowNotatka::TfShowNotatka(NoteBook &notes, QWidget *parent) : QDialog(parent), m_notes(notes)
{
    setObjectName(QStringLiteral("fShowNotatka"));
    setWindowTitle(QStringLiteral("Notatka"));
    setModal(true);

    title = FormParts::titleLabel(this, QStringLiteral("Znaleziono notatkę na dziś"), QStringLiteral("title"));

    notatka = new QPlainTextEdit(this);
    notatka->setObjectName(QStringLiteral("notatka"));
    notatka->setReadOnly(true);

    SpeedButton1 = FormParts::dialogButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton3 = FormParts::dialogButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Usuń"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(notatka, 1);
    layout->addLayout(buttons);
    resize(400, 260);

    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfShowNotatka::SpeedButton3Click);
}

void TfShowNotatka::showNote(int slotNumber, const QString &text)
{
    // Stored before exec so SpeedButton3Click knows which slot to clear.
    m_slot = slotNumber;
    notatka->setPlainText(text);
    notatka->setFocus();
    exec();
}

void TfShowNotatka::showReminders(const QList<int> &slotNumbers)
{
    // Each text is read from the notebook just before it is shown.
    for (int number : slotNumbers)
        showNote(number, m_notes.slot(number).text);
}

QList<int> TfShowNotatka::checkReminders(int today)
{
    const QList<int> due = m_notes.dueSlots(today, TSettings::current(), LoginState::current());
    showReminders(due);
    return due;
}

void TfShowNotatka::SpeedButton3Click()
{
    // The question is asked only when the setting calls for confirmation; saving also needs a
    // database instance.
    if (!TSettings::current().pytajPrzedKasowaniem
        || TquestionForm::ask(QStringLiteral("Pytanie"), QStringLiteral("Czy usunąć notatkę?"))) {
        m_notes.clearSlot(m_slot);
        if (TmyDataBase *db = TmyDataBase::instance())
            m_notes.save(*db);
    }
    // The window closes whether or not the note was deleted.
    accept();
}
