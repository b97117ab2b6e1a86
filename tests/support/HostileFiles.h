#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What another member of the shared data folder can put where the program
// expects one of its files.
namespace HostileFiles {

enum Kind {
    Fifo,           // opening it for reading waits for a writer
    LinkToZero,     // a link to /dev/zero: endless bytes
    LinkToFile,     // a link to someone else's file (`target`)
    HardLink,       // a second name of someone else's file (`target`)
    Folder,         // a folder of that name
    Oversized,      // a regular file larger than SafeFile::SettingsLimit
};

// What a reader of the program's files may meet.
inline const std::vector<Kind> ForReaders{Fifo, LinkToZero, LinkToFile, Folder, Oversized};
// What a writer of the program's files may meet at the name it replaces.
inline const std::vector<Kind> ForWriters{Fifo, LinkToZero, LinkToFile, Folder};

// Data rows of a test: a column "kind" (int) and one row per kind.
void addRows(const std::vector<Kind> &kinds);

// Puts the entry at `path`; for LinkToFile also writes `target` with
// `targetContent`, as for HardLink; for Oversized, `targetContent` begins the file. False on
// failure.
bool plant(Kind kind, const QString &path, const QString &target = {}, const QByteArray &targetContent = {});

// Whether `path` still is the entry plant() made (kind and, for the link
// and the oversized file, the unchanged content).
bool unchanged(Kind kind, const QString &path, const QString &target = {}, const QByteArray &targetContent = {});

}  // namespace HostileFiles

// Ends the test program when the guarded scope does not finish in time: a
// read that blocks in the kernel cannot be interrupted any other way.
class HangGuard {
public:
    explicit HangGuard(const char *what, std::chrono::seconds limit = std::chrono::seconds(10));
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watcher;
};
