// Inside the emulator: interfaces as class references, for the object
// entries (pluginObjectType, RuntimeObjectIsa).  With the state's lock held.
#pragma once

#include <string_view>

#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

// The received interface of this name; null when none.
const ReceivedInterface *InterfaceNamed(State &state, std::string_view name);
// The received interface whose class reference this is; null otherwise.
const ReceivedInterface *InterfaceOfRef(State &state, const void *classRef);
// Whether the class or one of its super-classes names the interface in
// its record's interface list.
bool Implements(const InstanceClass *type, std::string_view interfaceName);

}  // namespace zrk::host::internal
