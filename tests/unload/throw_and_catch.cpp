// Linked only into the test build of the plug-in DLL: throws and catches
// one C++ exception, which leaves per-thread state in the C++ runtime.
#include <stdexcept>

#include "platform/export.h"

extern "C" ZRK_EXPORT int ZRKTestThrowAndCatch() {
  try {
    throw std::runtime_error("caught inside the plug-in");
  } catch (const std::exception &) {
    return 1;
  }
}
