// Host strings from plug-in text: the encodings, the length limits, the
// entries of older hosts and the library's own UTF-32 conversion.
#include "runtime/host_strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "emulated_host_fixture.h"

namespace zrk {
namespace {

using host::StringValue;
using testing::Lines;

// The three versions drive the builders down different paths: this one builds with an encoding in
// a single host call and leaves UTF-32 to the host, the next lacks both abilities, and the last
// lacks only the UTF-32 one.
constexpr double kCurrentHost = 2021.03;
constexpr double kHostWithoutEncodedBuild = 2011.04;  // before 2012.0
constexpr double kHostWithoutUTF32 = 2012.02;         // before 2013.0

// The value lies above 0xFFFF, so UTF-16 needs a surrogate pair for it: 0x1F600 - 0x10000 =
// 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
const char kGrinning[] = "\xF0\x9F\x98\x80";  // U+1F600 in UTF-8
const char kReplacement[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

// Views the units as raw memory in the machine's own byte order, the same form in which the
// builders receive UTF-16 and UTF-32 data, so expected and actual bytes can be compared directly.
template <typename Unit>
std::string Bytes(const std::vector<Unit> &units) {
  // The byte count is passed explicitly because most units contain zero bytes, at which a
  // constructor taking only a pointer would stop.
  return std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(Unit));
}

std::string Repeated(const char *text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The one trace a case writes with the switch on; none with it off.
std::vector<std::string> WhenOn(bool on, const char *trace) {
  // Null must be caught before the return below, since a std::string cannot be built from a null
  // pointer.
  if (!on || trace == nullptr) return {};
  return {trace};
}

class HostStringsTest : public testing::EmulatedHostTest {};

// Runs each text with tracing on and off: the switch may change only the messages, never the
// string that comes back.
TEST_F(HostStringsTest, CString2RBTracesWhatItCannotUseOnlyWhileTheSwitchIsOn) {
  struct Case {
    const char *text;
    TextEncodingCode code;
    std::optional<StringValue> built;  // none: nil
    std::vector<std::string> traces;   // with the switch on
  };
  // In the UTF-16 row the bytes 0x61 0x62 are read as the little-endian unit 0x6261, which is E6
  // 89 A1 in UTF-8. The UTF-32 row passes null and still expects its trace, so the encoding is
  // reported even when there is no text to build.
  const Case cases[] = {
      {nullptr, kREALTextEncodingUTF8, std::nullopt, {}},
      // An empty text is nil, not an empty string.
      {"", kREALTextEncodingUTF8, std::nullopt, {}},
      {"abc", kREALTextEncodingASCII, StringValue{"abc", kREALTextEncodingASCII}, {}},
      {"caf\xC3\xA9", kREALTextEncodingUTF8, StringValue{"caf\xC3\xA9", kREALTextEncodingUTF8}, {}},
      // Built as ASCII all the same, with one line however many bytes are high.
      {"\xE9",
       kREALTextEncodingASCII,
       StringValue{"\xE9", kREALTextEncodingASCII},
       {"ZRK Debug: Error: text is not ascii \xE9"}},
      {"\xE9t\xE9",
       kREALTextEncodingASCII,
       StringValue{"\xE9t\xE9", kREALTextEncodingASCII},
       {"ZRK Debug: Error: text is not ascii \xE9t\xE9"}},
      // Goes on with the bytes before the first zero: "ab" is the unit U+6261.
      {"ab",
       kREALTextEncodingUTF16,
       StringValue{"\xE6\x89\xA1", kREALTextEncodingUTF8},
       {"ZRK Debug: Error: kREALTextEncodingUTF16 not useful for CString2RB!"}},
      {nullptr,
       kREALTextEncodingUTF32,
       std::nullopt,
       {"ZRK Debug: Error: kREALTextEncodingUTF32 not useful for CString2RB!"}},
  };
  for (const bool on : {true, false}) {
    for (const Case &c : cases) {
      UseHost(host::Scenario{}, kCurrentHost);
      SetDebugging(on ? 1 : 0);
      // CString2RB has to run before the messages are read on the next line. A nil result compares
      // equal to an empty optional.
      EXPECT_EQ(Take(CString2RB(c.text, c.code)), c.built) << (c.text ? c.text : "null");
      EXPECT_EQ(host::DebugMessages(), on ? c.traces : std::vector<std::string>{})
          << (c.text ? c.text : "null") << " switch " << on;
    }
  }
}

// Covers the choice REALBuildUnicodeString makes from the code: keep it, turn it into ASCII after
// scanning the bytes, or hand the data to the UTF-16 or UTF-32 builder.
TEST_F(HostStringsTest, EachCodeIsBuiltDemotedOrHandedOn) {
  struct Case {
    std::string data;
    TextEncodingCode code;
    StringValue built;  // the code as the host numbers it
    const char *trace;  // with the switch on; null for none
  };
  // The scan's border lies between 0x7F, which still counts as ASCII, and 0x80, which does not. In
  // the unknown-code row 0x700 appears as 1792 because the trace prints it in decimal. The units
  // 0x00E9 and 0x20AC come back as two and three bytes of UTF-8.
  const Case cases[] = {
      // Latin and unspecified text that is plain ASCII becomes ASCII...
      {"abc", kREALTextEncodingWindowsLatin1, {"abc", host::encoding::kASCII}, nullptr},
      {"abc", kREALTextEncodingMacRoman, {"abc", host::encoding::kASCII}, nullptr},
      {"ab\x7F", kREALTextEncodingISOLatin1, {"ab\x7F", host::encoding::kASCII}, nullptr},
      {"abc", kREALTextEncodingUnknown, {"abc", host::encoding::kASCII}, nullptr},
      // ...and one byte of 0x80 or above keeps the code given.
      {"\xE9", kREALTextEncodingWindowsLatin1, {"\xE9", host::encoding::kWindowsLatin1}, nullptr},
      {"ab\x80", kREALTextEncodingISOLatin1, {"ab\x80", host::encoding::kISOLatin1}, nullptr},
      {"a\xFF", kREALTextEncodingUnknown, {"a\xFF", host::encoding::kUnknown}, nullptr},
      // ASCII and UTF-8 are used as given.
      {"\xE9", kREALTextEncodingASCII, {"\xE9", host::encoding::kASCII}, nullptr},
      {"abc", kREALTextEncodingUTF8, {"abc", host::encoding::kUTF8}, nullptr},
      // Counted data keeps its zero bytes.
      {std::string("a\0b", 3),
       kREALTextEncodingUTF8,
       {std::string("a\0b", 3), host::encoding::kUTF8},
       nullptr},
      // A code outside the table is reported, then used unchanged.
      {"abc",
       0x00000700,
       {"abc", 0x00000700},
       "ZRK Debug: Unknown encoding in REALBuildUnicodeString 1792"},
      // UTF-16 and UTF-32 data arrive as UTF-8.
      {Bytes<std::uint16_t>({0x00E9, 0x20AC}),
       kREALTextEncodingUTF16,
       {"\xC3\xA9\xE2\x82\xAC", host::encoding::kUTF8},
       nullptr},
      {Bytes<std::uint32_t>({0x41, 0x1F600}),
       kREALTextEncodingUTF32,
       {std::string("A") + kGrinning, host::encoding::kUTF8},
       nullptr},
  };
  for (const bool on : {true, false}) {
    for (const Case &c : cases) {
      UseHost(host::Scenario{}, kCurrentHost);
      SetDebugging(on ? 1 : 0);
      // The length comes from the std::string, not from a terminator, so the row with "a\0b"
      // passes 3 and its middle zero reaches the host.
      const auto length = static_cast<std::int64_t>(c.data.size());
      EXPECT_EQ(Take(REALBuildUnicodeString(c.data.data(), length, c.code)), c.built) << c.data;
      EXPECT_EQ(host::DebugMessages(), WhenOn(on, c.trace)) << c.data;
    }
  }
}

// A null pointer, a zero or negative length and a length above 2147483647 must all give nil before
// the data or the host is touched.
TEST_F(HostStringsTest, LengthLimitsAreCheckedBeforeAnyByteIsRead) {
  // One real byte: a length past it must never be read.  Windows Latin-1
  // would scan every byte for demotion if the check came late.
  const char byte = 'a';
  struct Case {
    const void *data;
    std::int64_t length;
    bool tooBig;  // traced
  };
  // 2147483648 is the first value that no longer fits a signed 32-bit length. 4294967297 is 2^32 +
  // 1, so a check made after narrowing would see 1, accept it and build "a".
  const Case cases[] = {
      {nullptr, 1, false},         {&byte, 0, false},
      {&byte, -1, false},          {&byte, INT64_MIN, false},
      {&byte, 2147483648LL, true}, {&byte, 4294967297LL, true},  // would be 1 if cut to 32 bits
      {&byte, INT64_MAX, true},
  };
  for (const bool on : {true, false}) {
    for (const Case &c : cases) {
      UseHost(host::Scenario{}, kCurrentHost);
      SetDebugging(on ? 1 : 0);
      EXPECT_EQ(REALBuildUnicodeString(c.data, c.length, kREALTextEncodingWindowsLatin1), nullptr)
          << c.length;
      // An empty call log shows that the refusal happened in the library; a nil returned by the
      // host would have left an entry.
      EXPECT_TRUE(host::CallLog().empty()) << c.length << Lines(host::CallLog());
      // Only lengths that are too large are traced. Null data and lengths of zero or below give
      // nil silently even with the switch on.
      EXPECT_EQ(
          host::DebugMessages(),
          WhenOn(on, c.tooBig ? "ZRK Debug: Count too big for REALBuildUnicodeString." : nullptr))
          << c.length;
    }
  }
}

// Counterpart of the limit test: 2147483647 is still allowed, so the nil must come from the host
// and not from the library's own check.
TEST_F(HostStringsTest, LongestLengthReachesTheHost) {
  // The emulated host refuses a build this long without reading a byte.
  const char byte = 'a';
  SetDebugging(1);
  // UTF-8 is used as given, without the scan that Latin text gets. With a Latin code the library
  // would read far past the single real byte.
  EXPECT_EQ(REALBuildUnicodeString(&byte, 2147483647LL, kREALTextEncodingUTF8), nullptr);
  // The logged length shows that the value arrives unchanged, and 0x08000100 is the UTF-8 code
  // passed through.
  EXPECT_EQ(host::CallLog(), (std::vector<std::string>{
                                 "REALBuildStringWithEncoding(2147483647 bytes, 0x08000100) -> nil",
                             }));
  // A nil from the host is returned as it is; the library adds no trace of its own.
  EXPECT_TRUE(host::DebugMessages().empty()) << Lines(host::DebugMessages());
}

// Calls the UTF-16 and UTF-32 builders directly, so their own checks are tested without those of
// REALBuildUnicodeString in front of them.
TEST_F(HostStringsTest, BuildersRefuseWhatTheHostCannotTake) {
  const std::uint32_t value = 0x41;
  EXPECT_EQ(REALBuildUnicodeStringUTF16(nullptr, 2), nullptr);
  // The length parameter is unsigned here, so no negative case exists. 0x80000000 is 2147483648,
  // one more than the host's signed 32-bit length can hold, and the cast pointer is never read.
  EXPECT_EQ(
      REALBuildUnicodeStringUTF16(reinterpret_cast<const std::uint16_t *>(&value), 0x80000000U),
      nullptr);
  EXPECT_EQ(REALBuildUnicodeStringUTF32(nullptr, 4), nullptr);
  EXPECT_EQ(REALBuildUnicodeStringUTF32(&value, -4), nullptr);
  EXPECT_EQ(REALBuildUnicodeStringUTF32(&value, 2147483648LL), nullptr);
  // This host makes the library convert UTF-32 itself, so the negative length has to be refused
  // before that conversion sizes a buffer from it.
  UseHost(host::Scenario{}, kHostWithoutUTF32);
  EXPECT_EQ(REALBuildUnicodeStringUTF32(&value, -4), nullptr);
  EXPECT_TRUE(host::CallLog().empty()) << Lines(host::CallLog());
}

// The limit is tested on both UTF-16 paths, since each passes the length to a different host
// entry.
TEST_F(HostStringsTest, UTF16AtTheLongestLengthReachesTheHostAndOneByteMoreIsRefused) {
  // The emulated host refuses a build this long without reading a byte,
  // so one real unit stands for the whole text.
  const std::uint16_t unit = 0x41;
  struct Case {
    double version;
    std::uint32_t length;
    std::vector<std::string> calls;
  };
  // The two paths treat a nil intermediate differently. The current host is still asked to convert
  // nil, while the older path stops after REALBuildString, so only one call is logged there. One
  // byte more leaves both logs empty.
  const Case cases[] = {
      {kCurrentHost,
       2147483647U,
       {"REALBuildStringWithEncoding(2147483647 bytes, 0x00000100) -> nil",
        "REALConvertString(nil, 0x08000100) -> nil"}},
      {kCurrentHost, 2147483648U, {}},
      {kHostWithoutEncodedBuild, 2147483647U, {"REALBuildString(2147483647 bytes) -> nil"}},
      {kHostWithoutEncodedBuild, 2147483648U, {}},
  };
  for (const Case &c : cases) {
    UseHost(host::Scenario{}, c.version);
    EXPECT_EQ(REALBuildUnicodeStringUTF16(&unit, c.length), nullptr) << c.length;
    // Comparing the whole log tells the two sources of nil apart: the host refusing the build, or
    // the library refusing the length.
    EXPECT_EQ(host::CallLog(), c.calls) << c.version << " " << c.length;
  }
}

// Checks which host entries are used at each version and what happens when one of them cannot be
// resolved.
TEST_F(HostStringsTest, HostVersionChoosesTheEntries) {
  struct Case {
    double version;
    std::vector<std::string> missing;
    std::optional<StringValue> built;
    std::vector<std::string> calls;
  };
  // 2012.0 is the first version that builds with an encoding. Without REALBuildString or
  // REALBuildStringWithEncoding the result is nil, and there is no fallback from one to the other.
  // Without REALSetStringEncoding the string is still returned, only untagged.
  const Case cases[] = {
      {kCurrentHost,
       {},
       StringValue{"abc", kREALTextEncodingASCII},
       {"REALBuildStringWithEncoding(3 bytes, 0x00000600) -> #1"}},
      {2012.0,
       {},
       StringValue{"abc", kREALTextEncodingASCII},
       {"REALBuildStringWithEncoding(3 bytes, 0x00000600) -> #1"}},
      // Older hosts build without an encoding and tag the string after.
      {kHostWithoutEncodedBuild,
       {},
       StringValue{"abc", kREALTextEncodingASCII},
       {"REALBuildString(3 bytes) -> #1", "REALSetStringEncoding(#1, 0x00000600)"}},
      {kHostWithoutEncodedBuild, {"REALBuildString"}, std::nullopt, {}},
      {kHostWithoutEncodedBuild,
       {"REALSetStringEncoding"},
       StringValue{"abc", std::nullopt},
       {"REALBuildString(3 bytes) -> #1"}},
      {kCurrentHost, {"REALBuildStringWithEncoding"}, std::nullopt, {}},
  };
  for (const Case &c : cases) {
    UseHost(Missing(c.missing), c.version);
    SetDebugging(1);
    // The text is plain ASCII, so the Windows Latin-1 code is demoted first. That is why the
    // expected calls carry 0x00000600.
    EXPECT_EQ(Take(REALBuildUnicodeString("abc", 3, kREALTextEncodingWindowsLatin1)), c.built)
        << c.version;
    std::vector<std::string> calls = host::CallLog();
    // Take releases the string it was given, which adds one last log entry. A nil result has
    // nothing to release, so nothing may be removed then, or a call made by the library would be
    // lost from the comparison.
    if (!calls.empty() && c.built.has_value()) calls.pop_back();  // the test's own release
    EXPECT_EQ(calls, c.calls) << c.version;
    EXPECT_TRUE(host::DebugMessages().empty()) << c.version << Lines(host::DebugMessages());
  }
}

// UTF-16 is first built as a host string, then converted to UTF-8 into a second one. The first
// must be released on every path on which it was made, including a failed conversion.
TEST_F(HostStringsTest, UTF16GoesThroughAnIntermediateThatIsGivenBack) {
  // Three units make six bytes: one for U+00E9 and a surrogate pair for U+1F600.
  const std::vector<std::uint16_t> units = {0x00E9, 0xD83D, 0xDE00};
  const std::string converted = std::string("\xC3\xA9") + kGrinning;
  struct Case {
    double version;
    std::vector<std::string> missing;
    std::optional<StringValue> built;
    std::vector<std::string> calls;
    const char *trace;  // with the switch on; null for none
  };
  // Handle #1 is the intermediate and #2 the result, so REALUnlockString(#1) has to come after the
  // conversion. When REALConvertString is missing, #1 is still released although no result exists.
  // Only the older path reports a failed build as out of memory.
  const Case cases[] = {
      {kCurrentHost,
       {},
       StringValue{converted, kREALTextEncodingUTF8},
       {"REALBuildStringWithEncoding(6 bytes, 0x00000100) -> #1",
        "REALConvertString(#1, 0x08000100) -> #2", "REALUnlockString(#1)"},
       nullptr},
      {2012.0,
       {},
       StringValue{converted, kREALTextEncodingUTF8},
       {"REALBuildStringWithEncoding(6 bytes, 0x00000100) -> #1",
        "REALConvertString(#1, 0x08000100) -> #2", "REALUnlockString(#1)"},
       nullptr},
      {kHostWithoutEncodedBuild,
       {},
       StringValue{converted, kREALTextEncodingUTF8},
       {"REALBuildString(6 bytes) -> #1", "REALSetStringEncoding(#1, 0x00000100)",
        "REALConvertString(#1, 0x08000100) -> #2", "REALUnlockString(#1)"},
       nullptr},
      {kHostWithoutEncodedBuild,
       {"REALBuildString"},
       std::nullopt,
       {},
       "ZRK Debug: Out of memory in REALBuildUnicodeStringUTF16."},
      // The host is handed the nil intermediate to convert.
      {kCurrentHost,
       {"REALBuildStringWithEncoding"},
       std::nullopt,
       {"REALConvertString(nil, 0x08000100) -> nil"},
       nullptr},
      {kCurrentHost,
       {"REALConvertString"},
       std::nullopt,
       {"REALBuildStringWithEncoding(6 bytes, 0x00000100) -> #1", "REALUnlockString(#1)"},
       nullptr},
  };
  for (const bool on : {true, false}) {
    for (const Case &c : cases) {
      UseHost(Missing(c.missing), c.version);
      SetDebugging(on ? 1 : 0);
      // The second argument counts bytes, not units: 3 units * 2 bytes = 6.
      EXPECT_EQ(Take(REALBuildUnicodeStringUTF16(units.data(), 6)), c.built) << c.version;
      std::vector<std::string> calls = host::CallLog();
      // Only the release of #2 is removed. The release of #1 stays in the list because it is the
      // library's duty and part of what is being checked.
      if (!calls.empty() && c.built.has_value()) calls.pop_back();  // the test's own release
      EXPECT_EQ(calls, c.calls) << c.version << Lines(host::CallLog());
      EXPECT_EQ(host::DebugMessages(), WhenOn(on, c.trace)) << c.version;
    }
  }
}

// Below 2013.0 the library turns UTF-32 into UTF-16 itself and then takes the UTF-16 path, so both
// the final text and the intermediate are checked.
TEST_F(HostStringsTest, UTF32OnOlderHostsIsConvertedHereFirst) {
  // The last two are not valid characters: 0xD800 is a lone surrogate and 0x110000 lies past the
  // last code point, 0x10FFFF. Between them they leave a single U+FFFD, so the four values become
  // the four units 0x0041, 0xD83D, 0xDE00 and 0xFFFD.
  const std::vector<std::uint32_t> values = {0x41, 0x1F600, 0xD800, 0x110000};
  for (const double version : {kHostWithoutUTF32, kHostWithoutEncodedBuild}) {
    UseHost(host::Scenario{}, version);
    EXPECT_EQ(Take(REALBuildUnicodeStringUTF32(values.data(), 16)),
              (StringValue{std::string("A") + kGrinning + kReplacement, kREALTextEncodingUTF8}))
        << version;
    // Made(1) gives the first string the host built, here the UTF-16 intermediate. It can still be
    // inspected after the library has released it.
    const std::optional<StringValue> intermediate = Made(1);
    ASSERT_TRUE(intermediate.has_value()) << version;
    EXPECT_EQ(intermediate->bytes, Bytes<std::uint16_t>({0x0041, 0xD83D, 0xDE00, 0xFFFD}))
        << version;
  }
}

// 2013.0 is the first version at which the data goes to the host untouched. The first string made
// must therefore hold the original UTF-32 bytes and code, not converted UTF-16.
TEST_F(HostStringsTest, UTF32FromHost2013OnIsTheHostsToConvert) {
  const std::vector<std::uint32_t> values = {0x41, 0x1F600};
  UseHost(host::Scenario{}, 2013.0);
  EXPECT_EQ(Take(REALBuildUnicodeStringUTF32(values.data(), 8)),
            (StringValue{std::string("A") + kGrinning, kREALTextEncodingUTF8}));
  EXPECT_EQ(Made(1), (StringValue{Bytes(values), kREALTextEncodingUTF32}));
}

// The length is in bytes and need not be a multiple of four; only whole values are converted, and
// the rest is dropped without an error.
TEST_F(HostStringsTest, TrailingBytesOfUTF32MakeNoValue) {
  // The second value consists of non-zero bytes, so reading it in part would show up as extra
  // units in the intermediate.
  const std::uint32_t data[2] = {0x41, 0x42434445};
  struct Case {
    std::int64_t length;
    std::string handedOn;  // bytes of UTF-16 the host was given
  };
  // 7 bytes hold one whole value, 7 / 4 = 1, and 0 to 3 bytes hold none. Even then an empty UTF-16
  // string is still built, whereas REALBuildUnicodeString gave nil for the zero length tested
  // above.
  const Case cases[] = {{7, Bytes<std::uint16_t>({0x0041})}, {1, ""}, {2, ""}, {3, ""}, {0, ""}};
  for (const Case &c : cases) {
    UseHost(host::Scenario{}, kHostWithoutUTF32);
    // The result is released at once because only the intermediate matters here.
    REALUnlockString(REALBuildUnicodeStringUTF32(data, c.length));
    EXPECT_EQ(Made(1), (StringValue{c.handedOn, kREALTextEncodingUTF16})) << c.length;
  }
}

// The conversion uses a fixed buffer for short texts and asks for one block from 200 values on,
// whatever the size beyond that.
TEST_F(HostStringsTest, FewerThan200ValuesStayOnTheStack) {
  struct Case {
    int values;
    std::uint64_t allocations;
  };
  // 199 and 200 lie on either side of the border. 1000 shows that a longer text still takes one
  // block and does not grow it step by step.
  for (const Case c : {Case{199, 0}, Case{200, 1}, Case{1000, 1}}) {
    UseHost(host::Scenario{}, kHostWithoutUTF32);
    // All above 0xFFFF: two units each, the most the buffer must hold.
    const std::vector<std::uint32_t> values(static_cast<std::size_t>(c.values), 0x1F600);
    EXPECT_EQ(Take(REALBuildUnicodeStringUTF32(values.data(), c.values * 4)),
              (StringValue{Repeated(kGrinning, c.values), kREALTextEncodingUTF8}))
        << c.values;
    EXPECT_EQ(platform::AllocationsSinceArmed(), c.allocations) << c.values;
    const std::optional<StringValue> intermediate = Made(1);
    ASSERT_TRUE(intermediate.has_value());
    // Each value becomes two units of two bytes, so 200 values give 800 bytes. A smaller size
    // would mean that the buffer cut the text short.
    EXPECT_EQ(intermediate->bytes.size(), static_cast<std::size_t>(c.values) * 4) << c.values;
  }
}

TEST_F(HostStringsTest, NoBlockForTheConversionGivesNil) {
  UseHost(host::Scenario{}, kHostWithoutUTF32);
  // 200 is the smallest count that needs a block; with 199 there would be no allocation to refuse.
  const std::vector<std::uint32_t> values(200, 0x41);
  for (const bool on : {true, false}) {
    // The host is set up once, outside the loop, so messages from the pass with the switch on must
    // be dropped before the pass with it off.
    host::ClearDebugMessages();
    SetDebugging(on ? 1 : 0);
    // Makes the next block request fail. It is armed again in each pass because every pass needs
    // its own refusal.
    platform::FailAllocationAfter(1);
    // 200 values * 4 bytes = 800. The call goes in through the general builder, yet the trace
    // names REALBuildUnicodeStringUTF32, where the block is asked for.
    EXPECT_EQ(REALBuildUnicodeString(values.data(), 800, kREALTextEncodingUTF32), nullptr);
    EXPECT_EQ(
        host::DebugMessages(),
        on ? std::vector<std::string>{"ZRK Debug: Out of memory in REALBuildUnicodeStringUTF32."}
           : std::vector<std::string>{});
  }
  // Without a block there is no UTF-16 text, so the host must not be called at all.
  EXPECT_TRUE(host::CallLog().empty()) << Lines(host::CallLog());
}

TEST_F(HostStringsTest, UTF32AtTheLongestLengthGoesOnAndOneByteMoreIsRefused) {
  // The block the conversion asks for shows which way the length went,
  // without a 2 GB buffer: the seam refuses it, and no byte is read.
  UseHost(host::Scenario{}, kHostWithoutUTF32);
  const std::uint32_t value = 0x41;
  struct Case {
    bool direct;  // REALBuildUnicodeStringUTF32 itself, else through the code
    std::int64_t length;
    std::uint64_t blocksAsked;
  };
  // Both ways in share the border: 2147483647 bytes pass the length check and reach the block
  // request, and 2147483648 bytes are refused before it.
  const Case cases[] = {
      {true, 2147483647LL, 1},
      {true, 2147483648LL, 0},
      {false, 2147483647LL, 1},
      {false, 2147483648LL, 0},
  };
  for (const Case &c : cases) {
    // Arming also restarts the count read below, so each case sees only its own requests.
    platform::FailAllocationAfter(1);
    const HostString built = c.direct
                                 ? REALBuildUnicodeStringUTF32(&value, c.length)
                                 : REALBuildUnicodeString(&value, c.length, kREALTextEncodingUTF32);
    // Nil is expected in every case, whether the length or the block was refused; only the count
    // on the next line tells the two apart.
    EXPECT_EQ(built, nullptr) << c.length;
    EXPECT_EQ(platform::AllocationsSinceArmed(), c.blocksAsked) << c.direct << " " << c.length;
  }
  platform::FailAllocationAfter(0);
  EXPECT_TRUE(host::CallLog().empty()) << Lines(host::CallLog());
}

// A host whose entry `throwingEntry` throws once, in place of its work,
// and then answers as the emulated host does.
const char *throwingEntry = nullptr;

// Looks up the emulated host's own entry by name. The caller supplies the function type, which
// must match that entry's real signature because the cast is unchecked.
template <typename Function>
Function Emulated(const char *name) {
  return reinterpret_cast<Function>(host::HostResolver()(name));
}

void ThrowIfArmed(std::string_view entry) {
  // The null test must come first: comparing the view with a null pointer would read through it.
  if (throwingEntry != nullptr && entry == throwingEntry) {
    // Cleared before the throw, so that later calls reach the emulated entry and the test can see
    // from the null that the exception was really raised.
    throwingEntry = nullptr;
    // The text "host" is what the raised exception's message must end with.
    throw std::length_error("host");
  }
}

// Throws in place of the work, so no handle exists when this entry fails. Otherwise it forwards,
// and decltype of the wrapper keeps the cast in step with its signature.
HostString ThrowingBuild(const char *bytes, std::int32_t length, TextEncodingCode code) {
  ThrowIfArmed("REALBuildStringWithEncoding");
  return Emulated<decltype(&ThrowingBuild)>("REALBuildStringWithEncoding")(bytes, length, code);
}

void ThrowingSetEncoding(HostString string, TextEncodingCode code) {
  ThrowIfArmed("REALSetStringEncoding");
  Emulated<decltype(&ThrowingSetEncoding)>("REALSetStringEncoding")(string, code);
}

HostString ThrowingConvert(HostString string, TextEncodingCode code) {
  ThrowIfArmed("REALConvertString");
  return Emulated<decltype(&ThrowingConvert)>("REALConvertString")(string, code);
}

// Installs the wrappers for all three entries whichever one is armed, and passes every other name
// through. The wrappers look up their targets with host::HostResolver(), not with this function,
// so they never call themselves.
void *ThrowingOnceResolver(const char *name) {
  const std::string_view entry = name;
  if (entry == "REALBuildStringWithEncoding") return reinterpret_cast<void *>(&ThrowingBuild);
  if (entry == "REALSetStringEncoding") return reinterpret_cast<void *>(&ThrowingSetEncoding);
  if (entry == "REALConvertString") return reinterpret_cast<void *>(&ThrowingConvert);
  return host::HostResolver()(name);
}

TEST_F(HostStringsTest, AnExceptionFromTheHostLeavesNothingBehind) {
  // The block and any intermediate go back; the exception is raised
  // for the Xojo code instead of crossing into the host.
  struct Case {
    const char *entry;
    double version;
    int values;
  };
  // The rows differ in what is held when the throw comes. With 200 values a heap block exists,
  // with 3 only the stack buffer. A throwing build leaves no intermediate, while a throwing
  // REALSetStringEncoding or REALConvertString comes after handle #1 was made and must lead to its
  // release.
  const Case cases[] = {
      {"REALBuildStringWithEncoding", kHostWithoutUTF32, 200},
      {"REALConvertString", kHostWithoutUTF32, 200},
      {"REALSetStringEncoding", kHostWithoutEncodedBuild, 200},
      {"REALConvertString", kHostWithoutUTF32, 3},
      {"REALConvertString", kCurrentHost, 3},
  };
  for (const Case &c : cases) {
    UseHost(host::Scenario{}, c.version);
    throwingEntry = c.entry;
    SetHostResolver(&ThrowingOnceResolver);
    const std::vector<std::uint32_t> values(static_cast<std::size_t>(c.values), 0x1F600);
    EXPECT_EQ(REALBuildUnicodeString(values.data(), c.values * 4, kREALTextEncodingUTF32), nullptr)
        << c.entry;
    // A null pointer proves that the armed entry was reached; otherwise a nil result could come
    // from some other failure.
    EXPECT_EQ(throwingEntry, nullptr) << c.entry << " was never called";
    // Disarms the wrapper if the check above failed, so one bad case does not make the next one
    // throw.
    throwingEntry = nullptr;
    const std::optional<host::RaisedException> raised = host::TakePendingException();
    // Stops here when nothing was raised, because the following lines read through the optional.
    ASSERT_TRUE(raised.has_value()) << c.entry;
    EXPECT_EQ(raised->className, "RuntimeException") << c.entry;
    EXPECT_EQ(raised->Message(), (StringValue{"C++ Exception: host", kREALTextEncodingUTF8}))
        << c.entry;
    // No live handle may remain, which covers an intermediate whose conversion or tagging was cut
    // short by the exception.
    EXPECT_EQ(host::LiveHandleCount(), 0U) << c.entry << Lines(host::CallLog());
  }
}

}  // namespace
}  // namespace zrk
