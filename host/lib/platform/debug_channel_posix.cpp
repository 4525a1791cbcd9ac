// POSIX: the plug-in calls the executable's OutputDebugStringA.
#include "host/lib/platform/debug_channel.h"

extern "C" __attribute__((visibility("default"), used)) void OutputDebugStringA(const char *text) {
  zrk::host::ReceiveDebugMessage(text);
}

namespace zrk::host {
void ListenToDebugChannel() {}
}  // namespace zrk::host
