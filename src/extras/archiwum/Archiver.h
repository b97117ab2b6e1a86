#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// Backups of the program's database with Firebird's gbak: a backup into a
// dated file of a chosen folder, the list of earlier backups there, and a
// restore into a new database file. A failed run leaves no file of its own
// behind, and its cause is told in plain Polish.
class Archiver {
public:
    struct Result {
        bool ok = false;
        QString message;  // Polish; the backup's or new database's path when ok
        QString file;
    };
    struct Backup {
        QString path;
        QDateTime made;
        qint64 size = 0;
    };

    Archiver(QString location, QString user, QString password);

    // The name a backup made at that moment gets: trenova-YYYYMMDD-HHMMSS.fbk.
    static QString backupName(const QDateTime &when);
    // Earlier backups in the folder, the newest first.
    static QList<Backup> backups(const QString &folder);

    Result backup(const QString &folder, const QDateTime &when = QDateTime::currentDateTime()) const;
    Result restore(const QString &backupFile, const QString &newDatabase) const;

    // The gbak program run (default "gbak" from the PATH).
    static void setGbakProgram(const QString &program);
    // Called while gbak runs, so a window can keep itself painted.
    std::function<void()> whileRunning;

    // gbak's own words turned into a message for the user.
    static QString plainPolish(const QString &gbakOutput, const QString &subject);

private:
    struct Run {
        bool started = false;
        int exitCode = -1;
        QString output;
    };
    // `ownerOnly`: what gbak creates is readable by the owner alone.
    Run runGbak(const QStringList &arguments, bool ownerOnly = false) const;
    bool isLive(const QString &location) const;

    QString m_location;
    QString m_user;
    QString m_password;
};
