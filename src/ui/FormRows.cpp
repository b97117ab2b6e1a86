/*
 * Places labels and fields into a grid row by row, with a counter that add() advances after each
 * row. label() does not advance it, so a window that lays out its own row calls nextRow()
 * afterwards.
 */
#include "FormRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

FormRows::FormRows(QWidget *owner, QGridLayout *grid, int fieldColumns, Qt::Alignment buttonAlignment)
    : m_owner(owner), m_grid(grid), m_fieldColumns(fieldColumns), m_buttonAlignment(buttonAlignment)
{
}

QLabel *FormRows::label(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, m_owner);
    l->setBuddy(buddy);
    // A label stands level with a one-line field, at the top of a memo.
    m_grid->addWidget(l, m_row, 0, qobject_cast<QPlainTextEdit *>(buddy) ? Qt::AlignTop : Qt::AlignVCenter);
    return l;
}

QLabel *FormRows::add(const QString &text, QWidget *field, QWidget *open, QWidget *clear)
{
    QLabel *l = label(text, field);
    // Without buttons the field also spans the two button columns: with fieldColumns 1 it spans
    // three columns, 1 to 3.
    m_grid->addWidget(field, m_row, 1, 1, open || clear ? m_fieldColumns : m_fieldColumns + 2);
    if (open)
        m_grid->addWidget(open, m_row, 1 + m_fieldColumns, m_buttonAlignment);
    if (clear)
        m_grid->addWidget(clear, m_row, 2 + m_fieldColumns, m_buttonAlignment);
    ++m_row;
    return l;
}
