/*
 * Runs Firebird's gbak as a child process to back up the configured database into a folder and to
 * restore a backup into a new database, and lists earlier backups by their file-name pattern.
 * Backup and restore both go through runGbak, which passes the credentials in the environment and
 * keeps calling `whileRunning` until gbak ends. plainPolish then turns gbak's output into a
 * message for the user. A backup is written under a private temporary name, checked, given
 * restricted permissions, and only then renamed to its final name. The gbak program name is one
 * file-wide setting shared by every Archiver.
 */
#include "Archiver.h"

#include "data/AppPaths.h"
#include "data/ErrorLog.h"
#include "data/SafeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by every instance: setGbakProgram changes it for all later runs, for example to point at
// a test script.
QString g_gbak = QStringLiteral("gbak");

bool isServerLocation(const QString &location)
{
    // A colon after at least one character marks a "host:path" location unless the string starts
    // with '/'. So "srv:/db/x.fdb" is a server location, while "/home/a:b.fdb" and ":x" are not.
    const int colon = int(location.indexOf(QLatin1Char(':')));
    return colon > 0 && !location.startsWith(QLatin1Char('/'));
}

QString lastLines(const QString &output)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("gbak:Exiting")))
            lines << t;
    }
    return lines.mid(qMax(0, int(lines.size()) - 3)).join(QLatin1Char(' '));
}

// A backup holds the whole database, the users' passwords included: it is
// for its owner and for the group that shares the program's data directory
// (trenova, where the program is installed), and for nobody else. False
// when the file could not be kept from others.
bool keepFromOthers(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat shared {};
    // The group is taken from the data directory, and uid_t(-1) leaves the owner unchanged. If
    // stat or chown fails, the code falls through to owner-only permissions.
    if (::stat(QFile::encodeName(AppPaths::dataDirectory()).constData(), &shared) == 0
        && ::chown(path.constData(), uid_t(-1), shared.st_gid) == 0)
        return ::chmod(path.constData(), 0640) == 0;
    // Without that group the owner alone reads it.
    return ::chmod(path.constData(), 0600) == 0;
}

}  // namespace

Archiver::Archiver(QString location, QString user, QString password)
    : m_location(std::move(location)), m_user(std::move(user)), m_password(std::move(password))
{
}

void Archiver::setGbakProgram(const QString &program) { g_gbak = program; }

QString Archiver::backupName(const QDateTime &when)
{
    // The stamp is 15 fixed-width characters (8 date digits, a dash, 6 time digits) after the
    // 8-character prefix. backups() reads it back at exactly that offset.
    return QStringLiteral("trenova-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".fbk");
}

QList<Archiver::Backup> Archiver::backups(const QString &folder)
{
    QList<Backup> result;
    if (folder.isEmpty())
        return result;
    // Takes only regular files, not links, sorted by name in descending order. Because the stamp
    // is year-first and fixed-width, this puts the newest backup first.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("trenova-*.fbk")},
                                                            QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::Reversed);
    for (const QFileInfo &info : files) {
        // Characters 8 to 22 are the stamp. A name that does not parse, such as trenova-x.fbk,
        // falls back to the file's modification time.
        const QDateTime made = QDateTime::fromString(info.fileName().mid(8, 15), QStringLiteral("yyyyMMdd-HHmmss"));
        result.append({info.absoluteFilePath(), made.isValid() ? made : info.lastModified(), info.size()});
    }
    return result;
}

