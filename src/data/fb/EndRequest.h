#pragma once

namespace fb {

// Whether Attachment::abortCallsInProgress() was called: the program is
// ending, and a lost connection is not made again (an attach to a frozen
// server would wait for its whole time-out). Cleared when the signal
// handling that asked is taken down.
bool endRequested() noexcept;
void clearEndRequest() noexcept;

}  // namespace fb
