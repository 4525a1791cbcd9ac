// How transcripts, reports and the call log write bytes, hex and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "host/lib/text/hex.h"
#include "host/lib/text/number_format.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {
namespace {

TEST(QuotedTextTest, EveryByteShowsOnOneLineAndReadsBack) {
  struct Case {
    std::string bytes;
    const char *shown;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain text, 1 ~", R"("plain text, 1 ~")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},
      {"line\nnext\ttab\r", R"("line\x0Anext\x09tab\x0D")"},
      {std::string("a\0b", 3), R"("a\x00b")"},
      {"\x1F\x7F", R"("\x1F\x7F")"},          // the edges of printable ASCII
      {"\xC3\xA9\xFF", R"("\xC3\xA9\xFF")"},  // UTF-8 or not, byte by byte
  };
  for (const Case &c : cases) EXPECT_EQ(QuotedText(c.bytes), c.shown);
}

// A name inside a one-line message: only control characters change.
TEST(ControlsEscapedTest, OnlyControlCharactersBecomeHex) {
  struct Case {
    std::string bytes;
    const char *shown;
  };
  const Case cases[] = {
      {"", ""},
      {"Windows arm64", "Windows arm64"},
      {"say \"hi\" C:\\dir", R"(say "hi" C:\dir)"},  // quotes and backslashes as they are
      {"line\nnext\ttab\r", R"(line\x0Anext\x09tab\x0D)"},
      {std::string("a\0b", 3), R"(a\x00b)"},
      {"\x1F \x7F", R"(\x1F \x7F)"},     // the edges of printable ASCII
      {"\xC3\xA9\xFF", "\xC3\xA9\xFF"},  // other bytes, UTF-8 or not, unchanged
  };
  for (const Case &c : cases) EXPECT_EQ(ControlsEscaped(c.bytes), c.shown) << c.shown;
}

TEST(HexTest, UpperCaseDigitsAtLeastTheWidth) {
  struct Case {
    std::string written;
    const char *expected;
  };
  const Case cases[] = {
      {HexDigits(0), "0"},
      {HexDigits(0xAB, 4), "00AB"},
      {HexDigits(0xABCDE, 2), "ABCDE"},  // never cut
      {HexDigits(0xFF8000, 6), "FF8000"},
      {HexDigits(UINT64_MAX), "FFFFFFFFFFFFFFFF"},
      {Hex(0), "0x0"},
      {Hex(0x200), "0x200"},
      {Hex32(0), "0x00000000"},
      {Hex32(0x0600FFFF), "0x0600FFFF"},
      {Hex32(UINT32_MAX), "0xFFFFFFFF"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(NumberFormatTest, TranscriptFormsReadBackAsTheSameValue) {
  struct Case {
    std::string written;
    const char *expected;
  };
  const Case cases[] = {
      {FormatDouble(2), "2.0"},
      {FormatDouble(-0.0), "-0.0"},
      {FormatDouble(0.1), "0.1"},
      {FormatDouble(1e20), "1e+20"},
      {FormatDouble(1.5e-7), "1.5e-07"},
      {FormatDouble(std::numeric_limits<double>::infinity()), "inf"},  // nothing added
      {FormatSingle(0.1F), "0.1"},
      {FormatSingle(3.0F), "3.0"},
      {FormatSingle(16777217.0F), "16777216.0"},
      {FormatCurrency(15000), "1.5"},
      {FormatCurrency(37035), "3.7035"},
      {FormatCurrency(0), "0.0"},
      {FormatCurrency(-5), "-0.0005"},
      {FormatCurrency(INT64_MIN), "-922337203685477.5808"},
      {FormatCurrency(INT64_MAX), "922337203685477.5807"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.written, c.expected);
  // Not a number as the C++ runtime writes it ("nan"; "-nan(ind)" in the
  // Windows builds), with nothing added.
  const std::string nan = FormatDouble(std::nan(""));
  EXPECT_NE(nan.find("nan"), std::string::npos) << nan;
  EXPECT_NE(nan.back(), '0') << nan;
}

TEST(NumberFormatTest, PrintfFormsForTheCallLogAndTheReport) {
  EXPECT_EQ(FormatSignificant(2021.03, 10), "2021.03");
  EXPECT_EQ(FormatSignificant(1.0 / 3, 10), "0.3333333333");
  EXPECT_EQ(FormatSignificant(1e300, 10), "1e+300");
  EXPECT_EQ(FormatFixed(2021.03, 2), "2021.03");
  EXPECT_EQ(FormatFixed(3000, 2), "3000.00");
  // Never cut, however long.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 2).size(), 309U + 3U);
}

}  // namespace
}  // namespace zrk::host
