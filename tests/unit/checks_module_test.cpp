// The module record check: the version a module may carry, its lists and
// the order of its member checks.
#include "core/checks.h"
#include "core/plugin_state.h"
#include "record_fixtures.h"

namespace zrk {
namespace {

using ModuleChecks = CheckTest;

// Runs CheckModuleDefinition on module records and compares its return value and the exact lines
// it writes with what is expected. Cases start from ValidModule, change a few fields, run the
// check and collect the lines with Take, so that the next comparison sees only new ones. A faulty
// field is reported while the check goes on and returns true, but an absent record or PartName
// ends it with false. The arrays below sit at namespace scope so that the captureless lambdas of
// the case table can reach them.
MethodDefinition gMethod[] = {ValidMethod("AsZRK(extends ref as Control) as NSControlZRK")};
PropertyDefinition gProperty[] = {ValidProperty("Debugging", "Boolean")};
ConstantDefinition gConstant[] = {ValidConstant("Small = 1")};
DelegateDefinition gDelegate[] = {ValidDelegate("Handler")};
AttributeDefinition gAttribute[] = {{.name = "Hidden", .value = nullptr}};
EnumDefinition gEnum[1] = {};
// Only the address matters: a case pairs it with a count of 1001, which 64 bytes cannot hold, so a
// check that walked the list would run off the end.
alignas(8) unsigned char gHostOwned[64] = {};
auto *const gStructures = reinterpret_cast<StructureDefinition *>(gHostOwned);

TEST_F(ModuleChecks, ValidModuleDrawsNothingAndPasses) {
  ModuleDefinition m = ValidModule();
  m.methods = gMethod;
  m.methodCount = 1;
  m.properties = gProperty;
  m.propertyCount = 1;
  m.constants = gConstant;
  m.constantCount = 1;
  m.delegates = gDelegate;
  m.delegateCount = 1;
  EXPECT_TRUE(CheckModuleDefinition(&m));
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(ModuleChecks, VersionMayBe15OrTheSdkVersion) {
  struct Case {
    std::int32_t sdkVersion;
    std::int32_t version;
    bool reported;
  };
  // With SdkVersion 13, versions 13 and 15 draw nothing and 12 is reported. With SdkVersion 15 the
  // two accepted values are the same one, so 13 is now reported.
  for (const Case c :
       {Case{13, 13, false}, Case{13, 15, false}, Case{15, 13, true}, Case{13, 12, true}}) {
    SdkVersion = c.sdkVersion;
    ModuleDefinition m = ValidModule();
    m.version = c.version;
    EXPECT_TRUE(CheckModuleDefinition(&m));
    // The line names 15 whatever SdkVersion holds, so the last row reads "12 vs. 15" although 13
    // would have passed too.
    const Lines expected =
        c.reported
            ? Lines{"Error: The module TestModule has the wrong kCurrentREALControlVersion: " +
                    std::to_string(c.version) + " vs. 15"}
            : Lines{};
    EXPECT_EQ(Take(), expected) << c.sdkVersion << " " << c.version;
  }
}

TEST_F(ModuleChecks, EachStepWritesItsLineAndTheRecordGoesOn) {
  struct Case {
    const char *what;
    void (*edit)(ModuleDefinition &);
    Lines expected;
  };
  // The pair test reports a list without a count or a count without a list. Absent methods draw a
  // second line, for index 0 alone although the count is 2, so the walk stops at the first missing
  // entry. Constants skip the pair test, so a count of 3 without a list draws just the index line.
  const Case cases[] = {
      {"absent name",
       [](ModuleDefinition &m) {
         // Two faults in one record show that a missing name does not end the check; later lines
         // print it as (null).
         m.name = nullptr;
         m.propertyCount = 1;
       },
       {"Error: A module without name.",
        "Error: The module (null) has the wrong propertyCount value: 1"}},
      {"properties present, count 0",
       [](ModuleDefinition &m) { m.properties = gProperty; },
       {"Error: The module TestModule has the wrong propertyCount value: 0"}},
      {"methods absent: index 0 is NULL too",
       [](ModuleDefinition &m) { m.methodCount = 2; },
       {"Error: The module TestModule has the wrong methodCount value: 2",
        "Error: method TestModule.0 is NULL."}},
      {"structures absent",
       [](ModuleDefinition &m) { m.structureCount = 1; },
       {"Error: The module TestModule has the wrong structureCount value: 1"}},
      {"structures above the limit",
       [](ModuleDefinition &m) {
         // List and count are both present here, so the line can only come from the count being
         // too high.
         m.structures = gStructures;
         m.structureCount = 1001;
       },
       {"Error: The module TestModule has the wrong structureCount value: 1001"}},
      {"enums present, count 0",
       [](ModuleDefinition &m) { m.enums = gEnum; },
       {"Error: The module TestModule has the wrong enumCount value: 0"}},
      {"attributes: pair rule only, no attribute line",
       [](ModuleDefinition &m) {
         // The entry has a null value and still draws nothing, because list and count agree.
         m.attributes = gAttribute;
         m.attributeCount = 1;
       },
       {}},
      {"attributes absent",
       [](ModuleDefinition &m) { m.attributeCount = 1; },
       {"Error: The module TestModule has the wrong attributeCount value: 1"}},
      {"delegates absent",
       [](ModuleDefinition &m) { m.delegateCount = 1; },
       {"Error: The module TestModule has the wrong delegateCount value: 1"}},
      {"constants have no pair test",
       [](ModuleDefinition &m) { m.constantCount = 3; },
       {"Error: Constant TestModule.0 is NULL."}},
      {"constants present, count 0: no pair test either",
       [](ModuleDefinition &m) {
         m.constants = gConstant;
         m.constantCount = 0;
       },
       {}},
  };
  for (const Case &c : cases) {
    // A new record for each case keeps one edit from leaking into the next.
    ModuleDefinition record = ValidModule();
    c.edit(record);
    EXPECT_TRUE(CheckModuleDefinition(&record)) << c.what;
    EXPECT_EQ(Take(), c.expected) << c.what;
  }
}

TEST_F(ModuleChecks, MemberChecksRunInOrder) {
  // Fields not named in these initialisers keep their defaults, which leaves Run without a
  // function, Width without a getter and Handler with flags of 0.
  static MethodDefinition method[] = {{.declaration = "Run"}};
  static PropertyDefinition property[] = {{.name = "Width", .type = "Integer"}};
  // Without a declaration there is no name to print, so the expected line falls back on the index,
  // TestModule.0.
  static ConstantDefinition constant[] = {{.declaration = nullptr}};
  static DelegateDefinition delegate[] = {{.declaration = "Handler"}};
  ModuleDefinition m = ValidModule();
  m.methods = method;
  m.methodCount = 1;
  m.properties = property;
  m.propertyCount = 1;
  m.constants = constant;
  m.constantCount = 1;
  m.delegates = delegate;
  m.delegateCount = 1;
  EXPECT_TRUE(CheckModuleDefinition(&m));
  // The outer parentheses keep the preprocessor from splitting the list into macro arguments at
  // its commas.
  EXPECT_EQ(Take(), (Lines{
                        "Error: The method TestModule.Run has nil function.",
                        "Error: The property TestModule.Width has nil getter.",
                        "Error: The constant TestModule.0 has nil declaration.",
                        "Warning: The delegate TestModule.Handler has 0 for flags.",
                    }));
}

TEST_F(ModuleChecks, AbsentRecordOrPartNameRefusesWithOneLine) {
  EXPECT_FALSE(CheckModuleDefinition(nullptr));
  EXPECT_EQ(Take(), Lines{"Error: A module registered is nil."});

  PartName = nullptr;
  ModuleDefinition m = ValidModule();
  // A count of 1 without a list would add lines if the check got this far, so the single expected
  // line proves that it stopped.
  m.methodCount = 1;  // not reached
  EXPECT_FALSE(CheckModuleDefinition(&m));
  EXPECT_EQ(Take(), Lines{"Error: gpartname is nil!? TestModule"});
}

}  // namespace
}  // namespace zrk
