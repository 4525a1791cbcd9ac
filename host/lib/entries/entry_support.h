// What the host entries share: how they show values in the call log and
// how they check the handles they are given.  With the state's lock held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

// "\"text\"", or "null".
std::string Quoted(const char *text);
// A double in the call log ("%.10g").
std::string Number(double value);
bool Contains(const std::vector<std::string> &names, const std::string &name);

// The live object (or array) behind `handle`, or null after recording
// the misuse as a fault of `entry`.
HandleInfo *LiveObject(State &state, const void *handle, const char *entry);
// The live string behind `handle`, or null after recording the misuse.
HandleInfo *LiveString(State &state, const void *handle, const char *entry);

}  // namespace zrk::host::internal
