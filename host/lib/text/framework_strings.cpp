#include "host/lib/text/framework_strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/lib/text/utf.h"

namespace zrk::host::framework {

namespace {

// A string as characters: code points, or bytes for text of no known
// encoding, each byte then one "character".
std::u32string Chars(std::string_view s, bool utf8) {
  if (utf8) return DecodeUtf8(s);
  std::u32string out;
  out.reserve(s.size());
  for (const char c : s) out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::string Bytes(std::u32string_view chars, bool utf8) {
  if (utf8) return EncodeUtf8(chars);
  std::string out;
  out.reserve(chars.size());
  for (const char32_t c : chars) out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

// Letter case for ASCII, Latin-1, Greek and Cyrillic: what the host's
// case-blind comparisons and case changes cover here.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t Lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u32string Folded(std::u32string s) {
  for (char32_t &c : s) c = Lower(c);
  return s;
}

// Where `find` starts in `source` at or after index `from`, case-blind.
std::size_t FindFolded(const std::u32string &source, const std::u32string &find, std::size_t from) {
  return Folded(source).find(Folded(find), from);
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
         c == 0xA0 || c == 0x3000;
}

std::string FromChars(const std::u32string &chars, std::size_t from, std::size_t count, bool utf8) {
  if (from >= chars.size()) return "";
  return Bytes(std::u32string_view(chars).substr(from, count), utf8);
}

}  // namespace

std::int64_t Len(std::string_view s, bool utf8) {
  return static_cast<std::int64_t>(Chars(s, utf8).size());
}

std::string Left(std::string_view s, std::int64_t count, bool utf8) {
  if (count <= 0) return "";
  return FromChars(Chars(s, utf8), 0, static_cast<std::size_t>(count), utf8);
}

std::string Right(std::string_view s, std::int64_t count, bool utf8) {
  if (count <= 0) return "";
  const std::u32string chars = Chars(s, utf8);
  const std::size_t n = std::min(chars.size(), static_cast<std::size_t>(count));
  return FromChars(chars, chars.size() - n, n, utf8);
}

std::string Mid(std::string_view s, std::int64_t start, std::optional<std::int64_t> length,
                bool utf8) {
  if (length && *length <= 0) return "";
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  const std::size_t count = length ? static_cast<std::size_t>(*length) : std::u32string::npos;
  return FromChars(Chars(s, utf8), from, count, utf8);
}

std::int64_t InStr(std::int64_t start, std::string_view source, std::string_view find, bool utf8) {
  if (find.empty()) return 0;
  const std::u32string chars = Chars(source, utf8);
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= chars.size()) return 0;
  const std::size_t at = FindFolded(chars, Chars(find, utf8), from);
  return at == std::u32string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string Replace(std::string_view source, std::string_view from, std::string_view to, bool all,
                    bool utf8) {
  const std::u32string chars = Chars(source, utf8);
  const std::u32string find = Chars(from, utf8);
  if (find.empty()) return std::string(source);
  const std::u32string folded = Folded(chars);
  const std::u32string foldedFind = Folded(find);
  const std::u32string with = Chars(to, utf8);
  std::u32string out;
  std::size_t at = 0;
  while (at <= chars.size()) {
    const std::size_t next = folded.find(foldedFind, at);
    if (next == std::u32string::npos) break;
    out.append(chars, at, next - at);
    out += with;
    at = next + find.size();
    if (!all) break;
  }
  out.append(chars, std::min(at, chars.size()));
  return Bytes(out, utf8);
}

std::string Uppercase(std::string_view s, bool utf8) {
  std::u32string chars = Chars(s, utf8);
  for (char32_t &c : chars) c = Upper(c);
  return Bytes(chars, utf8);
}

std::string Lowercase(std::string_view s, bool utf8) { return Bytes(Folded(Chars(s, utf8)), utf8); }

std::string Trim(std::string_view s, bool utf8) {
  const std::u32string chars = Chars(s, utf8);
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && IsBlank(chars[begin])) ++begin;
  while (end > begin && IsBlank(chars[end - 1])) --end;
  return FromChars(chars, begin, end - begin, utf8);
}

std::int64_t CountFields(std::string_view source, std::string_view delimiter, bool utf8) {
  if (source.empty()) return 0;
  const std::u32string chars = Chars(source, utf8);
  const std::u32string find = Chars(delimiter, utf8);
  if (find.empty()) return 1;
  const std::u32string folded = Folded(chars);
  const std::u32string foldedFind = Folded(find);
  std::int64_t count = 1;
  for (std::size_t at = folded.find(foldedFind); at != std::u32string::npos;
       at = folded.find(foldedFind, at + find.size())) {
    ++count;
  }
  return count;
}

std::string NthField(std::string_view source, std::string_view delimiter, std::int64_t n,
                     bool utf8) {
  if (n < 1 || source.empty()) return "";
  const std::u32string chars = Chars(source, utf8);
  const std::u32string find = Chars(delimiter, utf8);
  if (find.empty()) return n == 1 ? std::string(source) : "";
  const std::u32string folded = Folded(chars);
  const std::u32string foldedFind = Folded(find);
  std::size_t begin = 0;
  for (std::int64_t field = 1; field < n; ++field) {
    const std::size_t at = folded.find(foldedFind, begin);
    if (at == std::u32string::npos) return "";
    begin = at + find.size();
  }
  const std::size_t end = folded.find(foldedFind, begin);
  return FromChars(chars, begin, end == std::u32string::npos ? end : end - begin, utf8);
}

std::string Str(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char text[64];
  (void)std::snprintf(text, sizeof text, "%.7g", value);
  // The exponent without a plus's leading zeros: 1e+07 is "1e+7".
  std::string out = text;
  const std::size_t e = out.find('e');
  if (e != std::string::npos) {
    std::size_t digits = e + 2;
    while (digits + 1 < out.size() && out[digits] == '0') out.erase(digits, 1);
  }
  return out;
}

double Val(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::string rest(text.substr(at));
  if (rest.size() > 1 && rest[0] == '&') {
    const char radix = static_cast<char>(rest[1] | 0x20);
    const int base = radix == 'h' ? 16 : radix == 'o' ? 8 : radix == 'b' ? 2 : 0;
    if (base == 0) return 0;
    return static_cast<double>(std::strtoull(rest.c_str() + 2, nullptr, base));
  }
  // strtod also reads hexadecimal floats, infinities and NaN, which Val
  // does not: take only what a decimal is made of.
  std::size_t end = 0;
  if (end < rest.size() && (rest[end] == '+' || rest[end] == '-')) ++end;
  while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == '.')) ++end;
  if (end < rest.size() && (rest[end] == 'e' || rest[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < rest.size() && (rest[exponent] == '+' || rest[exponent] == '-')) ++exponent;
    if (exponent < rest.size() && rest[exponent] >= '0' && rest[exponent] <= '9') {
      end = exponent;
      while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
    }
  }
  return std::strtod(rest.substr(0, end).c_str(), nullptr);
}

