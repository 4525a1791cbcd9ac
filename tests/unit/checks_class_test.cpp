// The class record check: each step's line, the pair-rule limits, the
// order of the member checks and the two refusals.
#include <vector>

#include "core/checks.h"
#include "core/plugin_state.h"
#include "record_fixtures.h"

namespace zrk {
namespace {

using ClassChecks = CheckTest;

// Feeds class records to CheckClassDefinition and compares the debug lines it writes, in order,
// with the expected ones. A test starts from ValidClass(), which draws no line, and spoils chosen
// fields, so the lines it gets belong to those fields. Take() hands back the lines written since
// the last call. A faulty record still returns true; false is kept for an absent record or an
// absent PartName. The arrays live at namespace scope because an edit merely stores a pointer,
// which the check reads after the edit has returned.
MethodDefinition gMethod[] = {ValidMethod("Run")};
PropertyDefinition gProperty[] = {ValidProperty("Width", "Integer")};
EventDefinition gEvent[] = {ValidEvent("Action")};
ConstantDefinition gConstant[] = {ValidConstant("Small = 1")};
DelegateDefinition gDelegate[] = {ValidDelegate("Handler(x as integer)")};
AttributeDefinition gAttribute[] = {{.name = "Hidden", .value = ""}};
// One entry above the list limit of 1000. The entries stay zeroed and the enum row expects the
// count line alone, so the check says nothing about single enums.
EnumDefinition gEnums[1001] = {};
// Storage that yields a non-null event instance pointer. The row that uses it leaves the count at
// 0, which gives the pair rule an array without a count.
alignas(8) unsigned char gHostOwned[64] = {};
auto *const gEventInstances = reinterpret_cast<EventInstanceDefinition *>(gHostOwned);

// Lists of one valid member with a matching count satisfy both the pair rule and the member
// checks. One property array serves the instance list and the shared list alike.
TEST_F(ClassChecks, ValidClassDrawsNothingAndPasses) {
  ClassDefinition c = ValidClass();
  c.methods = gMethod;
  c.methodCount = 1;
  c.properties = gProperty;
  c.propertyCount = 1;
  c.sharedProperties = gProperty;
  c.sharedPropertyCount = 1;
  c.attributes = gAttribute;
  c.attributeCount = 1;
  c.events = gEvent;
  c.eventCount = 1;
  c.constants = gConstant;
  c.constantCount = 1;
  c.delegates = gDelegate;
  c.delegateCount = 1;
  EXPECT_TRUE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(), Lines{});
}

// The pair rule wants array and count both present or both empty, and the count within its limit.
// A breach gives one line and the member checks still run. Those differ on an absent array:
// methods, shared methods and constants add a NULL line for index 0, while properties, events and
// attributes add nothing.
TEST_F(ClassChecks, EachStepWritesItsLineAndTheRecordGoesOn) {
  struct Case {
    const char *what;
    // A plain function pointer takes lambdas without captures, so the edits reach their lists
    // through the namespace-scope arrays.
    void (*edit)(ClassDefinition &);
    Lines expected;
  };
  // Counts are tested at full width but printed as signed 32-bit values. 4294967297 is
  // 0x100000001: it is out of range, yet its lines say 1. 0xFFFFFFFF prints as -1, and the range
  // test comes before the look at the array, so no NULL line follows it.
  const Case cases[] = {
      {"version",
       [](ClassDefinition &c) { c.version = 14; },
       {"Error: The class TestZRK has the wrong kCurrentREALControlVersion: 14 vs. 15"}},
      {"absent name, shown as (null) later",
       [](ClassDefinition &c) {
         // The second fault is there to get a later line, which shows how a null name is printed.
         c.name = nullptr;
         c.forSystemUse = 1;
       },
       {"Error: A class without name.",
        "Error: The class (null) has the wrong forSystemUse value: 1"}},
      {"forSystemUse, low 32 bits",
       [](ClassDefinition &c) { c.forSystemUse = 0x100000002; },
       {"Error: The class TestZRK has the wrong forSystemUse value: 2"}},
      {"properties absent",
       [](ClassDefinition &c) { c.propertyCount = 2; },
       {"Error: The class TestZRK has the wrong propertyCount value: 2"}},
      {"properties present, count 0",
       [](ClassDefinition &c) { c.properties = gProperty; },
       {"Error: The class TestZRK has the wrong propertyCount value: 0"}},
      {"counts print their low 32 bits",
       [](ClassDefinition &c) { c.propertyCount = 4294967297; },
       {"Error: The class TestZRK has the wrong propertyCount value: 1",
        "Error: property count out of range for TestZRK: 1."}},
      {"read as signed",
       [](ClassDefinition &c) { c.methodCount = 0xFFFFFFFF; },
       {"Error: The class TestZRK has the wrong methodCount value: -1",
        "Error: method count out of range for TestZRK: -1."}},
      {"methods absent: index 0 is NULL too",
       [](ClassDefinition &c) { c.methodCount = 3; },
       {"Error: The class TestZRK has the wrong methodCount value: 3",
        "Error: method TestZRK.0 is NULL."}},
      {"events absent",
       [](ClassDefinition &c) { c.eventCount = 1; },
       {"Error: The class TestZRK has the wrong eventCount value: 1"}},
      {"event instances present, count 0",
       [](ClassDefinition &c) { c.eventInstances = gEventInstances; },
       {"Error: The class TestZRK has the wrong eventInstanceCount value: 0"}},
      {"constants absent: index 0 is NULL too",
       [](ClassDefinition &c) { c.constantCount = 2; },
       {"Error: The class TestZRK has the wrong constantCount value: 2",
        "Error: Constant TestZRK.0 is NULL."}},
      {"shared properties absent",
       [](ClassDefinition &c) { c.sharedPropertyCount = 1; },
       {"Error: The class TestZRK has the wrong sharedPropertyCounttionCount value: 1"}},
      {"shared methods absent",
       [](ClassDefinition &c) { c.sharedMethodCount = 1; },
       {"Error: The class TestZRK has the wrong sharedMethodCount value: 1",
        "Error: method TestZRK.0 is NULL."}},
      {"attributes absent: one line, no attribute line",
       [](ClassDefinition &c) { c.attributeCount = 5; },
       {"Error: The class TestZRK has the wrong attributeCount value: 5"}},
      {"delegates present, count 0",
       [](ClassDefinition &c) { c.delegates = gDelegate; },
       {"Error: The class TestZRK has the wrong delegateCount value: 0"}},
      {"enums above the limit",
       [](ClassDefinition &c) {
         // 1001 real entries back the count, so the limit is the sole rule broken.
         c.enums = gEnums;
         c.enumCount = 1001;
       },
       {"Error: The class TestZRK has the wrong enumCount value: 1001"}},
      {"subclass of ours with data",
       [](ClassDefinition &c) {
         // The warning needs a super-class name with the ZRK marker and a data size other than 0.
         // The next two rows change the marker's case or drop the name, and the same 8 bytes then
         // pass.
         c.superName = "NSControlZRK";
         c.dataSize = 8;
       },
       {"Warning: The subclass TestZRK of NSControlZRK has data size: 8"}},
      {"the marker is compared with case",
       [](ClassDefinition &c) {
         c.superName = "NSControlzrk";
         c.dataSize = 8;
       },
       {}},
      {"no super-class, data allowed",
       [](ClassDefinition &c) {
         c.superName = nullptr;
         c.dataSize = 8;
       },
       {}},
  };
  // A fresh record for each row keeps one edit from leaking into the next.
  for (const Case &c : cases) {
    ClassDefinition record = ValidClass();
    c.edit(record);
    EXPECT_TRUE(CheckClassDefinition(&record)) << c.what;
    EXPECT_EQ(Take(), c.expected) << c.what;
  }
}

// Faults are planted in several steps at once, so the order of the lines gives the order of the
// steps. The version line already shows (null), ahead of the line that reports the missing name.
TEST_F(ClassChecks, StepsRunInOrder) {
  ClassDefinition c = ValidClass();
  c.version = 1;
  c.name = nullptr;
  c.forSystemUse = 1;
  // Absent lists of these kinds draw the pair line alone, so no member line comes before the
  // super-class warning.
  c.propertyCount = 1;
  c.eventCount = 1;
  c.enumCount = 1;
  c.superName = "NSViewZRK";
  c.dataSize = 4;
  EXPECT_TRUE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(),
            (Lines{
                "Error: The class (null) has the wrong kCurrentREALControlVersion: 1 vs. 15",
                "Error: A class without name.",
                "Error: The class (null) has the wrong forSystemUse value: 1",
                "Error: The class (null) has the wrong propertyCount value: 1",
                "Error: The class (null) has the wrong eventCount value: 1",
                "Error: The class (null) has the wrong enumCount value: 1",
                "Warning: The subclass (null) of NSViewZRK has data size: 4",
            }));
}

