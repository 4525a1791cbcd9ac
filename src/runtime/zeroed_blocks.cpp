#include "runtime/zeroed_blocks.h"

#include <cstddef>
#include <limits>

#include "platform/platform.h"

namespace zrk {

void *AllocateZeroedBlock(std::int64_t size) {
  if (size <= 0) return nullptr;
  if constexpr (sizeof(std::size_t) < sizeof size) {
    if (static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max()) return nullptr;
  }
  return platform::AllocateZeroed(static_cast<std::size_t>(size));
}

void FreeBlock(void *block) {
  if (block != nullptr) platform::FreeZeroed(block);
}

}  // namespace zrk
