// The emulator's end of the debugger output channel: every message the
// plug-in writes arrives here as one entry, in order, as it was written.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zrk::host {

// Starts listening (idempotent).  On POSIX the executable exports
// OutputDebugStringA; on Windows the channel's exception is intercepted.
void ListenToDebugChannel();

// Messages received so far, and forgetting them.
std::vector<std::string> DebugMessages();
void ClearDebugMessages();

// Called for every message as it arrives (in addition to recording it);
// an empty function removes the observer.
void SetDebugMessageObserver(std::function<void(const std::string &)> observer);

// Whether messages are recorded (on at start).  A fuzzer's host, which
// judges each message as it arrives through the observer, keeps none.
void KeepDebugMessages(bool keep);

// Where the platform glue hands each message in.
void ReceiveDebugMessage(const char *text);

}  // namespace zrk::host