// Returns started=false when gbak has not started within 10 seconds. Otherwise it waits in a local
// event loop that ignores user input, calls whileRunning every 100 ms, and returns the merged
// output and exit code.
Archiver::Run Archiver::runGbak(const QStringList &arguments, bool ownerOnly) const
{
    Run run;
    QProcess gbak;
    // A backup is for the owner alone while it is being written.
    if (ownerOnly)
        gbak.setChildProcessModifier([] { ::umask(077); });
    // The password travels in gbak's environment, which other users of the
    // machine cannot read, rather than on its command line, which they can.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), m_user);
    env.insert(QStringLiteral("ISC_PASSWORD"), m_password);
    gbak.setProcessEnvironment(env);
    // Error text and normal output arrive in one stream, so plainPolish and the error log see
    // gbak's messages whatever channel they used.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(g_gbak, arguments);
    if (!gbak.waitForStarted(10000))
        return run;
    run.started = true;
    QEventLoop loop;
    QObject::connect(&gbak, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [this] {
        if (whileRunning)
            whileRunning();
    });
    tick.start(100);
    // The loop is entered only while gbak still runs. Its finished signal is what quits the loop.
    if (gbak.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    run.output = QString::fromLocal8Bit(gbak.readAll());
    // A crash yields -1, which callers treat like any other nonzero exit.
    run.exitCode = gbak.exitStatus() == QProcess::NormalExit ? gbak.exitCode() : -1;
    return run;
}

// If either side is a server location, the strings are compared trimmed and case-insensitively.
// Otherwise both paths are resolved, following links when the file exists, and then cleaned. So
// "/db/./x.fdb" and a link to /db/x.fdb both match /db/x.fdb.
bool Archiver::isLive(const QString &location) const
{
    if (isServerLocation(location) || isServerLocation(m_location))
        return location.trimmed().compare(m_location.trimmed(), Qt::CaseInsensitive) == 0;
    const QFileInfo a(location), b(m_location);
    const QString ca = a.exists() ? a.canonicalFilePath() : a.absoluteFilePath();
    const QString cb = b.exists() ? b.canonicalFilePath() : b.absoluteFilePath();
    return QDir::cleanPath(ca) == QDir::cleanPath(cb);
}

// The checks run in order on the lowercased output, and the first match wins. Output containing
// both "no space left" and "i/o error" therefore gets the disk-space message. With no match, the
// last lines of gbak's own output are quoted.
QString Archiver::plainPolish(const QString &output, const QString &subject)
{
    const QString o = output.toLower();
    if (o.contains(QLatin1String("no space left")))
        return QStringLiteral("Na dysku zabrakło miejsca na plik %1.").arg(subject);
    if (o.contains(QLatin1String("cannot open backup file")) || o.contains(QLatin1String("cannot create backup")))
        return QStringLiteral("Nie można zapisać pliku kopii %1. Sprawdź, czy folder istnieje i czy masz prawo "
                              "zapisu w nim.").arg(subject);
    if (o.contains(QLatin1String("already opened")) || o.contains(QLatin1String("incompatible with current"))
        || o.contains(QLatin1String("lock time-out")))
        return QStringLiteral("Baza danych jest otwarta przez inny program (na przykład przez Trenovę uruchomioną "
                              "przez innego użytkownika). Zamknij go i spróbuj ponownie.");
    if (o.contains(QLatin1String("user name and password")) || o.contains(QLatin1String("login")))
        return QStringLiteral("Serwer baz danych odrzucił użytkownika lub hasło zapisane w ustawieniach połączenia.");
    if (o.contains(QLatin1String("unable to complete network request")) || o.contains(QLatin1String("connection refused")))
        return QStringLiteral("Nie można połączyć się z serwerem baz danych. Sprawdź, czy serwer jest włączony.");
    if (o.contains(QLatin1String("already exists")))
        return QStringLiteral("Plik bazy danych %1 już istnieje.").arg(subject);
    if (o.contains(QLatin1String("expected")) || o.contains(QLatin1String("not a valid backup"))
        || o.contains(QLatin1String("invalid")) || o.contains(QLatin1String("unexpected end of file")))
        return QStringLiteral("Plik %1 nie jest poprawną kopią bazy danych albo jest uszkodzony.").arg(subject);
    if (o.contains(QLatin1String("i/o error")) || o.contains(QLatin1String("no such file")))
        return QStringLiteral("Nie można otworzyć ani utworzyć pliku %1.").arg(subject);
    if (o.contains(QLatin1String("permission denied")))
        return QStringLiteral("Brak uprawnień do pliku %1.").arg(subject);
    return QStringLiteral("Program gbak zgłosił błąd: %1").arg(lastLines(output));
}

// Steps, in order: the folder exists, the folder accepts a new file, the final name is free, a
// private part file is created, gbak fills it, the result is checked, permissions are set, and the
// file is renamed. Each failure returns ok=false with a message, and once the part file exists,
// each failure removes it.
Archiver::Result Archiver::backup(const QString &folder, const QDateTime &when) const
{
    Result result;
    const QFileInfo dir(folder);
    if (folder.trimmed().isEmpty() || !dir.isDir()) {
        result.message = QStringLiteral("Folder %1 nie istnieje. Wskaż folder na kopie bazy danych.")
                             .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    // The folder is tried first: permissions alone do not say everything
    // (read-only disks, immutable folders, the root account).
    {
        // The probe is created and deleted again when it leaves this block, so the folder is left
        // as it was.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".trenova-proba-XXXXXX")));
        if (!probe.open()) {
            result.message = QStringLiteral("Nie można zapisać w folderze %1. Wskaż folder, w którym masz prawo "
                                            "zapisu.").arg(QDir::toNativeSeparators(folder));
            return result;
        }
    }
    const QString target = QDir(folder).filePath(backupName(when));
    // Two backups made in the same second would share one name. The second is refused rather than
    // written over the first.
    if (QFileInfo::exists(target)) {
        result.message = QStringLiteral("Kopia %1 już istnieje. Spróbuj ponownie za chwilę.")
                             .arg(QDir::toNativeSeparators(target));
        return result;
    }
    // gbak writes beside the final name; only a finished backup gets it.
    // gbak follows a link at the name it is given, so it is given a file
    // made here under a name nobody can plant in advance.
    QByteArray partName = SafeFile::temporaryNameBeside(target);
    // mkostemp rewrites the trailing XXXXXX of the buffer in place and creates the file
    // exclusively, so partName then holds the real name. O_CLOEXEC keeps the descriptor out of the
    // gbak child.
    const int partFd = ::mkostemp(partName.data(), O_CLOEXEC);
    if (partFd < 0) {
        result.message = QStringLiteral("Nie można zapisać w folderze %1. Wskaż folder, w którym masz prawo "
                                        "zapisu.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    ::close(partFd);
    const QString part = QFile::decodeName(partName);
    // ownerOnly sets umask 077 in the child, so whatever gbak creates starts readable by the owner
    // alone.
    const Run run = runGbak({QStringLiteral("-b"), m_location, part}, true);
    if (!run.started) {
        QFile::remove(part);
        result.message = QStringLiteral("Nie znaleziono programu gbak. Zainstaluj pakiet firebird3.0-utils.");
        return result;
    }
    // A zero exit code alone is not enough: the part must still be a regular, non-empty file that
    // is not a link.
    if (run.exitCode != 0 || !QFileInfo(part).isFile() || QFileInfo(part).isSymLink() || QFileInfo(part).size() == 0) {
        QFile::remove(part);
        result.message = QStringLiteral("Kopia nie została wykonana. ")
            + plainPolish(run.output, QDir::toNativeSeparators(target));
        ErrorLog::append(QStringLiteral("Archiwizacja: ") + lastLines(run.output));
        return result;
    }
    // Permissions are set before the rename, so the final name never shows a file with looser
    // rights.
    if (!keepFromOthers(part)) {
        QFile::remove(part);
        result.message = QStringLiteral("Kopia nie została wykonana. Nie można nadać plikowi %1 uprawnień tylko dla "
                                        "właściciela i grupy użytkowników programu.")
                             .arg(QDir::toNativeSeparators(target));
        return result;
    }
    // QFile::rename refuses an existing target, so a file that appeared meanwhile under the final
    // name is not replaced.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        result.message = QStringLiteral("Kopia nie została wykonana. Nie można nadać plikowi nazwy %1.")
                             .arg(QDir::toNativeSeparators(target));
        return result;
    }
    result.ok = true;
    result.file = target;
    result.message = QStringLiteral("Kopia bazy danych została zapisana w pliku %1.").arg(QDir::toNativeSeparators(target));
    return result;
}

// Refuses an empty name, the database in use, an existing local file and a missing backup before
// running gbak -c. Server targets skip the existence check, since their path is not on this
// machine.
Archiver::Result Archiver::restore(const QString &backupFile, const QString &newDatabase) const
{
    Result result;
    const QString shown = QDir::toNativeSeparators(newDatabase);
    if (newDatabase.trimmed().isEmpty()) {
        result.message = QStringLiteral("Podaj nazwę nowego pliku bazy danych.");
        return result;
    }
    if (isLive(newDatabase)) {
        result.message = QStringLiteral("Nie można odtworzyć kopii do bazy danych, na której pracuje program (%1). "
                                        "Podaj nazwę nowego pliku.").arg(shown);
        return result;
    }
    // For example, "srv:/db/new.fdb" is a server target, while "/home/u/new.fdb" is local and may
    // be checked and removed here.
    const bool local = !isServerLocation(newDatabase);
    if (local && QFileInfo::exists(newDatabase)) {
        result.message = QStringLiteral("Plik %1 już istnieje. Kopia odtwarzana jest tylko do nowego pliku; podaj "
                                        "inną nazwę.").arg(shown);
        return result;
    }
    if (!QFileInfo(backupFile).isFile()) {
        result.message = QStringLiteral("Nie znaleziono pliku kopii %1.").arg(QDir::toNativeSeparators(backupFile));
        return result;
    }
    // Without ownerOnly, gbak keeps this program's own umask.
    const Run run = runGbak({QStringLiteral("-c"), backupFile, newDatabase});
    if (!run.started) {
        result.message = QStringLiteral("Nie znaleziono programu gbak. Zainstaluj pakiet firebird3.0-utils.");
        return result;
    }
    if (run.exitCode != 0) {
        // The file did not exist before: what gbak left of it goes.
        if (local)
            QFile::remove(newDatabase);
        const QString lower = run.output.toLower();
        const bool badBackup = lower.contains(QLatin1String("expected")) || lower.contains(QLatin1String("not a valid"))
            || lower.contains(QLatin1String("unexpected end"));
        // The message names the backup file when gbak's output points at a broken backup, and the
        // target file otherwise.
        const QString subject = badBackup ? QDir::toNativeSeparators(backupFile) : shown;
        result.message = QStringLiteral("Kopia nie została odtworzona. ") + plainPolish(run.output, subject);
        ErrorLog::append(QStringLiteral("Odtwarzanie kopii: ") + lastLines(run.output));
        return result;
    }
    result.ok = true;
    result.file = newDatabase;
    result.message = QStringLiteral("Kopia została odtworzona do pliku %1. Aby na niej pracować, wskaż ją w oknie "
                                    "zakładania bazy programu Trenova.").arg(shown);
    return result;
}
