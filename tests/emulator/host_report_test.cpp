// Loading the tiny plug-ins from their files and reporting what the host
// received, for a person and as JSON.
#include "host/lib/reports/host_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/lib/platform/environment.h"

namespace zrk::host {
namespace {

class InspectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static PluginMain Load(const char *path) {
    const LoadedPlugin plugin = LoadPluginFile(path);
    EXPECT_NE(plugin.main, nullptr) << plugin.error;
    return plugin.main;
  }
};

TEST_F(InspectionTest, FilesThatAreNoPluginGiveOneLineErrors) {
  struct Case {
    const char *path;
    const char *errorStart;
  };
  const Case cases[] = {
      {ZRK_PLUGIN_NO_MAIN, "no REALPluginMain in it"},
      {ZRK_NOT_A_LIBRARY, "cannot load "},
      {ZRK_MISSING_FILE, "cannot load "},
      {"", "cannot load "},
      {".", "not a file"},
  };
  for (const Case &c : cases) {
    const LoadedPlugin plugin = LoadPluginFile(c.path);
    EXPECT_EQ(plugin.main, nullptr) << c.path;
    EXPECT_NE(plugin.error.find(c.errorStart), std::string::npos) << plugin.error;
    EXPECT_EQ(plugin.error.find('\n'), std::string::npos) << plugin.error;
  }
}

TEST_F(InspectionTest, BareFileNameIsTheFileInTheWorkingDirectory) {
  // Not a name for the system loader to search for elsewhere.
  const std::filesystem::path plugin = ZRK_PLUGIN_WRITES_CHANNEL;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(plugin.parent_path());
  const LoadedPlugin loaded = LoadPluginFile(plugin.filename().string());
  std::filesystem::current_path(before);
  ASSERT_NE(loaded.main, nullptr) << loaded.error;
  EXPECT_EQ(Inspect(loaded.main, Scenario{}, "x").channel.front(), "first message");
}

TEST_F(InspectionTest, ReportShowsEachRecordWithItsMembersAsXojoDoes) {
  const Inspection inspection = Inspect(Load(ZRK_PLUGIN_REGISTERS_CLASS), Scenario{}, "LIBRARY");
  EXPECT_EQ(InspectionText(inspection),
            "LIBRARY in a Xojo 2021.03 host: plug-in SDK version 13; 1 class, 1 class extension, "
            "1 module\n"
            "\n"
            "Class WidgetZRK Inherits NSViewZRK  (version 15, flags 0x200)  "
            "Attributes(Author = \"tests\")\n"
            "  Const SizeSmall = 1\n"
            "  Property caption As String  (flags 0x202)\n"
            "  Property count As Integer  (flags 0x202, standard accessor at offset 8, "
            "read-only)\n"
            "  Method Constructor(left as double)  (flags 0x200)\n"
            "  Method title as String  (flags 0x200, accessor pair)\n"
            "  Method reset  (flags 0x200)\n"
            "  Event Changed(value as integer)\n"
            "  Shared Property Debugging As Boolean  (flags 0x26)  Attributes(Hidden)\n"
            "  Shared Method Make as WidgetZRK  (flags 0x200)\n"
            "\n"
            "Class extension Control  (version 15, flags 0x200)\n"
            "  Method WidgetZRK as WidgetZRK  (flags 0x200)\n"
            "\n"
            "Module WidgetModule  (version 13)\n"
            "  Method Twice(extends ref as Control, x as integer) as integer  (flags 0x10)\n"
            "\n"
            "Debug channel: 0 messages\n");
  // The plug-in gave back the one string it built.
  EXPECT_EQ(inspection.liveHandles, 0U);
  EXPECT_TRUE(inspection.faults.empty());
}

TEST_F(InspectionTest, JsonCarriesTheSameForTools) {
  const nlohmann::ordered_json json =
      InspectionJson(Inspect(Load(ZRK_PLUGIN_REGISTERS_CLASS), Scenario{}, "LIBRARY"));
  EXPECT_EQ(json["host"]["version"], 2021.03);
  EXPECT_EQ(json["sdkVersions"], nlohmann::ordered_json::array({13}));
  ASSERT_EQ(json["registrations"].size(), 3U);
  const auto &widget = json["registrations"][0];
  EXPECT_EQ(widget["kind"], "class");
  EXPECT_EQ(widget["name"], "WidgetZRK");
  EXPECT_EQ(widget["superName"], "NSViewZRK");
  EXPECT_EQ(widget["flags"], 0x200);
  EXPECT_EQ(widget["properties"][1]["getter"], "standard");
  EXPECT_EQ(widget["properties"][1]["setter"], "none");
  EXPECT_EQ(widget["methods"][1]["setterFunction"], true);
  EXPECT_EQ(widget["sharedProperties"][0]["attributes"][0]["name"], "Hidden");
  EXPECT_EQ(widget["sharedProperties"][0]["attributes"][0]["value"], "");
  EXPECT_EQ(widget["counts"]["methods"], 3);
  EXPECT_EQ(json["registrations"][1]["kind"], "class extension");
  EXPECT_EQ(json["registrations"][1]["superName"], nullptr);
  EXPECT_EQ(json["registrations"][2]["kind"], "module");
  EXPECT_EQ(json["registrations"][2]["methods"][0]["flags"], 0x10);
  // A version-13 module has no flags word or mobile controls: left out, and named.
  EXPECT_FALSE(json["registrations"][2].contains("flags"));
  EXPECT_EQ(json["registrations"][2]["absent"],
            nlohmann::ordered_json::array({"flags", "mobileControls"}));
  EXPECT_FALSE(widget.contains("absent"));
  EXPECT_EQ(json["liveHandles"], 0);
  // Every name asked, in order, with its answer.
  EXPECT_EQ(json["resolver"][0]["name"], "RegisterPluginVersion");
  EXPECT_EQ(json["resolver"][0]["answered"], true);
}

TEST_F(InspectionTest, ChannelMessagesArriveInOrderAndFollowTheScenario) {
  const PluginMain main = Load(ZRK_PLUGIN_WRITES_CHANNEL);
  Inspection inspection = Inspect(main, Scenario{}, "LIBRARY");
  EXPECT_EQ(inspection.channel,
            (std::vector<std::string>{"first message", "in runtime entry: yes"}));

  Scenario lacking;
  lacking.missing = {"REALinRuntime"};
  lacking.hostVersion.reset();
  inspection = Inspect(main, lacking, "LIBRARY");
  EXPECT_EQ(inspection.channel,
            (std::vector<std::string>{"first message", "in runtime entry: no"}));
  const std::string text = InspectionText(inspection);
  EXPECT_NE(text.find("LIBRARY in a host without REALGetRBVersion: no SDK version announced"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Asked for and not given: REALinRuntime\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Debug channel: 2 messages\n  first message\n  in runtime entry: no\n"),
            std::string::npos)
      << text;
}

TEST_F(InspectionTest, LeftHandlesAndMisuseAreReported) {
  Inspection inspection;
  inspection.library = "LIBRARY";
  inspection.liveHandles = 2;
  inspection.faults = {"REALUnlockString of #1, already released"};
  const std::string text = InspectionText(inspection);
  EXPECT_NE(text.find("Handles still held by the plug-in: 2\n"
                      "Misuse: REALUnlockString of #1, already released\n"),
            std::string::npos)
      << text;
}

// A plug-in that asks for an entry whose name holds another's, then for
// the other, twice.
void AsksForBothBuildStrings(Resolver resolver) {
  for (const char *name : {"REALBuildStringWithEncoding", "REALBuildString", "REALBuildString"}) {
    (void)resolver(name);
  }
}

TEST_F(InspectionTest, AnEntryWhoseNameIsInsideAnotherIsStillNamed) {
  Scenario scenario;
  scenario.missing = {"REALBuildString", "REALBuildStringWithEncoding"};
  const std::string text = InspectionText(Inspect(AsksForBothBuildStrings, scenario, "LIBRARY"));
  EXPECT_NE(
      text.find("\nAsked for and not given: REALBuildStringWithEncoding, REALBuildString\n\n"),
      std::string::npos)
      << text;
}

// Each entry the plug-in asked for and did not get is named once, in the
// order first asked, however its name sits inside another's.
TEST_F(InspectionTest, EachEntryNotGivenIsNamedOnceWholeNamesCompared) {
  struct Case {
    const char *what;
    std::vector<ResolverQuery> queries;
    const char *line;  // nullptr: no such line
  };
  const Case cases[] = {
      {"a name inside one asked before",
       {{"REALBuildStringWithEncoding", false}, {"REALBuildString", false}},
       "Asked for and not given: REALBuildStringWithEncoding, REALBuildString\n"},
      {"asked again",
       {{"REALBuildString", false}, {"REALGetRBVersion", true}, {"REALBuildString", false}},
       "Asked for and not given: REALBuildString\n"},
      {"outside the host's list",
       {{"REALFoo", false}, {"REALFo", false}, {"REALFoo", false}},
       "Asked for and not given: REALFoo (no such entry), REALFo (no such entry)\n"},
      {"all given", {{"REALBuildString", true}}, nullptr},
  };
  for (const Case &c : cases) {
    Inspection inspection;
    inspection.library = "LIBRARY";
    inspection.queries = c.queries;
    const std::string text = InspectionText(inspection);
    if (c.line == nullptr) {
      EXPECT_EQ(text.find("Asked for and not given"), std::string::npos) << c.what << "\n" << text;
    } else {
      EXPECT_NE(text.find(c.line), std::string::npos) << c.what << "\n" << text;
    }
  }
}

TEST_F(InspectionTest, ScenarioEnvironmentIsSetBeforeStartAndUndoneByTheNext) {
  const std::string name = "ZRK_EMULATOR_TEST_VARIABLE";
  SetEnvironment(name, "before");
  Scenario scenario;
  scenario.environment = {{name, "during"}, {"ZRK_EMULATOR_TEST_UNSET", std::nullopt}};
  Reset(scenario);
  EXPECT_EQ(GetEnvironment(name), "during");
  EXPECT_FALSE(GetEnvironment("ZRK_EMULATOR_TEST_UNSET").has_value());
  Reset();
  EXPECT_EQ(GetEnvironment(name), "before");
  SetEnvironment(name, std::nullopt);
  EXPECT_FALSE(GetEnvironment(name).has_value());
}

}  // namespace
}  // namespace zrk::host