// Two limits are at work. The pair rule accepts 1000 entries and reports 1001, but its report does
// not stop the member check, which has a higher limit of its own.
TEST_F(ClassChecks, ListLimitIsInclusiveAndAnOverLongListIsStillWalked) {
  struct Case {
    Count count;
    Lines expected;
  };
  const Case cases[] = {
      {1000, {"Error: The property TestZRK.Last has nil getter."}},
      {1001,
       {"Error: The class TestZRK has the wrong propertyCount value: 1001",
        "Error: The property TestZRK.Last has nil getter."}},
  };
  for (const Case &c : cases) {
    std::vector<PropertyDefinition> properties(c.count, ValidProperty("Width", "Integer"));
    // The fault sits in the last entry under a name of its own, so its line proves that the walk
    // went to the end.
    properties.back().name = "Last";
    properties.back().getter = nullptr;
    ClassDefinition record = ValidClass();
    record.properties = properties.data();
    record.propertyCount = c.count;
    EXPECT_TRUE(CheckClassDefinition(&record));
    EXPECT_EQ(Take(), c.expected) << c.count;
  }
}

TEST_F(ClassChecks, ConstantsHaveTheirOwnLimit) {
  // Constants may number 4000 where properties stop at 1000. The vector holds 4001 valid entries,
  // enough for both counts, so the one line at 4001 comes from the pair rule.
  std::vector<ConstantDefinition> constants(4001, ValidConstant("Small = 1"));
  ClassDefinition record = ValidClass();
  record.constants = constants.data();
  record.constantCount = 4000;
  CheckClassDefinition(&record);
  EXPECT_EQ(Take(), Lines{});
  record.constantCount = 4001;
  CheckClassDefinition(&record);
  EXPECT_EQ(Take(), Lines{"Error: The class TestZRK has the wrong constantCount value: 4001"});
}

