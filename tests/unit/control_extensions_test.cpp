// The conversions that the host's own controls gain, in both the forms
// they reach a host in.
#include "catalog/control_extensions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/checks.h"
#include "core/extension_module.h"
#include "core/plugin_state.h"
#include "host/lib/debug_channel.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;
using Conversion = HostObject (*)(HostObject);

std::string NullResultLine() {
  char line[64];
  std::snprintf(line, sizeof line, "ZRK Debug: result %p", static_cast<void *>(nullptr));
  return line;
}

struct ExtensionCase {
  ClassDefinition *extension;
  const char *declaration;
  const char *trace;  // what the conversion writes first
  const char *moduleDeclaration;
};

const ExtensionCase kExtensions[] = {
    {&SegmentedControlExtension, "NSSegmentedControlZRK as NSSegmentedControlZRK",
     "ZRK Debug: getNSSegmentedControlZRK",
     "NSSegmentedControlZRK(extends ref as SegmentedControl) as NSSegmentedControlZRK"},
    {&ControlExtension, "NSControlZRK as NSControlZRK", "ZRK Debug: getNSControlZRK",
     "NSControlZRK(extends ref as Control) as NSControlZRK"},
    {&DesktopControlExtension, "NSControlZRK as NSControlZRK", "ZRK Debug: getNSControlZRK",
     "NSControlZRK(extends ref as DesktopControl) as NSControlZRK"},
    {&DesktopSegmentedButtonExtension, "NSSegmentedControlZRK as NSSegmentedControlZRK",
     "ZRK Debug: getNSSegmentedControlZRK",
     "NSSegmentedControlZRK(extends ref as DesktopSegmentedButton) as NSSegmentedControlZRK"},
};

class ControlExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ListenToDebugChannel();
    ResetPluginStateForTesting();
    HostVersion = 2021.03;
    SdkVersion = 13;
    PartName = "NSControl";
    host::ClearDebugMessages();
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // Calls the conversion as the host would, with a control handle.
  static HostObject Call(AnyFunction function) {
    int control = 0;
    return reinterpret_cast<Conversion>(function)(&control);
  }
};

TEST_F(ControlExtensionsTest, ConversionsYieldNilAndTraceOnlyWhenSwitchedOn) {
  for (const ExtensionCase &c : kExtensions) {
    ASSERT_EQ(c.extension->methodCount, 1U) << c.extension->name;
    const MethodDefinition &method = c.extension->methods[0];
    EXPECT_STREQ(method.declaration, c.declaration);
    EXPECT_EQ(method.setterFunction, nullptr);

    for (const HostBoolean on : {HostBoolean{0}, HostBoolean{1}}) {
      SetDebugging(on);
      host::ClearDebugMessages();
      EXPECT_EQ(Call(method.function), nullptr) << c.extension->name;
      EXPECT_EQ(host::DebugMessages(), (on != 0 ? Lines{c.trace, NullResultLine()} : Lines{}))
          << c.extension->name;
    }
  }
}

TEST_F(ControlExtensionsTest, ModulesCallTheSameConversions) {
  for (const ExtensionCase &c : kExtensions) {
    const std::uint64_t before = BuiltModuleCountForTesting();
    ConvertExtensionToModule(c.extension);
    ASSERT_EQ(BuiltModuleCountForTesting(), before + 1) << c.extension->name;
    const ModuleDefinition *module = BuiltModuleForTesting(before);
    EXPECT_EQ(std::string(module->name), std::string(c.extension->name) + "NSControlExtensionZRK");
    ASSERT_EQ(module->methodCount, 1U);
    EXPECT_STREQ(module->methods[0].declaration, c.moduleDeclaration);

    SetDebugging(1);
    host::ClearDebugMessages();
    EXPECT_EQ(Call(module->methods[0].function), nullptr);
    EXPECT_EQ(host::DebugMessages(), (Lines{c.trace, NullResultLine()})) << c.extension->name;
    SetDebugging(0);
  }
}

TEST_F(ControlExtensionsTest, RecordsPassTheChecksWithoutALine) {
  for (const ExtensionCase &c : kExtensions) {
    EXPECT_TRUE(CheckClassExtension(c.extension)) << c.extension->name;
  }
  EXPECT_EQ(host::DebugMessages(), Lines{});
}

TEST_F(ControlExtensionsTest, EachPairSharesOneMethodRecord) {
  // What hand-over changes in place reaches both extensions of a pair.
  EXPECT_EQ(SegmentedControlExtension.methods, DesktopSegmentedButtonExtension.methods);
  EXPECT_EQ(ControlExtension.methods, DesktopControlExtension.methods);
  EXPECT_NE(ControlExtension.methods, SegmentedControlExtension.methods);
}

}  // namespace
}  // namespace zrk
