/*
 * Counts allocation requests and live blocks in a test build and can fail one chosen request;
 * otherwise the functions do nothing and answer 0 or false. The platform asks AllocationShouldFail
 * before it allocates, then notes the block.
 */
#include "platform/alloc_faults.h"

#include <atomic>

namespace zrk::platform {

#if defined(ZRK_TEST_SEAMS)

namespace {
constinit std::atomic<std::uint64_t> failAt{0};
constinit std::atomic<std::uint64_t> asked{0};
constinit std::atomic<std::uint64_t> outstanding{0};
}  // namespace

void FailAllocationAfter(std::uint64_t n) {
  asked.store(0, std::memory_order_relaxed);
  failAt.store(n, std::memory_order_relaxed);
}

std::uint64_t AllocationsSinceArmed() { return asked.load(std::memory_order_relaxed); }

bool AllocationShouldFail() {
  // fetch_add gives the old value, hence the 1: armed with 3, two requests pass and the third
  // fails.
  const std::uint64_t count = asked.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::uint64_t target = failAt.load(std::memory_order_relaxed);
  if (target != 0 && count == target) {
    failAt.store(0, std::memory_order_relaxed);
    return true;
  }
  return false;
}

std::uint64_t BlocksOutstanding() { return outstanding.load(std::memory_order_relaxed); }

void NoteBlockGiven(const void *block) {
  if (block != nullptr) outstanding.fetch_add(1, std::memory_order_relaxed);
}

void NoteBlockTakenBack(const void *block) {
  // Null was not counted when given, so counting it here would take the unsigned total below zero.
  if (block != nullptr) outstanding.fetch_sub(1, std::memory_order_relaxed);
}

#else

void FailAllocationAfter(std::uint64_t) {}
std::uint64_t AllocationsSinceArmed() { return 0; }
bool AllocationShouldFail() { return false; }
std::uint64_t BlocksOutstanding() { return 0; }
void NoteBlockGiven(const void *) {}
void NoteBlockTakenBack(const void *) {}

#endif

}  // namespace zrk::platform
