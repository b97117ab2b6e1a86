/*
 * Runs a fb::Transaction under a single-shot timer that rolls it back quietly once the time-out
 * passes. Every way of ending the transaction stops the timer first, so a later transaction is
 * never rolled back by an old timer.
 */
#include "TimedTransaction.h"

TimedTransaction::TimedTransaction(const QString &name, fb::Attachment &att, fb::TxMode mode, int timeoutMs,
                                   QObject *parent)
    : QObject(parent), m_tra(att, mode)
{
    setObjectName(name);
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_tra.rollbackQuietly(); });
}

void TimedTransaction::start()
{
    m_tra.start();
    // A time-out of zero or less starts no timer.
    if (m_timer.interval() > 0)
        m_timer.start();
}

void TimedTransaction::commit()
{
    m_timer.stop();
    m_tra.commit();
}

void TimedTransaction::rollback()
{
    m_timer.stop();
    m_tra.rollback();
}

void TimedTransaction::rollbackQuietly() noexcept
{
    m_timer.stop();
    m_tra.rollbackQuietly();
}

void TimedTransaction::forget() noexcept
{
    m_timer.stop();
    m_tra.forget();
}
