#pragma once

#include "fb/FbError.h"

#include <QString>

// The Polish texts of database failures: one place that turns an error (and
// the database location it concerns) into what the user is told. No text
// here ever contains a password.
namespace DbMessages {

// Why a connection could not be made.
enum class ConnectCause {
    None,
    FileMissing,
    InUse,             // the embedded file is held by another program or system user
    PermissionDenied,
    ReadOnly,
    NotADatabase,      // the file is not a Firebird database at all
    NotTrenova,        // a Firebird database without the program's tables
    ServerUnreachable,
    WrongLogin,
    Other
};

ConnectCause classify(const fb::Error &error);
// What the user is told about a failed connection to `location`; `detail`
// (the server's text) is added where the cause is not one of the known ones.
QString connectFailure(ConnectCause cause, const QString &location, const QString &detail = {});
// The configuration store at `path` could not be written.
QString storeNotWritable(const QString &path);

// The failures the program finds itself: a write by key that touched no
// row, and a database without the program's tables.
fb::Error rowGoneError();
bool isRowGone(const fb::Error &error);
// A text to write holds characters Windows-1250 has no form for: the
// database would store question marks in their place, so nothing is
// written. The error names the statement's parameter.
fb::Error unstorableTextError(const QString &parameter);
bool isUnstorableText(const fb::Error &error);
fb::Error notTrenovaError();

// Said once when the connection is found gone.
QString connectionLost();
// A field holds characters the database cannot store.
QString unstorableText();
// Another workstation holds the row being written.
QString lockConflict();
// An update or delete by key found no row.
QString rowGone();
// Said after "Połącz ponownie" succeeded.
QString reconnected();

}  // namespace DbMessages
