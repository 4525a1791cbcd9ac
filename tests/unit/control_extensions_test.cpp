// The conversions that the host's own controls gain, in both the forms
// they reach a host in.
#include "catalog/control_extensions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/checks.h"
#include "core/extension_module.h"
#include "core/plugin_main.h"
#include "core/plugin_state.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;
using Conversion = HostObject (*)(HostObject);

// Tests four class extensions whose one method converts a control handle and here yields nil. The
// early cases call the conversions directly, as extension methods and through the modules built
// from them, and read the trace lines from the debug channel. The later ones run REALPluginMain
// against an emulated host and inspect what it registered. Debug switch, versions and catalogue
// records are shared state, so the fixture resets the plugin around each case, and cases that run
// start-up first create a CatalogueAsLoaded to put the records back.
std::string NullResultLine() {
  char line[64];
  // How %p prints a null pointer is left to the C library, so the expected text is formatted here
  // instead of being written out.
  std::snprintf(line, sizeof line, "ZRK Debug: result %p", static_cast<void *>(nullptr));
  return line;
}

struct ExtensionCase {
  // Not const, because ConvertExtensionToModule is given this pointer.
  ClassDefinition *extension;
  const char *declaration;
  const char *trace;  // what the conversion writes first
  // The same method once it belongs to a module: the control it extends becomes an explicit first
  // parameter, typed with the extension's name.
  const char *moduleDeclaration;
};

// The rows form two pairs, Control with DesktopControl and SegmentedControl with
// DesktopSegmentedButton. Within a pair the declaration and trace are equal and only the module
// declaration differs.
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

// Start-up stamps and adapts the catalogue's records in place; each case
// starts from them as loaded.
class CatalogueAsLoaded {
 public:
  // Copying a ClassDefinition copies its methods pointer, not the method behind it, so the method
  // records are saved separately. Two are enough for the four extensions, because each pair shares
  // one.
  CatalogueAsLoaded() {
    for (std::size_t i = 0; i < std::size(kRecords); ++i) saved_[i] = *kRecords[i];
    control_ = *ControlExtension.methods;
    segmented_ = *SegmentedControlExtension.methods;
  }
  // Restoring in the destructor also covers a case that a failed ASSERT leaves early.
  ~CatalogueAsLoaded() {
    // The class records go back first, so that the methods pointers used next are the ones that
    // were loaded.
    for (std::size_t i = 0; i < std::size(kRecords); ++i) *kRecords[i] = saved_[i];
    *ControlExtension.methods = control_;
    *SegmentedControlExtension.methods = segmented_;
  }
  // A copy would write the saved records back a second time, at the end of its own lifetime.
  CatalogueAsLoaded(const CatalogueAsLoaded &) = delete;
  CatalogueAsLoaded &operator=(const CatalogueAsLoaded &) = delete;

 private:
  // The position in this array ties each record to its copy in saved_, and the array's length
  // sizes saved_, so a record added here is saved and restored with no other change.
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
    // The reset comes before the assignments below so that it cannot undo them.
    ResetPluginStateForTesting();
    // The lowest version in the start-up table at which all four extensions arrive.
    HostVersion = 2021.03;
    SdkVersion = 13;
    PartName = "NSControl";
    // Cleared last, so that a case does not count lines written during set-up.
    host::ClearDebugMessages();
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // Calls the conversion as the host would, with a control handle.
  static HostObject Call(AnyFunction function) {
    int control = 0;
    // The record holds the function under a general type, so it must be cast back to the signature
    // it really has before the call.
    return reinterpret_cast<Conversion>(function)(&control);
  }
};

TEST_F(ControlExtensionsTest, ConversionsYieldNilAndTraceOnlyWhenSwitchedOn) {
  for (const ExtensionCase &c : kExtensions) {
    // ASSERT rather than EXPECT, because methods[0] is read next and an empty list has no such
    // entry.
    ASSERT_EQ(c.extension->methodCount, 1U) << c.extension->name;
    const MethodDefinition &method = c.extension->methods[0];
    EXPECT_STREQ(method.declaration, c.declaration);
    EXPECT_EQ(method.setterFunction, nullptr);

    // The result is nil either way. With the switch off nothing is written; with it on, the trace
    // line comes first and the result line second.
    for (const HostBoolean on : {HostBoolean{0}, HostBoolean{1}}) {
      SetDebugging(on);
      host::ClearDebugMessages();
      EXPECT_EQ(Call(method.function), nullptr) << c.extension->name;
      EXPECT_EQ(host::DebugMessages(), (on != 0 ? Lines{c.trace, NullResultLine()} : Lines{}))
          << c.extension->name;
    }
  }
}

