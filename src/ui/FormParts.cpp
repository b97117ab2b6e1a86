/*
 * Builds the program's standard widgets, each made with the given parent so the parent owns it,
 * and named for lookup. Small event filters turn keys into button clicks. One filter per save
 * button makes Enter in the listed fields press it, and a filter per picker field makes F4,
 * Alt+Down or Space press the picker button only while it is enabled. Every filter is a child of
 * its button, so it is destroyed with the button.
 */
#include "FormParts.h"

#include "ui/uMessageBoxes.h"
#include "data/TVtUtilities.h"

#include <QCalendarWidget>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

void FormParts::setHint(QWidget *widget, const QString &hint)
{
    // An empty hint leaves any existing tooltip and status tip as they are rather than clearing
    // them.
    if (hint.isEmpty())
        return;
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QToolButton *FormParts::flatButton(QWidget *parent, const QString &name, const QString &text, const QString &hint,
                                   int minimumWidth)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    setHint(b, hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Zero or less keeps the style's own minimum width.
    if (minimumWidth > 0)
        b->setMinimumWidth(minimumWidth);
    return b;
}

QPushButton *FormParts::speedButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    setHint(b, hint);
    return b;
}

QPushButton *FormParts::dialogButton(QWidget *parent, const QString &name, const QString &text,
                                     const QString &toolTip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    b->setAutoDefault(false);
    return b;
}

QLabel *FormParts::titleLabel(QWidget *parent, const QString &text, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    // Scaled from the inherited size, so the title follows the user's font: a 9 pt font gives 11.7
    // pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

QLabel *FormParts::noteLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::darkGray);
    label->setPalette(pal);
    return label;
}

QLineEdit *FormParts::edit(QWidget *parent, const QString &name, int maxLength, const QString &hint, bool masked)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // A limit of 0 or less leaves QLineEdit's own default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    setHint(e, hint);
    if (masked) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
    }
    return e;
}

QComboBox *FormParts::lookupList(QWidget *parent, const QString &name, const QString &hint, int minimumWidth)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    setHint(c, hint);
    c->setMinimumWidth(minimumWidth);
    return c;
}

void FormParts::fitWidth(QLineEdit *edit, const QString &widestText)
{
    // What QLineEdit itself adds around its text: the text margins, two
    // pixels of inner margin on each side, and the frame the style draws.
    const QMargins margins = edit->textMargins();
    // The width of the text and its margins only; sizeFromContents then adds the style's frame,
    // which is why lineWidth is set only when the field draws a frame.
    const int text = edit->fontMetrics().horizontalAdvance(widestText) + margins.left() + margins.right() + 4 + 1;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QSize size =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit->fontMetrics().height()), edit);
    // Fixed rather than minimum, so the layout can neither stretch the field nor squeeze it below
    // the text.
    edit->setFixedWidth(size.width());
}

namespace {

// A calendar is one stop of Tab: its day, month and year are reached with
// the arrow keys and picked in its drop-down, and Tab goes on to the next
// control rather than from section to section.
class CalendarPicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    // Calling QWidget's version skips QDateEdit's stepping between day, month and year, so Tab
    // moves straight to the next control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

QDateEdit *FormParts::datePicker(QWidget *parent, const QString &name, const QString &hint)
{
    // The field starts on today's date.
    auto *picker = new CalendarPicker(QDate::currentDate(), parent);
    picker->setObjectName(name);
    setHint(picker, hint);
    // Set on the field and on its calendar alike: the calendar is made
    // before the field could hand its locale down.
    picker->setLocale(TVtUtilities::programLocale());
    picker->setDisplayFormat(TVtUtilities::dateDisplayFormat());
    picker->setCalendarPopup(true);
    picker->calendarWidget()->setLocale(TVtUtilities::programLocale());
    return picker;
}

std::pair<QToolButton *, QToolButton *> FormParts::saveCancelRow(QDialog *window, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    QToolButton *save = flatButton(window, "SBZapisz", "&Zapisz", "Zapisz zmiany", 90);
    QToolButton *cancel = flatButton(window, "SBAnuluj", "&Anuluj", "Anuluj zmiany", 90);
    row->addWidget(save);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Only Anuluj is connected here; Zapisz does nothing until the window connects it.
    QObject::connect(cancel, &QToolButton::clicked, window, &QDialog::reject);
    return {save, cancel};
}

void FormParts::warn(const QString &text, QWidget *field)
{
    TinfoForm::showInformation(QStringLiteral("Uwaga"), text);
    if (field)
        field->setFocus();
}

namespace {

// Keys that stand for a click on a button while a field has the focus; the
// button's owner keeps the filter alive.
class ClickOnKeys : public QObject {
public:
    using Keys = bool (*)(const QKeyEvent &);
    ClickOnKeys(QAbstractButton *button, Keys keys, bool onlyWhenEnabled)
        : QObject(button), m_button(button), m_keys(keys), m_onlyWhenEnabled(onlyWhenEnabled)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A hidden button is never clicked, so the read-only preview ignores the keys; the enabled
        // check applies only when asked for. A matched key is consumed, so the field itself never
        // sees it.
        if (event->type() == QEvent::KeyPress && !m_button->isHidden()
            && (!m_onlyWhenEnabled || m_button->isEnabled()) && m_keys(*static_cast<QKeyEvent *>(event))) {
            m_button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton *m_button;
    Keys m_keys;
    bool m_onlyWhenEnabled;
};

bool isEnter(const QKeyEvent &key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

bool opensAPicker(const QKeyEvent &key)
{
    // Alt+Down and Space count only with exactly those modifiers, so Shift+Space still reaches the
    // field; F4 counts with any modifiers.
    return key.key() == Qt::Key_F4 || (key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier)
           || (key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier);
}

}  // namespace

void FormParts::saveOnEnter(const QList<QWidget *> &fields, QAbstractButton *save)
{
    // One filter serves all the fields and is owned by the save button, so it does not depend on
    // any one field's lifetime; the enabled check is off for it.
    auto *filter = new ClickOnKeys(save, isEnter, false);
    for (QWidget *field : fields)
        field->installEventFilter(filter);
}

void FormParts::openPickerByKey(QWidget *field, QAbstractButton *picker)
{
    // Each call makes its own filter, owned by the picker button rather than by the field.
    field->installEventFilter(new ClickOnKeys(picker, opensAPicker, true));
}
