/*
 * Decides whether the program runs a command without a window and, if so, runs it and yields its
 * exit code. runCommandLine checks the arguments after the program name in a fixed order: help,
 * then version, then database creation, then a report request. Last comes any of our options given
 * without the option that names its command, which is a usage error; when nothing matches it
 * returns nothing and the window starts. createDatabase parses its own options, takes the password
 * from the environment or standard input, checks what already lies at the location, runs the
 * creation script and stores the connection. Results go to standard output and problems to
 * standard error.
 */
#include "CommandLine.h"

#include "data/AppPaths.h"
#include "data/DatabaseCreator.h"
#include "data/TmyDataBase.h"
#include "reports/ReportCatalog.h"
#include "reports/ReportCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// Exit codes as printHelp states them: 0 for done, 1 for a command that ran and failed, 2 for
// wrong arguments.
constexpr int kFailure = 1;
constexpr int kUsage = 2;
const char *kVersionText = "Trenova 2.3";

// say writes to standard output and complain to standard error, each as one line; qPrintable
// converts through the local 8-bit encoding.
void say(const QString &line) { std::fprintf(stdout, "%s\n", qPrintable(line)); }
void complain(const QString &line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }

// Prints the problem, the short usage and a pointer to --help, and yields the usage code so a
// caller can return it at once.
int usage(const QString &problem)
{
    complain(problem);
    complain("Użycie: trenova --create-database LOKALIZACJA [--demo] [--user NAZWA] [--password-stdin]");
    complain("Pełny opis: trenova --help");
    return kUsage;
}

// The value after an option; an option where a value belongs (the user
// forgot it) is not taken as one.
std::optional<QString> valueAfter(const QStringList &args, qsizetype &i)
{
    // Example: for {"--user", "--demo"} with i at 0, the next argument starts with "--", so
    // nothing is taken and i stays 0. For {"--user", "x"}, i becomes 1, so the caller's loop skips
    // the consumed value.
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
        return std::nullopt;
    return args.at(++i);
}

// One line of standard input, without its line end.
QString passwordFromStandardInput()
{
    // Reads 512-byte chunks until a line end arrives, input ends, or more than 4096 bytes are
    // gathered; a longer line is cut after the chunk that passes the limit, and the rest stays
    // unread.
    std::string line;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n')
            break;
        if (line.size() > 4096)
            break;
    }
    // Both \n and \r are stripped, so a CRLF line end leaves no carriage return in the password;
    // empty input yields an empty string, which createDatabase refuses.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// Parses every argument itself, so any argument it does not know, a report option included, is a
