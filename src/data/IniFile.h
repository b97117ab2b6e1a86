#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// A small INI reader/writer in the manner of Windows profile files:
// sections and keys are matched without regard to letter case, values are
// raw text (no escaping), everything else in the file (comments, unknown
// keys, order) is kept when the file is written back. The file is read as
// UTF-8 when it is valid UTF-8, else as Windows-1250, and written back in the
// encoding it was read in; a new file is UTF-8.
class IniFile {
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &path() const;

    // Re-reads the file (at most SafeFile::SettingsLimit bytes of a regular
    // file). A missing file is an empty one; a file that is refused (a link,
    // FIFO, device, too large, unreadable) reads as empty too, sets
    // errorString() and is never overwritten by save().
    void reload();
    // Replaces the file through a temporary file and a rename; false, with
    // errorString(), when it was not written.
    bool save() const;
    // Why the last reload or save failed; empty after a success.
    QString errorString() const;

    // Mode of the file when save() creates it (default 0660: the data folder
    // is shared by a group); forced: also when it replaces an existing file,
    // which otherwise keeps its own mode.
    void setFileMode(unsigned mode, bool forced);

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;
    // The sections in the order they first occur, each once whatever its
    // letter case (the first spelling).
    QStringList sections() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;  // "1"/"0"; other numbers: non-zero

    // Setting a key that exists under another letter case replaces that key
    // (keeping its original spelling is not required: the new one wins).
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);  // 1 / 0
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
