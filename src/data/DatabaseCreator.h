#pragma once

#include "fb/FbClient.h"

#include <QString>
#include <QStringList>

// Creates a database and fills it from a built-in script, on a connection
// of its own. The connection stays open on the new database until the next
// creation.
class DatabaseCreator {
public:
    static const QString kSeparator;  // the line that ends each statement

    // The built-in scripts: the schema alone, or with demonstration data.
    static QString script(bool withDemoData);
    // The statements of a script in order; text after the last separator is
    // not a statement.
    static QStringList statements(const QString &script);
    // CREATE DATABASE in dialect 1 with the location, user and password.
    static QString createStatement(const QString &location, const QString &user, const QString &password);

    // Runs the whole creation. On failure the stage and the server's message
    // are in the error log and lastError(); statements already committed stay.
    bool run(const QString &location, const QString &user, const QString &password, const QString &script);
    const QString &lastError() const { return m_lastError; }
    int executedStatements() const { return m_executed; }

private:
    fb::Attachment m_att;
    fb::Transaction m_tra{m_att, fb::TxMode::ServerDefault};
    QString m_lastError;
    int m_executed = 0;
};
