// Unicode's encoding forms and the platform's wide characters: what each
// decoder takes as one character, what it replaces, and the round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/lib/text/utf.h"
#include "host/lib/text/wide.h"

namespace zrk::host {
namespace {

constexpr char32_t kFFFD = kReplacementCharacter;

TEST(UtfTest, Utf8DecodesEachSequenceOrReplacesIt) {
  struct Case {
    const char *what;
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"ASCII", "Az", U"Az"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       U"\u00E9\u20AC\U0001F600"},
      {"the largest scalar value", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"a zero byte is a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"stray continuation byte", "\x80z", {kFFFD, U'z'}},
      {"cut short: one replacement for the lot", "\xE2\x82z", {kFFFD, U'z'}},
      {"cut short at the end", "\xF0\x9F\x98", {kFFFD}},
      {"overlong", "\xC0\xAF", {kFFFD}},
      {"overlong three bytes", "\xE0\x80\xAF", {kFFFD}},
      {"surrogate", "\xED\xA0\x80", {kFFFD}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {kFFFD}},
      {"no lead byte has five bytes", "\xF8\x88\x80\x80\x80", {kFFFD, kFFFD, kFFFD, kFFFD, kFFFD}},
      {"a new lead ends the sequence", "\xE2\xC3\xA9", {kFFFD, U'\u00E9'}},
  };
  for (const Case &c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.what;
}

TEST(UtfTest, Utf16PairsSurrogatesAndReplacesLoneOnes) {
  struct Case {
    const char *what;
    std::u16string units;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"BMP", u"A\u20AC", U"A\u20AC"},
      {"a pair", {0xD83D, 0xDE00}, U"\U0001F600"},
      {"lone high before a character", {0xD800, u'A'}, {kFFFD, U'A'}},
      {"lone high at the end", {u'A', 0xDBFF}, {U'A', kFFFD}},
      {"lone low", {0xDC00, 0xD800}, {kFFFD, kFFFD}},
      {"low before high is no pair", {0xDE00, 0xD83D}, {kFFFD, kFFFD}},
  };
  for (const Case &c : cases) EXPECT_EQ(DecodeUtf16(c.units), c.decoded) << c.what;
}

TEST(UtfTest, Utf32ReplacesWhatIsNoScalarValue) {
  EXPECT_EQ(DecodeUtf32(U"A\U0010FFFF"), U"A\U0010FFFF");
  EXPECT_EQ(DecodeUtf32(std::u32string{0xD800, 0x110000, 0xFFFFFFFF}),
            (std::u32string{kFFFD, kFFFD, kFFFD}));
}

TEST(UtfTest, EncodingsGiveTheShortestFormAndDecodeBack) {
  struct Case {
    char32_t c;
    std::string utf8;
    std::u16string utf16;
  };
  // The first and last character of each length.
  const Case cases[] = {
      {0x0, std::string(1, '\0'), std::u16string(1, u'\0')},
      {0x7F, "\x7F", u"\x7F"},
      {0x80, "\xC2\x80", u"\x80"},
      {0x7FF, "\xDF\xBF", u"\u07FF"},
      {0x800, "\xE0\xA0\x80", u"\u0800"},
      {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
      {0x10000, "\xF0\x90\x80\x80", {0xD800, 0xDC00}},
      {0x10FFFF, "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
  };
  for (const Case &c : cases) {
    const std::u32string text(1, c.c);
    const auto code = static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(EncodeUtf8(text), c.utf8) << code;
    EXPECT_EQ(EncodeUtf16(text), c.utf16) << code;
    EXPECT_EQ(DecodeUtf8(c.utf8), text) << code;
    EXPECT_EQ(DecodeUtf16(c.utf16), text) << code;
  }
}

// WString parameters and results: the same text on both widths of wchar_t.
TEST(WideTest, Utf8ToWideAndBack) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::wstring wide = WideFromUtf8(text);
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(wide, (std::wstring{L'A', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  } else {
    EXPECT_EQ(wide, (std::wstring{L'A', 0xE9, 0x20AC, static_cast<wchar_t>(0x1F600)}));
  }
  EXPECT_EQ(Utf8FromWide(wide), text);
  EXPECT_EQ(WideFromUtf8(""), L"");
}

TEST(WideTest, MalformedTextBecomesTheReplacementCharacter) {
  EXPECT_EQ(WideFromUtf8("a\x80"), (std::wstring{L'a', 0xFFFD}));
  // A lone surrogate of a plug-in's wide text shows as U+FFFD.
  EXPECT_EQ(Utf8FromWide(std::wstring{L'a', static_cast<wchar_t>(0xD800)}), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zrk::host
