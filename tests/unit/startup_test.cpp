// Start-up: the SDK version, part setup and the registration sequence,
// with the emulator as the host.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/plugin_main.h"
#include "core/plugin_state.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "platform/platform.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

// Each test begins with a reset library and a default host. Tests that need another host call
// Start or RunStartup again, which replaces both.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(host::Scenario{}); }
  void TearDown() override {
    host::Reset();
    ResetPluginStateForTesting();
  }

  // A fresh library and a fresh host of this kind; start-up not yet run.
  static void Start(const host::Scenario &scenario) {
    ResetPluginStateForTesting();
    host::Reset(scenario);
  }

  // Goes through the real entry point, REALPluginMain. Tests of part setup alone use Start and
  // then call SetupPluginPart themselves.
  static void RunStartup(const host::Scenario &scenario) {
    Start(scenario);
    REALPluginMain(host::HostResolver());
  }

  static host::Scenario WithDebug(const char *value) {
    host::Scenario scenario;
    scenario.environment = {{.name = "ZRKDEBUG", .value = value}};
    return scenario;
  }

  // "class NSControlZRK", "module ControlNSControlExtensionZRK", ...
  static std::vector<std::string> Received() {
    std::vector<std::string> names;
    for (const host::Registration &r : host::Registrations()) {
      // Modules keep their name in a record of their own; classes and class extensions share the
      // other. Reading the wrong one would lose the name.
      const host::DecodedText &name =
          r.kind == host::RecordKind::Module ? r.decodedModule.name : r.decodedClass.name;
      // A record without a name is shown as "(null)", so it appears in a failed comparison and
      // does not stop the test.
      names.push_back(std::string(host::RecordKindName(r.kind)) + " " + name.value_or("(null)"));
    }
    return names;
  }

  // Names stay in the order in which they were asked for, repeats included; later tests depend on
  // both.
  static std::vector<std::string> Queried() {
    std::vector<std::string> names;
    for (const host::ResolverQuery &q : host::ResolverQueries()) names.push_back(q.name);
    return names;
  }
};

// The version table is read from the newest row down and the first match wins. 2013.04 gives 13,
// while 2013.035 falls just short and gives 12.
TEST_F(StartupTest, SdkVersionIsTheFirstRowThatHolds) {
  struct Case {
    double host;
    std::int32_t sdk;
  };
  const Case cases[] = {
      {2021.03, 13}, {2013.04, 13}, {2013.035, 12}, {2013.03, 12}, {2013.0, 11},
      {2012.5, 10},  {2012.0, 10},  {2011.99, 9},   {0.0, 9},
  };
  for (const Case c : cases) {
    host::Scenario scenario;
    scenario.hostVersion = c.host;
    RunStartup(scenario);
    EXPECT_EQ(SdkVersion, c.sdk) << c.host;
    // The host must be told the same number that the library stores, and exactly once per
    // start-up.
    EXPECT_EQ(host::AnnouncedSdkVersions(), std::vector<std::int32_t>{c.sdk}) << c.host;
  }
}

// Only "1", "true" and "yes" switch tracing on, with letter case ignored. The whole value must
// match, so "yes " with a blank and "truely" leave it off.
TEST_F(StartupTest, DebugSwitchFollowsTheWholeValueInAnyCase) {
  struct Case {
    const char *value;  // null: unset
    bool on;
  };
  const Case cases[] = {
      {"1", true},   {"true", true},    {"TRUE", true},   {"Yes", true},
      {"yes", true}, {"on", false},     {"2", false},     {"yes ", false},
      {"", false},   {"truely", false}, {nullptr, false},
  };
  for (const Case c : cases) {
    host::Scenario scenario;
    if (c.value != nullptr) {
      scenario.environment = {{.name = "ZRKDEBUG", .value = c.value}};
    } else {
      scenario.environment = {{.name = "ZRKDEBUG", .value = std::nullopt}};
    }
    RunStartup(scenario);
    // A null pointer must not be streamed into the failure message, so an unset variable gets a
    // printable name.
    const char *const shown = c.value != nullptr ? c.value : "(unset)";
    // Exactly 1 when on: the Debugging getter answers the switch's byte.
    EXPECT_EQ(DebugSwitch.load(), c.on ? 1 : 0) << shown;
    EXPECT_EQ(GetDebugging(), c.on ? 1 : 0) << shown;
  }
}

