#pragma once

// Shared pieces of the fuzz harnesses. Each harness defines
// LLVMFuzzerTestOneInput and calls the reader the program itself calls;
// a broken promise of that reader (a round trip that changes a value) ends
// the process through check(), so the fuzzer keeps the input.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline void check(bool condition, const char *what, const QString &detail = {})
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// A folder of this process for the files the readers want a path of.
inline QString workFolder()
{
    static const QString folder = [] {
        const QString base = qEnvironmentVariableIsEmpty("TMPDIR") ? QStringLiteral("/tmp") : qEnvironmentVariable("TMPDIR");
        const QString path = QStringLiteral("%1/trenova-fuzz-%2").arg(base).arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// Writes the input to a file of the work folder and gives its path.
inline QString inputFile(const QByteArray &bytes, const QString &name = QStringLiteral("input"))
{
    const QString path = workFolder() + QLatin1Char('/') + name;
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write", path);
    check(file.write(bytes) == bytes.size(), "short write", path);
    file.close();
    return path;
}

}  // namespace Fuzz
