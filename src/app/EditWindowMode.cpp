#include "EditWindowMode.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSizePolicy>
#include <QTextEdit>
#include <functional>

namespace {
const QString kCancel = QStringLiteral("&Anuluj");
const QString kOk = QStringLiteral("&OK");
// Set on what the read-only view changed, and only on that: going back to
// editing undoes exactly these changes, so a field that is read-only, a
// list that is disabled or a button that is hidden in every mode (the text
// of a training chosen from the catalogue, say) stays so.
const char *const kSwitched = "readOnlyViewSwitched";

bool isReadOnly(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->isReadOnly();
    return static_cast<QPlainTextEdit *>(w)->isReadOnly();
}

void setReadOnly(QWidget *w, bool readOnly)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(readOnly);
    else
        static_cast<QPlainTextEdit *>(w)->setReadOnly(readOnly);
}

// Switches the control when it stands in its editing state; back only when
// the read-only view switched it.
void switchOnce(QWidget *w, bool editable, bool inEditingState, const std::function<void(bool)> &set)
{
    if (!editable) {
        if (inEditingState && !w->property(kSwitched).toBool()) {
            set(false);
            w->setProperty(kSwitched, true);
        }
    } else if (w->property(kSwitched).toBool()) {
        set(true);
        w->setProperty(kSwitched, QVariant());
    }
}

}  // namespace

void EditWindowMode::setEditable(QWidget *window, bool editable)
{
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            // A combo box's or a date field's own line edit follows its owner.
            if (w->parentWidget() && (qobject_cast<QComboBox *>(w->parentWidget())
                                      || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
                continue;
            switchOnce(w, editable, !isReadOnly(w), [w](bool on) { setReadOnly(w, !on); });
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
                   || qobject_cast<QAbstractSpinBox *>(w)) {
            switchOnce(w, editable, !w->testAttribute(Qt::WA_Disabled), [w](bool on) { w->setEnabled(on); });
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
                // A hidden button keeps its room: the window is laid out
                // the same in both modes, so a preview never leaves it
                // narrower (tab titles behind scroll arrows) for editing.
                switchOnce(b, editable, !b->isHidden(), [b](bool on) {
                    QSizePolicy policy = b->sizePolicy();
                    policy.setRetainSizeWhenHidden(!on);
                    b->setSizePolicy(policy);
                    b->setVisible(on);
                });
            }
        }
    }
}