// usage error here; the first problem found ends the run.
int createDatabase(const QStringList &args)
{
    // The password never comes from the command line: every local user sees
    // the arguments of a running process (ps, /proc), and the connection is
    // tried for as long as the server takes to answer.
    QString location, user = QStringLiteral("SYSDBA"),
                      password = qEnvironmentVariable("TRENOVA_PASSWORD", QStringLiteral("tarczowka"));
    // removeLeftover is the only way this command deletes anything found at the location.
    bool demo = false, passwordOnInput = false, removeLeftover = false;
    // i is passed by reference to valueAfter, which moves it past a consumed value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == "--create-database") {
            const auto v = valueAfter(args, i);
            if (!v)
                return usage("Po --create-database brak lokalizacji bazy danych.");
            location = *v;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--remove-leftover") {
            removeLeftover = true;
        } else if (a == "--user") {
            const auto v = valueAfter(args, i);
            if (!v)
                return usage("Po --user brak nazwy użytkownika.");
            user = *v;
        } else if (a == "--password") {
            // --password is refused outright, before the location or anything else is checked.
            return usage("Hasła nie podaje się w wierszu poleceń, bo widzi je każdy użytkownik na liście procesów. "
                         "Podaj je w zmiennej TRENOVA_PASSWORD albo na standardowym wejściu z opcją --password-stdin.");
        } else if (a == "--password-stdin") {
            passwordOnInput = true;
        } else {
            return usage(QString("Nieznany argument: %1").arg(a));
        }
    }
    // A location under three characters after trimming, e.g. " a ", counts as not given.
    if (location.trimmed().size() < 3)
        return usage("Nie wprowadzono nazwy i lokalizacji bazy.");
    // Standard input is read only after all arguments passed, and its line replaces the
    // environment value even when that is set.
    if (passwordOnInput)
        password = passwordFromStandardInput();
    if (user.isEmpty() || password.isEmpty())
        return usage("Nazwa użytkownika i hasło nie mogą być puste.");

    // Only a local location is made absolute and has its folder checked; any other location is
    // used as typed.
    if (DatabaseCreator::isLocalLocation(location)) {
        // The stored location is used from whatever folder the program
        // starts in later.
        const QFileInfo file(location);
        location = file.absoluteFilePath();
        if (!file.absoluteDir().exists()) {
            complain(QString("Baza danych nie została utworzona: folder %1 nie istnieje.")
                         .arg(QDir::toNativeSeparators(file.absolutePath())));
            return kFailure;
        }
    }

    // What a creation cut off earlier left behind is named, and removed
    // only when asked for; a complete database or any other file stays.
    const DatabaseCreator::Existing existing = DatabaseCreator::examine(location, user, password);
    // With --remove-leftover the leftover is removed and creation goes on below; without it
    // nothing at the location is touched.
    if (existing.kind == DatabaseCreator::Existing::Unfinished) {
        if (!removeLeftover) {
            complain(QString("Baza danych nie została utworzona. %1 Aby ją usunąć i utworzyć bazę od nowa, uruchom "
                             "polecenie ponownie z opcją --remove-leftover.")
                         .arg(DatabaseCreator::unfinishedText(location, existing.missing)));
            return kFailure;
        }
        QString why;
        if (!DatabaseCreator::removeUnfinished(location, user, password, &why)) {
            complain(QString("Nie udało się usunąć niedokończonej bazy danych %1: %2").arg(location, why));
            return kFailure;
        }
        say(QString("Usunięto niedokończoną bazę danych %1.").arg(location));
    } else if (existing.kind == DatabaseCreator::Existing::Complete) {
        complain(QString("Baza danych nie została utworzona: baza danych %1 już istnieje.").arg(location));
        return kFailure;
    } else if (existing.kind == DatabaseCreator::Existing::Unreadable) {
        complain(QString("Baza danych nie została utworzona: %1 już istnieje i nie daje się otworzyć jako baza danych "
                         "(%2); usuń ją albo podaj inną nazwę.")
                     .arg(location, existing.error));
        return kFailure;
    }

    DatabaseCreator creator;
    // The demo script is built for today's date; the plain one is built with false as its
    // argument.
    const QString script = demo ? DatabaseCreator::demoScript(QDate::currentDate()) : DatabaseCreator::script(false);
    if (!creator.run(location, user, password, script)) {
        complain(QString("Nie udało się utworzyć bazy danych %1: %2").arg(location, creator.lastError()));
        return kFailure;
    }
    TmyDataBase db;
    // The connection is stored only after the script succeeded, so a failed creation leaves the
    // configuration unchanged.
    if (!db.rememberConnection(location, user, password)) {
        // A database nobody is pointed at would only block the next attempt.
        const bool removed = creator.discard();
        complain(QString("Nie udało się zapisać połączenia w pliku %1; baza danych %2 %3.")
                     .arg(AppPaths::configFile(), location,
                          removed ? QStringLiteral("została usunięta") : QStringLiteral("pozostała, ale nie jest używana")));
        return kFailure;
    }
    // Without --demo the second placeholder is filled with an empty text.
    say(QString("Utworzono bazę danych %1%2; połączenie zapisano w konfiguracji.")
            .arg(location, demo ? " z danymi demonstracyjnymi" : ""));
    return 0;
}

}  // namespace

