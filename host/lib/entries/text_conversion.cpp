#include "host/lib/entries/text_conversion.h"

#include <cstring>
#include <iterator>

#include "host/lib/text/utf.h"

namespace zrk::host {

namespace {

// Windows Latin-1 at 0x80..0x9F; the five unassigned bytes pass as the
// control characters of the same value, as Windows itself maps them.
constexpr char32_t kWindowsLatin1High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
static_assert(std::size(kWindowsLatin1High) == 0xA0 - 0x80);

// Whole units of the bytes in machine order; a partial unit at the end
// is one U+FFFD.
template <typename Unit>
std::basic_string<Unit> Units(std::string_view bytes, bool &trailing) {
  std::basic_string<Unit> units(bytes.size() / sizeof(Unit), Unit{});
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * sizeof(Unit));
  trailing = bytes.size() % sizeof(Unit) != 0;
  return units;
}

template <typename Unit, std::u32string (*Decode)(std::basic_string_view<Unit>)>
std::u32string DecodeUnits(std::string_view bytes) {
  bool trailing = false;
  std::u32string out = Decode(Units<Unit>(bytes, trailing));
  if (trailing) out.push_back(kReplacementCharacter);
  return out;
}

std::u32string DecodeSingleByte(std::string_view bytes, EncodingCode code) {
  std::u32string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    char32_t c = byte;  // ASCII, and Latin-1 above it
    if (byte >= 0x80 && code == encoding::kASCII) {
      c = kReplacementCharacter;
    } else if (byte >= 0x80 && byte < 0xA0 && code == encoding::kWindowsLatin1) {
      c = kWindowsLatin1High[byte - 0x80];
    }
    out.push_back(c);
  }
  return out;
}

// The units' bytes in machine order.
template <typename Unit>
std::string Bytes(const std::basic_string<Unit> &units) {
  std::string out(units.size() * sizeof(Unit), '\0');
  if (!units.empty()) std::memcpy(out.data(), units.data(), out.size());
  return out;
}

char SingleByte(char32_t c, EncodingCode code) {
  if (c < 0x80) return static_cast<char>(c);
  if (code == encoding::kASCII) return '?';
  if (code == encoding::kWindowsLatin1) {
    for (std::size_t i = 0; i < std::size(kWindowsLatin1High); ++i) {
      if (kWindowsLatin1High[i] == c) return static_cast<char>(0x80 + i);
    }
    if (c >= 0xA0 && c <= 0xFF) return static_cast<char>(c);
    return '?';
  }
  return c <= 0xFF ? static_cast<char>(c) : '?';
}

std::string Encode(const std::u32string &text, EncodingCode code) {
  switch (code) {
    case encoding::kUTF8:
      return EncodeUtf8(text);
    case encoding::kUTF16:
      return Bytes(EncodeUtf16(text));
    case encoding::kUTF32:
      return Bytes(text);
    default:
      break;
  }
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) out += SingleByte(c, code);
  return out;
}

}  // namespace

bool CanConvert(EncodingCode code) {
  switch (code) {
    case encoding::kUTF8:
    case encoding::kUTF16:
    case encoding::kUTF32:
    case encoding::kASCII:
    case encoding::kISOLatin1:
    case encoding::kWindowsLatin1:
      return true;
    default:
      return false;
  }
}

std::optional<std::string> ConvertText(std::string_view bytes, std::optional<EncodingCode> from,
                                       EncodingCode to) {
  if (!CanConvert(to)) return std::nullopt;
  if (!from.has_value()) return std::string(bytes);
  if (!CanConvert(*from)) return std::nullopt;
  switch (*from) {
    case encoding::kUTF8:
      return Encode(DecodeUtf8(bytes), to);
    case encoding::kUTF16:
      return Encode(DecodeUnits<char16_t, DecodeUtf16>(bytes), to);
    case encoding::kUTF32:
      return Encode(DecodeUnits<char32_t, DecodeUtf32>(bytes), to);
    default:
      return Encode(DecodeSingleByte(bytes, *from), to);
  }
}

}  // namespace zrk::host
