// The database archiving tool of the "Dodatki" menu, started by Trenova as
// "sejfix TR": it works on the database the program's stored connection
// names, for an administrator of the program who logs in to it.

#include "ArchiveAccess.h"
#include "ui/QtTranslations.h"
#include "data/AppPaths.h"
#include "uArchiwum.h"

#include <QApplication>

int main(int argc, char **argv)
{
    AppPaths::useSharedFirebirdLock();
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Archiwizacja bazy danych"));
    int exitCode = 0;
    const std::unique_ptr<TfArchiwum> window = ArchiveAccess::open(app.arguments(), exitCode);
    if (!window)
        return exitCode;
    window->show();
    return app.exec();
}