namespace {

// The options that belong to database creation alone; withoutItsCommand uses them to name the
// missing command.
const QStringList kCreateOptions = {"--create-database", "--demo", "--user", "--password", "--password-stdin", "--remove-leftover"};
const QStringList kHelp = {"--help", "-h"};

// Options of ours only; Qt's own window-system options (-platform, -style,
// ...) and anything else are left to the window start.
QStringList knownOptions()
{
    // removeDuplicates keeps each name once where the report options share names with ours.
    QStringList all = kHelp + QStringList{"--version"} + kCreateOptions + ReportCommandLine::options();
    all.removeDuplicates();
    return all;
}

void printHelp()
{
    QStringList names;
    // Report names come from the catalogue at run time, so the help lists whatever reports it
    // holds.
    for (const auto &r : ReportCatalog::reports())
        names << r.name;
    say("Użycie:");
    say("  trenova                      uruchamia program z oknem (logowanie, moduły)");
    say("  trenova --help, -h           wypisuje ten opis");
    say("  trenova --version            wypisuje wersję programu");
    say("  trenova --create-database LOKALIZACJA [--demo] [--user NAZWA] [--password-stdin]");
    say("                               [--remove-leftover]");
    say("                               tworzy bazę danych (z danymi demonstracyjnymi po --demo)");
    say("                               i zapisuje połączenie w konfiguracji; hasło w TRENOVA_PASSWORD");
    say("                               albo w pierwszym wierszu standardowego wejścia (--password-stdin);");
    say("                               po --remove-leftover usuwa niedokończoną bazę pozostałą");
    say("                               w tym miejscu po przerwanym tworzeniu");
    say("  trenova --report NAZWA --pdf PLIK [--user NAZWA --password HASŁO] [filtry]");
    say("                               zapisuje raport do pliku PDF");
    say("Raporty: " + names.join(", "));
    say("Filtry raportów: " + ReportCommandLine::filterOptions().join(", "));
    say("Użytkownika i hasło raportu można podać także w TRENOVA_USER i TRENOVA_PASSWORD.");
    say("Kod wyjścia: 0 wykonano, 1 błąd, 2 niepoprawne argumenty.");
}

// An option of one command given without the option that names the command.
int withoutItsCommand(const QStringList &args)
{
    // Only the first of our options found is reported; --user and --password are checked first
    // because both commands take them.
    for (const QString &a : args) {
        QString problem;
        if (a == "--user" || a == "--password")
            problem = QString("Opcja %1 wymaga opcji --create-database albo --report.").arg(a);
        else if (kCreateOptions.contains(a))
            problem = QString("Opcja %1 wymaga opcji --create-database.").arg(a);
        else if (ReportCommandLine::options().contains(a))
            problem = QString("Opcja %1 wymaga opcji --report.").arg(a);
        if (!problem.isEmpty()) {
            complain(problem);
            complain("Pełny opis: trenova --help");
            return kUsage;
        }
    }
    // Still a usage error when no option matched; runCommandLine reaches this only after
    // isCommandLineRequest found one.
    return kUsage;
}

}  // namespace

bool isCommandLineRequest(const QStringList &arguments)
{
    // Only exact option names count, so a value such as a file name never makes this true.
    const QStringList args = arguments.mid(1);
    const QStringList known = knownOptions();
    return std::any_of(args.begin(), args.end(), [&known](const QString &a) { return known.contains(a); });
}

std::optional<int> runCommandLine(const QStringList &arguments)
{
    const QStringList args = arguments.mid(1);
    // Help wins over every other option: "--create-database x --help" only prints the help.
    if (std::any_of(args.begin(), args.end(), [](const QString &a) { return kHelp.contains(a); })) {
        printHelp();
        return 0;
    }
    if (args.contains("--version")) {
        say(kVersionText);
        return 0;
    }
    // Creation is chosen before reports, so a list holding both goes to createDatabase, which
    // rejects the report options as unknown.
    if (args.contains("--create-database"))
        return createDatabase(args);
    // The report code is handed the full list, program name included.
    if (ReportCommandLine::isRequest(arguments))
        return ReportCommandLine::run(arguments);
    if (isCommandLineRequest(arguments))
        return withoutItsCommand(args);
    return std::nullopt;
}