namespace {

// One section of a Format pattern, read once.
struct Pattern {
  std::string prefix;   // what stands before the first digit place
  std::string suffix;   // and after the last
  int minInteger = 0;   // 0 places before the point
  int minDecimals = 0;  // 0 places after it
  int maxDecimals = 0;  // 0 and # places after it
  bool grouped = false;
  bool percent = false;
  bool signPlace = false;  // a + or - says where the sign goes
};

Pattern ReadPattern(std::string_view text) {
  Pattern p;
  bool inNumber = false;
  bool afterNumber = false;
  bool afterPoint = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    const bool escaped = c == '\\' && i + 1 < text.size();
    if (escaped) c = text[++i];
    const bool place = !escaped && (c == '#' || c == '0' || c == '.' || c == ',');
    if (place && !afterNumber) {
      inNumber = true;
      if (c == '.') afterPoint = true;
      if (c == ',') p.grouped = p.grouped || !afterPoint;
      if (c == '0' && !afterPoint) ++p.minInteger;
      if ((c == '0' || c == '#') && afterPoint) {
        ++p.maxDecimals;
        if (c == '0') p.minDecimals = p.maxDecimals;
      }
      continue;
    }
    if (inNumber) afterNumber = true;
    if (!escaped && c == '%') p.percent = true;
    if (!escaped && (c == '+' || c == '-')) {
      p.signPlace = true;
      c = c == '+' ? '\x01' : '\x02';  // marks filled in once the sign is known
    }
    (afterNumber ? p.suffix : p.prefix).push_back(c);
  }
  return p;
}

std::string WithSign(std::string text, bool negative) {
  for (char &c : text) {
    if (c == '\x01') c = negative ? '-' : '+';
  }
  std::string out;
  for (const char c : text) {
    if (c != '\x02') {
      out.push_back(c);
    } else if (negative) {
      out.push_back('-');
    }
  }
  return out;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
  std::string_view sections[3];
  int count = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= pattern.size() && count < 3; ++i) {
    if (i + 1 < pattern.size() && pattern[i] == '\\') {
      ++i;
    } else if (i == pattern.size() || pattern[i] == ';') {
      sections[count++] = pattern.substr(begin, i - begin);
      begin = i + 1;
    }
  }
  bool negative = value < 0;
  std::string_view chosen = sections[0];
  bool ownSign = false;  // the section is for negative values: no sign of its own
  if (negative && count >= 2) {
    chosen = sections[1];
    ownSign = true;
  } else if (value == 0 && count >= 3) {
    chosen = sections[2];
  }
  const Pattern p = ReadPattern(chosen);
  double magnitude = std::fabs(value) * (p.percent ? 100 : 1);
  char fixed[512];
  (void)std::snprintf(fixed, sizeof fixed, "%.*f", p.maxDecimals, magnitude);
  std::string digits = fixed;
  const std::size_t point = digits.find('.');
  std::string integer = digits.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : digits.substr(point + 1);
  while (static_cast<int>(decimals.size()) > p.minDecimals && !decimals.empty() &&
         decimals.back() == '0') {
    decimals.pop_back();
  }
  if (integer == "0") integer.clear();
  while (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, "0");
  if (p.grouped) {
    for (std::size_t i = integer.size(); i > 3; i -= 3) integer.insert(i - 3, ",");
  }
  std::string number = integer;
  if (!decimals.empty()) number += "." + decimals;
  // A negative value that shows as nothing but zeros has no sign.
  if (integer.find_first_not_of("0,") == std::string::npos &&
      decimals.find_first_not_of('0') == std::string::npos) {
    negative = false;
  }
  const bool minus = negative && !ownSign;
  std::string out = p.prefix + number + p.suffix;
  if (p.signPlace) return WithSign(out, minus);
  return (minus ? "-" : "") + out;
}

std::string Chr(std::int64_t code) {
  if (code < 0 || code > 0x10FFFF || !IsScalarValue(static_cast<char32_t>(code))) return "";
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(code));
  return out;
}

std::int64_t Asc(std::string_view s, bool utf8) {
  const std::u32string chars = Chars(s, utf8);
  return chars.empty() ? 0 : static_cast<std::int64_t>(chars.front());
}

}  // namespace zrk::host::framework