// Each list has one faulty member and a correct count, so the pair rule stays quiet and the lines
// give the order of the member checks. The class's own attributes are checked with an empty owner
// and the class name as label, hence the leading dot in .NSControlZRK.
TEST_F(ClassChecks, MemberChecksRunInOrderWithTheClassAttributesUnderAnEmptyOwner) {
  static AttributeDefinition attribute[] = {{.name = "Hidden", .value = nullptr}};
  static MethodDefinition method[] = {{.declaration = "Run"}};
  static PropertyDefinition property[] = {{.name = "Width", .type = "Integer"}};
  static ConstantDefinition constant[] = {{.declaration = nullptr}};
  static EventDefinition event[] = {{.declaration = nullptr}};
  static DelegateDefinition delegate[] = {{.declaration = "Handler"}};
  // Shared members are reported in the same words as instance members, so the names Make and
  // Debugging are what tells their lines apart.
  static MethodDefinition sharedMethod[] = {{.declaration = "Make"}};
  static PropertyDefinition sharedProperty[] = {{.name = "Debugging", .type = "Boolean"}};
  ClassDefinition c = ValidClass();
  c.name = "NSControlZRK";
  c.attributes = attribute;
  c.attributeCount = 1;
  c.methods = method;
  c.methodCount = 1;
  c.properties = property;
  c.propertyCount = 1;
  c.constants = constant;
  c.constantCount = 1;
  c.events = event;
  c.eventCount = 1;
  c.delegates = delegate;
  c.delegateCount = 1;
  c.sharedMethods = sharedMethod;
  c.sharedMethodCount = 1;
  c.sharedProperties = sharedProperty;
  c.sharedPropertyCount = 1;
  EXPECT_TRUE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(),
            (Lines{
                "Error: .NSControlZRK has an attribute without value! Name: Hidden Index: 0",
                "Error: The method NSControlZRK.Run has nil function.",
                "Error: The property NSControlZRK.Width has nil getter.",
                "Error: The constant NSControlZRK.0 has nil declaration.",
                "Error: The event NSControlZRK.0 has nil declaration.",
                "Warning: The delegate NSControlZRK.Handler has 0 for flags.",
                "Error: The method NSControlZRK.Make has nil function.",
                "Error: The property NSControlZRK.Debugging has nil getter.",
            }));
}

