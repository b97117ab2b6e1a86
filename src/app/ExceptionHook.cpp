/*
 * Catches exceptions that escape event delivery and chooses how to report them.
 * TrenovaApplication::notify wraps every event; a database error goes to handleDatabaseError,
 * which hands a lost connection to the database object and everything else to handle. handle logs
 * an ordinary error through the database instance when one exists, or straight to the error log;
 * only an inactive-transaction message asks the user whether to quit.
 */
#include "ExceptionHook.h"

#include "ui/QtTranslations.h"
#include "ui/uMessageBoxes.h"
#include "data/ErrorLog.h"
#include "data/TmyDataBase.h"
#include "data/fb/FbError.h"

#include <cerrno>
#include <cstdlib>
#include <exception>

void ExceptionHook::handle(const QString &message, const QString &senderClass, int lastSystemError)
{
    const QString text = QStringLiteral("%1 (%2; %3)").arg(message, senderClass).arg(lastSystemError);
    // Any other message is reported and the program goes on.
    if (!message.contains(QLatin1String("Transaction is not active"))) {
        if (TmyDataBase *db = TmyDataBase::instance())
            db->reportError(text, true, 0);
        else
            ErrorLog::append(ErrorLog::codedLine(0, text));
        return;
    }
    ErrorLog::append(ErrorLog::codedLine(731233, text));
    const bool stop = TquestionForm::ask(
        QStringLiteral("Błąd"),
        QStringLiteral("Wystąpił nieoczekiwany błąd który może być spowodowany problemami z siecią i dostępem do "
                       "serwera bazy danych. Program może nie działać prawidłowo. Zamknij program, sprawdź "
                       "połączenie z serwerem i spróbuj uruchomić go ponownie. Czy chcesz teraz zamknąć program?"));
    if (stop) {
        // Queued events are processed once before _Exit, which ends the process without
        // destructors or exit handlers.
        QCoreApplication::processEvents();
        std::_Exit(1);
    }
}

void ExceptionHook::handleDatabaseError(const fb::Error &error, const QString &senderClass, int lastSystemError)
{
    TmyDataBase *db = TmyDataBase::instance();
    if (db && error.connectionLost()) {
        db->reportFailure(error, 731233, senderClass);
        return;
    }
    handle(error.message(), senderClass, lastSystemError);
}

TrenovaApplication::TrenovaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installQtTranslations(*this);
}

bool TrenovaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error &e) {
        ExceptionHook::handleDatabaseError(e, receiver ? receiver->metaObject()->className() : "", errno);
    } catch (const std::exception &e) {
        ExceptionHook::handle(QString::fromLocal8Bit(e.what()), receiver ? receiver->metaObject()->className() : "",
                              errno);
    }
    // After a caught exception the event counts as not handled.
    return false;
}
