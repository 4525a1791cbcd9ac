// Host strings built from plug-in text in any known encoding.  Every
// string returned belongs to the caller, who gives it back with
// REALUnlockString; any of them may be nil.
#pragma once

#include <cstdint>

#include "entries/host_entries.h"
#include "runtime/text_encodings.h"
#include "runtime/zeroed_blocks.h"

namespace zrk {

// A zero-terminated text (null gives nil; so does an empty one).
HostString CString2RB(const char *text, TextEncodingCode encoding);

// Counted data in any encoding.  Nil for null data, a length of 0 or
// less, or 2^31 bytes and more.  Runs under the exception handlers: an
// exception inside it is raised as a host exception and gives nil.
HostString REALBuildUnicodeString(const void *data, std::int64_t byteLength,
                                  TextEncodingCode encoding);

// UTF-16 or UTF-32 data in the machine's byte order, as a UTF-8 string.
// Nil for null data and for lengths the host cannot take (2^31 bytes
// and more, or a negative one).
HostString REALBuildUnicodeStringUTF16(const std::uint16_t *units, std::uint32_t byteLength);
HostString REALBuildUnicodeStringUTF32(const std::uint32_t *values, std::int64_t byteLength);

// Writes the UTF-16 form of `count` values and one zero unit after it;
// `output` needs room for 2 * count + 1 units.  Surrogate values are
// dropped, values above 0x10FFFF become 0xFFFD.  Returns the units
// written, the terminator not counted.  `values` need not be aligned.
std::uint64_t ConvertUTF32ToUTF16(const std::uint32_t *values, std::uint64_t count,
                                  std::uint16_t *output);

}  // namespace zrk
