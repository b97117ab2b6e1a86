/*
 * Looks up a page, tool button, action or menu by object name anywhere in the tree of objects
 * under window(), using findChild, which searches children recursively.
 */
#include "ModuleHost.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

QWidget *ModuleHost::page(const QString &name) const
{
    return window()->findChild<QWidget *>(name);
}

QToolButton *ModuleHost::button(const QString &name) const
{
    return window()->findChild<QToolButton *>(name);
}

QAction *ModuleHost::action(const QString &name) const
{
    return window()->findChild<QAction *>(name);
}

QMenu *ModuleHost::menu(const QString &name) const
{
    return window()->findChild<QMenu *>(name);
}