TEST_F(ClassChecks, VersionOfAClassHandedOverBeforeIsReported) {
  // The record agrees with the changed SdkVersion and is still reported, so the check compares
  // with 15 and not with this variable.
  SdkVersion = 13;
  ClassDefinition c = ValidClass();
  c.version = 13;
  c.forSystemUse = 7;
  EXPECT_TRUE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(),
            (Lines{
                "Error: The class TestZRK has the wrong kCurrentREALControlVersion: 13 vs. 15",
                "Error: The class TestZRK has the wrong forSystemUse value: 7",
            }));
}

// The warning needs a host below 2020.02 and flags equal to 0x400. 0x404 contains that bit and
// stays quiet, so the whole value is compared, not one bit.
TEST_F(ClassChecks, IosOnlyClassWarnsOnHostsBefore2020_02) {
  struct Case {
    double hostVersion;
    std::uint32_t flags;
    bool warns;
  };
  const Case cases[] = {
      {2020.01, 0x400, true},
      {2020.02, 0x400, false},
      {2019.0, 0x404, false},  // exactly 0x400 only
      {2019.0, 0x200, false},
  };
  for (const Case &c : cases) {
    HostVersion = c.hostVersion;
    ClassDefinition record = ValidClass();
    record.flags = c.flags;
    EXPECT_TRUE(CheckClassDefinition(&record));
    const Lines expected =
        c.warns ? Lines{"Warning: iOS only class registered for old Xojo: TestZRK"} : Lines{};
    EXPECT_EQ(Take(), expected) << c.hostVersion << " " << c.flags;
  }
}

// PartName is looked at before the version and the name: neither the wrong version nor, in the
// last call, the null name gets its usual line.
TEST_F(ClassChecks, AbsentRecordOrPartNameRefusesWithOneLine) {
  EXPECT_FALSE(CheckClassDefinition(nullptr));
  EXPECT_EQ(Take(), Lines{"Error: A class registered is nil."});

  PartName = nullptr;
  ClassDefinition c = ValidClass();
  c.version = 1;  // not reached
  EXPECT_FALSE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(), Lines{"Error: gpartname is nil!? TestZRK"});
  c.name = nullptr;
  EXPECT_FALSE(CheckClassDefinition(&c));
  EXPECT_EQ(Take(), Lines{"Error: gpartname is nil!? (null)"});
}

}  // namespace
}  // namespace zrk
