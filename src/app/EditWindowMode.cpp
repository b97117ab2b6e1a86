#include "EditWindowMode.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {
const QString kCancel = QStringLiteral("&Anuluj");
const QString kOk = QStringLiteral("&OK");
}  // namespace

void EditWindowMode::setEditable(QWidget *window, bool editable)
{
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setReadOnly(!editable);
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->setReadOnly(!editable);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            p->setReadOnly(!editable);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
                   || qobject_cast<QAbstractSpinBox *>(w)) {
            w->setEnabled(editable);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A combo box's line edit or a spin box's buttons are not ours.
            if (b->parentWidget() && qobject_cast<QComboBox *>(b->parentWidget()))
                continue;
            if (b->property("keepHidden").toBool())
                continue;
            if (!editable && b->text() == kCancel) {
                b->setText(kOk);
                b->setToolTip("Zamknij");
                b->setStatusTip("Zamknij");
                b->setVisible(true);
            } else if (editable && b->text() == kOk) {
                b->setText(kCancel);
                b->setToolTip("Anuluj zmiany");
                b->setStatusTip("Anuluj zmiany");
                b->setVisible(true);
            } else {
                b->setVisible(editable);
            }
        }
    }
}
