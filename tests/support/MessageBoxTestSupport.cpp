#include "MessageBoxTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

MessageBoxHookScope::MessageBoxHookScope()
{
    MessageBoxTestHook::enable();
    MessageBoxTestHook::setFailureHandler([this](const QString &reason) { m_failures << reason; });
}

MessageBoxHookScope::~MessageBoxHookScope()
{
    MessageBoxTestHook::setFailureHandler({});
    MessageBoxTestHook::disable();
}

void onModalWindowNamed(const QString &objectName, std::function<void(QWidget *modal)> action, int timeoutMs)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, timeoutMs, objectName, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool ready =
            modal && modal->isVisible() && (objectName.isEmpty() || modal->objectName() == objectName);
        if (!ready && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (ready)
            action(modal);
    });
    timer->start(10);
}

void onNextModalWindow(std::function<void(QWidget *modal)> action, int timeoutMs)
{
    onModalWindowNamed(QString(), std::move(action), timeoutMs);
}

ModalWatchdog::ModalWatchdog(int timeoutMs) : m_fired(std::make_shared<bool>(false))
{
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [fired = m_fired] {
        for (int i = 0; i < 10; ++i) {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            *fired = true;
            modal->close();
            if (QApplication::activeModalWidget() == modal)
                modal->hide();
        }
    });
    timer->start(timeoutMs);
    m_timer = timer;
}

ModalWatchdog::~ModalWatchdog()
{
    if (m_timer)
        m_timer->deleteLater();
}
