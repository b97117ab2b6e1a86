#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QStackedWidget;
class QTableView;
class QToolButton;

// The parts a module page is made of, so every page looks and behaves the
// same: the page itself, its grid, the flat buttons of its side column.
namespace ModulePage {

// An empty page of that object name.
QWidget *make(const QString &name, QWidget *parent = nullptr);
// A read-only, one-row-selecting grid filling the page under what the page
// already holds.
QTableView *addGrid(QWidget *page, const QString &name);
// Lays the page out with `content` filling it.
void fill(QWidget *page, QWidget *content);
// A flat button of the module bar and of the pages' side columns.
QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint);

}  // namespace ModulePage

// A page of several sheets: a side column of sheet buttons beside a stack
// of hidden-tab sheets. The button of the sheet on show is marked.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    SheetPage(const QString &name, const QString &stackName, QWidget *parent = nullptr);

    // A sheet; with a caption, its button in the side column shows it.
    QWidget *addSheet(const QString &name, const QString &buttonName = {}, const QString &caption = {},
                      const QString &hint = {});
    // A side button that shows no sheet (it opens a window).
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint);
    QStackedWidget *stack() const { return m_stack; }

signals:
    // A sheet's button was clicked.
    void sheetRequested(QWidget *sheet);

private:
    void markCurrent();

    QStackedWidget *m_stack;
    class QVBoxLayout *m_side;
    QList<QPair<QToolButton *, QWidget *>> m_buttons;
};
