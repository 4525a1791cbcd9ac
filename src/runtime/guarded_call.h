// Runs a routine so that no C++ exception leaves it for the host: a
// standard-library exception is translated into its host exception, any
// other thrown value raises a "RuntimeException", and the call then
// gives the result type's empty value (nil for a handle).
//
//   return GuardedCall([&] { return BuildTheString(data, length); });
#pragma once

#include <exception>
#include <type_traits>

#include "runtime/host_exceptions.h"

namespace zrk {

#if defined(ZRK_TEST_SEAMS)
// Makes the next guarded call throw by running `thrower` before its
// body.  The seam is disarmed before `thrower` runs, so the handler's
// own guarded calls run normally.  Null disarms.
using GuardedThrower = void (*)();
void ThrowInNextGuardedCallForTesting(GuardedThrower thrower);
// Runs and disarms the armed thrower, if any.
void ThrowIfArmedForTesting();
#endif

template <typename Body>
auto GuardedCall(Body &&body) -> decltype(body()) {
  using Result = decltype(body());
  try {
#if defined(ZRK_TEST_SEAMS)
    ThrowIfArmedForTesting();
#endif
    return body();
  } catch (const std::exception &error) {
    TranslateLibraryException(error);
  } catch (...) {
    RaiseUnnamedException();
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace zrk
