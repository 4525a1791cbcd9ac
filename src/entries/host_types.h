// The values the host's entries take and give: its handles, its Boolean
// and its text-encoding codes.
#pragma once

#include <cstdint>

namespace zrk {

// A handle made by the host; opaque to the plug-in.
using HostString = void *;
using HostObject = void *;

// The host's one-byte Boolean.  Read as an integer so that any non-zero
// byte counts as true without undefined behaviour.
using HostBoolean = unsigned char;

// A text encoding in the host's numbering (runtime/text_encodings.h).
using TextEncodingCode = std::uint32_t;

}  // namespace zrk
