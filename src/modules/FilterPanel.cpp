#include "FilterPanel.h"

#include "ui/FormParts.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

FilterPanel::FilterPanel(QWidget *parent, const QString &objectName) : QWidget(parent)
{
    setObjectName(objectName);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
}

QComboBox *FilterPanel::addLookup(const QString &name, const QString &label, const QString &hint,
                                  const QString &clearName, const QString &clearHint)
{
    // Narrow enough that a whole row fits the smallest main window; wider
    // windows give the lists the room.
    QComboBox *combo = FormParts::lookupList(this, name, hint, 100);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The lists share the row's width equally: sized by their contents, the
    // one with the longest entry would take all the room and leave the
    // others at their narrowest, cutting short entries such as
    // "Administracja".
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->installEventFilter(this);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(combo);
    QToolButton *clear = FormParts::flatButton(this, clearName, "X", clearHint);
    clear->setFocusPolicy(Qt::NoFocus);
    const int at = m_row->count();
    m_row->insertWidget(at, caption);
    m_row->insertWidget(at + 1, combo);
    m_row->insertWidget(at + 2, clear);
    m_row->insertSpacing(at + 3, 12);
    connect(clear, &QToolButton::clicked, this, [this, combo] {
        LookupCombo::clear(combo);
        emit applyRequested();
    });
    connect(combo, &QComboBox::activated, this, &FilterPanel::applyRequested);
    return combo;
}

QCheckBox *FilterPanel::addCheck(const QString &name, const QString &text, const QString &hint)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(name);
    FormParts::setHint(box, hint);
    box->installEventFilter(this);
    m_row->addWidget(box);
    connect(box, &QCheckBox::clicked, this, &FilterPanel::applyRequested);
    return box;
}

QToolButton *FilterPanel::addApplyButton(const QString &name, const QString &hint)
{
    QToolButton *button = FormParts::flatButton(this, name, "Filtruj", hint, 80);
    m_row->addWidget(button);
    connect(button, &QToolButton::clicked, this, &FilterPanel::applyRequested);
    return button;
}

void FilterPanel::clearChoices()
{
    for (QComboBox *combo : findChildren<QComboBox *>())
        LookupCombo::clear(combo);
    for (QCheckBox *box : findChildren<QCheckBox *>())
        box->setChecked(false);
}

void FilterPanel::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
}

bool FilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // A list's own popup or another window taking the focus is not
        // leaving the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            emit applyRequested();
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit applyRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
