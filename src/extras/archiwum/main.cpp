// The database archiving tool of the "Dodatki" menu, started by Trenova as
// "sejfix TR": it works on the database the program's stored connection
// names.

#include "uArchiwum.h"

#include "app/uMessageBoxes.h"
#include "data/ConnectionStore.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Archiwizacja bazy danych"));
    const QStringList args = app.arguments();
    if (!args.contains(QStringLiteral("TR"))) {
        TinfoForm::showInformation(QStringLiteral("Archiwizacja bazy danych"),
                                   QStringLiteral("Program archiwizacji uruchamia się z programu Trenova: menu "
                                                  "Dodatki, Archiwizacja bazy danych."));
        return 2;
    }
    ConnectionStore::Parameters params;
    QString error;
    if (!ConnectionStore::read(params, &error) || params.location.isEmpty()) {
        TinfoForm::showInformation(QStringLiteral("Archiwizacja bazy danych"),
                                   QStringLiteral("Nie znaleziono ustawień połączenia z bazą danych. Uruchom program "
                                                  "Trenova i wskaż w nim bazę danych.")
                                       + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
        return 1;
    }
    TfArchiwum window(params.location, params.user, params.password);
    window.show();
    return app.exec();
}
