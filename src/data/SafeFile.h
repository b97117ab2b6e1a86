#pragma once

#include <QByteArray>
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
};

// Replaces the file with the bytes: a temporary file in the same folder gets
// the mode (an existing file's own mode unless forced) before anything is
// written, is filled and synced, and is then renamed over the file. On
// failure the file is as it was.
bool replaceFile(const QString &path, const QByteArray &bytes, WriteMode mode, QString *error = nullptr);

// A mkstemp() pattern for a temporary file in the folder of `path`.
QByteArray temporaryNameBeside(const QString &path);

// Text of the program's settings and tips files: UTF-8 when the bytes are
// valid UTF-8, else Windows-1250, the encoding older installations wrote.
QString decodeText(const QByteArray &bytes, bool *isUtf8 = nullptr);
// The text in Windows-1250; false when a character has no place in it.
bool encodeWindows1250(const QString &text, QByteArray *bytes);

}  // namespace SafeFile
