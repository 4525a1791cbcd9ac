#include "host/lib/text/hex.h"

namespace zrk::host {

std::string HexDigits(std::uint64_t value, std::size_t width) {
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (out.size() < width) out.insert(0, width - out.size(), '0');
  return out;
}

std::string Hex(std::uint64_t value) { return "0x" + HexDigits(value); }

std::string Hex32(std::uint32_t value) { return "0x" + HexDigits(value, 8); }

}  // namespace zrk::host
