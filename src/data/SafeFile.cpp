/*
 * Implements the program's file access on raw POSIX descriptors. Each open uses the shared flags,
 * which refuse a final link and never wait on a FIFO, and then checks with fstat that the
 * descriptor is a regular file. readRegular and appendToLog work on one descriptor owned by
 * Descriptor, which closes it on every return. Replacement writes into a temporary file beside the
 * target, then syncs, re-checks and renames it, while replaceFile and copyFile drive it through
 * open, write and commit. The text helpers choose between UTF-8 and Windows-1250.
 */
#include "SafeFile.h"

#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray SafeFile::temporaryNameBeside(const QString &path)
{
    // The temporary name has to fit where the file's own name fits: a name
    // near the system's limit of 255 bytes keeps only its beginning.
    const QFileInfo info(path);
    // For example, "/data/tips.txt" becomes "/data/.tips.txt.XXXXXX". The encoded name is cut at
    // 200 bytes, so the dot, the name and ".XXXXXX" take at most 208 bytes.
    return QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()).left(200) + ".XXXXXX";
}

unsigned SafeFile::documentMode()
{
    // umask can only be read by setting it, so a zero mask is set and the old mask is put back at
    // once. For example, umask 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

namespace {

// O_NOFOLLOW makes a link at the end of the path fail with ELOOP. O_NONBLOCK keeps FIFOs from
// waiting for the other end, O_CLOEXEC keeps the descriptor out of child processes, and O_NOCTTY
// keeps a terminal from becoming the controlling one.
constexpr int kCommonFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

QString systemError(int error)
{
    return SystemErrors::meaning(error);
}

QString openError(const QString &path, int error)
{
    // ELOOP comes from O_NOFOLLOW refusing a final link, so it is reported as a link rather than
    // as a system error.
    if (error == ELOOP)
        return QStringLiteral("%1 jest dowiązaniem symbolicznym, a nie plikiem programu.").arg(path);
    return QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, systemError(error));
}

void setError(QString *target, const QString &text)
{
    // A null target means the caller wants no reason.
    if (target)
        *target = text;
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    bool valid() const { return m_fd >= 0; }
    // Closing reports the last write errors of some file systems.
    bool close()
    {
        // The descriptor is forgotten before closing, so the destructor never closes it a second
        // time, even when close() fails.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Short writes continue from where they stopped.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

SafeFile::Content SafeFile::readRegular(const QString &path, qint64 maxBytes)
{
    Content content;
    // O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | kCommonFlags));
    if (!fd.valid()) {
        const int error = errno;
        // Only a name that does not exist is Missing, with an empty error; every other open
        // failure is Refused.
        if (error == ENOENT || error == ENOTDIR)
            return content;
        content.status = Content::Refused;
        content.error = openError(path, error);
        return content;
    }
    // Every return from here on reports Refused, until the whole content has been read.
    content.status = Content::Refused;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        content.error = QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, systemError(errno));
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content.error = QStringLiteral("%1 nie jest zwykłym plikiem.").arg(path);
        return content;
    }
    // The limit is shown in KiB. For example, SettingsLimit gives "1024 KiB".
    const QString tooLarge = QStringLiteral("Plik %1 jest większy niż %2 KiB.").arg(path).arg(maxBytes / 1024);
    if (info.st_size > maxBytes) {
        content.error = tooLarge;
        return content;
    }
    // The size may change under us; one byte more than allowed tells.
    QByteArray bytes(qsizetype(maxBytes) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            content.error = QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, systemError(errno));
            return content;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes) {
        content.error = tooLarge;
        return content;
    }
    // The buffer shrinks to the bytes actually read, so the content never includes uninitialised
    // bytes.
    bytes.truncate(done);
    content.status = Content::Read;
    content.bytes = std::move(bytes);
    return content;
}

bool SafeFile::appendToLog(const QString &path, const QByteArray &bytes, unsigned newFileMode, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // Created here: the mode is set exactly, whatever the umask says, so
    // that the other members of the group can log too.
    Descriptor fd(::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kCommonFlags, newFileMode));
    // The mode given to open() is reduced by the umask, hence the explicit fchmod on the file just
    // created.
    if (fd.valid()) {
        ::fchmod(fd.get(), mode_t(newFileMode));
    } else if (errno == EEXIST) {
        // A FIFO without a reader fails here with ENXIO instead of waiting.
        fd.reset(::open(native.constData(), O_WRONLY | O_APPEND | kCommonFlags));
    }
    if (!fd.valid()) {
        // errno is the one left by the last open that was attempted.
        setError(error, openError(path, errno));
        return false;
    }
    struct stat info {};
    // A second name would let a member append to a file it may not write.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        setError(error, QStringLiteral("%1 nie jest zwykłym plikiem dziennika.").arg(path));
        return false;
    }
    // A failed close counts as a failed write, and its errno is reported.
    if (!writeAll(fd.get(), bytes) || !fd.close()) {
        setError(error, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, systemError(errno)));
        return false;
    }
    return true;
}

