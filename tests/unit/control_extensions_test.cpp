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
#include "core/plugin_main.h"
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

// A host of a given version that keeps what it receives: each extension
// with the version it carried when handed over, and each module.
struct Received {
  std::vector<std::pair<std::string, std::int32_t>> extensions;
  std::vector<const ModuleDefinition *> modules;
};
constinit double startupVersion = 0.0;
Received &TheReceived() {
  static auto *received = new Received;
  return *received;
}
double ReportVersion() { return startupVersion; }
void ReceiveClass(ClassDefinition *) {}
void ReceiveExtension(ClassDefinition *d) {
  TheReceived().extensions.emplace_back(d->name, d->version);
}
void ReceiveModule(ModuleDefinition *m) { TheReceived().modules.push_back(m); }
void *StartupHost(const char *name) {
  struct Entry {
    const char *name;
    void *function;
  };
  const Entry entries[] = {
      {"REALGetRBVersion", reinterpret_cast<void *>(&ReportVersion)},
      {"PluginRegisterClass", reinterpret_cast<void *>(&ReceiveClass)},
      {"PluginRegisterClassExtension", reinterpret_cast<void *>(&ReceiveExtension)},
      {"PluginRegisterModule", reinterpret_cast<void *>(&ReceiveModule)},
  };
  for (const Entry &e : entries) {
    if (std::strcmp(e.name, name) == 0) return e.function;
  }
  return nullptr;
}

// Start-up stamps and adapts the catalogue's records in place; each case
// starts from them as loaded.
class CatalogueAsLoaded {
 public:
  CatalogueAsLoaded() {
    for (std::size_t i = 0; i < std::size(kRecords); ++i) saved_[i] = *kRecords[i];
    control_ = *ControlExtension.methods;
    segmented_ = *SegmentedControlExtension.methods;
  }
  ~CatalogueAsLoaded() {
    for (std::size_t i = 0; i < std::size(kRecords); ++i) *kRecords[i] = saved_[i];
    *ControlExtension.methods = control_;
    *SegmentedControlExtension.methods = segmented_;
  }
  CatalogueAsLoaded(const CatalogueAsLoaded &) = delete;
  CatalogueAsLoaded &operator=(const CatalogueAsLoaded &) = delete;

 private:
  static constexpr ClassDefinition *kRecords[] = {
      &NSControlZRKClass,          &NSPathControlZRKClass,          &NSPathComponentCellZRKClass,
      &NSSegmentedControlZRKClass, &SegmentedControlExtension,      &ControlExtension,
      &DesktopControlExtension,    &DesktopSegmentedButtonExtension};
  ClassDefinition saved_[std::size(kRecords)];
  MethodDefinition control_;
  MethodDefinition segmented_;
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

TEST_F(ControlExtensionsTest, HostVersionDecidesWhichExtensionsArriveAndInWhichForm) {
  using Extensions = std::vector<std::pair<std::string, std::int32_t>>;
  using Modules = std::vector<std::string>;
  struct Case {
    double hostVersion;
    Extensions extensions;  // name, version as handed over
    Modules modules;        // name, first method's declaration
  };
  const Case cases[] = {
      {2010.03, {{"Control", 9}}, {}},
      {2010.04, {{"SegmentedControl", 9}, {"Control", 9}}, {}},
      {2012.9, {{"SegmentedControl", 10}, {"Control", 10}}, {}},
      {2013.0,
       {},
       {"SegmentedControlNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as SegmentedControl) as NSSegmentedControlZRK",
        "ControlNSControlExtensionZRK NSControlZRK(extends ref as Control) as NSControlZRK"}},
      {2021.02,
       {},
       {"SegmentedControlNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as SegmentedControl) as NSSegmentedControlZRK",
        "ControlNSControlExtensionZRK NSControlZRK(extends ref as Control) as NSControlZRK"}},
      {2021.03,
       {},
       {"SegmentedControlNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as SegmentedControl) as NSSegmentedControlZRK",
        "ControlNSControlExtensionZRK NSControlZRK(extends ref as Control) as NSControlZRK",
        "DesktopControlNSControlExtensionZRK "
        "NSControlZRK(extends ref as DesktopControl) as NSControlZRK",
        "DesktopSegmentedButtonNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as DesktopSegmentedButton) as NSSegmentedControlZRK"}},
      {2999.99,
       {},
       {"SegmentedControlNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as SegmentedControl) as NSSegmentedControlZRK",
        "ControlNSControlExtensionZRK NSControlZRK(extends ref as Control) as NSControlZRK",
        "DesktopControlNSControlExtensionZRK "
        "NSControlZRK(extends ref as DesktopControl) as NSControlZRK",
        "DesktopSegmentedButtonNSControlExtensionZRK "
        "NSSegmentedControlZRK(extends ref as DesktopSegmentedButton) as NSSegmentedControlZRK"}},
      {3000.0,
       {{"SegmentedControl", 13},
        {"Control", 13},
        {"DesktopControl", 13},
        {"DesktopSegmentedButton", 13}},
       {}},
  };
  for (const Case &c : cases) {
    const CatalogueAsLoaded restore;
    ResetPluginStateForTesting();
    TheReceived() = {};
    startupVersion = c.hostVersion;
    host::ClearDebugMessages();
    REALPluginMain(&StartupHost);

    EXPECT_EQ(TheReceived().extensions, c.extensions) << c.hostVersion;
    Modules modules;
    for (const ModuleDefinition *m : TheReceived().modules) {
      ASSERT_EQ(m->methodCount, 1U);
      modules.push_back(std::string(m->name) + " " + m->methods[0].declaration);
      EXPECT_EQ(m->version, SdkVersion);
    }
    EXPECT_EQ(modules, c.modules) << c.hostVersion;
    EXPECT_EQ(host::DebugMessages(), Lines{}) << c.hostVersion;
    if (!c.modules.empty()) {
      EXPECT_EQ(ControlExtension.version, 15) << "an extension sent as a module keeps its own";
    }
  }
}

}  // namespace
}  // namespace zrk
