#include "host/lib/entries/text_conversion.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "host/lib/text/utf8.h"

namespace zrk::host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows Latin-1 at 0x80..0x9F; the five unassigned bytes pass as the
// control characters of the same value, as Windows itself maps them.
constexpr char32_t kWindowsLatin1High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
static_assert(std::size(kWindowsLatin1High) == 0xA0 - 0x80);

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::vector<char32_t> DecodeUtf8(std::string_view bytes) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + taken]) & 0xC0) == 0x80) {
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
      ++taken;
    }
    const bool whole = taken == length && c >= minimum && c <= 0x10FFFF && !IsSurrogate(c);
    out.push_back(whole ? c : kReplacement);
    i += taken;
  }
  return out;
}

template <typename Unit>
std::vector<Unit> Units(std::string_view bytes, bool &trailing) {
  std::vector<Unit> units(bytes.size() / sizeof(Unit));
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * sizeof(Unit));
  trailing = bytes.size() % sizeof(Unit) != 0;
  return units;
}

std::vector<char32_t> DecodeUtf16(std::string_view bytes) {
  bool trailing = false;
  const auto units = Units<std::uint16_t>(bytes, trailing);
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(IsSurrogate(u) ? kReplacement : u);
    }
  }
  if (trailing) out.push_back(kReplacement);
  return out;
}

std::vector<char32_t> DecodeUtf32(std::string_view bytes) {
  bool trailing = false;
  const auto values = Units<std::uint32_t>(bytes, trailing);
  std::vector<char32_t> out;
  out.reserve(values.size() + 1);
  for (const std::uint32_t v : values) {
    out.push_back(v > 0x10FFFF || IsSurrogate(v) ? kReplacement : v);
  }
  if (trailing) out.push_back(kReplacement);
  return out;
}

std::vector<char32_t> DecodeSingleByte(std::string_view bytes, EncodingCode code) {
  std::vector<char32_t> out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    char32_t c = byte;  // ASCII, and Latin-1 above it
    if (byte >= 0x80 && code == encoding::kASCII) {
      c = kReplacement;
    } else if (byte >= 0x80 && byte < 0xA0 && code == encoding::kWindowsLatin1) {
      c = kWindowsLatin1High[byte - 0x80];
    }
    out.push_back(c);
  }
  return out;
}

template <typename Unit>
void AppendUnit(std::string &out, Unit unit) {
  char bytes[sizeof(Unit)];
  std::memcpy(bytes, &unit, sizeof unit);
  out.append(bytes, sizeof bytes);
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

std::string Encode(const std::vector<char32_t> &text, EncodingCode code) {
  std::string out;
  for (const char32_t c : text) {
    switch (code) {
      case encoding::kUTF8:
        AppendUtf8(out, c);
        break;
      case encoding::kUTF16:
        if (c >= 0x10000) {
          AppendUnit(out, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
          AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
          AppendUnit(out, static_cast<std::uint16_t>(c));
        }
        break;
      case encoding::kUTF32:
        AppendUnit(out, static_cast<std::uint32_t>(c));
        break;
      default:
        out += SingleByte(c, code);
        break;
    }
  }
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
      return Encode(DecodeUtf16(bytes), to);
    case encoding::kUTF32:
      return Encode(DecodeUtf32(bytes), to);
    default:
      return Encode(DecodeSingleByte(bytes, *from), to);
  }
}

}  // namespace zrk::host