bool SafeFile::mayReplace(const QString &path, QString *error)
{
    struct stat info {};
    // lstat looks at the name itself, so a link to a regular file is still seen as a link.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        setError(error, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, systemError(errno)));
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    if (S_ISLNK(info.st_mode))
        setError(error, QStringLiteral("Nie zapisano pliku %1: ta nazwa jest dowiązaniem symbolicznym, a program "
                                       "nie zapisuje przez dowiązania.").arg(path));
    else if (S_ISDIR(info.st_mode))
        setError(error, QStringLiteral("Nie zapisano pliku %1: pod tą nazwą jest folder.").arg(path));
    else
        setError(error, QStringLiteral("Nie zapisano pliku %1: pod tą nazwą jest plik specjalny (potok, urządzenie "
                                       "albo gniazdo), a nie zwykły plik.").arg(path));
    return false;
}

bool SafeFile::plainFoldersBelow(const QString &root, const QString &path, QString *error)
{
    const QString top = QDir::cleanPath(root);
    const QString folder = QFileInfo(QDir::cleanPath(path)).path();
    // For example, root "/data" and path "/data/download/x/f.pdf" walk "/data/download", then
    // "/data/download/x". A file directly in root, or one outside it, is not walked.
    if (!folder.startsWith(top + QLatin1Char('/')))
        return true;
    QString walked = top;
    for (const QString &part : folder.mid(top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        struct stat info {};
        // A folder that does not exist yet ends the walk without refusal, since there is nothing
        // below it to check.
        if (::lstat(QFile::encodeName(walked).constData(), &info) != 0)
            return true;
        if (S_ISLNK(info.st_mode)) {
            setError(error, QStringLiteral("Folder %1 jest dowiązaniem symbolicznym; program nie zapisuje przez "
                                           "dowiązania.").arg(walked));
            return false;
        }
        if (!S_ISDIR(info.st_mode)) {
            setError(error, QStringLiteral("%1 nie jest folderem.").arg(walked));
            return false;
        }
    }
    return true;
}

SafeFile::Replacement::Replacement(const QString &path, WriteMode mode) : m_path(path), m_mode(mode) {}

SafeFile::Replacement::~Replacement() { discard(); }

bool SafeFile::Replacement::isOpen() const { return m_fd >= 0; }

QIODevice *SafeFile::Replacement::device() { return &m_device; }

bool SafeFile::Replacement::fail(const QString &why)
{
    // Stores the reason and removes the temporary file, returning false so callers can return the
    // call directly.
    m_error = QStringLiteral("Nie można zapisać pliku %1: %2").arg(m_path, why);
    discard();
    return false;
}

// Safe to call repeatedly. The device is closed first, and it leaves the descriptor open, so the
// descriptor is closed here and then the temporary name is unlinked.
void SafeFile::Replacement::discard()
{
    if (m_device.isOpen())
        m_device.close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

bool SafeFile::Replacement::open()
{
    // Any earlier attempt's temporary file is removed before a new one is made.
    discard();
    m_error.clear();
    if (!mayReplace(m_path, &m_error))
        return false;
    struct stat old {};
    const bool hadFile = ::lstat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    // An existing regular file keeps its permission bits without setuid and setgid, so a 0640 file
    // stays 0640. A new file, or a forced mode, takes newFileMode.
    const mode_t fileMode = mode_t(hadFile && !m_mode.forced ? (old.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID))
                                                              : m_mode.newFileMode);
    m_temp = temporaryNameBeside(m_path);
    // mkostemp creates the file 0600; it is given its final mode before the
    // first byte goes in, so the content is never open to more readers.
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        // No file was created, so the pattern is cleared and discard() does not unlink that name.
        m_temp.clear();
        return fail(systemError(errno));
    }
    if (::fchmod(m_fd, fileMode) != 0)
        return fail(systemError(errno));
    // Keep the group of the replaced file where we may (we are a member).
    if (hadFile)
        (void)::fchown(m_fd, uid_t(-1), old.st_gid);
    // DontCloseHandle leaves m_fd open after the device closes, so commit() can still fsync and
    // fstat it.
    if (!m_device.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(SystemErrors::meaning(m_device));
    return true;
}

bool SafeFile::Replacement::write(const QByteArray &bytes)
{
    // Writing before a successful open() fails without setting a new error.
    if (!isOpen())
        return false;
    if (m_device.write(bytes) != bytes.size())
        return fail(SystemErrors::meaning(m_device));
    return true;
}

bool SafeFile::Replacement::commit()
{
    if (!isOpen()) {
        // A reason left by a failed open() or write() is kept; only a missing one gets this
        // message.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Nie można zapisać pliku %1: plik nie został otwarty.").arg(m_path);
        return false;
    }
    // The device's buffer must reach the descriptor before fsync, or its tail would miss the sync.
    if (!m_device.flush() || m_device.error() != QFileDevice::NoError)
        return fail(SystemErrors::meaning(m_device));
    m_device.close();
    // The content is on disk before the name changes, so the rename never exposes unsynced bytes.
    if (::fsync(m_fd) != 0)
        return fail(systemError(errno));
    // The folder may be shared: the temporary name must still be the file
    // written here, not something put in its place meanwhile.
    struct stat written {}, named {};
    if (::fstat(m_fd, &written) != 0 || ::lstat(m_temp.constData(), &named) != 0 || !S_ISREG(named.st_mode)
        || named.st_dev != written.st_dev || named.st_ino != written.st_ino)
        return fail(QStringLiteral("plik tymczasowy został podmieniony."));
    const int fd = m_fd;
    // The descriptor is forgotten before closing, but m_temp is kept, so a failure here still
    // unlinks the temporary file.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(systemError(errno));
    // Asked again: the name may have become a link or a FIFO since open().
    if (!mayReplace(m_path, &m_error)) {
        discard();
        return false;
    }
    // The rename stays within one folder, and so within one file system, which lets it replace the
    // name in a single step.
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(systemError(errno));
    // The temporary name is now the real file, so discard() must not unlink anything.
    m_temp.clear();
    return true;
}

bool SafeFile::replaceFile(const QString &path, const QByteArray &bytes, WriteMode mode, QString *error)
{
    Replacement file(path, mode);
    // The calls run in order and stop at the first failure. The Replacement's destructor then
    // removes the temporary file.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    setError(error, file.errorString());
    return false;
}

bool SafeFile::copyFile(const QString &source, const QString &destination, qint64 maxBytes, WriteMode mode,
                        QString *error)
{
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | kCommonFlags));
    if (!in.valid()) {
        setError(error, openError(source, errno));
        return false;
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setError(error, QStringLiteral("%1 nie jest zwykłym plikiem.").arg(source));
        return false;
    }
    // The limit is shown in MiB. For example, 20 MiB gives "20".
    const QString tooLarge = QStringLiteral("Plik %1 jest większy niż %2 MiB.").arg(source).arg(maxBytes >> 20);
    if (info.st_size > maxBytes) {
        setError(error, tooLarge);
        return false;
    }
    if (mode.likeSource)
        mode = {unsigned(info.st_mode & 0775), true, false};
    Replacement out(destination, mode);
    if (!out.open()) {
        setError(error, out.errorString());
        return false;
    }
    // Copies in 64 KiB pieces. On any early return, out's destructor removes the temporary file
    // and the destination is untouched.
    QByteArray chunk(qsizetype(1) << 16, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, QStringLiteral("Nie można odczytać pliku %1: %2").arg(source, systemError(errno)));
            return false;
        }
        if (n == 0)
            break;
        copied += n;
        // The file may grow while it is copied.
        if (copied > maxBytes) {
            setError(error, tooLarge);
            return false;
        }
        // fromRawData wraps the chunk without copying it.
        if (!out.write(QByteArray::fromRawData(chunk.constData(), qsizetype(n)))) {
            setError(error, out.errorString());
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

QString SafeFile::decodeText(const QByteArray &bytes, bool *isUtf8)
{
    // A stateless decoder judges the bytes as one whole. Empty input counts as valid UTF-8 and
    // gives empty text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool valid = !utf8.hasError();
    if (!valid)
        text = QStringDecoder("windows-1250").decode(bytes);
    if (isUtf8)
        *isUtf8 = valid;
    return text;
}

bool SafeFile::encodeWindows1250(const QString &text, QByteArray *bytes)
{
    QStringEncoder encoder("windows-1250");
    // When the platform cannot convert to Windows-1250, this fails the same way as an unencodable
    // character.
    if (!encoder.isValid())
        return false;
    QByteArray encoded = encoder.encode(text);
    // Characters without a code come out as substitutes, which the round
    // trip shows whether or not the converter flags them.
    if (encoder.hasError() || QStringDecoder("windows-1250").decode(encoded) != text)
        return false;
    *bytes = std::move(encoded);
    return true;
}
