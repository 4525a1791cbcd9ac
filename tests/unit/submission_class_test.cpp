// Classes and class extensions on their way to the host: the audit on
// the flags they arrived with, the offset check, the flag rule, the
// rounding and the version, and the module path of older hosts.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/submission.h"
#include "tests/unit/submission_fixture.h"

namespace zrk::testing {
namespace {

using Lines = std::vector<std::string>;

// Submits classes and extensions to the emulated host and compares the debug lines, the record as
// the host decoded it, and the caller's struct after the call. An accepted record is first judged
// by the values it arrived with, then changed in place (flags, data size, version), and then
// handed to the host. Because of those changes, looped tests build their records anew for each
// case. HostVersion decides whether an extension goes over as itself or as a module, so tests set
// it after SetUp, which restores 2021.03.
class SubmitClassTest : public SubmissionTest {};

// A member counts as console-safe when its flags masked with 0x70C leave exactly 0x4. 0x40004
// leaves 0x4, so sizeToFit is reported; sendAction leaves 0x204 and enabled leaves 0x200, so
// neither is.
TEST_F(SubmitClassTest, AuditReportsConsoleSafeMembersOfAConsoleUnsafeClass) {
  struct Case {
    std::uint32_t classFlags;
    bool audited;
  };
  const Case cases[] = {
      {0x200, true},  // the catalogue's classes
      {0x6, true},    // any bit besides 0x4
      {0x4, false},   // a console-safe class
      {0x0, false},   // no flags at all
  };
  for (const Case &c : cases) {
    // GoogleTest ran SetUp once before the body. Calling it again clears the lines and
    // registrations, without which the second case would find two classes instead of one.
    SetUp();
    MethodDefinition methods[] = {
        Method("performClick", 0x4), Method("Constructor", 0x200),  // not marked console-safe
        Method("sendAction", 0x204),   // marked, but a target bit makes it unsafe
        Method("sizeToFit", 0x40004),  // the mask looks at 0x70C only
    };
    MethodDefinition sharedMethods[] = {Method("Create", 0x4)};
    PropertyDefinition properties[] = {Property("tag", 0x4), Property("enabled", 0x202)};
    // Both names pass the flag test, since 0x26 & 0x70C is 0x4 as well, so the missing line for
    // Debugging comes from its name and not from its flags.
    PropertyDefinition sharedProperties[] = {Property("Debugging", 0x26),
                                             Property("debugging", 0x4)};
    ClassDefinition definition = Class("NSControlZRK", c.classFlags);
    definition.methods = methods;
    definition.methodCount = std::size(methods);
    definition.sharedMethods = sharedMethods;
    definition.sharedMethodCount = std::size(sharedMethods);
    definition.properties = properties;
    definition.propertyCount = std::size(properties);
    definition.sharedProperties = sharedProperties;
    definition.sharedPropertyCount = std::size(sharedProperties);

    RegisterClassChecked(&definition);

    // The vectors are compared whole, so order counts: methods, shared methods, properties, shared
    // properties, with members in array order.
    const Lines expected =
        c.audited
            ? Lines{"ZRK Debug: Console-safe method in console-unsafe class:  NSControlZRK, "
                    "performClick",
                    "ZRK Debug: Console-safe method in console-unsafe class:  NSControlZRK, "
                    "sizeToFit",
                    "ZRK Debug: Console-safe shared method in console-unsafe class:  "
                    "NSControlZRK, Create",
                    "ZRK Debug: Console-safe property in console-unsafe class:  NSControlZRK, tag",
                    // Only "Debugging" itself is exempt, compared with case.
                    "ZRK Debug: Console-safe shared property in console-unsafe class:  "
                    "NSControlZRK, debugging"}
            : Lines{};
    EXPECT_EQ(Messages(), expected) << std::hex << c.classFlags;
    EXPECT_EQ(Classes().size(), 1U);
  }
}

// 0x308 has bits besides 0x4, so the class is audited on arrival; the rule then turns it and the
// method's 0x40004 into 0x4. If the rule ran first, the class would already look console-safe and
// no line would appear.
TEST_F(SubmitClassTest, AuditSeesTheFlagsBeforeTheRule) {
  HostVersion = 2019.01;
  MethodDefinition methods[] = {Method("performClick", 0x40004)};
  ClassDefinition definition = Class("NSControlZRK", 0x308);
  definition.methods = methods;
  definition.methodCount = std::size(methods);

  RegisterClassChecked(&definition);

  EXPECT_EQ(Messages(), Lines{"ZRK Debug: Console-safe method in console-unsafe class:  "
                              "NSControlZRK, performClick"});
  EXPECT_EQ(definition.flags, 0x4U);
  EXPECT_EQ(methods[0].flags, 0x4U);
  ASSERT_EQ(Classes().size(), 1U);
  // decodedClass is what the host read during the call, so this shows that 0x4 was in place before
  // the hand-over and not merely afterwards.
  EXPECT_EQ(Classes()[0].decodedClass.flags, 0x4U);
}

// Traced per list: 0x308 becomes 0x4; 0x30A becomes 0x6, keeping the unrelated 0x2; 0x40200
// becomes 0x204, where 0x40000 gives way to 0x4 but a lone 0x200 stays; 0x26 is left unchanged.
TEST_F(SubmitClassTest, FlagRuleReachesEveryMemberListBeforeTheHandOver) {
  HostVersion = 2019.01;
  MethodDefinition methods[] = {Method("a", 0x308)};
  MethodDefinition sharedMethods[] = {Method("b", 0x40200)};
  PropertyDefinition properties[] = {Property("c", 0x30A)};
  PropertyDefinition sharedProperties[] = {Property("d", 0x26)};
  ClassDefinition definition = Class("C", 0x200);
  definition.methods = methods;
  definition.methodCount = std::size(methods);
  definition.sharedMethods = sharedMethods;
  definition.sharedMethodCount = std::size(sharedMethods);
  definition.properties = properties;
  definition.propertyCount = std::size(properties);
  definition.sharedProperties = sharedProperties;
  definition.sharedPropertyCount = std::size(sharedProperties);

  RegisterClassChecked(&definition);

  EXPECT_EQ(methods[0].flags, 0x4U);
  EXPECT_EQ(sharedMethods[0].flags, 0x204U);
  EXPECT_EQ(properties[0].flags, 0x6U);
  EXPECT_EQ(sharedProperties[0].flags, 0x26U);
  EXPECT_EQ(Classes().size(), 1U);
}

// The results match adding 15 and clearing the low four bits: 20 gives 35 and then 32, -17 gives
// -2 and then -16. At kMax - 15 the sum is exactly kMax; for anything larger it would overflow,
// hence the unchanged kMax.
TEST_F(SubmitClassTest, DataSizeIsRoundedUpToSixteen) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t before;
    std::int64_t after;
  };
  const Case cases[] = {
      {0, 0},
      {1, 16},
      {15, 16},
      {16, 16},
      {20, 32},
      {48, 48},
      {-5, 0},
      {-17, -16},              // raised, even below zero
      {kMax - 15, kMax - 15},  // 0x7FFF...F0: a multiple already
      {kMax, kMax},            // no multiple above it: left as it is
  };
  for (const Case &c : cases) {
    SetUp();
    ClassDefinition definition = Class("C", 0x200);
    definition.dataSize = c.before;
    RegisterClassChecked(&definition);
    EXPECT_EQ(definition.dataSize, c.after) << c.before;
    // ASSERT rather than EXPECT, because the next line indexes element 0 and the test must stop
    // first if the vector is empty.
    ASSERT_EQ(Classes().size(), 1U);
    EXPECT_EQ(Classes()[0].decodedClass.dataSize, c.after) << c.before;
  }
}

