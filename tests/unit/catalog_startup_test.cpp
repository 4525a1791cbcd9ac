// Start-up with the real catalogue at every host version the registration
// sequence tells apart: the four classes reach the host in their order,
// as declared, and the checks find nothing to say about them.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/plugin_main.h"
#include "core/plugin_state.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"

namespace zrk {
namespace {

// None: a host without "REALGetRBVersion", which counts as version 0.
const std::optional<double> kHostVersions[] = {std::nullopt, 0.0,     2010.03, 2010.04, 2012.9,
                                               2013.0,       2021.02, 2021.03, 3000.0};

class CatalogStartup : public ::testing::TestWithParam<std::optional<double>> {
 protected:
  void TearDown() override {
    host::Reset();
    ResetPluginStateForTesting();
  }

  static void Start(bool debug) {
    ResetPluginStateForTesting();
    host::Scenario scenario;
    scenario.hostVersion = GetParam();
    scenario.environment = {{"ZRKDEBUG", debug ? std::optional<std::string>("1") : std::nullopt}};
    host::Reset(scenario);
    host::RunPluginMain(REALPluginMain);
  }
};

TEST_P(CatalogStartup, ClassesArriveInOrderAsDeclared) {
  Start(false);
  std::vector<std::string> classes;
  for (const host::Registration &registration : host::Registrations()) {
    if (registration.kind != host::RecordKind::Class) continue;
    const host::DecodedClass &decoded = registration.decodedClass;
    classes.push_back(decoded.name.value_or("(absent)"));
    EXPECT_EQ(decoded.version, SdkVersion) << "stamped on hand-over";
    EXPECT_EQ(decoded.flags, 0x200U) << "no adaptation applies";
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"NSControlZRK", "NSPathControlZRK",
                                               "NSPathComponentCellZRK", "NSSegmentedControlZRK"}));
}

TEST_P(CatalogStartup, SwitchOffDrawsNoLineAtAll) {
  Start(false);
  EXPECT_EQ(host::DebugMessages(), std::vector<std::string>{});
}

TEST_P(CatalogStartup, SwitchOnDrawsOnlyTheLoadingLine) {
  Start(true);
  char loading[128];
  std::snprintf(loading, sizeof loading,
                "Loading NSControl in Xojo %.2f and plugin SDK version %d...",
                GetParam().value_or(0.0), static_cast<int>(SdkVersion));
  EXPECT_EQ(host::DebugMessages(), std::vector<std::string>{loading});
}

INSTANTIATE_TEST_SUITE_P(HostVersions, CatalogStartup, ::testing::ValuesIn(kHostVersions));

}  // namespace
}  // namespace zrk