TEST_F(ControlExtensionsTest, SwitchTurnedOffAfterTheFirstLineCutsTheResultLine) {
  for (const ExtensionCase &c : kExtensions) {
    // The observer turns the switch off as the first line is written. The missing result line
    // shows that the switch is read again before the second write, not once per call.
    host::SetDebugMessageObserver([](const std::string &) { SetDebugging(0); });
    SetDebugging(1);
    host::ClearDebugMessages();
    EXPECT_EQ(Call(c.extension->methods[0].function), nullptr);
    // Removed before the next row, because an observer left in place would go on turning the
    // switch off.
    host::SetDebugMessageObserver({});
    EXPECT_EQ(host::DebugMessages(), Lines{c.trace}) << c.extension->name;
  }
}

TEST_F(ControlExtensionsTest, ModulesCallTheSameConversions) {
  for (const ExtensionCase &c : kExtensions) {
    // Empties the host's list of registrations, so that exactly one is expected for each row.
    host::Reset();
    // No start-up runs in this case, so the resolver that leads to the host's entries is installed
    // by hand.
    SetHostResolver(host::HostResolver());
    ConvertExtensionToModule(c.extension);
    const std::vector<host::Registration> received = host::Registrations();
    ASSERT_EQ(received.size(), 1U) << c.extension->name;
    const auto *module = static_cast<const ModuleDefinition *>(received[0].record);
    // For example, Control becomes ControlNSControlExtensionZRK.
    EXPECT_EQ(std::string(module->name), std::string(c.extension->name) + "NSControlExtensionZRK");
    ASSERT_EQ(module->methodCount, 1U);
    EXPECT_STREQ(module->methods[0].declaration, c.moduleDeclaration);

    SetDebugging(1);
    host::ClearDebugMessages();
    EXPECT_EQ(Call(module->methods[0].function), nullptr);
    EXPECT_EQ(host::DebugMessages(), (Lines{c.trace, NullResultLine()})) << c.extension->name;
    // Turned off again so that the next row's conversion to a module starts with tracing off, as
    // the first one did.
    SetDebugging(0);
  }
}

TEST_F(ControlExtensionsTest, RecordsPassTheChecksWithoutALine) {
  for (const ExtensionCase &c : kExtensions) {
    EXPECT_TRUE(CheckClassExtension(c.extension)) << c.extension->name;
  }
  // One comparison after the loop covers all four records; a line from any of them would fail it.
  EXPECT_EQ(host::DebugMessages(), Lines{});
}

TEST_F(ControlExtensionsTest, EachPairSharesOneMethodRecord) {
  // What hand-over changes in place reaches both extensions of a pair.
  EXPECT_EQ(SegmentedControlExtension.methods, DesktopSegmentedButtonExtension.methods);
  // Addresses are compared, not contents: two equal but separate records would fail.
  // CatalogueAsLoaded relies on this sharing when it saves only two method records.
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
  // Rows sit on both sides of each change. SegmentedControl joins at 2010.04 and the desktop pair
  // at 2021.03. Extensions go out as such up to 2012.9, as modules from 2013.0 to 2999.99, and as
  // extensions again at 3000.0. The version handed over is 9 in the 2010 rows, 10 at 2012.9 and 13
  // at 3000.0.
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
    // Created inside the loop, before start-up, so that every row begins with the loaded records
    // and not with what the row before stamped on them.
    const CatalogueAsLoaded restore;
    ResetPluginStateForTesting();
    host::Scenario scenario;
    scenario.hostVersion = c.hostVersion;
    host::Reset(scenario);
    REALPluginMain(host::HostResolver());

    Extensions extensions;
    Modules modules;
    // The lists are filled in the order of registration and compared as vectors, so the order of
    // arrival is tested too.
    for (const host::Registration &r : host::Registrations()) {
      if (r.kind == host::RecordKind::ClassExtension) {
        extensions.emplace_back(r.decodedClass.name.value_or("(none)"), r.decodedClass.version);
      }
      // Passes over the other kinds of record, and also the extensions already noted above.
      if (r.kind != host::RecordKind::Module) continue;
      const host::DecodedModule &m = r.decodedModule;
      ASSERT_EQ(m.methods.items.size(), 1U);
      modules.push_back(m.name.value_or("(none)") + " " +
                        m.methods.items[0].declaration.value_or("(none)"));
      EXPECT_EQ(m.version, SdkVersion);
    }
    EXPECT_EQ(extensions, c.extensions) << c.hostVersion;
    EXPECT_EQ(modules, c.modules) << c.hostVersion;
    EXPECT_EQ(host::DebugMessages(), Lines{}) << c.hostVersion;
    // Checked just for rows that sent modules, since an extension handed over as such is stamped.
    // The 15 is the loaded value; without the restore, the 10 stamped at 2012.9 would still be
    // there at 2013.0.
    if (!c.modules.empty()) {
      EXPECT_EQ(ControlExtension.version, 15) << "an extension sent as a module keeps its own";
    }
  }
}