// What part setup relies on when it reads "ZRKDEBUG": "set" only for a
// set variable, and then the whole value with its zero; a value that does
// not fit is not set.
TEST_F(StartupTest, EnvironmentIsReadWholeOrNotAtAll) {
  struct Case {
    const char *value;  // null: unset
    bool read;
  };
  // The capacity of 8 includes the final zero: "1234567" needs 7 + 1 = 8 bytes and fits,
  // "12345678" needs 9 and counts as not set. An empty value is set and is read as an empty
  // string.
  const Case cases[] = {
      {nullptr, false}, {"", true}, {"1", true}, {"1234567", true}, {"12345678", false},
  };
  for (const Case c : cases) {
    const std::string shown = c.value != nullptr ? c.value : "(unset)";
    host::Scenario scenario;
    scenario.environment = {
        {.name = "ZRKDEBUG",
         .value = c.value != nullptr ? std::optional<std::string>(c.value) : std::nullopt}};
    Start(scenario);
    // One byte larger than the capacity passed below, so the last byte can reveal a write past the
    // end.
    char buffer[9];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(platform::ReadEnvironment("ZRKDEBUG", buffer, 8), c.read) << shown;
    // The contents are compared only after a successful read. This also keeps the null value of
    // the unset case out of the string comparison.
    if (c.read) EXPECT_STREQ(buffer, c.value) << shown;
    EXPECT_EQ(buffer[8], 'x') << shown << ": nothing past the capacity";
  }
}

TEST_F(StartupTest, PartSetupNeverSwitchesTracingOff) {
  Start(WithDebug("no"));
  // Has to follow Start, which resets the library's state. The value "no" does not switch tracing
  // on, so the switch can still be on afterwards only if setup left it alone.
  DebugSwitch.store(1);
  SetupPluginPart("NSControl");
  EXPECT_TRUE(DebugOn());
}

TEST_F(StartupTest, LoadingLineComesFirstOutsideTheRuntime) {
  RunStartup(WithDebug("1"));
  const std::vector<std::string> messages = host::DebugMessages();
  ASSERT_FALSE(messages.empty());
  // Only the first message is compared, since other lines may follow it. The numbers come from the
  // default scenario: host 2021.03, which selects SDK version 13.
  EXPECT_EQ(messages.front(), "Loading NSControl in Xojo 2021.03 and plugin SDK version 13...");
}

TEST_F(StartupTest, LoadingLineDependsOnTheRuntimeAnswer) {
  struct Case {
    const char *what;
    unsigned char inRuntime;
    bool missing;
    bool written;
  };
  // In the last row the host would answer 1, but the entry cannot be resolved. The line is written
  // all the same, so a missing REALinRuntime counts as not running in a built program.
  const Case cases[] = {
      {"in the IDE", 0, false, true},
      {"in a built program", 1, false, false},
      {"any non-zero byte is true", 2, false, false},
      {"without REALinRuntime", 1, true, true},
  };
  for (const Case c : cases) {
    host::Scenario scenario = WithDebug("yes");
    scenario.inRuntimeAnswer = c.inRuntime;
    if (c.missing) scenario.missing = {"REALinRuntime"};
    Start(scenario);
    // SetupPluginPart is called without REALPluginMain here, so the test itself must supply the
    // resolver through which the runtime question is asked.
    SetHostResolver(host::HostResolver());
    SetupPluginPart("NSControl");
    const std::vector<std::string> messages = host::DebugMessages();
    EXPECT_EQ(messages.size(), c.written ? 1U : 0U) << c.what;
  }
}

TEST_F(StartupTest, HostIsNotAskedAboutTheRuntimeWhileTracingIsOff) {
  SetHostResolver(host::HostResolver());
  SetupPluginPart("NSControl");
  // A resolver is installed, so the empty list means that setup never tried to look up
  // REALinRuntime, not that it was unable to.
  EXPECT_TRUE(Queried().empty());
  EXPECT_TRUE(host::DebugMessages().empty());
  // The part name and the version marker are set whether or not tracing is on.
  EXPECT_STREQ(PartName, "NSControl");
  EXPECT_STREQ(VersionMarker, "$$ Plugin version: 23.5 (2023) $$");
}

TEST_F(StartupTest, EachBlankInThePartNameGivesAWarningAlsoWithTracingOff) {
  SetupPluginPart("NS Con trol");
  // The name has two blanks, so the same line is expected twice. It must match the written message
  // letter for letter.
  const std::string warning =
      "ZRK Debug: Warning: plugin name containts space character NS Con trol";
  EXPECT_EQ(host::DebugMessages(), (std::vector<std::string>{warning, warning}));

  host::ClearDebugMessages();
  SetupPluginPart("NS\tControl");  // only the blank counts
  EXPECT_TRUE(host::DebugMessages().empty());
}

