// Whether a file can be a library for this machine, judged from its first
// bytes and its size before any loader maps it: a loader that maps a file
// cut short meets the missing pages as a bus error in the middle of its
// work, and one given a library for another machine says little.
//
// Each check reads only what lies in `head` (the file's first bytes, up to
// kLibraryHeadBytes) and compares every range the headers name with
// `size`, the whole file's: the program headers or the section table, and
// each segment or section the head shows.  A file that may not be loaded
// fails with a few words of why not ("cut short: its section table ends
// at byte 14502912 of 4096").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/lib/result.h"

namespace zrk::host {

// As much of a file as the checks read.
inline constexpr std::size_t kLibraryHeadBytes = std::size_t{64} * 1024;

// Machine numbers as the two formats write them.
inline constexpr std::uint16_t kElfMachineX86_64 = 62;
inline constexpr std::uint16_t kElfMachineAArch64 = 183;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kPeMachineArm64 = 0xAA64;

// A 64-bit little-endian ELF shared library for `machine`.
Result<void> CheckElfImage(std::span<const unsigned char> head, std::uint64_t size,
                           std::uint16_t machine);
// A PE32+ DLL for `machine`.
Result<void> CheckPeImage(std::span<const unsigned char> head, std::uint64_t size,
                          std::uint16_t machine);

}  // namespace zrk::host
