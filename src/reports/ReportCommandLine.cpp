/*
 * Runs one report without a window and writes it to a PDF file. run() reads --report, --pdf, the
 * user and password (taken from environment variables when not given) and the filter options, and
 * refuses any option the chosen report does not read. It then connects, checks the login and the
 * reports right, turns the option values into ReportCatalog::Filters with a description in words,
 * and runs the report. Problems with the arguments end with the usage text and code 2, failures of
 * the database, login or report end with code 1, and success prints the file and its page count
 * and returns 0.
 */
#include "ReportCommandLine.h"

#include "access/LoginState.h"
#include "data/ErrorLog.h"
#include "data/ParticipantFiles.h"
#include "access/Rights.h"
#include "data/Dataset.h"
#include "data/TVtUtilities.h"
#include "data/TypedDate.h"
#include "data/TmyDataBase.h"
#include "reports/ReportCatalog.h"
#include "reports/uDMRaporty.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace ReportCommandLine {

namespace {

// Process exit codes: 1 for a failed run, 2 for arguments that cannot be used.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

using ReportCatalog::Id;

void complain(const QString &line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }

// Prints the problem, then the syntax, every report name from the catalogue and the filter
// options, and returns the usage exit code.
int usage(const QString &problem)
{
    complain(problem);
    QStringList names;
    for (const auto &r : ReportCatalog::reports())
        names << r.name;
    complain("Użycie: trenova --report NAZWA --pdf PLIK [--user NAZWA --password HASŁO] [filtry]");
    complain("Raporty: " + names.join(", "));
    complain("Filtry: --rodzaj, --organizator, --ck, --stanowisko, --kategoria (opis ze słownika), --rok, "
             "--miesiac (1-12), --pracownik NR_EWID, --szkolenie ID, --od DATA, --do DATA, --tylko-aktywne, "
             "--tylko-zakonczone, --sortuj (nazwa z listy sortowania)");
    return kUsage;
}

// Which filter options each report reads.
const QHash<QString, QList<Id>> &optionReports()
{
    // A report absent from an option's list makes that option an error for it. --sortuj has an
    // empty list because run() exempts it and every report accepts it.
    static const QHash<QString, QList<Id>> map = {
        {"--rodzaj", {Id::Katalog, Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--organizator", {Id::Katalog, Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--tylko-aktywne", {Id::Katalog}},
        {"--rok", {Id::Budzet, Id::Plan}},
        {"--ck", {Id::Plan, Id::Wymagania, Id::Zapotrzebowanie}},
        {"--miesiac", {Id::Plan}},
        {"--stanowisko", {Id::Wymagania, Id::Zapotrzebowanie}},
        {"--kategoria", {Id::Wymagania, Id::Zapotrzebowanie}},
        {"--pracownik", {Id::Zapotrzebowanie, Id::SzkoleniaPracownikow, Id::Zobowiazania}},
        {"--szkolenie", {Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--od", {Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--do", {Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--tylko-zakonczone", {Id::Zorganizowane, Id::SzkoleniaPracownikow}},
        {"--sortuj", {}},
    };
    return map;
}

// The flags take no value; each is stored as "T" when present.
const QStringList kFlags = {"--tylko-aktywne", "--tylko-zakonczone"};

}  // namespace

QStringList filterOptions()
{
    return {"--rodzaj",     "--organizator", "--ck",     "--stanowisko", "--kategoria",
            "--rok",        "--miesiac",     "--pracownik", "--szkolenie", "--od",
            "--do",         "--tylko-aktywne", "--tylko-zakonczone", "--sortuj"};
}

QStringList options() { return QStringList{"--report", "--pdf", "--user", "--password"} + filterOptions(); }

// The first argument is skipped as the program name; "--report" anywhere after it makes this a
// report request.
bool isRequest(const QStringList &arguments) { return arguments.mid(1).contains(QStringLiteral("--report")); }

int run(const QStringList &arguments)
{
    const QStringList args = arguments.mid(1);
    QString reportName, pdf;
    // The environment gives the defaults; --user and --password override them.
    QString user = qEnvironmentVariable("TRENOVA_USER");
    QString password = qEnvironmentVariable("TRENOVA_PASSWORD");
    QHash<QString, QString> filters;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool flag = kFlags.contains(a);
        const bool known = a == "--report" || a == "--pdf" || a == "--user" || a == "--password"
                           || optionReports().contains(a);
        // Any unknown word is refused, including a stray value with no option before it.
        if (!known)
            return usage(QString("Nieznany argument: %1").arg(a));
        if (flag) {
            filters.insert(a, QStringLiteral("T"));
            continue;
        }
        // The next argument is taken as the value unless it starts with "--", so a value that
        // itself begins with "--" cannot be given; an empty argument is still accepted as a value.
        if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
            return usage(QString("Po %1 brak wartości.").arg(a));
        // A repeated option keeps its last value.
        const QString value = args.at(++i);
        if (a == "--report")
            reportName = value;
        else if (a == "--pdf")
            pdf = value;
        else if (a == "--user")
            user = value;
        else if (a == "--password")
            password = value;
        else
            filters.insert(a, value);
    }
    const ReportCatalog::Info *info = ReportCatalog::find(reportName);
    if (!info)
        return usage(QString("Nieznany raport: %1").arg(reportName));
    if (pdf.isEmpty())
        return usage("Brak --pdf z nazwą pliku wynikowego.");
    // Checked before connecting, so a wrong combination is reported without touching the database.
    for (auto it = filters.cbegin(); it != filters.cend(); ++it)
        if (it.key() != "--sortuj" && !optionReports().value(it.key()).contains(info->id))
            return usage(QString("Opcja %1 nie dotyczy raportu %2.").arg(it.key(), info->name));
    if (user.isEmpty() || password.isEmpty())
        return usage("Podaj użytkownika i hasło (--user, --password albo TRENOVA_USER, TRENOVA_PASSWORD).");

    TmyDataBase db;
    QString lastDbMessage;
    // Every database message is printed and the last one is kept; a message at any later step is
    // taken as a failure.
    db.setMessageSink([&](const QString &title, const QString &message) {
        lastDbMessage = message;
        complain(title + ": " + message);
    });
    // Connects with the stored settings; with no message from the store, the connection is
    // reported as not configured.
    if (db.connectFromStore(true) != TmyDataBase::Connected) {
        complain(db.lastConnectMessage().isEmpty() ? QStringLiteral("Nie skonfigurowano połączenia z bazą danych.")
                                                   : db.lastConnectMessage());
        return kFailure;
    }
    Dataset *login = db.DBFLogin;
    login->setParam("NAZWA", user);
    login->setParam("HASLO", password);
    // The login query returns a row only for a matching name and password.
    if (!db.reopenBrowse(login, 171808))
        return kFailure;
    if (login->rowCount() == 0) {
        complain("Nieprawidłowa nazwa użytkownika lub hasło.");
        return kFailure;
    }
    // Closed so that the password parameter's rows are not kept open.
    login->close();
    // The participants' reports name their attachments: a database made
    // before them gets their table here as at a window login.
    if (const auto error = SchemaUpgrade::ensureParticipantFiles(db))
        TmyDataBase::appendLog(ErrorLog::codedLine(121906, error->message()));
    // The same right that enables the "Raporty" tab, read as the window
    // reads it after its login.
    LoginState state;
    state.login = user;
    Rights::loadUserRights(db, state);
    // loadUserRights reports a failed read only through the sink, so the kept message is the sign
    // of a failure.
    if (!lastDbMessage.isEmpty())
        return kFailure;  // the rights could not be read; told by the data module
    if (!state.hasRight(Rights::Raporty)) {
        complain(QString("Użytkownik %1 nie ma uprawnień do raportów.").arg(user));
        return kFailure;
    }

    ReportCatalog::Filters f;
    QStringList words;
    // A dictionary filter names its entry by its description.
    auto lookup = [&](const char *option, Dataset *list, const QString &label, qint64 &key) -> bool {
        if (!filters.contains(option))
            return true;
        const QString wanted = filters.value(option).trimmed();
        db.reopen(list);
        for (list->first(); !list->eof(); list->next())
            if (list->text("OPIS").trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                key = list->integer("IDSLOWNIKI");
                words << label + ": " + list->text("OPIS").trimmed();
                return true;
            }
        complain(QString("Brak pozycji \"%1\" w słowniku (%2).").arg(wanted, label));
        return false;
    };
    // The lookups stop at the first description not found, and the run ends with the usage code
    // without the usage text.
    if (!lookup("--rodzaj", db.DBFRodzajSzkolenia, "Rodzaj", f.rodzaj)
        || !lookup("--organizator", db.DBFOrganizatorzy, "Organizator", f.organizator)
        || !lookup("--ck", db.DBFCK, "Grupa kosztów", f.ck)
        || !lookup("--stanowisko", db.DBFStanowiska, "Stanowisko", f.stanowisko)
        || !lookup("--kategoria", db.DBFKatZaszereg, "Kat. zaszereg.", f.kategoria))
        return kUsage;
    f.tylkoAktywne = filters.contains("--tylko-aktywne");
    f.tylkoZakonczone = filters.contains("--tylko-zakonczone");
    if (f.tylkoAktywne)
        words << "Tylko aktywne";
    if (f.tylkoZakonczone)
        words << "Tylko zakończone";
    if (filters.contains("--rok")) {
        QString refusal;
        const std::optional<int> year = ReportCatalog::yearFilter(filters.value("--rok"), &refusal);
        // An option given with no year is refused too: "--rok ''" gives 0 and the message that no
        // year was given, while "--rok abc" gives the catalogue's refusal.
        if (!year || *year == 0)
            return usage(year ? QStringLiteral("Nie podano roku w --rok.") : refusal);
        f.rok = QString::number(*year);
        words << "Rok: " + f.rok;
    }
    if (filters.contains("--miesiac")) {
        bool ok = false;
        // Example: "--miesiac 13" and "--miesiac x" are both refused; "--miesiac 3" adds the
        // month's name to the words.
        f.miesiac = filters.value("--miesiac").toInt(&ok);
        if (!ok || f.miesiac < 1 || f.miesiac > 12)
            return usage(QString("Niepoprawny miesiąc: %1").arg(filters.value("--miesiac")));
        words << "Miesiąc: " + TVtUtilities::monthName(f.miesiac);
    }
    if (filters.contains("--pracownik")) {
        f.nrew = filters.value("--pracownik");
        // The same limit as the report checks, refused here before connecting to the report.
        if (f.nrew.trimmed().size() > 20)
            return usage("Numer ewidencyjny pracownika ma najwyżej 20 znaków.");
        words << "Pracownik: " + f.nrew;
    }
    if (filters.contains("--szkolenie")) {
        bool ok = false;
        f.idSzkolenia = filters.value("--szkolenie").toLongLong(&ok);
        if (!ok || f.idSzkolenia <= 0)
            return usage(QString("Niepoprawny numer szkolenia: %1").arg(filters.value("--szkolenie")));
        words << "Szkolenie: " + QString::number(f.idSzkolenia);
    }
    for (const char *option : {"--od", "--do"}) {
        if (!filters.contains(option))
            continue;
        // Read as a date typed into the program's date fields is read, so
        // that a day refused there is refused here with the same words. An
        // option given is a bound: an empty one is refused as well.
        const int n = TypedDate::number(filters.value(option)).value_or(0);
        // A date that cannot be read gives 0 and is refused with the words the program's date
        // fields use.
        if (n == 0)
            return usage(TypedDate::refusal(QLatin1String(option), filters.value(option)));
        (QLatin1String(option) == QLatin1String("--od") ? f.dataOd : f.dataDo) = n;
    }
    // One range line covers both bounds, printed even when only one of them was given.
    if (f.dataOd || f.dataDo)
        words << "Data: " + TVtUtilities::dateTextOfNumber(f.dataOd, true) + " - "
                     + TVtUtilities::dateTextOfNumber(f.dataDo, true);
    if (filters.contains("--sortuj")) {
        const QString wanted = filters.value("--sortuj");
        // A sort matches its caption ignoring case or its key exactly; with several matches the
        // last one wins.
        for (const auto &pair : info->sort)
            if (pair.first.compare(wanted, Qt::CaseInsensitive) == 0 || pair.second == wanted)
                f.sortKey = pair.second;
        if (f.sortKey.isEmpty()) {
            QStringList captions;
            for (const auto &pair : info->sort)
                captions << pair.first;
            return usage(QString("Nieznany porządek sortowania \"%1\"; możliwe: %2").arg(wanted, captions.join(", ")));
        }
    }
    // Empty when no filter was given, so the report header shows no filter line.
    f.description = words.join("; ");

    TDMRaporty dm(db);
    // The path is made absolute so that the printed line names the file exactly as it was written.
    dm.setPdfTarget(QFileInfo(pdf).absoluteFilePath());
    if (!ReportCatalog::run(dm, info->id, f)) {
        // The report's own error comes first; otherwise a general message is printed.
        complain(dm.lastError().isEmpty() ? QStringLiteral("Raport nie został utworzony.") : dm.lastError());
        return kFailure;
    }
    // A database message during the run fails it even though a file was written.
    if (!lastDbMessage.isEmpty())
        return kFailure;  // the rows could not be read: the file would mislead
    std::fprintf(stdout, "%s\n",
                 qPrintable(QString("Zapisano raport %1 (%2 str.) w pliku %3.")
                                .arg(info->name)
                                .arg(dm.lastPages().pageCount())
                                .arg(QFileInfo(pdf).absoluteFilePath())));
    return 0;
}

}  // namespace ReportCommandLine
