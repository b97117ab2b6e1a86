/*
 * Builds module pages from the same parts: named empty pages, a read-only grid placed into the
 * page's layout, and flat side buttons. SheetPage lays a column of buttons beside a stack of
 * sheets. Clicking a sheet's button only emits sheetRequested, and the receiver shows the sheet.
 * Every change of the stack's current sheet restyles all the buttons, so only the button tied to
 * the sheet on show looks chosen.
 */
#include "ModulePage.h"

#include "ui/FormParts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace {
// A chosen sheet button on a grey page gets the module bar's blue behind
// its white.
const QString kChosenStyle = QStringLiteral("QToolButton { color: white; background: #6f94b8; }");
}

QWidget *ModulePage::make(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QTableView *ModulePage::addGrid(QWidget *page, const QString &name)
{
    auto *view = new QTableView(page);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setSectionsMovable(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A page that already has a column layout gets the grid added below its contents; a page with
    // no layout gets a new one that the grid fills.
    if (auto *column = qobject_cast<QBoxLayout *>(page->layout()))
        column->addWidget(view);
    else
        fill(page, view);
    return view;
}

void ModulePage::fill(QWidget *page, QWidget *content)
{
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(content);
}

QToolButton *ModulePage::flatButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    QToolButton *b = FormParts::flatButton(parent, name, caption, hint);
    // The button shows a frame only while the mouse is over it, so a column of these buttons looks
    // like the module bar.
    b->setAutoRaise(true);
    return b;
}

SheetPage::SheetPage(const QString &name, const QString &stackName, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    m_side = new QVBoxLayout;
    m_side->addStretch(1);
    row->addLayout(m_side);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(stackName);
    row->addWidget(m_stack, 1);
    // Each change of the current sheet, however it happens, restyles the buttons.
    connect(m_stack, &QStackedWidget::currentChanged, this, &SheetPage::markCurrent);
}

QWidget *SheetPage::addSheet(const QString &name, const QString &buttonName, const QString &caption,
                             const QString &hint)
{
    QWidget *sheet = ModulePage::make(name, m_stack);
    m_stack->addWidget(sheet);
    if (!buttonName.isEmpty()) {
        QToolButton *b = addButton(buttonName, caption, hint);
        // addButton recorded the button with no sheet; linking it here lets markCurrent mark it.
        m_buttons.last().second = sheet;
        // The click does not change the stack itself; whoever receives the signal decides how the
        // sheet is shown.
        connect(b, &QToolButton::clicked, this, [this, sheet] { emit sheetRequested(sheet); });
    }
    // Adding the first sheet makes it current before its button is recorded, so the signal fired
    // then could not mark that button; marking again here does.
    markCurrent();
    return sheet;
}

QToolButton *SheetPage::addButton(const QString &name, const QString &caption, const QString &hint)
{
    QToolButton *b = ModulePage::flatButton(this, name, caption, hint);
    m_side->insertWidget(m_side->count() - 1, b);  // before the closing stretch
    m_buttons.append({b, nullptr});
    return b;
}

void SheetPage::markCurrent()
{
    QWidget *current = m_stack->currentWidget();
    // The sheet check keeps buttons that have no sheet unmarked even when the stack is empty and
    // currentWidget() is null.
    for (const auto &[button, sheet] : std::as_const(m_buttons))
        button->setStyleSheet(sheet && sheet == current ? kChosenStyle : QString());
}
