#include "SafeFile.h"

#include "SystemErrors.h"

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
    return QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()).left(200) + ".XXXXXX";
}

namespace {

constexpr int kCommonFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

QString systemError(int error)
{
    return SystemErrors::meaning(error);
}

QString openError(const QString &path, int error)
{
    if (error == ELOOP)
        return QStringLiteral("%1 jest dowiązaniem symbolicznym, a nie plikiem programu.").arg(path);
    return QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, systemError(error));
}

void setError(QString *target, const QString &text)
{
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
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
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
        if (error == ENOENT || error == ENOTDIR)
            return content;
        content.status = Content::Refused;
        content.error = openError(path, error);
        return content;
    }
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
    if (fd.valid()) {
        ::fchmod(fd.get(), mode_t(newFileMode));
    } else if (errno == EEXIST) {
        // A FIFO without a reader fails here with ENXIO instead of waiting.
        fd.reset(::open(native.constData(), O_WRONLY | O_APPEND | kCommonFlags));
    }
    if (!fd.valid()) {
        setError(error, openError(path, errno));
        return false;
    }
    struct stat info {};
    // A second name would let a member append to a file it may not write.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        setError(error, QStringLiteral("%1 nie jest zwykłym plikiem dziennika.").arg(path));
        return false;
    }
    if (!writeAll(fd.get(), bytes) || !fd.close()) {
        setError(error, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, systemError(errno)));
        return false;
    }
    return true;
}

bool SafeFile::replaceFile(const QString &path, const QByteArray &bytes, WriteMode mode, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat old {};
    const bool hadFile = ::lstat(native.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t fileMode = mode_t(hadFile && !mode.forced ? (old.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID))
                                                            : mode.newFileMode);

    QByteArray temp = temporaryNameBeside(path);
    auto fail = [&](bool created) {
        const int saved = errno;
        if (created)
            ::unlink(temp.constData());
        setError(error, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, systemError(saved)));
        return false;
    };
    // mkostemp creates the file 0600; it is given its final mode before the
    // first byte goes in, so the content is never open to more readers.
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return fail(false);
    if (::fchmod(fd.get(), fileMode) != 0)
        return fail(true);
    // Keep the group of the replaced file where we may (we are a member).
    if (hadFile)
        (void)::fchown(fd.get(), uid_t(-1), old.st_gid);
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close())
        return fail(true);
    if (::rename(temp.constData(), native.constData()) != 0)
        return fail(true);
    return true;
}

QString SafeFile::decodeText(const QByteArray &bytes, bool *isUtf8)
{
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
