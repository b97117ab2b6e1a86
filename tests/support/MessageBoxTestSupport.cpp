/*
 * Enables the message-box hook for one scope and collects every reported failure reason; the
 * destructor removes the handler before disabling the hook.
 */
#include "MessageBoxTestSupport.h"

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
