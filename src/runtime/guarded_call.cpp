/*
 * Keeps the single thrower a test can arm for GuardedCall.
 */
#include "runtime/guarded_call.h"

#include <atomic>

namespace zrk {

#if defined(ZRK_TEST_SEAMS)

namespace {
constinit std::atomic<GuardedThrower> armedThrower{nullptr};
}  // namespace

void ThrowInNextGuardedCallForTesting(GuardedThrower thrower) {
  armedThrower.store(thrower, std::memory_order_relaxed);
}

void ThrowIfArmedForTesting() {
  // Taken and cleared in one step, so two threads cannot both run it.
  const GuardedThrower thrower = armedThrower.exchange(nullptr, std::memory_order_relaxed);
  if (thrower != nullptr) thrower();
}

#endif

}  // namespace zrk
