// Structures and enumerations of the third-party-style plug-in: what
// inspect shows of them, and the calls whose outcome depends on the
// platform's calling convention (a large structure by value, a
// structure result in two registers or in memory), each made where the
// convention allows it and refused with one line where it does not.
#include <gtest/gtest.h>

#include <string>

#include "host/lib/platform/call_convention.h"
#include "host/lib/reports/host_report.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::host {
namespace {

TEST(StructureRecordsTest, InspectShowsFieldsAndMembers) {
  const Result<PluginMain> plugin = LoadPluginFile(ZRK_PLUGIN_SDK_STYLE);
  ASSERT_TRUE(plugin) << plugin.Error();
  const Inspection inspection = Inspect(*plugin, Scenario{}, "LIBRARY");
  const std::string text = InspectionText(inspection);
  for (const char *expected : {
           "\n  Structure TestStructure  (flags 0x0, 272 bytes)\n"
           "    Name As String * 256  (at 0)\n    Id As Int64  (at 256)\n",
           "\n    Values(2) As Int16  (at 34)\n    Fruit As Fruit  (at 40)\n",
           "\n  Structure Broken  (flags 0x0, not laid out: structure Broken, field 1 \"Name As "
           "String\": String needs its size in a structure (String * N))\n    Name As String\n",
           "\n  Enum Fruit As UInt8  (flags 0x0)\n    Apple = 0\n    Pear = 12\n    Plum = 13\n",
           "\n  Enum Direction  (flags 0x0)\n"
           "    North = 0\n    East = 90\n    South = 180\n    West = 181\n",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nnot in:\n" << text;
  }

  const nlohmann::ordered_json json = InspectionJson(inspection);
  bool seen = false;
  for (const auto &r : json["registrations"]) {
    if (r["name"] != "StructuresModule") continue;
    seen = true;
    const auto &test = r["structures"][0];
    EXPECT_EQ(test["name"], "TestStructure");
    EXPECT_EQ(test["size"], 272);
    EXPECT_EQ(test["alignment"], 8);
    EXPECT_EQ(test["fields"][3], (nlohmann::ordered_json{{"declaration", "Flag As Boolean"},
                                                         {"name", "Flag"},
                                                         {"type", "Boolean"},
                                                         {"offset", 268},
                                                         {"size", 1}}));
    const auto &broken = r["structures"][5];
    EXPECT_TRUE(broken["size"].is_null());
    EXPECT_TRUE(broken.contains("problem"));
    EXPECT_EQ(r["enums"][0]["members"][2],
              (nlohmann::ordered_json{{"declaration", "Plum"}, {"name", "Plum"}, {"value", 13}}));
    EXPECT_EQ(r["counts"]["structures"], 6);
  }
  EXPECT_TRUE(seen);
}

// What the run of one line gives: its transcript lines, or the line
// that refused it.
std::string Outcome(const std::string &line) {
  const ScriptRun run = RunScenarioScript(ZRK_PLUGIN_SDK_STYLE, "load\n" + line + "\n");
  if (!run.outcome) return run.outcome.Error();
  return run.transcript.substr(run.transcript.find(line));
}

TEST(StructureRecordsTest, CallsTheConventionCannotCarryAreRefused) {
  const std::string blank = "call StructuresModule.Blank(5)";
  const std::string total = "call StructuresModule.Total(Nil, 8)";
  const std::string filled =
      "\n  = TestStructure(Name = \"blank\", Id = 5, Count = 272, Flag = True)\n";
  const std::string counted = "\n  = 8\n";  // a zero structure, and the 8 after it
  const std::string inX8 =
      "line 2: Blank(id As Int64) As TestStructure: returning TestStructure (272 bytes) by "
      "value needs the result address in x8, which the emulator does not set on arm64";
  const std::string onStack =
      "line 2: Total(t As TestStructure, after As Int64) As Int64: passing TestStructure (272 "
      "bytes) by value needs a copy on the stack, which the emulator does not make on x86-64 "
      "System V";
  switch (kHostCallConvention) {
    case CallConvention::SystemV:
      EXPECT_EQ(Outcome(blank), blank + filled);
      EXPECT_EQ(Outcome(total), onStack);
      break;
    case CallConvention::Win64:
      EXPECT_EQ(Outcome(blank), blank + filled);
      EXPECT_EQ(Outcome(total), total + counted);
      break;
    case CallConvention::Aapcs64:
      EXPECT_EQ(Outcome(blank), inX8);
      EXPECT_EQ(Outcome(total), total + counted);
      break;
  }
  // A structure that cannot be laid out is never passed, on any platform.
  EXPECT_EQ(Outcome("call StructuresModule.Take(Nil)"),
            "line 2: cannot call Take(b As Broken): structure Broken, field 1 \"Name As "
            "String\": String needs its size in a structure (String * N)");
  // Nor read as a property, which would need the same.
  EXPECT_EQ(Outcome("read StructuresZRK.Corner"),
            "line 2: cannot read property Corner as StructuresModule.Point: the emulator reads "
            "and assigns no property of a structure type");
  // Nor is anything but its zero.
  EXPECT_EQ(Outcome("new c = CallsZRK\ncall StructuresModule.Mirror(c)"),
            "line 3: Mirror(ByRef p As Point): argument 1 is a structure, given as Nil (its "
            "zero) only");
}

}  // namespace
}  // namespace zrk::host
