/*
 * Builds a modeless scratch-pad dialog whose text lives only in its plain-text editor. Hiding it
 * by the OK button or Escape keeps the text; only resetForLogin replaces it with the two fixed
 * lines. The checkbox toggles the stay-on-top flag.
 */
#include "uFiszka.h"

#include "ui/FormParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TfFiszka::kFirstLine = QStringLiteral("To jest notatnik, w którym możesz zapisywać informacje tymczasowe.");
const QString TfFiszka::kSecondLine = QStringLiteral("Zawartość tego notatnika czyszczona jest po zakończeniu pracy.");

TfFiszka::TfFiszka(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fFiszka"));
    setWindowTitle(QStringLiteral("Fiszka - notatki tymczasowe"));
    setModal(false);

    MemoFiszka = new QPlainTextEdit(this);
    MemoFiszka->setObjectName(QStringLiteral("MemoFiszka"));
    // The filter lets Escape in the editor hide the pad directly; see eventFilter.
    MemoFiszka->installEventFilter(this);
    cbTop = new QCheckBox(QStringLiteral("Okno zawsze na wierzchu"), this);
    cbTop->setObjectName(QStringLiteral("cbTop"));
    SpeedButton3 = FormParts::dialogButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("&OK"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbTop);
    bottom->addStretch();
    bottom->addWidget(SpeedButton3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoFiszka, 1);
    layout->addLayout(bottom);
    resize(420, 300);

    connect(cbTop, &QCheckBox::toggled, this, &TfFiszka::cbTopClick);
    // OK hides the pad instead of accepting it, so the pad and its text stay for the next showPad.
    connect(SpeedButton3, &QPushButton::clicked, this, &QWidget::hide);
}

void TfFiszka::showPad()
{
    show();
    // raise and activateWindow also bring an already shown pad to the front.
    raise();
    activateWindow();
}

void TfFiszka::resetForLogin()
{
    MemoFiszka->clear();
    MemoFiszka->appendPlainText(kFirstLine);
    MemoFiszka->appendPlainText(kSecondLine);
}

bool TfFiszka::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoFiszka && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        hide();
        // Returning true consumes the key, so neither the editor nor the dialog sees this Escape.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfFiszka::cbTopClick(bool checked)
{
    // Changing the window flags hides a shown window; bring it back.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, checked);
    if (wasVisible)
        show();
}
