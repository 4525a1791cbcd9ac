// How a transcript shows values and channel lines, the same on every
// platform: values as entries/value_descriptions.h describes them, and in
// a channel line every pointer the platform's own %p printed for a handle
// the emulator knows, as <#id> (and the null pointer as <nil>).
#pragma once

#include <string>

#include "host/lib/entries/value_descriptions.h"

namespace zrk::host {

// The channel line with known handles' pointers replaced.
std::string ShowHandlesIn(const std::string &line);

}  // namespace zrk::host
