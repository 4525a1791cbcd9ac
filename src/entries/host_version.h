// The host's version, as its "REALGetRBVersion" answers at start-up (0
// when it has none).  Which entries the plug-in uses and how it adapts its
// records follow from it.  Written once by REALPluginMain before any
// other use; every later reader only reads.
#pragma once

namespace zrk {

extern constinit double HostVersion;

}  // namespace zrk
