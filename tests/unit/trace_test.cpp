// The message writer, the trace formats and the debug switch.
#include "runtime/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/plugin_state.h"
#include "host/lib/platform/debug_channel.h"

namespace zrk {
namespace {

// Checks the text that the trace functions hand to the debug channel, read back from the host side
// as a list of messages. The fixture starts listening, empties that list and resets the plug-in
// state before a test, then resets the state again afterwards so that a changed debug switch does
// not carry over. Only() ties the format tests together by demanding a single message.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ListenToDebugChannel();
    host::ClearDebugMessages();
    ResetPluginStateForTesting();
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // The size check does not end the test, so an empty list must yield an empty string here;
  // front() on an empty container is undefined.
  static std::string Only() {
    const auto messages = host::DebugMessages();
    EXPECT_EQ(messages.size(), 1U);
    return messages.empty() ? std::string() : messages.front();
  }
};

TEST_F(TraceTest, EachFormatPutsThePrefixFirstAndAddsNoLineEnd) {
  struct Case {
    void (*write)();
    const char *expected;
  };
  // Lambdas without captures convert to plain function pointers. The label ending in a space gives
  // two spaces in the output, because the format adds its own.
  const Case cases[] = {
      {[] { DebugTrace("File"); }, "ZRK Debug: File"},
      {[] { DebugTraceString("label", "text"); }, "ZRK Debug: label text"},
      {[] { DebugTraceStrings("Console-safe method in console-unsafe class: ", "A", "B"); },
       "ZRK Debug: Console-safe method in console-unsafe class:  A, B"},
      {[] { DebugTraceUnsigned("count", 4294967295U); }, "ZRK Debug: count 4294967295"},
      {[] { DebugTraceDouble("width", 100); }, "ZRK Debug: width 100.000000"},
      {[] { DebugTraceInt64("value", -9223372036854775807LL - 1); },
       "ZRK Debug: value -9223372036854775808"},
      {[] { DebugTraceString("label", nullptr); }, "ZRK Debug: label (null)"},
      {[] { DebugTrace(nullptr); }, "ZRK Debug: (null)"},
  };
  for (const Case &c : cases) {
    // Only() accepts one message, so the previous case's text has to go first.
    host::ClearDebugMessages();
    c.write();
    EXPECT_EQ(Only(), c.expected);
  }
}

TEST_F(TraceTest, PointerUsesThePlatformFormatter) {
  int object = 0;
  char expected[64];
  // The text of %p differs between C libraries, so the expected string is built at run time.
  std::snprintf(expected, sizeof expected, "ZRK Debug: self %p", static_cast<void *>(&object));
  DebugTracePointer("self", &object);
  EXPECT_EQ(Only(), expected);
}

TEST_F(TraceTest, LongMessageIsCutTo4095Characters) {
  const std::string text(5000, 'x');
  ReportMessage("%s", text.c_str());
  EXPECT_EQ(Only(), text.substr(0, 4095));
}

// Together with the 5000-character case this pins the limit: cutting one character too early would
// fail here.
TEST_F(TraceTest, ExactlyFullBufferIsKeptWhole) {
  const std::string text(4095, 'y');
  ReportMessage("%s", text.c_str());
  EXPECT_EQ(Only(), text);
}

TEST_F(TraceTest, SetDebuggingStoresOneForAnyNonZeroByte) {
  struct Case {
    HostBoolean given;
    HostBoolean stored;
  };
  for (const Case c : {Case{2, 1}, Case{1, 1}, Case{255, 1}, Case{0, 0}}) {
    SetDebugging(c.given);
    EXPECT_EQ(GetDebugging(), c.stored) << int{c.given};
    EXPECT_EQ(DebugOn(), c.stored == 1);
  }
  EXPECT_TRUE(host::DebugMessages().empty()) << "the accessors write no trace";
}

}  // namespace
}  // namespace zrk
