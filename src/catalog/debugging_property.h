// The hidden shared Boolean "Debugging", which reads and writes the debug
// switch.  One record, shared by reference: the only shared property of
// NSControlZRK and the only property of every extension module.
//
//   NSControlZRK.Debugging = True   // member traces on
#pragma once

#include "core/records.h"

namespace zrk {

// Writable: hand-over adapts its flags in place.
extern PropertyDefinition DebuggingProperty;

}  // namespace zrk
