// The hidden shared Boolean "Debugging": one record, shared by reference
// by NSControlZRK and by every extension module.
#pragma once

#include "core/records.h"

namespace zrk {

extern PropertyDefinition DebuggingProperty;

}  // namespace zrk
