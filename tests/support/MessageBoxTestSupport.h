#pragma once

#include "app/uMessageBoxes.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// Turns the message-box hook on for the life of one test: boxes are recorded
// instead of shown, and a question without a queued answer is collected as
// a failure (the test checks failures()) instead of stopping the run.
class MessageBoxHookScope {
public:
    MessageBoxHookScope();
    ~MessageBoxHookScope();
    MessageBoxHookScope(const MessageBoxHookScope &) = delete;
    MessageBoxHookScope &operator=(const MessageBoxHookScope &) = delete;

    const QStringList &failures() const { return m_failures; }
    QList<MessageBoxTestHook::Record> records() const { return MessageBoxTestHook::records(); }

private:
    QStringList m_failures;
};

// Runs `action` on the next modal window as soon as it is on screen. Gives
// up quietly after `timeoutMs`; the test sees that through its own checks.
void onNextModalWindow(std::function<void(QWidget *modal)> action, int timeoutMs = 10000);
// The same for the modal window of that object name only: a window already
// on screen (the one whose handler schedules this) is passed over.
void onModalWindowNamed(const QString &objectName, std::function<void(QWidget *modal)> action,
                        int timeoutMs = 10000);

// Keeps a broken test from hanging in a modal loop: if a modal window is
// still open `timeoutMs` after construction it is closed and fired() turns
// true.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int timeoutMs = 10000);
    ~ModalWatchdog();
    bool fired() const { return *m_fired; }

private:
    std::shared_ptr<bool> m_fired;
    QPointer<QObject> m_timer;
};
