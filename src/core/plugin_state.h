// What start-up settles once, before the first class reaches the host;
// every later reader only reads values that start-up finished writing.
#pragma once

#include <cstdint>

namespace zrk {

extern constinit double HostVersion;         // as "REALGetRBVersion" says
extern constinit std::int32_t SdkVersion;    // 9..13 after start-up
extern constinit const char *PartName;       // null until part setup
extern constinit const char *VersionMarker;  // keeps the marker in the image

#if defined(ZRK_TEST_SEAMS)
// Puts start-up state, host entries and the debug switch back as at load.
void ResetPluginStateForTesting();
#endif

}  // namespace zrk
