// Host strings built from byte texts in several encodings, and the
// zero-filled blocks every heap allocation of the library comes from.
#pragma once

#include <cstdint>

#include "core/host_entries.h"

namespace zrk {

inline constexpr TextEncodingCode kREALTextEncodingUTF8 = 0x08000100;
inline constexpr TextEncodingCode kREALTextEncodingASCII = 0x00000600;

HostString CString2RB(const char *text, TextEncodingCode encoding);
HostString REALBuildUnicodeString(const void *data, std::int64_t byteLength,
                                  TextEncodingCode encoding);
HostString REALBuildUnicodeStringUTF16(const std::uint16_t *units, std::uint32_t byteLength);
HostString REALBuildUnicodeStringUTF32(const std::uint32_t *values, std::int64_t byteLength);
std::uint64_t ConvertUTF32ToUTF16(const std::uint32_t *values, std::uint64_t count,
                                  std::uint16_t *output);

void *AllocateZeroedBlock(std::int64_t size);
void FreeBlock(void *block);

}  // namespace zrk
