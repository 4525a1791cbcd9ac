// Hexadecimal as the emulator shows numbers: upper-case digits, and the
// C prefix where a value stands alone.
//
//   HexDigits(0xAB, 4)  "00AB"        the digits, at least `width` of them
//   Hex(0x200)          "0x200"       flags in a report
//   Hex32(0xABCD)       "0x0000ABCD"  a 32-bit word at its full width
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zrk::host {

std::string HexDigits(std::uint64_t value, std::size_t width = 1);
std::string Hex(std::uint64_t value);
std::string Hex32(std::uint32_t value);

}  // namespace zrk::host
