// The conversions that the control class extensions add to the host's
// own controls; both yield Nil on this platform.
#pragma once

#include "entries/host_types.h"

namespace zrk {

// The control comes first, as the extended object or as the extends
// parameter ref; neither reads it.
HostObject getNSControlZRK(HostObject control);
HostObject getNSSegmentedControlZRK(HostObject control);

}  // namespace zrk
