/*
 * Keeps files attached to participants as blobs in the ZALACZNIKI table. add() reads a local
 * regular file through one descriptor, chunk by chunk, into a new blob, then inserts its row with
 * a key from G_ZALACZNIKI, all inside one write transaction. read() streams a stored blob to a
 * caller's sink inside a snapshot, and remove() deletes a row by key.
 * SchemaUpgrade::ensureParticipantFiles() creates the table, generator and trigger, each only when
 * the system tables lack it, and must succeed before the other calls can work.
 */
#include "ParticipantFiles.h"

#include "SafeFile.h"
#include "TVtUtilities.h"
#include "TmyDataBase.h"
#include "fb/FbClient.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Generator keys only grow, so the descending key order lists the latest added attachments first.
const QString ParticipantFiles::kListSql = QStringLiteral(
    "SELECT IDZALACZNIKI, NAZWA, TYP, ROZMIAR, DODANO, LOGIN FROM ZALACZNIKI WHERE IDUCZESTNICY=:IDUCZESTNICY "
    "ORDER BY IDZALACZNIKI DESC");
namespace {

const QString kNewKeySql = QStringLiteral("SELECT GEN_ID(G_ZALACZNIKI, 1) FROM RDB$DATABASE");
const QString kInsertSql = QStringLiteral(
    "INSERT INTO ZALACZNIKI (IDZALACZNIKI, IDUCZESTNICY, NAZWA, TYP, ROZMIAR, DODANO, LOGIN, DANE) "
    "VALUES (:IDZALACZNIKI, :IDUCZESTNICY, :NAZWA, :TYP, :ROZMIAR, :DODANO, :LOGIN, :DANE)");
const QString kDeleteSql = QStringLiteral("DELETE FROM ZALACZNIKI WHERE IDZALACZNIKI=:IDZALACZNIKI");
const QString kContentSql = QStringLiteral("SELECT DANE FROM ZALACZNIKI WHERE IDZALACZNIKI=:IDZALACZNIKI");

// One buffer size serves both the file reads in add() and the blob reads in read().
constexpr qsizetype kChunk = 256 * 1024;
// These limits match the column widths: NAZWA VARCHAR(255) and TYP VARCHAR(100).
constexpr int kNameLimit = 255;
constexpr int kTypeLimit = 100;

// Mebibytes with one decimal and a comma as the decimal mark: 22544384 bytes gives "21,5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace('.', ',');
}

}  // namespace

