#include "CommandLine.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/TmyDataBase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;
const char *kVersionText = "Trenova 2.3";

void say(const QString &line) { std::fprintf(stdout, "%s\n", qPrintable(line)); }
void complain(const QString &line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }

int usage(const QString &problem)
{
    complain(problem);
    complain("Użycie: trenova --create-database LOKALIZACJA [--demo] [--user NAZWA] [--password HASŁO]");
    return kUsage;
}

// "host:path" or "host/port:path" goes to a server; anything else is a
// file on this machine.
bool isLocalLocation(const QString &location)
{
    static const QRegularExpression remote(QStringLiteral(R"(^([\w.-]+|\[[0-9A-Fa-f:]+\])(/\w+)?:)"));
    return !remote.match(location).hasMatch();
}

int createDatabase(const QStringList &args)
{
    QString location, user = "SYSDBA", password = "tarczowka";
    bool demo = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto next = [&](const char *what) -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            Q_UNUSED(what);
            return args.at(++i);
        };
        if (a == "--create-database") {
            auto v = next("location");
            if (!v)
                return usage("Brak lokalizacji bazy danych.");
            location = *v;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--user") {
            auto v = next("user");
            if (!v)
                return usage("Brak nazwy użytkownika po --user.");
            user = *v;
        } else if (a == "--password") {
            auto v = next("password");
            if (!v)
                return usage("Brak hasła po --password.");
            password = *v;
        } else {
            return usage(QString("Nieznany argument: %1").arg(a));
        }
    }
    if (location.trimmed().size() < 3)
        return usage("Nie wprowadzono nazwy i lokalizacji bazy.");
    if (user.isEmpty() || password.isEmpty())
        return usage("Nazwa użytkownika i hasło nie mogą być puste.");

    if (isLocalLocation(location)) {
        const QFileInfo file(location);
        if (file.exists()) {
            complain(QString("Baza danych nie została utworzona: plik %1 już istnieje.").arg(location));
            return kFailure;
        }
        if (!file.absoluteDir().exists()) {
            complain(QString("Baza danych nie została utworzona: folder %1 nie istnieje.")
                         .arg(QDir::toNativeSeparators(file.absolutePath())));
            return kFailure;
        }
    }

    DatabaseCreator creator;
    if (!creator.run(location, user, password, DatabaseCreator::script(demo))) {
        complain(QString("Nie udało się utworzyć bazy danych %1: %2").arg(location, creator.lastError()));
        return kFailure;
    }
    TmyDataBase db;
    if (!db.rememberConnection(location, user, password)) {
        complain(QString("Baza danych %1 została utworzona, ale nie udało się zapisać połączenia w %2.")
                     .arg(location, AppPaths::configFile()));
        return kFailure;
    }
    say(QString("Utworzono bazę danych %1%2; połączenie zapisano w konfiguracji.")
            .arg(location, demo ? " z danymi demonstracyjnymi" : ""));
    return 0;
}

}  // namespace

bool isCommandLineRequest(const QStringList &arguments)
{
    const QStringList args = arguments.mid(1);
    return args.contains("--version") || args.contains("--create-database");
}

std::optional<int> runCommandLine(const QStringList &arguments)
{
    const QStringList args = arguments.mid(1);
    if (args.contains("--version")) {
        say(kVersionText);
        return 0;
    }
    if (args.contains("--create-database"))
        return createDatabase(args);
    return std::nullopt;
}
