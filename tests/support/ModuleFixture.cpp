/*
 * Builds and takes down the window fixture in steps. openDatabase makes the database,
 * openMainWindow builds the main window, the browse mechanism, the editor and the library on it,
 * and closeMainWindow resets them in reverse order.
 */
#include "ModuleFixture.h"

#include "access/LoginState.h"
#include "ui/uMessageBoxes.h"

#include <QApplication>
#include <QTest>

bool ModuleFixture::openDatabase(bool withDemoData)
{
    t = std::make_unique<TestDatabase>(withDemoData);
    if (!t->isValid())
        return false;
    installDatabaseMessageSink(db());
    return true;
}

void ModuleFixture::openMainWindow()
{
    main = std::make_unique<TfMain>(QStringList{"trenova", "ENABLEMULTIRUN"});
    browse = std::make_unique<BrowseModules>(main->host(), db(),
                                             [](int right) { return LoginState::current().hasRight(right); });
    editor = std::make_unique<TfEditBibliotekaAll>();
    biblioteka = std::make_unique<TfBiblioteka>(db(), *editor);
}

bool ModuleFixture::showMainWindow()
{
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return false;
    QApplication::setActiveWindow(main.get());
    return true;
}

void ModuleFixture::closeMainWindow()
{
    // Each piece goes before what it was built from: biblioteka from editor and db(), browse from
    // main and db(), so t goes last.
    biblioteka.reset();
    editor.reset();
    browse.reset();
    main.reset();
    t.reset();
}
