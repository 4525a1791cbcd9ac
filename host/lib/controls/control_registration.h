// Receiving a control record: the host's own class record made of it, taken
// as a received class (control_registration.cpp).  Called with the
// emulator's lock held: by the registration entries, and for the controls
// a module's namespace holds, under their qualified name.
#pragma once

#include <string>

#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

// `qualifiedName` empty: the control's own name.
void ReceiveControl(State &state, void *record, bool mobile, const char *entry,
                    const std::string &qualifiedName);

}  // namespace zrk::host::internal
