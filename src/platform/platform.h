// The operating-system seams: every call the library makes into the
// system goes through one of these, defined once per platform.
#pragma once

#include <cstddef>

namespace zrk::platform {

// One message on the debugger output channel, exactly as given: no line
// end is added, and each call is one message.
void WriteDebugMessage(const char *text);

// A zero-filled block of `size` bytes, or null.  Every heap block of the
// library comes from here and goes back through FreeZeroedBlock.
void *AllocateZeroed(std::size_t size);
void FreeZeroed(void *block);

// Marks a block from AllocateZeroed as never to be freed, since the host
// keeps it: a leak checker counts it, and all it points to, as in use.
void KeepForever(const void *block);

// The value of an environment variable, copied into `buffer` with its
// terminating zero.  False when the variable is unset or does not fit.
bool ReadEnvironment(const char *name, char *buffer, std::size_t capacity);

}  // namespace zrk::platform
