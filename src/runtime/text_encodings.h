// The text-encoding codes the plug-in knows, in the host's numbering.
// Any other code is handed to the host as it stands.
#pragma once

#include "entries/host_entries.h"

namespace zrk {

inline constexpr TextEncodingCode kREALTextEncodingMacRoman = 0x00000000;
// 16-bit units in the machine's byte order.
inline constexpr TextEncodingCode kREALTextEncodingUTF16 = 0x00000100;
inline constexpr TextEncodingCode kREALTextEncodingISOLatin1 = 0x00000201;
// Code page 1252.
inline constexpr TextEncodingCode kREALTextEncodingWindowsLatin1 = 0x00000500;
inline constexpr TextEncodingCode kREALTextEncodingASCII = 0x00000600;
// The encoding is not said.
inline constexpr TextEncodingCode kREALTextEncodingUnknown = 0x0000FFFF;
inline constexpr TextEncodingCode kREALTextEncodingUTF8 = 0x08000100;
// 32-bit values in the machine's byte order.
inline constexpr TextEncodingCode kREALTextEncodingUTF32 = 0x0C000100;

}  // namespace zrk
