// Inside the emulator: the members of a registered module's namespace,
// received as the host receives records of their own, each by its name
// in the namespace ("OuterIF.Widget").  With the state's lock held.
#pragma once

#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

void RegisterNamespace(State &state, const void *moduleRecord, const DecodedModule &decoded);

}  // namespace zrk::host::internal