// Although ZRKDEBUG is "1", the switch stays off and PartName stays null: start-up ends before
// part setup reads the environment.
TEST_F(StartupTest, NullResolverRegistersNothingAndWritesNothing) {
  Start(WithDebug("1"));
  REALPluginMain(nullptr);
  EXPECT_EQ(SdkVersion, 9);
  EXPECT_EQ(PartName, nullptr);
  EXPECT_FALSE(DebugOn());
  EXPECT_TRUE(host::ResolverQueries().empty());
  EXPECT_TRUE(host::Registrations().empty());
  EXPECT_TRUE(host::DebugMessages().empty());
}

TEST_F(StartupTest, ExtensionsFollowTheHostVersion) {
  // These four come first and in this order for every host version; only the extensions after them
  // vary.
  const std::vector<std::string> classes = {
      "class NSControlZRK",
      "class NSPathControlZRK",
      "class NSPathComponentCellZRK",
      "class NSSegmentedControlZRK",
  };
  struct Case {
    std::optional<double> host;  // none: no "REALGetRBVersion"
    std::vector<std::string> extensions;
  };
  // The rows sit on both sides of each change. 2010.04 adds SegmentedControl, 2013.0 replaces
  // class extensions with modules, 2021.03 adds the two Desktop modules, and 3000.0 expects class
  // extensions for all four controls. A host that cannot state its version is treated like the
  // oldest.
  const Case cases[] = {
      {std::nullopt, {"class extension Control"}},
      {2010.03, {"class extension Control"}},
      {2010.04, {"class extension SegmentedControl", "class extension Control"}},
      {2012.9, {"class extension SegmentedControl", "class extension Control"}},
      {2013.0,
       {"module SegmentedControlNSControlExtensionZRK", "module ControlNSControlExtensionZRK"}},
      {2021.02,
       {"module SegmentedControlNSControlExtensionZRK", "module ControlNSControlExtensionZRK"}},
      {2021.03,
       {"module SegmentedControlNSControlExtensionZRK", "module ControlNSControlExtensionZRK",
        "module DesktopControlNSControlExtensionZRK",
        "module DesktopSegmentedButtonNSControlExtensionZRK"}},
      {3000.0,
       {"class extension SegmentedControl", "class extension Control",
        "class extension DesktopControl", "class extension DesktopSegmentedButton"}},
  };
  for (const Case &c : cases) {
    host::Scenario scenario;
    scenario.hostVersion = c.host;
    RunStartup(scenario);
    std::vector<std::string> expected = classes;
    expected.insert(expected.end(), c.extensions.begin(), c.extensions.end());
    // Whole lists are compared, so the order of registration counts as well as the names.
    EXPECT_EQ(Received(), expected) << c.host.value_or(0.0);
    EXPECT_EQ(host::DebugMessages(), std::vector<std::string>{}) << c.host.value_or(0.0);
  }
}

TEST_F(StartupTest, HostWithoutTheVersionAnnouncementStillReceivesEverything) {
  host::Scenario scenario;
  scenario.hostVersion = 3000.0;
  scenario.missing = {"RegisterPluginVersion"};
  RunStartup(scenario);
  EXPECT_TRUE(host::AnnouncedSdkVersions().empty());
  // Four classes and the four extensions of host 3000.0 make eight; a missing announcement entry
  // must not stop the registration that follows.
  EXPECT_EQ(Received().size(), 8U);
}

TEST_F(StartupTest, StartUpResolvesVersionEntriesDirectlyEveryTime) {
  RunStartup(host::Scenario{});
  const std::vector<std::string> queried = Queried();
  // Asserted, because the next two lines index into the list.
  ASSERT_GE(queried.size(), 2U);
  EXPECT_EQ(queried[0], "REALGetRBVersion");
  EXPECT_EQ(queried[1], "RegisterPluginVersion");

  // A further start-up asks for both again: neither is kept in a slot.
  REALPluginMain(host::HostResolver());
  int versionQueries = 0;
  int announceQueries = 0;
  // The query log is not cleared between the two start-ups, so one query from each adds up to 2.
  // An entry kept after the first start-up would leave the count at 1.
  for (const std::string &name : Queried()) {
    versionQueries += name == "REALGetRBVersion" ? 1 : 0;
    announceQueries += name == "RegisterPluginVersion" ? 1 : 0;
  }
  EXPECT_EQ(versionQueries, 2);
  EXPECT_EQ(announceQueries, 2);
  EXPECT_EQ(host::AnnouncedSdkVersions(), (std::vector<std::int32_t>{13, 13}));
}

}  // namespace
}  // namespace zrk
