// The framework's string functions as Xojo programs see them: 1-based
// positions, characters rather than bytes in UTF-8 text, case-blind
// searches, and the edges (empty strings, counts out of range).
#include "host/lib/text/framework_strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zrk::host::framework {
namespace {

// "é" is two bytes, "€" three, "😀" four: one character each.
constexpr const char *kAccented = "h\xC3\xA9llo";                 // héllo
constexpr const char *kMixed = "a\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a€😀z

TEST(FrameworkStringsTest, LenCountsCharactersOrBytes) {
  struct Case {
    const char *s;
    bool utf8;
    std::int64_t length;
  };
  const Case cases[] = {
      {"", true, 0},     {"hello", true, 5},    {kAccented, true, 5},
      {kMixed, true, 4}, {kAccented, false, 6},  // of no known encoding: bytes
      {"\xFF", true, 1},                         // a stray byte is one character
  };
  for (const Case &c : cases) EXPECT_EQ(Len(c.s, c.utf8), c.length) << c.s;
}

TEST(FrameworkStringsTest, LeftRightAndMidCutWholeCharacters) {
  struct Case {
    const char *call;
    std::string got;
    const char *expected;
  };
  const Case cases[] = {
      {"Left 2", Left(kAccented, 2, true), "h\xC3\xA9"},
      {"Left 0", Left(kAccented, 0, true), ""},
      {"Left -1", Left(kAccented, -1, true), ""},
      {"Left past the end", Left(kAccented, 99, true), kAccented},
      {"Left 2 of bytes", Left(kAccented, 2, false), "h\xC3"},
      {"Right 3", Right(kMixed, 3, true), "\xE2\x82\xAC\xF0\x9F\x98\x80z"},
      {"Right past the end", Right("abc", 10, true), "abc"},
      {"Right 0", Right("abc", 0, true), ""},
      {"Mid from 2", Mid(kAccented, 2, std::nullopt, true), "\xC3\xA9llo"},
      {"Mid 2, 3", Mid(kAccented, 2, 3, true), "\xC3\xA9ll"},
      {"Mid from 1 is all", Mid("abc", 1, std::nullopt, true), "abc"},
      {"Mid from 0 counts as 1", Mid("abc", 0, 2, true), "ab"},
      {"Mid past the end", Mid("abc", 4, std::nullopt, true), ""},
      {"Mid length past the end", Mid("abc", 2, 10, true), "bc"},
      {"Mid length 0", Mid("abc", 2, 0, true), ""},
      {"Mid of a four-byte character", Mid(kMixed, 3, 1, true), "\xF0\x9F\x98\x80"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.call;
}

TEST(FrameworkStringsTest, InStrFindsFromOneIgnoringCase) {
  struct Case {
    std::int64_t start;
    const char *source;
    const char *find;
    std::int64_t at;
  };
  const Case cases[] = {
      {1, "Hello", "l", 3},
      {1, "Hello", "L", 3},  // case-blind
      {4, "Hello", "l", 4},
      {5, "Hello", "l", 0},
      {1, "Hello", "x", 0},
      {1, "Hello", "", 0},
      {1, "", "a", 0},
      {0, "abc", "a", 1},                      // a start below 1 counts as 1
      {9, "abc", "a", 0},                      // past the end
      {1, kMixed, "z", 4},                     // in characters, not bytes
      {1, "STRASSE \xC3\x84", "\xC3\xA4", 9},  // Ä and ä are one letter
  };
  for (const Case &c : cases) {
    EXPECT_EQ(InStr(c.start, c.source, c.find, true), c.at)
        << c.start << ", " << c.source << ", " << c.find;
  }
}

TEST(FrameworkStringsTest, ReplaceChangesTheFirstOrEveryOccurrence) {
  struct Case {
    const char *source;
    const char *from;
    const char *to;
    bool all;
    const char *expected;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", false, "a+b-c"},
      {"a-b-c", "-", "+", true, "a+b+c"},
      {"Cat cat CAT", "cat", "dog", true, "dog dog dog"},  // case-blind
      {"abc", "x", "y", true, "abc"},
      {"abc", "", "y", true, "abc"},   // nothing to find: unchanged
      {"aaa", "aa", "b", true, "ba"},  // occurrences do not overlap
      {"abc", "b", "", true, "ac"},
      {"", "a", "b", true, ""},
      {kAccented, "\xC3\x89", "e", true, "hello"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Replace(c.source, c.from, c.to, c.all, true), c.expected) << c.source;
  }
}

TEST(FrameworkStringsTest, CaseAndTrim) {
  EXPECT_EQ(Uppercase("h\xC3\xA9llo, World 1", true), "H\xC3\x89LLO, WORLD 1");
  EXPECT_EQ(Lowercase("H\xC3\x89LLO, World 1", true), "h\xC3\xa9llo, world 1");
  EXPECT_EQ(Uppercase("\xD0\xB4\xCE\xB1", true), "\xD0\x94\xCE\x91");  // Cyrillic, Greek
  EXPECT_EQ(Uppercase("\xE9", false), "\xC9");  // bytes of no known encoding, as Latin-1
  EXPECT_EQ(Uppercase("", true), "");
  struct Case {
    const char *s;
    const char *trimmed;
  };
  const Case cases[] = {
      {"  a b  ", "a b"}, {"\t\r\na\n", "a"},         {"   ", ""},
      {"", ""},           {"\xC2\xA0x\xC2\xA0", "x"},  // no-break spaces too
  };
  for (const Case &c : cases) EXPECT_EQ(Trim(c.s, true), c.trimmed) << c.s;
}

TEST(FrameworkStringsTest, FieldsAreCountedAndTakenByDelimiter) {
  struct Case {
    const char *source;
    const char *delimiter;
    std::int64_t count;
    std::int64_t n;
    const char *field;
  };
  const Case cases[] = {
      {"", ",", 0, 1, ""},  // an empty source has no field
      {"a", ",", 1, 1, "a"},
      {"a,b,,c", ",", 4, 3, ""},
      {"a,b,,c", ",", 4, 4, "c"},
      {"a,b,,c", ",", 4, 5, ""},
      {"a,b,,c", ",", 4, 0, ""},
      {",", ",", 2, 2, ""},
      {"oneANDtwoandthree", "and", 3, 3, "three"},  // case-blind
      {"a::b", "::", 2, 2, "b"},
      {"abc", "", 1, 1, "abc"},
      {"x\xC3\xA9y\xC3\xA9z", "\xC3\xA9", 3, 2, "y"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CountFields(c.source, c.delimiter, true), c.count) << c.source;
    EXPECT_EQ(NthField(c.source, c.delimiter, c.n, true), c.field) << c.source << " " << c.n;
  }
}

TEST(FrameworkStringsTest, StrAndValWriteAndReadNumbers) {
  struct StrCase {
    double value;
    const char *text;
  };
  const StrCase strs[] = {
      {2.5, "2.5"},         {0, "0"},
      {-3, "-3"},           {1.0 / 3, "0.3333333"},
      {1234567, "1234567"}, {12345678, "1.234568e+7"},
      {1e20, "1e+20"},      {0.0001, "0.0001"},
      {0.00001, "1e-5"},
  };
  for (const StrCase &c : strs) EXPECT_EQ(Str(c.value), c.text) << c.value;
  struct ValCase {
    const char *text;
    double value;
  };
  const ValCase vals[] = {
      {"42", 42},    {"  -2.5", -2.5}, {"12abc", 12}, {"abc", 0},   {"", 0},
      {"1e3", 1000}, {"1e", 1},        {"&hFF", 255}, {"&b101", 5}, {"&o17", 15},
      {"0x10", 0},   {"inf", 0},       {".5", 0.5},   {"+7", 7},
  };
  for (const ValCase &c : vals) EXPECT_EQ(Val(c.text), c.value) << c.text;
}

TEST(FrameworkStringsTest, FormatLaysNumbersOutByPattern) {
  struct Case {
    double value;
    const char *pattern;
    const char *text;
  };
  const Case cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {1234.5, "#.##", "1234.5"},
      {0.5, "#.##", ".5"},
      {0.5, "0.##", "0.5"},
      {0, "#", ""},
      {0, "0", "0"},
      {7, "000", "007"},
      {2.345, "0.0", "2.3"},
      {-2.5, "0.0", "-2.5"},
      {-2.5, "0.0;(0.0)", "(2.5)"},  // the negative section has no sign of its own
      {0, "0.0;(0.0);zero", "zero"},
      {0.256, "0%", "26%"},
      {5, "+0", "+5"},
      {-5, "+0", "-5"},
      {5, "-0", "5"},
      {-0.001, "0.00", "0.00"},  // rounds to zero: no sign
      {1234567, "#,###", "1,234,567"},
      {3, "\\#0", "#3"},
      {3, "0\\", "3\\"},  // a lone backslash at the end stands for itself
      {42, "$#.00 each", "$42.00 each"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  }
}

TEST(FrameworkStringsTest, ChrAndAscConvertCodePoints) {
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(0xE9), "\xC3\xA9");
  EXPECT_EQ(Chr(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Chr(-1), "");
  EXPECT_EQ(Chr(0xD800), "");  // a surrogate is no character
  EXPECT_EQ(Chr(0x110000), "");
  EXPECT_EQ(Asc("A", true), 65);
  EXPECT_EQ(Asc(kAccented + 1, true), 0xE9);
  EXPECT_EQ(Asc(kAccented + 1, false), 0xC3);
  EXPECT_EQ(Asc("", true), 0);
}

}  // namespace
}  // namespace zrk::host::framework
