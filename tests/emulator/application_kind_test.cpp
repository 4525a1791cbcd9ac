// Which records each kind of application is offered, by their target
// bits, and what inspect and the members a program calls leave out.
#include "host/lib/records/application_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/lib/records/received_members.h"
#include "host/lib/reports/host_report.h"

namespace zrk::host {
namespace {

constexpr std::uint32_t kAll = 1U << 2;
constexpr std::uint32_t kConsole = 1U << 3;
constexpr std::uint32_t kWeb = 1U << 8;
constexpr std::uint32_t kDesktop = 1U << 9;
constexpr std::uint32_t kIOS = 1U << 10;
constexpr std::uint32_t kRuntimeOnly = 1U << 1;
constexpr std::uint32_t kScopeGlobal = 1U << 4;

TEST(ApplicationKindTest, TargetBitsDecideWhereAnOwnerIsOffered) {
  struct Case {
    std::uint32_t flags;
    bool desktop, console, web;
  };
  const Case cases[] = {
      // No target bit (scope and run-time bits are none): desktop only.
      {0, true, false, false},
      {kScopeGlobal | kRuntimeOnly, true, false, false},
      {kAll, true, true, true},
      {kConsole, false, true, false},
      {kWeb, false, false, true},
      {kDesktop, true, false, false},
      {kDesktop | kWeb, true, false, true},
      // An iOS-only record is a target bit too: no desktop default.
      {kIOS, false, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(OwnerOffered(c.flags, Application::Desktop), c.desktop) << c.flags;
    EXPECT_EQ(OwnerOffered(c.flags, Application::Console), c.console) << c.flags;
    EXPECT_EQ(OwnerOffered(c.flags, Application::Web), c.web) << c.flags;
  }
}

TEST(ApplicationKindTest, MemberWithoutTargetBitsFollowsItsOwner) {
  EXPECT_TRUE(MemberOffered(kScopeGlobal, kConsole, Application::Console));
  EXPECT_FALSE(MemberOffered(kScopeGlobal, kConsole, Application::Desktop));
  // Its own bits win over the owner's, either way.
  EXPECT_FALSE(MemberOffered(kDesktop, kAll, Application::Console));
  EXPECT_TRUE(MemberOffered(kConsole, kDesktop, Application::Console));
}

TEST(ApplicationKindTest, NamesParseInAnyCase) {
  EXPECT_EQ(ParseApplication("Console"), Application::Console);
  EXPECT_EQ(ParseApplication("WEB"), Application::Web);
  EXPECT_EQ(ParseApplication("desktop"), Application::Desktop);
  EXPECT_EQ(ParseApplication("ios"), std::nullopt);
  EXPECT_EQ(ParseApplication(""), std::nullopt);
  EXPECT_EQ(ApplicationName(Application::Console), "console");
}

class OfferedRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static Inspection InspectAs(Application application) {
    const Result<PluginMain> plugin = LoadPluginFile(ZRK_PLUGIN_REGISTERS_CLASS);
    EXPECT_TRUE(plugin) << plugin.Error();
    Scenario scenario;
    scenario.application = application;
    return Inspect(plugin ? *plugin : nullptr, scenario, "LIBRARY");
  }
};

// The fixture's class is a desktop one (0x200) with a shared property for
// every target (0x26); its module carries no flags word at all.
TEST_F(OfferedRecordsTest, ConsoleApplicationIsOfferedNoDesktopRecord) {
  const Inspection inspection = InspectAs(Application::Console);
  EXPECT_EQ(inspection.registrations.size(), 3U) << "still received";
  EXPECT_TRUE(inspection.offered.empty());
  const std::string text = InspectionText(inspection);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "LIBRARY in a Xojo 2021.03 host: plug-in SDK version 13; 0 classes, "
            "0 class extensions, 0 modules");

  const ReceivedMembers members =
      ReadReceivedMembers(inspection.registrations, {}, Application::Console);
  EXPECT_TRUE(members.classes.empty());
  EXPECT_TRUE(members.modules.empty());
  EXPECT_EQ(members.withheld, (std::vector<std::string>{"WidgetZRK", "Control", "WidgetModule"}));
}

TEST_F(OfferedRecordsTest, DesktopApplicationIsOfferedEverything) {
  const Inspection inspection = InspectAs(Application::Desktop);
  ASSERT_EQ(inspection.offered.size(), 3U);
  EXPECT_EQ(inspection.offered[0].decodedClass.methods.items.size(),
            inspection.registrations[0].decodedClass.methods.items.size());
  const ReceivedMembers members =
      ReadReceivedMembers(inspection.registrations, {}, Application::Desktop);
  EXPECT_TRUE(members.withheld.empty());
  EXPECT_EQ(members.classes.size(), 1U);
}

}  // namespace
}  // namespace zrk::host
