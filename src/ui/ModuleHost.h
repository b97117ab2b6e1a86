#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The bottom toolbar and the grid menu every browse module's commands run
// from; the host window owns them.
struct CommandBar {
    QWidget *panel = nullptr;
    QToolButton *preview = nullptr, *add = nullptr, *edit = nullptr, *remove = nullptr, *copy = nullptr,
                *search = nullptr, *csv = nullptr, *sums = nullptr;
    QMenu *gridMenu = nullptr;
    QAction *previewItem = nullptr, *addItem = nullptr, *editItem = nullptr, *removeItem = nullptr,
            *copyItem = nullptr, *searchItem = nullptr;
};

// What a module page may ask of the window that hosts it: the shared
// commands, putting a page on screen as its button would, a filter row under
// the pages, and the window's named actions. Modules, reports and extras
// know the host only through this, never the main window itself.
class ModuleHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The host window: the parent of dialogs and the root the named pages,
    // buttons and actions are found under.
    virtual QWidget *window() const = 0;
    virtual const CommandBar &commands() const = 0;
    // Enables the view commands, and the writing ones when also allowed.
    virtual void setToolbar(bool viewAllowed, bool editAllowed) = 0;
    // Shows a page (a module page or a sheet inside one) as its module
    // button or menu item does, and announces it with moduleRequested.
    virtual void showPage(QWidget *page) = 0;
    // The module page the host's page stack shows now.
    virtual QWidget *currentPage() const = 0;
    // A row laid out under the pages, shown only while `modulePage` is.
    virtual void addFilterRow(QWidget *modulePage, QWidget *row) = 0;
    // Fills the addon tools menu again from the settings.
    virtual void refreshToolMenu() = 0;

    // The page, button or action of that object name in the host window;
    // nullptr when there is none.
    QWidget *page(const QString &name) const;
    QToolButton *button(const QString &name) const;
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;

    // An add started by "Kopiuj": the new row starts as a copy of the
    // current one.
    bool copyMarker = false;
    // The next search step looks at the first row too.
    bool searchFromStart = false;

signals:
    // A page became visible; the browse mechanism activates its module.
    void moduleRequested(QWidget *page);
    // The start page was put on screen.
    void startPageShown();
};
