/*
 * A modal tip-of-the-day window: the constructor builds the layout and reads the tips file once
 * into m_tips. Each opening shows one random tip through showEvent, and "&Następna porada >>"
 * draws another. Before exec() the check box "Nie pokazuj tego więcej" shows the inverse of
 * settings.pokazujPoradeDnia, and afterwards it is written back, so the shell only picks
 * showAtStart or showFromMenu.
 */
#include "uPoradaDnia.h"

#include "TipsFile.h"

#include "ui/FormParts.h"
#include "data/ErrorLog.h"
#include "data/SafeFile.h"
#include "data/TSettings.h"
#include "data/TVtUtilities.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QVBoxLayout>

const QString TfPoradaDnia::kInitialText = QStringLiteral(
    "Możesz przewidzieć przyszłe wydatki wykorzystując do tego celu funkcję 'Prognoza'. Dzięki niej dowiesz się ile "
    "pieniędzy wydasz na poszczególne grupy wydatków");
const QString TfPoradaDnia::kTipsFileName = QStringLiteral("porady.dat");

// Seeded once from the clock: reseeding on every press from a millisecond
// clock would repeat the same draws when the button is pressed quickly.
TfPoradaDnia::TfPoradaDnia(QWidget *parent)
    : QDialog(parent), m_random(quint32(QDateTime::currentMSecsSinceEpoch() ^ quintptr(this)))
{
    setObjectName(QStringLiteral("fPoradaDnia"));
    setWindowTitle(QStringLiteral("Porada dnia"));
    setModal(true);

    heading = FormParts::titleLabel(this, QStringLiteral("Czy wiesz, że..."), QStringLiteral("heading"));

    porada = new QLabel(kInitialText, this);
    porada->setObjectName(QStringLiteral("porada"));
    porada->setWordWrap(true);
    porada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    porada->setMinimumHeight(90);

    niePokazuj = new QCheckBox(QStringLiteral("Nie pokazuj tego więcej"), this);
    niePokazuj->setObjectName(QStringLiteral("niePokazuj"));
    SpeedButton1 = FormParts::dialogButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&Następna porada >>"));
    SpeedButton51 = FormParts::dialogButton(this, QStringLiteral("SpeedButton51"), QStringLiteral("&OK"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(niePokazuj);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton51);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(porada, 1);
    layout->addLayout(buttons);
    resize(480, 240);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfPoradaDnia::showTip);
    connect(SpeedButton51, &QPushButton::clicked, this, &QDialog::accept);

    // Read at construction only; the label shows kInitialText until the first tip is drawn.
    m_tips = readTips(TVtUtilities::dataDirectory() + QLatin1Char('/') + kTipsFileName);
}

QStringList TfPoradaDnia::readTips(const QString &filePath)
{
    QString damage;
    const QStringList tips = TipsFile::read(filePath, &damage);
    // The window then shows its built-in tip; the administrator learns why.
    if (!damage.isEmpty())
        ErrorLog::append(damage);
    return tips;
}

bool TfPoradaDnia::niePokazujChecked() const { return niePokazuj->isChecked(); }

void TfPoradaDnia::setNiePokazuj(bool checked) { niePokazuj->setChecked(checked); }

void TfPoradaDnia::showAtStart(TSettings &settings)
{
    // With the option off, the box starts checked and exec() is skipped. The option then stays off
    // because the untouched box is read back.
    setNiePokazuj(!settings.pokazujPoradeDnia);
    if (settings.pokazujPoradeDnia)
        exec();
    settings.pokazujPoradeDnia = !niePokazujChecked();
}

void TfPoradaDnia::showFromMenu(TSettings &settings)
{
    setNiePokazuj(!settings.pokazujPoradeDnia);
    exec();
    settings.pokazujPoradeDnia = !niePokazujChecked();
    settings.writeFull();
}

void TfPoradaDnia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_tipShown) {
        m_tipShown = true;
        showTip();
    }
}

void TfPoradaDnia::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Only a hide by the program, as when exec() ends, re-arms the first-show tip. A spontaneous
    // hide from the window system, such as minimizing, keeps the current tip when the window comes
    // back.
    if (!event->spontaneous())
        m_tipShown = false;
}

void TfPoradaDnia::showTip()
{
    const int count = int(m_tips.size());
    // The redraw loop below needs at least two numbers to choose from: with a single tip already
    // shown it could never find another.
    if (count < 2)
        return;
    int number = m_last;
    // bounded(count) gives 0 to count-1, so number runs from 1 to count. With count 5 and m_last
    // 3, draws repeat until one of 1, 2, 4, 5 comes up. m_last is 0 before the first tip, so the
    // first draw is always kept.
    while (number == m_last)
        number = int(m_random.bounded(count)) + 1;
    m_last = number;
    porada->setText(m_tips.at(number - 1));
}
