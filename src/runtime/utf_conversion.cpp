#include <cstring>

#include "runtime/host_strings.h"

namespace zrk {

namespace {

constexpr std::uint32_t kLastSingleUnit = 0xFFFF;
constexpr std::uint32_t kFirstSurrogate = 0xD800;
constexpr std::uint32_t kLastSurrogate = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
constexpr std::uint16_t kHighSurrogateBase = 0xD800;
constexpr std::uint16_t kLowSurrogateBase = 0xDC00;
constexpr std::uint16_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::uint64_t ConvertUTF32ToUTF16(const std::uint32_t *values, std::uint64_t count,
                                  std::uint16_t *output) {
  // Callers may hand on byte data as it came, so each value is copied
  // out rather than loaded through a possibly misaligned pointer.
  const auto *bytes = reinterpret_cast<const unsigned char *>(values);
  std::uint64_t written = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes + i * sizeof v, sizeof v);
    if (v <= kLastSingleUnit) {
      if (v >= kFirstSurrogate && v <= kLastSurrogate) continue;
      output[written++] = static_cast<std::uint16_t>(v);
    } else if (v <= kLastCodePoint) {
      const std::uint32_t offset = v - kFirstSupplementary;
      output[written++] = static_cast<std::uint16_t>(kHighSurrogateBase + (offset >> 10));
      output[written++] = static_cast<std::uint16_t>(kLowSurrogateBase + (offset & 0x3FF));
    } else {
      output[written++] = kReplacementCharacter;
    }
  }
  output[written] = 0;
  return written;
}

}  // namespace zrk