// Problems the user can fix come back as refusal text, database errors as failure, and the new key
// only when neither is set.
ParticipantFiles::AddResult ParticipantFiles::add(TmyDataBase &db, qint64 participant, const QString &path,
                                                  const QString &login)
{
    AddResult result;
    const QString name = QFileInfo(path).fileName();
    QByteArray encoded;
    // An empty name, as from a path ending in a separator, is refused just like a name
    // encodeWindows1250() cannot convert.
    if (name.isEmpty() || !SafeFile::encodeWindows1250(name, &encoded)) {
        result.refusal = QStringLiteral("Nazwa pliku \"%1\" zawiera znaki, których baza danych nie może zapisać. "
                                        "Zmień nazwę pliku i dołącz go ponownie.")
                             .arg(name);
        return result;
    }
    // The length is counted in UTF-16 units of the QString, the same count the refusal message
    // quotes.
    if (name.size() > kNameLimit) {
        result.refusal = QStringLiteral("Nazwa pliku \"%1\" jest dłuższa niż %2 znaków. Zmień nazwę pliku i dołącz "
                                        "go ponownie.")
                             .arg(name)
                             .arg(kNameLimit);
        return result;
    }
    // The descriptor is examined, not the name: what is read is what was
    // checked. Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.refusal = QStringLiteral("Nie można odczytać pliku %1: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.refusal = QStringLiteral("%1 nie jest zwykłym plikiem. Można dołączyć tylko zwykły plik.").arg(path);
        return result;
    }
    const qint64 size = qint64(info.st_size);
    if (size > kMaxBytes) {
        result.refusal = QStringLiteral("Plik %1 ma %2 MB. Można dołączyć plik o wielkości najwyżej 20 MB.")
                             .arg(name, megabytes(size));
        return result;
    }
    // A MIME name too long for the TYP column falls back to the generic binary type rather than
    // being cut.
    QString type = QMimeDatabase().mimeTypeForFile(path).name();
    if (type.size() > kTypeLimit)
        type = QStringLiteral("application/octet-stream");

    QString fileError;
    qint64 key = 0;
    // File errors are thrown as fb::Error so the transaction stops. They are also kept in
    // fileError so that, after the call, they can be told apart from database failures.
    result.failure = db.tryWriteWith([&](fb::Transaction &tra, fb::Statement &stmt) {
        stmt.prepare(tra, kNewKeySql);
        fb::ResultSet keyRow;
        stmt.fetch(keyRow, 1);
        if (keyRow.rowCount() != 1)
            throw fb::Error(-901, QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli"));
        // The key is captured by reference so it is still known after the lambda returns.
        key = keyRow.integer(0, 0);
        // The statement is closed here so it can be prepared again for the insert.
        stmt.close();

        fb::Blob blob(tra);
        blob.create();
        QByteArray buffer(kChunk, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            // The loop ends only at end of file (got == 0). An interrupted read is simply retried.
            const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fileError = QStringLiteral("Nie można odczytać pliku %1: %2.")
                                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
                throw fb::Error(-901, fileError);
            }
            if (got == 0)
                break;
            total += got;
            // A file that grew while it was read is held to the same limit.
            if (total > kMaxBytes) {
                fileError = QStringLiteral("Plik %1 ma więcej niż 20 MB. Można dołączyć plik o wielkości najwyżej "
                                           "20 MB.")
                                .arg(name);
                throw fb::Error(-901, fileError);
            }
            blob.write(buffer.constData(), got);
        }
        blob.close();

        stmt.prepare(tra, kInsertSql);
        stmt.bind("IDZALACZNIKI", key);
        stmt.bind("IDUCZESTNICY", participant);
        stmt.bind("NAZWA", name);
        stmt.bind("TYP", type);
        // ROZMIAR records the bytes actually copied, not the size fstat reported before reading
        // began.
        stmt.bind("ROZMIAR", total);
        stmt.bind("DODANO", qint64(TVtUtilities::todayNumber()));
        // LOGIN is VARCHAR(20), so longer logins are cut to twenty characters.
        stmt.bind("LOGIN", login.left(20));
        stmt.bindBlob("DANE", blob.id());
        if (stmt.execute() != 1)
            throw fb::Error(-901, QStringLiteral("Załącznik nie został zapisany"));
    });
    // For a file error the user sees its text as a refusal, not as a database failure.
    if (!fileError.isEmpty()) {
        result.failure.reset();
        result.refusal = fileError;
        return result;
    }
    if (!result.failure)
        result.key = key;
    return result;
}

std::optional<fb::Error> ParticipantFiles::remove(TmyDataBase &db, qint64 key)
{
    return db.tryWrite(kDeleteSql, {{"IDZALACZNIKI", key}}, true);
}

// The sink receives consecutive chunks of at most kChunk bytes and returns false to stop. stopped,
// when given, tells whether it did.
std::optional<fb::Error> ParticipantFiles::read(TmyDataBase &db, qint64 key,
                                                const std::function<bool(const char *, qsizetype)> &sink,
                                                bool *stopped)
{
    if (stopped)
        *stopped = false;
    return db.readSnapshot([&](fb::Transaction &tra) {
        fb::Statement stmt(tra.attachment());
        stmt.prepare(tra, kContentSql);
        stmt.bind("IDZALACZNIKI", key);
        fb::ResultSet row;
        stmt.fetch(row, 1);
        stmt.close();
        // Deleted meanwhile: the same failure as a write that finds no row.
        if (row.rowCount() != 1)
            throw fb::Error(-901, QStringLiteral("Załącznik został usunięty na innym stanowisku."));
        // DANE may be NULL. Then the sink is never called, and no error is returned.
        if (row.isNull(0, 0))
            return;
        bool ok = false;
        // The blob id travels in the row as text and is converted back to an id before the blob is
        // opened.
        const fb::BlobId id = fb::BlobId::fromText(row.text(0, 0), &ok);
        if (!ok)
            throw fb::Error(-901, QStringLiteral("Nie można odczytać załącznika."));
        fb::Blob blob(tra);
        blob.open(id);
        QByteArray buffer(kChunk, Qt::Uninitialized);
        for (;;) {
            const qsizetype got = blob.read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            // Stopping early still reaches blob.close() below, because the loop is only left by
            // break.
            if (!sink(buffer.constData(), got)) {
                if (stopped)
                    *stopped = true;
                break;
            }
        }
        blob.close();
    });
}

