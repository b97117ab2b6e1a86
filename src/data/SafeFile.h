#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// File access for the program's own files. The data directory is shared by
// the members of a group, so any of them can put a FIFO, a device or a link
// where the program expects its settings or its log. Every reader and writer
// of those files goes through here: nothing blocks, nothing follows a link
// at the end of the path, only regular files are read or appended to, reads
// are capped, and a whole-file write never leaves a half-written file behind.
namespace SafeFile {

// The cap for settings, tips and the connection store: far above what they
// ever hold (a few KiB), far below what would hurt the machine.
constexpr qint64 SettingsLimit = qint64(1) << 20;

struct Content {
    enum Status { Read, Missing, Refused };
    Status status = Missing;
    QByteArray bytes;
    QString error;  // Polish, for the log; empty when read

    bool ok() const { return status == Read; }
};

// Reads a regular file of at most maxBytes. A missing file is Missing; a
// link, FIFO, device, folder, an unreadable or larger file is Refused with
// the reason, and nothing of it is read.
Content readRegular(const QString &path, qint64 maxBytes);

// Appends the bytes to a regular, singly linked log file, creating it with
// exactly `newFileMode` when missing. Never follows a link, never blocks.
bool appendToLog(const QString &path, const QByteArray &bytes, unsigned newFileMode, QString *error = nullptr);

struct WriteMode {
    unsigned newFileMode = 0660;  // for a file that does not exist yet
    bool forced = false;          // true: also for an existing file
    bool likeSource = false;      // copyFile: the source's permissions, forced
};

// Whether the program may put a file of its own at `path`: the name is
// free or names a regular file. A link (even to a regular file), a folder,
// a FIFO, a device or a socket is refused with the reason, in Polish.
bool mayReplace(const QString &path, QString *error = nullptr);

// Whether every folder on the way from `root` down to the file `path` is a
// real folder: the program's own folders under the shared data directory
// ("download", "debug", "include") must not be links another member of the
// group made to lead the program's writes elsewhere. `root` itself and a
// path outside it are not examined; a folder that does not exist yet ends
// the way without a refusal.
bool plainFoldersBelow(const QString &root, const QString &path, QString *error = nullptr);

// A whole file written beside its place and put there only when complete:
// open() makes a temporary file in the same folder, the content is written
// into it (write(), or device() for writers that take a QIODevice), and
// commit() syncs it and renames it over the name. The temporary file gets
// the final mode (an existing file's own mode unless forced) before any
// byte goes in. A name that mayReplace() refuses is refused by open() and
// again, right before the rename, by commit(). The rename replaces the name
// itself, never what a link planted in the meantime would point to. Without
// commit() the temporary file is removed and the name is left as it was.
class Replacement {
public:
    explicit Replacement(const QString &path, WriteMode mode = {});
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    bool open();
    bool isOpen() const;
    QIODevice *device();
    bool write(const QByteArray &bytes);
    bool commit();
    void discard();

    const QString &path() const { return m_path; }
    // Why open(), write() or commit() failed; Polish, names the file.
    const QString &errorString() const { return m_error; }

private:
    bool fail(const QString &why);

    QString m_path;
    WriteMode m_mode;
    QByteArray m_temp;
    int m_fd = -1;
    QFile m_device;
    QString m_error;
};

// Replaces the file with the bytes through a Replacement. On failure the
// file is as it was.
bool replaceFile(const QString &path, const QByteArray &bytes, WriteMode mode, QString *error = nullptr);

// Copies a regular file of at most maxBytes (a link, FIFO, device or folder
// is refused, nothing blocks) through a Replacement to `destination`.
bool copyFile(const QString &source, const QString &destination, qint64 maxBytes, WriteMode mode,
              QString *error = nullptr);

// The mode of a new document of the user's own (a PDF, a sheet): what any
// program of the user would give it under the umask, not the group mode of
// the program's own files.
unsigned documentMode();

// A mkstemp() pattern for a temporary file in the folder of `path`.
QByteArray temporaryNameBeside(const QString &path);

// Text of the program's settings and tips files: UTF-8 when the bytes are
// valid UTF-8, else Windows-1250, the encoding older installations wrote.
QString decodeText(const QByteArray &bytes, bool *isUtf8 = nullptr);
// The text in Windows-1250; false when a character has no place in it.
bool encodeWindows1250(const QString &text, QByteArray *bytes);

}  // namespace SafeFile
