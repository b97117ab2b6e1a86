/*
 * Builds the search window and turns its controls into one findNext signal carrying the typed
 * text. The next button stays disabled while the text is empty, and both a click and F3 go through
 * that button, so an empty search is never emitted.
 */
#include "FindDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("FindDialog1");
    setWindowTitle("Szukaj");
    auto *row = new QHBoxLayout(this);
    row->addWidget(new QLabel("Szukaj:", this));
    m_text = new QLineEdit(this);
    m_text->setObjectName("FindText");
    row->addWidget(m_text, 1);
    m_next = new QPushButton("Znajdź &następny", this);
    m_next->setObjectName("FindNext");
    m_next->setDefault(true);
    row->addWidget(m_next);
    auto *close = new QPushButton("Anuluj", this);
    close->setObjectName("FindClose");
    row->addWidget(close);
    // Nothing to look for without a text.
    m_next->setEnabled(false);
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &text) { m_next->setEnabled(!text.isEmpty()); });
    connect(m_next, &QPushButton::clicked, this, [this] { emit findNext(m_text->text()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 clicks the button rather than emitting directly, so the enabled state still guards it.
    connect(again, &QShortcut::activated, this, [this] {
        if (m_next->isEnabled())
            m_next->click();
    });
}

void FindDialog::returnToText()
{
    // raise and activateWindow bring the window forward even when it is already open behind
    // another.
    raise();
    activateWindow();
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

QString FindDialog::text() const { return m_text->text(); }
