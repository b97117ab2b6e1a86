/*
 * Turns Firebird errors into connection causes and Polish messages, and makes the errors the
 * program raises itself. classify runs a fixed order of tests on the ISC codes an error holds and
 * on its system error number, and the first test that matches wins, so the order decides the cause
 * when an error carries several signs. connectFailure maps a cause to its text, with the location
 * written in native separators. The errors made here have ISC code 0 and a chosen SQLCODE. That
 * lets isRowGone, isUnstorableText and classify tell them apart from errors the server sends.
 */
#include "DbMessages.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <ibase.h>

namespace {

// SQLCODEs of the failures the program finds itself: "no row" and "unknown table".
constexpr int kNoRow = 100;
// classify reads -204 with ISC code 0 as NotTrenova, and notTrenovaError builds exactly that. A
// -204 the server sends carries an ISC code and so does not match.
constexpr int kUnknownTable = -204;
// What the server says when a text does not fit its character set
// (string truncation or transliteration), here found before sending.
constexpr int kUnstorableText = -802;
// isUnstorableText checks this prefix as well as the code, so only errors made by
// unstorableTextError match.
const QString kUnstorableTextNote = QStringLiteral("Text not held by WIN1250 in parameter ");

// True when the error holds any of the listed codes; an empty list gives false.
bool any(const fb::Error &e, std::initializer_list<qint64> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&e](qint64 code) { return e.hasIscCode(code); });
}

// Added only to the InUse text.
const QString kServerNote = QStringLiteral(
    "Aby kilku użytkowników mogło pracować na tej samej bazie, potrzebny jest serwer Firebird "
    "(zob. w pliku README rozdział „Working with a Firebird server”).");

// The system error behind a failed open. A server sends it only as its own
// system's (English) text, so the text names it when the number is missing.
int systemError(const fb::Error &e)
{
    // The error's own system number wins; its message is searched only when that number is zero.
    if (e.osError() != 0)
        return e.osError();
    // The texts are tried in order. For example, a message containing "Permission denied" with
    // system number 0 gives EACCES, which classify turns into PermissionDenied.
    static const std::pair<int, const char *> texts[] = {{ENOENT, "No such file or directory"},
                                                         {EACCES, "Permission denied"},
                                                         {EPERM, "Operation not permitted"},
                                                         {EROFS, "Read-only file system"},
                                                         {EISDIR, "Is a directory"}};
    for (const auto &[code, text] : texts)
        if (e.message().contains(QLatin1String(text)))
            return code;
    return 0;
}

}  // namespace

DbMessages::ConnectCause DbMessages::classify(const fb::Error &e)
{
    const int osError = systemError(e);
    // Checked first, since this error is the program's own and carries no ISC code.
    if (e.iscCode() == 0 && e.sqlCode() == kUnknownTable)
        return ConnectCause::NotTrenova;
    if (any(e, {isc_login}))
        return ConnectCause::WrongLogin;
    // Tested before the read-only and permission tests, so an error holding isc_lock_dir_access
    // together with EACCES is reported as InUse.
    if (any(e, {isc_already_opened, isc_file_in_use, isc_lock_dir_access}))
        return ConnectCause::InUse;
    // Tested before permissions, so EROFS gives ReadOnly even though writing is also refused.
    if (any(e, {isc_read_only_database}) || osError == EROFS)
        return ConnectCause::ReadOnly;
    if (osError == EACCES || osError == EPERM || any(e, {isc_io_access_err}))
        return ConnectCause::PermissionDenied;
    // A missing file is named only when none of the ISC codes above matched.
    if (osError == ENOENT)
        return ConnectCause::FileMissing;
    // A directory given in place of the file counts as not a database.
    if (any(e, {isc_bad_db_format, isc_wrong_ods, isc_badodsver}) || osError == EISDIR)
        return ConnectCause::NotADatabase;
    if (any(e, {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err, isc_net_write_err,
                isc_connect_reject, isc_unavailable, isc_conn_lost, isc_lost_db_connection}))
        return ConnectCause::ServerUnreachable;
    // A file that opens but cannot be read as a database (too short, say).
    if (any(e, {isc_io_error}) && (any(e, {isc_io_read_err}) || osError == 0))
        return ConnectCause::NotADatabase;
    // Other gets the generic text, with the server's detail when it has one.
    return ConnectCause::Other;
}

