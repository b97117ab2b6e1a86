/*
 * Ties the watch to the host and the database. The page's callback runs only when the host
 * requests this very page, and each committed write or reconnection marks what it read as stale.
 */
#include "ReadingPage.h"

#include "ModuleHost.h"
#include "data/TmyDataBase.h"

#include <QWidget>

ReadingPage::ReadingPage(QObject *owner, ModuleHost &host, TmyDataBase &db, QWidget *page,
                         std::function<void()> shown)
    : QObject(owner)
{
    connect(&host, &ModuleHost::moduleRequested, this, [page, shown = std::move(shown)](QWidget *requested) {
        if (requested == page)
            shown();
    });
    connect(&db, &TmyDataBase::written, this, [this] { m_stale = true; });
    connect(&db, &TmyDataBase::reconnected, this, [this] { m_stale = true; });
}
