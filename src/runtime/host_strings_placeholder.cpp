// Placeholder until host strings land: only the block seam is real.
#include <cstring>

#include "platform/platform.h"
#include "runtime/host_strings.h"

namespace zrk {

HostString CString2RB(const char *text, TextEncodingCode) {
  if (text == nullptr) return nullptr;
  return REALBuildString(text, static_cast<std::int32_t>(std::strlen(text)));
}
HostString REALBuildUnicodeString(const void *, std::int64_t, TextEncodingCode) { return nullptr; }
HostString REALBuildUnicodeStringUTF16(const std::uint16_t *, std::uint32_t) { return nullptr; }
HostString REALBuildUnicodeStringUTF32(const std::uint32_t *, std::int64_t) { return nullptr; }
std::uint64_t ConvertUTF32ToUTF16(const std::uint32_t *, std::uint64_t, std::uint16_t *) {
  return 0;
}

void *AllocateZeroedBlock(std::int64_t size) {
  if (size < 0) return nullptr;
  return platform::AllocateZeroed(static_cast<std::size_t>(size));
}
void FreeBlock(void *block) { platform::FreeZeroed(block); }

}  // namespace zrk
