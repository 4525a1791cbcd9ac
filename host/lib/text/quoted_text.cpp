#include "host/lib/text/quoted_text.h"

#include "host/lib/text/hex.h"

namespace zrk::host {

std::string QuotedText(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x" + HexDigits(byte, 2);
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string ControlsEscaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x" + HexDigits(byte, 2);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zrk::host
