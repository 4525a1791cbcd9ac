// What start-up settles once, before the first class reaches the host;
// every later reader only reads values that start-up finished writing.
// The host's version, settled first, lies below the runtime, which reads
// it too (entries/host_version.h).
#pragma once

#include <cstdint>

#include "entries/host_version.h"

namespace zrk {

extern constinit std::int32_t SdkVersion;    // 9..13 after start-up
extern constinit const char *PartName;       // null until part setup
extern constinit const char *VersionMarker;  // keeps the marker in the image

#if defined(ZRK_TEST_SEAMS)
// Puts start-up state, host entries and the debug switch back as at load.
void ResetPluginStateForTesting();
#endif

}  // namespace zrk