// ---------------------------------------------------------------------------

namespace {

const QString kTableExistsSql =
    QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='ZALACZNIKI'");
const QString kGeneratorExistsSql =
    QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME='G_ZALACZNIKI'");
const QString kTriggerExistsSql =
    QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='ZALACZNIKI_HARMONOGRAM_AD'");

// The same texts as the creation script's.
const QString kCreateTableSql = QStringLiteral(
    "CREATE TABLE ZALACZNIKI (\n"
    "  IDZALACZNIKI INTEGER NOT NULL,\n"
    "  IDUCZESTNICY INTEGER NOT NULL,\n"
    "  NAZWA VARCHAR(255) NOT NULL,\n"
    "  TYP VARCHAR(100) NOT NULL,\n"
    "  ROZMIAR INTEGER NOT NULL,\n"
    "  DODANO INTEGER NOT NULL,\n"
    "  LOGIN VARCHAR(20),\n"
    "  DANE BLOB SUB_TYPE 0 SEGMENT SIZE 32768,\n"
    "  CONSTRAINT PK_ZALACZNIKI PRIMARY KEY (IDZALACZNIKI),\n"
    "  CONSTRAINT FK_ZALACZNIKI_UCZESTNICY FOREIGN KEY (IDUCZESTNICY) REFERENCES UCZESTNICY (IDUCZESTNICY)\n"
    "    ON DELETE CASCADE\n"
    ")");
const QString kCreateGeneratorSql = QStringLiteral("CREATE GENERATOR G_ZALACZNIKI");
// When a HARMONOGRAM row is deleted, this trigger removes the attachments of every participant
// whose IDHARMONOGRAM was that row's. The foreign key, by contrast, cascades only from UCZESTNICY.
const QString kCreateTriggerSql = QStringLiteral(
    "CREATE TRIGGER ZALACZNIKI_HARMONOGRAM_AD FOR HARMONOGRAM AFTER DELETE AS\n"
    "BEGIN\n"
    "  DELETE FROM ZALACZNIKI WHERE IDUCZESTNICY IN\n"
    "    (SELECT IDUCZESTNICY FROM UCZESTNICY WHERE IDHARMONOGRAM=OLD.IDHARMONOGRAM);\n"
    "END");

constexpr int kUpgradeCode = 121906;

// Empty when the count query failed or returned no row, so the caller can tell "cannot check" from
// "absent".
std::optional<bool> exists(TmyDataBase &db, const QString &sql)
{
    const auto rows = db.helperQuery(sql, {}, kUpgradeCode);
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    return rows->integer(0, 0) > 0;
}

}  // namespace

std::optional<fb::Error> SchemaUpgrade::ensureParticipantFiles(TmyDataBase &db)
{
    // The table comes before the trigger that deletes from it, and each part is checked and
    // created on its own, so a partly upgraded database is completed.
    const std::pair<const QString *, const QString *> parts[] = {{&kTableExistsSql, &kCreateTableSql},
                                                                 {&kGeneratorExistsSql, &kCreateGeneratorSql},
                                                                 {&kTriggerExistsSql, &kCreateTriggerSql}};
    for (const auto &[check, create] : parts) {
        const std::optional<bool> present = exists(db, *check);
        if (!present)
            return fb::Error(-901, QStringLiteral("Nie można sprawdzić tabeli załączników."));
        if (*present)
            continue;
        // A failed CREATE is forgiven when a fresh check now finds the object. Otherwise the
        // original error is returned, and later parts are not attempted.
        if (auto error = db.tryWrite(*create, {})) {
            // Another workstation starting at the same moment may have made it.
            if (exists(db, *check).value_or(false))
                continue;
            return error;
        }
    }
    return std::nullopt;
}
