// Records of older versions from the third-party-style plug-in, whose
// version-13 module and version-10 class are each followed by a guard
// word (poisoned under AddressSanitizer): the report shows what those
// versions hold and leaves the rest out, for a person and as JSON.
#include <gtest/gtest.h>

#include <string>

#include "host/lib/reports/host_report.h"

namespace zrk::host {
namespace {

const Registration *Find(const Inspection &inspection, const std::string &name) {
  for (const Registration &r : inspection.registrations) {
    const DecodedText &n =
        r.kind == RecordKind::Module ? r.decodedModule.name : r.decodedClass.name;
    if (n == name) return &r;
  }
  return nullptr;
}

TEST(RecordVersionsTest, OlderRecordsAreShownAsFarAsTheirVersionGoes) {
  const Result<PluginMain> plugin = LoadPluginFile(ZRK_PLUGIN_SDK_STYLE);
  ASSERT_TRUE(plugin) << plugin.Error();
  const Inspection inspection = Inspect(*plugin, Scenario{}, "LIBRARY");

  const Registration *module = Find(inspection, "RecordsModule13");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->decodedModule.version, 13);
  EXPECT_TRUE(module->decodedModule.namespaceMembers.has_value());
  EXPECT_FALSE(module->decodedModule.flags.has_value());
  const Registration *type = Find(inspection, "RecordsClass10");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->decodedClass.version, 10);
  EXPECT_FALSE(type->decodedClass.delegates.has_value());
  EXPECT_FALSE(type->decodedClass.enums.has_value());

  const std::string text = InspectionText(inspection);
  EXPECT_NE(text.find("\nModule RecordsModule13  (version 13)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nClass RecordsClass10  (version 10, flags 0x0)\n  Const Ten = 10\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("6B6B"), std::string::npos) << "a guard word was shown:\n" << text;

  const nlohmann::ordered_json json = InspectionJson(inspection);
  for (const auto &r : json["registrations"]) {
    if (r["name"] == "RecordsModule13") {
      EXPECT_FALSE(r.contains("flags"));
      EXPECT_EQ(r["absent"], nlohmann::ordered_json::array({"flags", "mobileControls"}));
    } else if (r["name"] == "RecordsClass10") {
      EXPECT_FALSE(r.contains("delegates"));
      EXPECT_FALSE(r["counts"].contains("enums"));
      EXPECT_EQ(r["absent"], nlohmann::ordered_json::array({"delegates", "enums"}));
    }
  }
}

}  // namespace
}  // namespace zrk::host
