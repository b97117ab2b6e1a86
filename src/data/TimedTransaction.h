#pragma once

#include "fb/FbClient.h"

#include <QObject>
#include <QTimer>

// A write-side transaction that must stay short: if it is still active when
// its time-out runs out, it is rolled back, so a forgotten or interrupted
// operation never holds locks on a shared database.
class TimedTransaction : public QObject {
    Q_OBJECT
public:
    TimedTransaction(const QString &name, fb::Attachment &att, fb::TxMode mode, int timeoutMs, QObject *parent = nullptr);

    void setLockTimeout(int seconds) { m_tra.setLockTimeout(seconds); }

    void start();
    void commit();
    void rollback();
    void rollbackQuietly() noexcept;
    // Forgets the transaction without a server call, after the connection died.
    void forget() noexcept;
    bool isActive() const { return m_tra.isActive(); }
    fb::Transaction &transaction() { return m_tra; }
    operator fb::Transaction &() { return m_tra; }

private:
    fb::Transaction m_tra;
    QTimer m_timer;
};
