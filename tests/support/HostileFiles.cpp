/*
 * Test helpers that put a hostile entry at a path the program expects to own, check afterwards
 * that the program left it as it was, and end the process when a call hangs. plant() and
 * unchanged() take the same kind, path, target and content, so the check can rebuild what was
 * planted. HangGuard starts a watcher thread when it is built. The thread waits on a condition
 * variable until the destructor sets the finished flag, or exits the process with code 3 once the
 * limit passes.
 */
#include "HostileFiles.h"

#include "data/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pads start with ';' to exactly SettingsLimit + 1 bytes, one byte over the limit. unchanged()
// calls it again with the same start to get the expected bytes.
QByteArray oversizedContent(const QByteArray &start)
{
    QByteArray bytes = start;
    bytes.append(QByteArray(SafeFile::SettingsLimit + 1 - start.size(), ';'));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written. Truncate drops any older, longer
    // content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which unchanged() compares like any other content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void HostileFiles::addRows(const std::vector<Kind> &kinds)
{
    // The row names follow the order of the Kind values, since a kind is used as the index into
    // this array.
    static const char *const names[] = {"FIFO", "link to /dev/zero", "link to another file",
                                        "second name of another file", "folder", "over 1 MiB"};
    QTest::addColumn<int>("kind");
    for (Kind kind : kinds)
        QTest::newRow(names[kind]) << int(kind);
}

bool HostileFiles::plant(Kind kind, const QString &path, const QString &target, const QByteArray &targetContent)
{
    // Clears any earlier entry first, because mkfifo, link and mkdir fail on a name that already
    // exists.
    QFile::remove(path);
    switch (kind) {
    case Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
    case LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case LinkToFile:
        return writeFile(target, targetContent) && QFile::link(target, path);
    case HardLink:
        return writeFile(target, targetContent)
            && ::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    case Folder:
        return QDir().mkdir(path);
    case Oversized:
        return writeFile(path, oversizedContent(targetContent));
    }
    return false;
}

bool HostileFiles::unchanged(Kind kind, const QString &path, const QString &target, const QByteArray &targetContent)
{
    struct stat info {};
    // lstat examines a symbolic link itself rather than what it points to. A missing entry counts
    // as changed.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case Fifo:
        return S_ISFIFO(info.st_mode);
    case LinkToZero:
        return S_ISLNK(info.st_mode) && QFileInfo(path).symLinkTarget() == QStringLiteral("/dev/zero");
    case LinkToFile:
        return S_ISLNK(info.st_mode) && readFile(target) == targetContent;
    case HardLink:
        // A link count of 2 means the inode at path still has exactly two names, so neither name
        // was replaced by a fresh copy.
        return S_ISREG(info.st_mode) && info.st_nlink == 2 && readFile(target) == targetContent;
    case Folder:
        return S_ISDIR(info.st_mode);
    case Oversized:
        return S_ISREG(info.st_mode) && readFile(path) == oversizedContent(targetContent);
    }
    return false;
}

HangGuard::HangGuard(const char *what, std::chrono::seconds limit)
    : m_watcher([this, what, limit] {
          std::unique_lock lock(m_mutex);
          // With the predicate, wait_for returns false only when the time ran out with m_finished
          // still false; spurious wakeups are checked again.
          if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
              std::fprintf(stderr, "FAIL: %s did not return within %lld s\n", what, (long long)limit.count());
              std::fflush(stderr);
              // _Exit ends the process at once without destructors or atexit handlers, so a thread
              // blocked in the kernel cannot hold it up.
              std::_Exit(3);
          }
      })
{
}

HangGuard::~HangGuard()
{
    {
        // The flag is set under the mutex so the watcher cannot test it and then miss the
        // notification.
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    // Joining here keeps the watcher from touching the mutex and flag after they are destroyed.
    m_watcher.join();
}
