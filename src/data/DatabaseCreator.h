#pragma once

#include "fb/FbClient.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Creates a database and fills it from a built-in script, on a connection
// of its own. The connection stays open on the new database until the next
// creation or discard().
//
// A creation is all or nothing. A file on this machine is built under a
// hidden temporary name in the target folder and renamed into place only
// when the whole script has run, so even a killed process never leaves a
// half-built database where the next attempt would find it. A database on
// a server is dropped again when a statement fails.
class DatabaseCreator {
public:
    static const QString kSeparator;  // the line that ends each statement

    // The built-in scripts: the schema alone, or with demonstration data.
    static QString script(bool withDemoData);
    // The creation script with the rows of `demoRows` (INSERT statements)
    // placed after the statements of the table each fills.
    static QString composeDemoScript(const QString &creation, const QString &demoRows);
    // The demonstration script as a new database gets it: the fixed rows of
    // script(true), then rows dated relative to `today`, so that the start
    // page, the warnings, the matrix and the commitments show the present:
    // this year's budget and plan of every cost group (one group over its
    // budget), trainings organised last month (finished), this month and
    // next, validities and commitments ending within the warning period,
    // some just past, some far ahead. Keys stay below 100.
    static QString demoScript(const QDate &today);
    // The statements of a script in order; text after the last separator is
    // not a statement.
    static QStringList statements(const QString &script);
    // Whether the location is a file opened by the embedded engine rather
    // than "host:path" or "host/port:path" on a server.
    static bool isLocalLocation(const QString &location);

    // The tables, generators and procedures the creation script makes,
    // upper case, sorted; a database counts as the program's only when it
    // holds every one of them.
    static QStringList schemaObjects();
    // Which of them the attached database lacks (empty: it is complete);
    // `tra` is an active transaction on the same attachment.
    static QStringList missingObjects(fb::Attachment &att, fb::Transaction &tra);

    // What is found at a location before a creation.
    struct Existing {
        enum Kind {
            Nothing,     // no database there: the creation can go on
            Complete,    // a database of the program
            Unfinished,  // a Firebird database lacking part of the schema: a creation cut off
            Unreadable   // a file that cannot be opened as a database (damaged, or something else)
        };
        Kind kind = Nothing;
        QStringList missing;  // what an unfinished one lacks
        QString error;        // why an unreadable one could not be opened
    };
    static Existing examine(const QString &location, const QString &user, const QString &password);
    // Removes an unfinished database (on a server through the server, as
    // only it may); refuses anything else, a complete database above all.
    // False with the reason in `error`.
    static bool removeUnfinished(const QString &location, const QString &user, const QString &password,
                                 QString *error);
    // What the user is told of an unfinished database at the location.
    static QString unfinishedText(const QString &location, const QStringList &missing);

    // Runs the whole creation. On failure the stage and the server's message
    // are in the error log and lastError(), and nothing created stays.
    bool run(const QString &location, const QString &user, const QString &password, const QString &script);
    // Removes the database the last run created, when it could not be put
    // to use after all. False when there is none or it cannot be removed.
    bool discard();

    const QString &lastError() const { return m_lastError; }
    int executedStatements() const { return m_executed; }

private:
    void createAndFill(const QString &location, const QString &user, const QString &password,
                       const QStringList &statements, int &stage);
    bool removeCreated(QString location);  // a copy: it clears m_created

    fb::Attachment m_att;
    fb::Transaction m_tra{m_att, fb::TxMode::ServerDefault};
    QString m_created;  // location of the database the last run made
    QString m_lastError;
    int m_executed = 0;
};