// The Control module as the host reads it, byte by byte, on 2019.01.
TEST_F(ControlExtensionsTest, HostReadsTheControlModuleAsBuilt) {
  const CatalogueAsLoaded restore;
  host::Scenario scenario;
  scenario.hostVersion = 2019.01;
  host::Reset(scenario);
  REALPluginMain(host::HostResolver());
  EXPECT_EQ(host::DebugMessages(), Lines{});

  const host::DecodedModule *control = nullptr;
  const void *controlRecord = nullptr;
  // A named copy, because control points into it and is read until the end of the case; a
  // temporary would be gone after the loop.
  const std::vector<host::Registration> registrations = host::Registrations();
  for (const host::Registration &r : registrations) {
    if (r.kind == host::RecordKind::Module &&
        r.decodedModule.name == "ControlNSControlExtensionZRK") {
      control = &r.decodedModule;
      controlRecord = r.record;
    }
  }
  // The pointer stays null if no module had that name, and everything below reads through it.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->version, 13);
  // A version-13 host reads no flags word; the record holds 0x4 all the same.
  EXPECT_FALSE(control->flags.has_value());
  // Read from the plugin's own record, since the decoded form has no flags to compare.
  EXPECT_EQ(static_cast<const ModuleDefinition *>(controlRecord)->flags, 0x4U);
  EXPECT_TRUE(control->NamespaceEmpty());
  ASSERT_EQ(control->methods.count, 1U);
  const host::DecodedMethod &method = control->methods.items[0];
  EXPECT_TRUE(method.hasFunction);
  EXPECT_FALSE(method.hasSetter);
  EXPECT_EQ(method.declaration, "NSControlZRK(extends ref as Control) as NSControlZRK");
  EXPECT_EQ(method.flags, 0x210U);
  EXPECT_EQ(method.padding, 0U);
  EXPECT_EQ(method.attributes.count, 0U);
  EXPECT_FALSE(method.attributes.present);
  ASSERT_EQ(control->properties.count, 1U);
  const host::DecodedProperty &debugging = control->properties.items[0];
  EXPECT_EQ(debugging.name, "Debugging");
  EXPECT_EQ(debugging.type, "Boolean");
  EXPECT_EQ(debugging.flags, 0x26U);
  EXPECT_FALSE(debugging.group.has_value());
  EXPECT_EQ(debugging.getter, host::AccessorKind::Function);
  EXPECT_EQ(debugging.setter, host::AccessorKind::Function);
  ASSERT_EQ(debugging.attributes.items.size(), 1U);
  EXPECT_EQ(debugging.attributes.items[0].name, "Hidden");
  EXPECT_EQ(debugging.attributes.items[0].value, "");
  // Calling value() on delegates throws if the host read no such list, so a missing field fails
  // the case and is not taken for a count of 0.
  for (const std::uint64_t count :
       {control->constants.count, control->structures.count, control->enums.count,
        control->attributes.count, control->delegates.value().count}) {
    EXPECT_EQ(count, 0U);
  }
}

}  // namespace
}  // namespace zrk