// The check reports a property when offset + 4 exceeds the data size. For offset 8 and size 10
// that is 12 > 10; the rounded size of 16 would have hidden it. One standard accessor, getter or
// setter, is enough to bring a property under the check.
TEST_F(SubmitClassTest, OffsetCheckSeesTheDataSizeBeforeRounding) {
  // The last case expects no line for this address, although offset 8 cannot fit in a data size of
  // 0: it must not be taken for the standard accessor.
  const AnyFunction lowHalfOnly = reinterpret_cast<AnyFunction>(std::uintptr_t{0xFFFFFFFF});
  struct Case {
    std::int64_t dataSize;
    std::int64_t offset;
    AnyFunction getter;
    AnyFunction setter;
    const char *line;  // null: none
  };
  // 0x10000000C counts as 12, and 12 + 4 just fits in 16. 0x7FFFFFFC + 4 is 0x80000000, which
  // needs a sum wider than 32 signed bits, since a wrapped negative result would seem to fit. A
  // size of 0x100000000 holds 12 bytes although its low half is 0.
  const Case cases[] = {
      {10, 8, StandardAccessor(), StandardAccessor(),
       "Error: Offset for variable too big: C.value 8 10"},
      {10, 8, kFunction, StandardAccessor(), "Error: Offset for variable too big: C.value 8 10"},
      {10, 8, StandardAccessor(), nullptr, "Error: Offset for variable too big: C.value 8 10"},
      {8, 4, StandardAccessor(), StandardAccessor(), nullptr},  // fits exactly
      {0, 0, StandardAccessor(), nullptr, "Error: Offset for variable too big: C.value 0 0"},
      {0, -4, StandardAccessor(), nullptr, nullptr},  // signed: -4 + 4 is not above 0
      // Only the low 32 bits of the offset count.
      {16, 0x100000008, StandardAccessor(), nullptr, nullptr},
      {16, 0x10000000C, StandardAccessor(), nullptr, nullptr},
      {16, 0x7FFFFFFC, StandardAccessor(), nullptr,
       "Error: Offset for variable too big: C.value 2147483644 16"},
      // The data size prints from its low 32 bits, compared in full.
      {0x100000000, 8, StandardAccessor(), nullptr, nullptr},
      {-0x100000000, 8, StandardAccessor(), nullptr,
       "Error: Offset for variable too big: C.value 8 0"},
      // Custom accessors keep no value in the instance data.
      {0, 8, kFunction, kFunction, nullptr},
      {0, 8, lowHalfOnly, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SetUp();
    PropertyDefinition properties[] = {StoredProperty("value", c.offset)};
    properties[0].getter = c.getter;
    properties[0].setter = c.setter;
    ClassDefinition definition = Class("C", 0x200);
    definition.dataSize = c.dataSize;
    definition.properties = properties;
    definition.propertyCount = std::size(properties);

    RegisterClassChecked(&definition);

    EXPECT_EQ(Messages(), c.line != nullptr ? Lines{c.line} : Lines{})
        << c.dataSize << " " << c.offset;
    EXPECT_EQ(Classes().size(), 1U);
  }
}

// Flags of 0x4 keep the audit quiet, yet the offset check runs. The two instance properties need
// 12 and 16 bytes: too many for 10, but within the rounded 16. The shared one at 64 would fit
// neither size and still draws no line.
TEST_F(SubmitClassTest, OffsetCheckIgnoresTheFlagsAndSharedProperties) {
  PropertyDefinition properties[] = {StoredProperty("first", 8), StoredProperty("second", 12)};
  PropertyDefinition sharedProperties[] = {StoredProperty("shared", 64)};
  ClassDefinition definition = Class("C", 0x4);
  definition.dataSize = 10;
  definition.properties = properties;
  definition.propertyCount = std::size(properties);
  definition.sharedProperties = sharedProperties;
  definition.sharedPropertyCount = std::size(sharedProperties);

  RegisterClassChecked(&definition);

  // The extra parentheses are needed because the preprocessor does not group by braces; the comma
  // between the strings would split the macro argument.
  EXPECT_EQ(Messages(), (Lines{"Error: Offset for variable too big: C.first 8 10",
                               "Error: Offset for variable too big: C.second 12 10"}));
  EXPECT_EQ(definition.dataSize, 16);
}

TEST_F(SubmitClassTest, HandOverStampsTheSdkVersionOnceAndKeepsThePadding) {
  ClassDefinition definition = Class("C", 0x200);
  // Recognisable patterns, so that a stamp written wider than its field would spill into the
  // padding and be noticed.
  definition.padding1 = 0xA5A5A5A5;
  definition.padding2 = 0x5A5A5A5A;

  RegisterClassChecked(&definition);

  ASSERT_EQ(Classes().size(), 1U);
  // The record arrives with 15, the version the checks expect, and leaves with SdkVersion, which
  // SetUp sets to 13.
  EXPECT_EQ(Classes()[0].decodedClass.version, 13);
  EXPECT_EQ(definition.version, 13);
  EXPECT_EQ(definition.padding1, 0xA5A5A5A5U);
  EXPECT_EQ(definition.padding2, 0x5A5A5A5AU);
  EXPECT_TRUE(Extensions().empty());
  EXPECT_TRUE(Modules().empty());
}

// Adapting has to be repeatable: 0x4 and 32 must come through a second pass unchanged. The first
// pass is silent because the method's 0x40308 masks to 0x308, not 0x4; at the second the class
// itself is console-safe and is not audited.
TEST_F(SubmitClassTest, RecordPassingTwiceIsAdaptedToTheSameResultAndHandedOverAgain) {
  HostVersion = 2019.01;
  MethodDefinition methods[] = {Method("a", 0x40308)};
  ClassDefinition definition = Class("C", 0x308);
  definition.dataSize = 20;
  definition.methods = methods;
  definition.methodCount = std::size(methods);

  RegisterClassChecked(&definition);
  EXPECT_EQ(Messages(), Lines{});
  RegisterClassChecked(&definition);

  // The stamped version is reported, and so is the data offset the host
  // wrote at the first pass; the record still goes over.
  EXPECT_EQ(Messages(),
            (Lines{"Error: The class C has the wrong kCurrentREALControlVersion: 13 vs. 15",
                   "Error: The class C has the wrong forSystemUse value: 32"}));
  ASSERT_EQ(Classes().size(), 2U);
  for (const host::Registration &r : Classes()) {
    const host::DecodedClass &handed = r.decodedClass;
    EXPECT_EQ(handed.flags, 0x4U);
    EXPECT_EQ(handed.dataSize, 32);
    EXPECT_EQ(handed.version, 13);
  }
  EXPECT_EQ(methods[0].flags, 0x4U);
}

TEST_F(SubmitClassTest, ExtensionPassingTwiceIsReportedOnlyWhereItWasStamped) {
  struct Case {
    double hostVersion;
    Lines secondPass;
  };
  const Case cases[] = {
      {2012.9,
       {"Error: The class extension Control has the wrong kCurrentREALControlVersion: 13 vs. 15"}},
      {2019.01, {}},  // sent as a module: the extension keeps its 15
  };
  for (const Case &c : cases) {
    SetUp();
    HostVersion = c.hostVersion;
    MethodDefinition methods[] = {Method("NSControlZRK as NSControlZRK", 0x200)};
    ClassDefinition extension = Class("Control", 0x200);
    extension.methods = methods;
    extension.methodCount = std::size(methods);

    RegisterClassExtensionChecked(&extension);
    // Drops the lines of the first pass but keeps its registration, so the total of 2 below still
    // spans both passes.
    host::ClearDebugMessages();
    RegisterClassExtensionChecked(&extension);

    EXPECT_EQ(Messages(), c.secondPass) << c.hostVersion;
    EXPECT_EQ(Extensions().size() + Modules().size(), 2U) << c.hostVersion;
  }
}

TEST_F(SubmitClassTest, AbsentMemberArraysAreSkippedByTheAuditTheOffsetCheckAndTheRule) {
  // A console-unsafe class on an old host, so that the audit and the rule
  // both run: only the check's own lines may appear, and nothing is read.
  struct Case {
    // A captureless lambda converts to this plain function pointer. Each one sets a count of 2 and
    // leaves the matching array null.
    void (*damage)(ClassDefinition &);
    Lines expected;
  };
  const Case cases[] = {
      {[](ClassDefinition &d) { d.methodCount = 2; },
       {"Error: The class C has the wrong methodCount value: 2", "Error: method C.0 is NULL."}},
      {[](ClassDefinition &d) { d.sharedMethodCount = 2; },
       {"Error: The class C has the wrong sharedMethodCount value: 2",
        "Error: method C.0 is NULL."}},
      {[](ClassDefinition &d) { d.propertyCount = 2; },
       {"Error: The class C has the wrong propertyCount value: 2"}},
      {[](ClassDefinition &d) { d.sharedPropertyCount = 2; },
       {"Error: The class C has the wrong sharedPropertyCounttionCount value: 2"}},
  };
  for (const Case &c : cases) {
    SetUp();
    HostVersion = 2019.01;
    // Arriving as 0x308 and ending as 0x4 shows that the class was still adapted in spite of the
    // absent list.
    ClassDefinition definition = Class("C", 0x308);
    c.damage(definition);

    RegisterClassChecked(&definition);

    EXPECT_EQ(Messages(), c.expected) << c.expected.front();
    ASSERT_EQ(Classes().size(), 1U) << c.expected.front();
    EXPECT_EQ(Classes()[0].decodedClass.flags, 0x4U);
  }
}

TEST_F(SubmitClassTest, MissingHostEntryDropsTheRecordWithoutALine) {
  host::Scenario scenario;
  scenario.missing = {"PluginRegisterClass", "PluginRegisterClassExtension"};
  host::Reset(scenario);
  ClassDefinition definition = Class("C", 0x200);
  RegisterClassChecked(&definition);
  ClassDefinition extension = Class("Control", 0x200);
  RegisterClassExtensionChecked(&extension);
  EXPECT_EQ(Messages(), Lines{});
  EXPECT_TRUE(host::Registrations().empty());
  // The stamp is applied even though the class went nowhere, so a version of 13 is no sign that
  // the host took the record.
  EXPECT_EQ(definition.version, 13);
}

// Equal addresses show that the host is given the caller's own struct and not a copy. For the
// extension this depends on the version set here: from 2013 to below 3000 a separate module goes
// over in its place.
TEST_F(SubmitClassTest, EachRecordIsOneCallWithItsOwnAddress) {
  HostVersion = 3000.0;  // takes extensions as such
  ClassDefinition definition = Class("C", 0x200);
  ClassDefinition extension = Class("Control", 0x200);
  ModuleDefinition module = Module("M", 0x4);
  RegisterClassChecked(&definition);
  RegisterClassExtensionChecked(&extension);
  RegisterModuleChecked(&module);
  EXPECT_EQ(host::CallLog(),
            (Lines{"PluginRegisterClass(C)", "PluginRegisterClassExtension(Control)",
                   "PluginRegisterModule(M)"}));
  const std::vector<host::Registration> received = host::Registrations();
  ASSERT_EQ(received.size(), 3U);
  EXPECT_EQ(received[0].record, &definition);
  EXPECT_EQ(received[1].record, &extension);
  EXPECT_EQ(received[2].record, &module);
}

// With PartName null the otherwise usable records are refused, as are the null ones: six calls,
// six lines. Refusal has to come before any change. An accepted class would have its size raised
// from 20 to 32, the module's flags would go from 0x0 to 0x4, and version 15 would become 13.
TEST_F(SubmitClassTest, RefusedRecordNeverReachesTheHost) {
  ClassDefinition definition = Class("C", 0x40308);
  definition.dataSize = 20;
  ClassDefinition extension = Class("Control", 0x40308);
  ModuleDefinition module = Module("M", 0x0);
  PartName = nullptr;

  RegisterClassChecked(&definition);
  RegisterClassExtensionChecked(&extension);
  RegisterModuleChecked(&module);
  RegisterClassChecked(nullptr);
  RegisterClassExtensionChecked(nullptr);
  RegisterModuleChecked(nullptr);

  // One line from each check, nothing from the hand-over, nothing changed.
  EXPECT_EQ(Messages().size(), 6U);
  EXPECT_TRUE(Classes().empty());
  EXPECT_TRUE(Extensions().empty());
  EXPECT_TRUE(Modules().empty());
  EXPECT_EQ(definition.flags, 0x40308U);
  EXPECT_EQ(definition.dataSize, 20);
  EXPECT_EQ(definition.version, 15);
  EXPECT_EQ(extension.flags, 0x40308U);
  EXPECT_EQ(module.flags, 0x0U);
  EXPECT_EQ(module.version, 15);
}

// The lower limit is inclusive and the upper one exclusive, so 2013.0 and 2999.99 give a module
// while 2012.9 and 3000.0 do not.
TEST_F(SubmitClassTest, ExtensionBecomesAModuleOnlyFrom2013Below3000) {
  struct Case {
    double hostVersion;
    bool asExtension;
  };
  const Case cases[] = {
      {2012.9, true},   {2013.0, false}, {2019.01, false},
      {2999.99, false}, {3000.0, true},  {3001.0, true},
  };
  for (const Case &c : cases) {
    SetUp();
    HostVersion = c.hostVersion;
    MethodDefinition methods[] = {Method("NSControlZRK as NSControlZRK", 0x200)};
    ClassDefinition extension = Class("Control", 0x200);
    extension.methods = methods;
    extension.methodCount = std::size(methods);

    RegisterClassExtensionChecked(&extension);

    EXPECT_TRUE(Classes().empty());
    if (c.asExtension) {
      ASSERT_EQ(Extensions().size(), 1U) << c.hostVersion;
      EXPECT_EQ(Extensions()[0].decodedClass.version, 13);
      EXPECT_EQ(extension.version, 13);
      EXPECT_TRUE(Modules().empty()) << c.hostVersion;
    } else {
      EXPECT_TRUE(Extensions().empty()) << c.hostVersion;
      EXPECT_EQ(extension.version, 15) << c.hostVersion;
      const std::vector<host::Registration> modules = Modules();
      ASSERT_EQ(modules.size(), 1U) << c.hostVersion;
      // The module's name is composed: it starts with the extension's own name, Control, and goes
      // on from there.
      EXPECT_EQ(modules[0].decodedModule.name, "ControlNSControlExtensionZRK");
      EXPECT_EQ(modules[0].decodedModule.version, 13);
    }
    EXPECT_EQ(Messages(), Lines{}) << c.hostVersion;
  }
}

// 0x40004 masks to 0x4 inside a class of 0x308, so one line is due on both hosts; the module sent
// on 2019.01 adds none of its own. The flag rule writes to the caller's extension and method even
// when that module goes over instead.
TEST_F(SubmitClassTest, ExtensionIsAuditedAndAdaptedOnEitherPath) {
  const double hosts[] = {2012.9, 2019.01};
  for (const double host : hosts) {
    SetUp();
    HostVersion = host;
    MethodDefinition methods[] = {Method("menu as NSMenuZRK", 0x40004)};
    ClassDefinition extension = Class("Control", 0x308);
    extension.methods = methods;
    extension.methodCount = std::size(methods);

    RegisterClassExtensionChecked(&extension);

    EXPECT_EQ(Messages(), Lines{"ZRK Debug: Console-safe method in console-unsafe class:  "
                                "Control, menu as NSMenuZRK"})
        << host;
    EXPECT_EQ(extension.flags, 0x4U) << host;
    EXPECT_EQ(methods[0].flags, 0x4U) << host;
  }
}

}  // namespace
}  // namespace zrk::testing