QString DbMessages::connectFailure(ConnectCause cause, const QString &location, const QString &detail)
{
    // What each known cause says, the database's place standing for %1.
    static const std::pair<ConnectCause, const char *> kTexts[] = {
        {ConnectCause::FileMissing, "Nie znaleziono pliku bazy danych %1. Sprawdź, czy plik istnieje, albo wskaż inną "
                                    "bazę w konfiguracji bazy danych."},
        {ConnectCause::InUse, "Baza danych %1 jest już używana przez inny program albo przez innego użytkownika tego "
                              "komputera. Zamknij tamten program i spróbuj ponownie. "},
        {ConnectCause::PermissionDenied, "Brak uprawnień do pliku bazy danych %1 (albo do katalogu, w którym leży). "
                                         "Poproś administratora o prawo odczytu i zapisu."},
        {ConnectCause::ReadOnly, "Plik bazy danych %1 jest tylko do odczytu, a Trenova musi w nim zapisywać. Zdejmij "
                                 "atrybut tylko do odczytu albo skopiuj bazę w miejsce, w którym można pisać."},
        {ConnectCause::NotADatabase, "Plik %1 nie jest bazą danych Firebird. Wskaż właściwy plik bazy danych."},
        {ConnectCause::NotTrenova, "Baza danych %1 nie jest bazą programu Trenova (nie ma w niej tabeli "
                                   "użytkowników). Wskaż bazę programu Trenova albo utwórz nową."},
        {ConnectCause::ServerUnreachable, "Nie można połączyć się z serwerem bazy danych dla %1. Sprawdź, czy serwer "
                                          "Firebird jest uruchomiony i czy komputer ma z nim połączenie sieciowe."},
        {ConnectCause::WrongLogin, "Serwer bazy danych odrzucił nazwę użytkownika lub hasło dla bazy %1. Sprawdź je "
                                   "w konfiguracji bazy danych."},
    };
    // None gives an empty text.
    if (cause == ConnectCause::None)
        return {};
    const QString where = QDir::toNativeSeparators(location);
    // Each known cause finds its text here and ignores detail. Other falls through to the generic
    // text below.
    for (const auto &[known, text] : kTexts)
        if (known == cause)
            // A database in use may be one a server holds: say how to share it.
            return QString::fromUtf8(text).arg(where) + (cause == ConnectCause::InUse ? kServerNote : QString());
    QString text = QStringLiteral("Nie udało się połączyć z bazą danych %1.").arg(where);
    if (!detail.isEmpty())
        text += QStringLiteral(" Komunikat serwera: ") + detail;
    return text;
}

QString DbMessages::storeNotWritable(const QString &path)
{
    return QStringLiteral("Nie można zapisać konfiguracji bazy danych w pliku %1. Sprawdź uprawnienia do tego "
                          "pliku i jego katalogu.")
        .arg(QDir::toNativeSeparators(path));
}

QString DbMessages::connectionLost()
{
    return QStringLiteral("Połączenie z bazą danych zostało przerwane. Ostatnia czynność nie została wykonana. "
                          "Trenova połączy się ponownie przy następnej czynności.");
}

QString DbMessages::lockConflict()
{
    return QStringLiteral("Inne stanowisko właśnie zmienia ten wiersz. Spróbuj ponownie za chwilę.");
}

QString DbMessages::rowGone()
{
    return QStringLiteral("Ten wiersz został w międzyczasie usunięty lub zmieniony na innym stanowisku. Zmiany nie "
                          "zostały zapisane; lista zostanie odświeżona.");
}

QString DbMessages::reconnected() { return QStringLiteral("Połączono ponownie z bazą danych."); }

// isRowGone recognises this error by ISC code 0 and SQLCODE 100.
fb::Error DbMessages::rowGoneError() { return fb::Error(kNoRow, QStringLiteral("The row to write was not found")); }

// A server's own "no row" carries an ISC code and so does not count.
bool DbMessages::isRowGone(const fb::Error &e) { return e.iscCode() == 0 && e.sqlCode() == kNoRow; }

fb::Error DbMessages::unstorableTextError(const QString &parameter)
{
    return fb::Error(kUnstorableText, kUnstorableTextNote + parameter);
}

bool DbMessages::isUnstorableText(const fb::Error &e)
{
    return e.iscCode() == 0 && e.sqlCode() == kUnstorableText && e.message().startsWith(kUnstorableTextNote);
}

QString DbMessages::unstorableText()
{
    return QStringLiteral("Pole zawiera znaki, których nie można zapisać w bazie danych. Popraw pole");
}

fb::Error DbMessages::notTrenovaError()
{
    // classify matches this error by its codes alone; the message text plays no part.
    return fb::Error(kUnknownTable, QStringLiteral("Table unknown USERZY"));
}
