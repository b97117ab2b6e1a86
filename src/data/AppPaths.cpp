/*
 * Resolves the machine's data directory and configuration file from environment variables with
 * fixed defaults. Each is computed once and kept in a file-level optional until resetForTests
 * clears it. The program directory is recomputed on every call. useSharedFirebirdLock may point
 * the embedded engine's lock variable at the data directory's lock folder.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>
#include <optional>

namespace {
std::optional<QString> cachedDataDir;
std::optional<QString> cachedConfigFile;

QString fromEnvironment(const char *name, const QString &fallback)
{
    // An empty variable counts as unset, so setting it to nothing gives the default.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString withoutTrailingSeparator(QString path)
{
    // Chops every trailing separator but keeps a lone root: "/data//" becomes "/data", while "/"
    // stays "/".
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith(QDir::separator())))
        path.chop(1);
    return path;
}
}  // namespace

QString AppPaths::dataDirectory()
{
    if (!cachedDataDir)
        cachedDataDir = withoutTrailingSeparator(
            QDir::toNativeSeparators(fromEnvironment("TRENOVA_DATA_DIR", "/var/lib/Veltrano/Trenova")));
    return *cachedDataDir;
}

QString AppPaths::configFile()
{
    if (!cachedConfigFile)
        cachedConfigFile = fromEnvironment("TRENOVA_CONFIG_FILE", "/etc/Veltrano/Trenova/database.conf");
    return *cachedConfigFile;
}

QString AppPaths::programDirectory()
{
    if (QCoreApplication::instance())
        return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

void AppPaths::useSharedFirebirdLock()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") || geteuid() == 0)
        return;
    const QFileInfo folder(dataDirectory() + QStringLiteral("/lock"));
    if (folder.isDir() && !folder.isSymLink())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder.absoluteFilePath()));
}

void AppPaths::resetForTests()
{
    cachedDataDir.reset();
    cachedConfigFile.reset();
}
