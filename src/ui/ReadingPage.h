#pragma once

#include <QObject>
#include <functional>

class ModuleHost;
class QWidget;
class TmyDataBase;

// The watch of a page that shows what it read from the database: it is told
// when the host shows the page, and what it read goes stale with every
// committed write and every new connection, so the page reads again only
// when it is shown after a change.
class ReadingPage : public QObject {
public:
    // `owner` is the object that shows the page; the watch goes with it.
    ReadingPage(QObject *owner, ModuleHost &host, TmyDataBase &db, QWidget *page, std::function<void()> shown);

    bool stale() const { return m_stale; }
    // What the page shows now is what the database holds.
    void markRead() { m_stale = false; }

private:
    bool m_stale = false;
};
