// The host's text conversion, which lets a test compare the text that
// arrives rather than the bytes that were sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/lib/emulator.h"

namespace zrk::host {
namespace {

template <typename Unit>
std::string Bytes(std::initializer_list<Unit> units) {
  std::string out(units.size() * sizeof(Unit), '\0');
  std::memcpy(out.data(), std::data(units), out.size());
  return out;
}

TEST(TextConversionTest, EachEncodingToAndFromUtf8) {
  struct Case {
    const char *what;
    std::string from;
    EncodingCode fromCode;
    std::string utf8;
  };
  const Case cases[] = {
      {"UTF-16 BMP", Bytes<std::uint16_t>({0x41, 0xE9, 0x20AC}), encoding::kUTF16,
       "A\xC3\xA9\xE2\x82\xAC"},
      {"UTF-16 pair", Bytes<std::uint16_t>({0xD83D, 0xDE00}), encoding::kUTF16, "\xF0\x9F\x98\x80"},
      {"UTF-32", Bytes<std::uint32_t>({0x41, 0x1F600}), encoding::kUTF32, "A\xF0\x9F\x98\x80"},
      {"ASCII", "abc", encoding::kASCII, "abc"},
      {"ISO Latin-1", "\xE9", encoding::kISOLatin1, "\xC3\xA9"},
      {"Windows Latin-1 euro", "\x80", encoding::kWindowsLatin1, "\xE2\x82\xAC"},
      {"Windows Latin-1 e acute", "\xE9", encoding::kWindowsLatin1, "\xC3\xA9"},
      {"empty", "", encoding::kUTF16, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ConvertText(c.from, c.fromCode, encoding::kUTF8), c.utf8) << c.what;
    EXPECT_EQ(ConvertText(c.utf8, encoding::kUTF8, c.fromCode), c.from) << c.what;
  }
}

TEST(TextConversionTest, MalformedInputBecomesTheReplacementCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char *what;
    std::string from;
    EncodingCode fromCode;
    std::string utf8;
  };
  const Case cases[] = {
      {"lone high surrogate", Bytes<std::uint16_t>({0xD800, 0x41}), encoding::kUTF16,
       replacement + "A"},
      {"lone low surrogate", Bytes<std::uint16_t>({0xDC00}), encoding::kUTF16, replacement},
      {"odd UTF-16 byte", std::string("A\0B", 3), encoding::kUTF16, "A" + replacement},
      {"UTF-32 above the range", Bytes<std::uint32_t>({0x110000}), encoding::kUTF32, replacement},
      {"UTF-32 surrogate", Bytes<std::uint32_t>({0xD800}), encoding::kUTF32, replacement},
      {"ASCII high byte", "a\xE9", encoding::kASCII, "a" + replacement},
      {"UTF-8 cut short", "\xE2\x82", encoding::kUTF8, replacement},
      {"UTF-8 overlong", "\xC0\xAF", encoding::kUTF8, replacement},
      {"UTF-8 stray continuation",
       "\x80"
       "a",
       encoding::kUTF8, replacement + "a"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ConvertText(c.from, c.fromCode, encoding::kUTF8), c.utf8) << c.what;
  }
}

TEST(TextConversionTest, CharactersATargetCannotHoldBecomeQuestionMarks) {
  const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // e acute, euro, emoji
  EXPECT_EQ(ConvertText(text, encoding::kUTF8, encoding::kASCII), "???");
  EXPECT_EQ(ConvertText(text, encoding::kUTF8, encoding::kISOLatin1), "\xE9??");
  EXPECT_EQ(ConvertText(text, encoding::kUTF8, encoding::kWindowsLatin1), "\xE9\x80?");
}

TEST(TextConversionTest, UnknownEncodingsAreNotConvertedAndUntaggedBytesPassAsTheyAre) {
  EXPECT_FALSE(ConvertText("abc", encoding::kUnknown, encoding::kUTF8).has_value());
  EXPECT_FALSE(ConvertText("abc", encoding::kUTF8, encoding::kMacRoman).has_value());
  EXPECT_FALSE(ConvertText("abc", 0x700, encoding::kUTF8).has_value());
  EXPECT_EQ(ConvertText("a\xE9", std::nullopt, encoding::kUTF8), "a\xE9");
}

}  // namespace
}  // namespace zrk::host
