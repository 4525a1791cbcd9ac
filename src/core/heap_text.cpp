#include "core/heap_text.h"

#include <cstdint>
#include <cstring>

#include "runtime/zeroed_blocks.h"

namespace zrk {

char *JoinText(std::initializer_list<std::string_view> pieces) {
  std::size_t length = 0;
  for (const std::string_view piece : pieces) length += piece.size();
  // The block comes zero-filled, so the terminator is already in place.
  auto *text = static_cast<char *>(AllocateZeroedBlock(static_cast<std::int64_t>(length) + 1));
  if (text == nullptr) return nullptr;
  char *end = text;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) continue;
    std::memcpy(end, piece.data(), piece.size());
    end += piece.size();
  }
  return text;
}

}  // namespace zrk
