#include "uShowNotatka.h"

#include "NoteBook.h"
#include "access/LoginState.h"
#include "app/uMessageBoxes.h"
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

    title = new QLabel(QStringLiteral("Znaleziono notatkę na dziś"), this);
    title->setObjectName(QStringLiteral("title"));
    QFont headingFont = title->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    title->setFont(headingFont);

    notatka = new QPlainTextEdit(this);
    notatka->setObjectName(QStringLiteral("notatka"));
    notatka->setReadOnly(true);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    SpeedButton3 = new QPushButton(QStringLiteral("Usuń"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setAutoDefault(false);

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
    m_slot = slotNumber;
    notatka->setPlainText(text);
    notatka->setFocus();
    exec();
}

void TfShowNotatka::showReminders(const QList<int> &slotNumbers)
{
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
    if (!TSettings::current().pytajPrzedKasowaniem
        || TquestionForm::ask(QStringLiteral("Pytanie"), QStringLiteral("Czy usunąć notatkę?"))) {
        m_notes.clearSlot(m_slot);
        if (TmyDataBase *db = TmyDataBase::instance())
            m_notes.save(*db);
    }
    accept();
}
