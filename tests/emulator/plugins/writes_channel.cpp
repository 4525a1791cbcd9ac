// A plug-in that only writes two messages to the debugger output channel
// (the host executable's OutputDebugStringA on POSIX, the system's on
// Windows) and asks for one entry the host may lack.
#include "platform/export.h"

extern "C" void OutputDebugStringA(const char *text);

extern "C" ZRK_EXPORT void REALPluginMain(void *(*resolver)(const char *)) {
  OutputDebugStringA("first message");
  OutputDebugStringA(resolver("REALinRuntime") != nullptr ? "in runtime entry: yes"
                                                          : "in runtime entry: no");
}
