/*
 * Runs a dialog modally and tells whether its save path ran; the flag is cleared on every showing,
 * so an earlier save never carries over.
 */
#include "EditWindow.h"

#include <QLineEdit>

bool EditWindow::execute()
{
    exec();
    return m_saved;
}

void EditWindow::markSaved()
{
    m_saved = true;
    accept();
}

void EditWindow::focusField(QWidget *field)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

void EditWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_saved = false;
    prepareShowing();
}
