// Modules on their way to the host: the audit, the member defaults, the
// flag rule on methods and properties only, the module's own flags and
// its version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/submission.h"
#include "tests/unit/submission_fixture.h"

namespace zrk::testing {
namespace {

using Lines = std::vector<std::string>;

// Submits modules through RegisterModuleChecked and reads the outcome from the debug lines, the
// host's registrations and the record itself. Members with an empty kind field are given a default
// before the flag rule runs, so on a 2019.01 host the expected values carry both changes. The
// module's own flags follow a separate path: 0x0 goes over as 0x4, and other values stay as they
// are. The records are changed in place, which is why looped tests build them anew for each case.
class SubmitModuleTest : public SubmissionTest {
 protected:
  // Looks for one exact line among whatever else was written, for tests where other checks may add
  // lines and comparing the full log would be too strict.
  static bool Wrote(const std::string &line) {
    const Lines messages = Messages();
    return std::find(messages.begin(), messages.end(), line) != messages.end();
  }
};

// getNSControlZRK has 0x14 and Debugging 0x26; both leave 0x4 under the mask 0x70C and are
// reported. other leaves 0x200 and count leaves 0x0, so they stay out.
TEST_F(SubmitModuleTest, OnlyAConsoleUnsafeModuleIsAuditedAndDebuggingIsNotExempt) {
  struct Case {
    std::uint32_t moduleFlags;
    std::uint32_t handedFlags;
    bool audited;
  };
  const Case cases[] = {
      {0x0, 0x4, false},     // no flags: handed over as console-safe
      {0x4, 0x4, false},     // the flags of the modules built from extensions
      {0x200, 0x200, true},  // kept, and audited
  };
  for (const Case &c : cases) {
    SetUp();
    MethodDefinition methods[] = {Method("getNSControlZRK", 0x14), Method("other", 0x200)};
    PropertyDefinition properties[] = {Property("Debugging", 0x26), Property("count", 0x40)};
    ModuleDefinition module = Module("ControlNSControlExtensionZRK", c.moduleFlags);
    module.methods = methods;
    module.methodCount = std::size(methods);
    module.properties = properties;
    module.propertyCount = std::size(properties);

    RegisterModuleChecked(&module);

    const Lines expected =
        c.audited ? Lines{"ZRK Debug: Console-safe method in console-unsafe module:  "
                          "ControlNSControlExtensionZRK, getNSControlZRK",
                          "ZRK Debug: Console-safe property in console-unsafe module:  "
                          "ControlNSControlExtensionZRK, Debugging"}
                  : Lines{};
    EXPECT_EQ(Messages(), expected) << std::hex << c.moduleFlags;
    ASSERT_EQ(Modules().size(), 1U);
    // A version-13 host reads no flags word; the record still holds it.
    EXPECT_EQ(HandedFlags(Modules()[0]), c.handedFlags);
    EXPECT_EQ(Modules()[0].decodedModule.version, 13);
  }
}

// The kind field is 0xF0. Where flags & 0xF0 is 0, 0x40 is added and the other bits survive: 0x10F
// becomes 0x14F. A bit inside the field, as in 0x210 or 0x26, leaves the word alone.
TEST_F(SubmitModuleTest, MembersWithAnEmptyKindFieldGetTheDefault) {
  // Bits next to the kind field leave it empty.
  MethodDefinition methods[] = {Method("plain", 0x200), Method("extends", 0x210),
                                Method("kind", 0xF0),   Method("none", 0x0),
                                Method("low", 0x1),     Method("around", 0x10F)};
  PropertyDefinition properties[] = {Property("p", 0x202), Property("Debugging", 0x26)};
  EnumDefinition enums[2] = {};
  enums[0].flags = 0x0;
  enums[1].flags = 0x20;
  ModuleDefinition module = Module("M", 0x4);
  module.methods = methods;
  module.methodCount = std::size(methods);
  module.properties = properties;
  module.propertyCount = std::size(properties);
  module.enums = enums;
  module.enumCount = std::size(enums);

  RegisterModuleChecked(&module);

  EXPECT_EQ(methods[0].flags, 0x240U);
  EXPECT_EQ(methods[1].flags, 0x210U);
  EXPECT_EQ(methods[2].flags, 0xF0U);
  EXPECT_EQ(methods[3].flags, 0x40U);
  EXPECT_EQ(methods[4].flags, 0x41U);
  EXPECT_EQ(methods[5].flags, 0x14FU);
  EXPECT_EQ(properties[0].flags, 0x242U);
  EXPECT_EQ(properties[1].flags, 0x26U);
  EXPECT_EQ(enums[0].flags, 0x40U);
  EXPECT_EQ(enums[1].flags, 0x20U);
  EXPECT_EQ(Modules().size(), 1U);
}

// 0x40308 and 0x308 have an empty kind field, so they become 0x40348 and 0x348, and the rule then
// makes both 0x44. The enumeration stops at 0x40348. The module stays at 0x308, where a class with
// those flags would end at 0x4 on this host.
TEST_F(SubmitModuleTest, FlagRuleSkipsTheModuleAndItsEnumerations) {
  HostVersion = 2019.01;
  MethodDefinition methods[] = {Method("m", 0x40308)};
  PropertyDefinition properties[] = {Property("p", 0x308)};
  EnumDefinition enums[1] = {};
  enums[0].flags = 0x40308;
  enums[0].padding = 0xA5A5A5A5;
  ModuleDefinition module = Module("M", 0x308);
  module.methods = methods;
  module.methodCount = std::size(methods);
  module.properties = properties;
  module.propertyCount = std::size(properties);
  module.enums = enums;
  module.enumCount = std::size(enums);

  RegisterModuleChecked(&module);

  // Defaults first (0x40 added), then the rule.
  EXPECT_EQ(methods[0].flags, 0x44U);
  EXPECT_EQ(properties[0].flags, 0x44U);
  EXPECT_EQ(enums[0].flags, 0x40348U);
  EXPECT_EQ(enums[0].padding, 0xA5A5A5A5U);
  EXPECT_EQ(module.flags, 0x308U);
}

TEST_F(SubmitModuleTest, ListWithACountAndNoArrayIsReportedAndTheModuleStillHandedOver) {
  struct Case {
    void (*damage)(ModuleDefinition &);
    const char *line;
  };
  const Case cases[] = {
      {[](ModuleDefinition &m) { m.methodCount = 2; },
       "ZRK Debug: Error: method array is nil while count is not zero!"},
      {[](ModuleDefinition &m) { m.propertyCount = 2; },
       "ZRK Debug: Error: property array is nil while count is not zero!"},
      {[](ModuleDefinition &m) { m.enumCount = 2; },
       "ZRK Debug: Error: enum array is nil while count is not zero!"},
  };
  for (const Case &c : cases) {
    SetUp();
    // Starting from 0x0 gives the hand-over something to change, so 0x4 and version 13 afterwards
    // show that one bad list did not cut it short.
    ModuleDefinition module = Module("M", 0x0);
    c.damage(module);

    RegisterModuleChecked(&module);

    EXPECT_TRUE(Wrote(c.line)) << c.line;
    ASSERT_EQ(Modules().size(), 1U) << c.line;
    EXPECT_EQ(HandedFlags(Modules()[0]), 0x4U);
    EXPECT_EQ(Modules()[0].decodedModule.version, 13);
  }
}

TEST_F(SubmitModuleTest, ModuleKeepsThePaddingBesideVersionAndFlags) {
  // With flags of 0x0 both fields next to the padding are rewritten, version from 15 to 13 and
  // flags to 0x4, so the patterns are tested against two real writes.
  ModuleDefinition module = Module("M", 0x0);
  module.padding1 = 0xA5A5A5A5;
  module.padding2 = 0x5A5A5A5A;
  RegisterModuleChecked(&module);
  EXPECT_EQ(module.version, 13);
  EXPECT_EQ(module.flags, 0x4U);
  EXPECT_EQ(module.padding1, 0xA5A5A5A5U);
  EXPECT_EQ(module.padding2, 0x5A5A5A5AU);
  EXPECT_EQ(Messages(), Lines{});
}

}  // namespace
}  // namespace zrk::testing
