// Host entries: resolved by name on first use, neutral when missing.
#include "entries/host_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "host/lib/emulator.h"

namespace zrk {
namespace {

class HostEntriesTest : public ::testing::Test {
 protected:
  // Starts again with another host in the middle of a test. The plugin state goes first, because
  // found entries are remembered and would otherwise bypass the new scenario; the resolver is set
  // last, once the host is ready.
  void Use(const host::Scenario &scenario) {
    ResetPluginStateForTesting();
    host::Reset(scenario);
    SetHostResolver(host::HostResolver());
  }
  void SetUp() override { Use(host::Scenario{}); }
  void TearDown() override {
    ResetPluginStateForTesting();
    host::Reset();
  }

  // Counts lookups by exact name in the resolver's log. Calls through a remembered entry do not
  // appear there.
  static int TimesAsked(const std::string &name) {
    int count = 0;
    for (const host::ResolverQuery &q : host::ResolverQueries()) count += q.name == name ? 1 : 0;
    return count;
  }
};

// Three rounds of use cause one lookup per name. The strings are unlocked each time so that the
// handle balance at the end comes out even.
TEST_F(HostEntriesTest, FoundEntryIsAskedForOnce) {
  for (int i = 0; i < 3; ++i) {
    HostString s = REALBuildString("abc", 3);
    ASSERT_NE(s, nullptr);
    REALUnlockString(s);
  }
  EXPECT_EQ(TimesAsked("REALBuildString"), 1);
  EXPECT_EQ(TimesAsked("REALUnlockString"), 1);
  EXPECT_TRUE(host::HandlesBalanced());
}

// A miss is not remembered: two uses, two lookups. The host would answer 1, so the 0 can only be
// the wrapper's own neutral result.
TEST_F(HostEntriesTest, MissingEntryIsAskedForAtEveryUse) {
  host::Scenario scenario;
  scenario.missing = {"REALinRuntime"};
  scenario.inRuntimeAnswer = 1;
  Use(scenario);
  EXPECT_EQ(REALinRuntime(), 0);
  EXPECT_EQ(REALinRuntime(), 0);
  EXPECT_EQ(TimesAsked("REALinRuntime"), 2);
}

// Neutral means null for an object or string and 0 for a success flag; a wrapper without a result
// just returns. The empty call log shows that nothing reached the host.
TEST_F(HostEntriesTest, MissingEntryCallsNothingAndGivesTheNeutralResult) {
  host::Scenario scenario;
  scenario.missing = {"PluginNewInstance", "REALSetPropValueInteger", "REALUnlockObject",
                      "REALConvertString"};
  Use(scenario);
  EXPECT_EQ(PluginNewInstance("RuntimeException"), nullptr);
  EXPECT_EQ(REALSetPropValueInteger(nullptr, "ErrorNumber", 0), 0);
  REALUnlockObject(nullptr);
  EXPECT_EQ(REALConvertString(nullptr, 0x08000100), nullptr);
  EXPECT_TRUE(host::CallLog().empty());
}

TEST_F(HostEntriesTest, BooleanAnswersAreNormalisedFromTheLowByte) {
  struct Case {
    unsigned char answer;
    HostBoolean expected;
  };
  // Whatever is not zero becomes 1, so callers may compare with 1. The values 2 and 0x80 would
  // come out as 0 if only the lowest bit were looked at.
  for (const Case c : {Case{2, 1}, Case{1, 1}, Case{0x80, 1}, Case{0, 0}}) {
    host::Scenario scenario;
    scenario.setPropertyAnswer = c.answer;
    scenario.inRuntimeAnswer = c.answer;
    Use(scenario);
    HostObject object = PluginNewInstance("RuntimeException");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(REALSetPropValueString(object, "Message", nullptr), c.expected) << int{c.answer};
    EXPECT_EQ(REALSetPropValueInteger(object, "ErrorNumber", 0), c.expected) << int{c.answer};
    EXPECT_EQ(REALinRuntime(), c.expected) << int{c.answer};
    REALUnlockObject(object);
    EXPECT_TRUE(host::HandlesBalanced());
  }
}

// The resolver is taken away before any entry was used, so nothing is remembered that could still
// be called.
TEST_F(HostEntriesTest, WithoutAResolverEveryWrapperIsNeutral) {
  SetHostResolver(nullptr);
  EXPECT_EQ(REALBuildString("x", 1), nullptr);
  EXPECT_EQ(REALinRuntime(), 0);
  EXPECT_EQ(RuntimeArrayCreateSingleDimBoundedArray(4, -1), nullptr);
  EXPECT_TRUE(host::ResolverQueries().empty());
}

TEST_F(HostEntriesTest, EveryEntryIsAskedForByItsExactName) {
  const std::vector<std::string> expected = {
      "REALinRuntime",           "PluginRegisterClass",   "PluginRegisterClassExtension",
      "PluginRegisterModule",    "PluginNewInstance",     "REALSetPropValueString",
      "REALSetPropValueInteger", "RuntimeRaiseException", "REALUnlockObject",
      "REALUnlockString",        "REALBuildString",       "REALBuildStringWithEncoding",
      "REALSetStringEncoding",   "REALConvertString",     "RuntimeArrayCreateSingleDimBoundedArray",
  };
  // The sizes must match before the loop, which uses the enumeration value as the index into this
  // list. The names therefore have to stand in enumeration order.
  ASSERT_EQ(expected.size(), kHostEntryCount);
  for (unsigned i = 0; i < kHostEntryCount; ++i) {
    EXPECT_EQ(HostEntryName(static_cast<HostEntry>(i)), expected[i]);
    // The emulator must know the name too, or a lookup under it would fail in the other tests.
    EXPECT_TRUE(host::IsHostEntryName(expected[i])) << expected[i];
  }
}

}  // namespace
}  // namespace zrk
