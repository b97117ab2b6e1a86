#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Marks the running copy of the program so that a second one can refuse to
// start. A lock file rather than shared memory: a copy that crashed leaves
// no stale marker behind.
class SingleInstanceGuard {
public:
    static const QString kMarkerName;  // "ApplicationShuTrenova"

    // Takes the marker; false when another running copy holds it.
    bool acquire();
    QString markerPath() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};
