// What every record and member check shares: the pair rule of a list and
// the way a count or size is printed.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zrk {

// A list (array, count) is consistent when it is empty with no array, or
// has an array and at most `limit` elements.  Counts are unsigned.
inline bool FailsPairRule(const void *array, Count count, Count limit) {
  if (count == 0) return array != nullptr;
  return array == nullptr || count > limit;
}

// A count or size goes to "%d" as its low 32 bits read as signed, so a
// count of 4294967297 prints as 1.
inline int Printed(std::uint64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(value));
}
inline int Printed(std::int64_t value) { return Printed(static_cast<std::uint64_t>(value)); }

}  // namespace zrk
