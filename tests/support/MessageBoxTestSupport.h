#pragma once

#include "ui/uMessageBoxes.h"

#include <QStringList>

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
