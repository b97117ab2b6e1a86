/*
 * Holds a lock file named from kMarkerName in the runtime directory, or the temporary one when
 * there is none, for as long as the guard keeps it.
 */
#include "SingleInstanceGuard.h"

#include <QDir>
#include <QStandardPaths>

const QString SingleInstanceGuard::kMarkerName = QStringLiteral("ApplicationShuTrenova");

QString SingleInstanceGuard::markerPath() const
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QDir::separator() + kMarkerName + ".lock";
}

bool SingleInstanceGuard::acquire()
{
    m_lock = std::make_unique<QLockFile>(markerPath());
    m_lock->setStaleLockTime(0);
    // A zero timeout makes a held marker fail at once instead of waiting.
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}
