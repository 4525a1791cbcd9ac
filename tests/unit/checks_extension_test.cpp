// The class extension check: what an extension may not declare, the
// warnings that follow the member checks and the capital-letter rule.
#include "core/checks.h"
#include "core/plugin_state.h"
#include "record_fixtures.h"

namespace zrk {
namespace {

using ExtensionChecks = CheckTest;

// Runs CheckClassExtension on records made by ValidExtension() and compares the lines written, and
// their order, with the expected ones. Properties draw a warning, while events, constants and
// shared members draw an error as well, and the record still passes. The expected lists mirror the
// stages of the check: errors on the record, then the member checks, then warnings on the counts
// and the rule for the first letter of the name. False is returned for an absent record or
// PartName. The arrays outlive the edit functions, which merely store pointers for the later
// check.
MethodDefinition gMethods[] = {ValidMethod("AsZRK as NSControlZRK"), ValidMethod("Tag as integer")};
PropertyDefinition gProperties[] = {ValidProperty("Width", "Integer"),
                                    ValidProperty("Height", "Integer")};
EventDefinition gEvent[] = {ValidEvent("Action")};
ConstantDefinition gConstant[] = {ValidConstant("Small = 1")};
DelegateDefinition gDelegate[] = {ValidDelegate("Handler")};
// The row that uses this array leaves the count at 0, to show that the pointer alone draws the
// line.
EnumDefinition gEnum[1] = {};
alignas(8) unsigned char gHostOwned[64] = {};
// Gives the record a non-null event instance pointer. The row expects one line about the count and
// none about the instance itself.
auto *const gEventInstances = reinterpret_cast<EventInstanceDefinition *>(gHostOwned);

// Methods whose array and count agree pass without even the warning that a property count would
// bring.
TEST_F(ExtensionChecks, ExtensionWithMethodsDrawsNothingAndPasses) {
  ClassDefinition e = ValidExtension();
  e.methods = gMethods;
  e.methodCount = 2;
  EXPECT_TRUE(CheckClassExtension(&e));
  EXPECT_EQ(Take(), Lines{});
}

// Two kinds of rule meet here. Methods, properties and attributes follow the pair rule, so an
// array and a count that agree satisfy it. Events, constants, shared methods and enums are
// reported for the array alone, which is why some of the error lines end in 0.
TEST_F(ExtensionChecks, EachStepWritesItsLineAndTheRecordGoesOn) {
  struct Case {
    const char *what;
    void (*edit)(ClassDefinition &);
    Lines expected;
  };
  // The closing warnings go by the count. One constant gets the error and then the warning, but
  // the constants array with a count of 0 gets the error alone. Event instances, attributes and
  // delegates have no such warning: their rows end with the error even though the count is not 0.
  const Case cases[] = {
      {"version, even the SDK version of a first hand-over",
       [](ClassDefinition &e) {
         // Making SdkVersion agree with the record changes nothing, because the version is
         // compared with 15.
         SdkVersion = 13;
         e.version = 13;
       },
       {"Error: The class extension Control has the wrong kCurrentREALControlVersion: 13 vs. 15"}},
      {"absent name",
       [](ClassDefinition &e) {
         // A null name also draws nothing from the capital-letter rule. The data size is set to
         // get a later line, which prints the name as (null).
         e.name = nullptr;
         e.dataSize = 4;
       },
       {"Error: A class extension without name.",
        "Error: The class extension (null) has the dataSize value: 4"}},
      {"super name",
       [](ClassDefinition &e) { e.superName = "NSViewZRK"; },
       {"Error: A class extension can't have super name: NSViewZRK"}},
      {"forSystemUse",
       [](ClassDefinition &e) { e.forSystemUse = -1; },
       {"Error: The class extension Control has the wrong forSystemUse value: -1"}},
      {"properties absent",
       [](ClassDefinition &e) { e.propertyCount = 1; },
       {"Error: The class extension Control has the wrong propertyCount value: 1",
        "Warning: The class extension Control has the propertyCount value: 1"}},
      {"methods absent",
       [](ClassDefinition &e) { e.methodCount = 2; },
       {"Error: The class extension Control has the wrong methodCount value: 2",
        "Error: method Control.0 is NULL."}},
      {"methods present, count 0",
       [](ClassDefinition &e) { e.methods = gMethods; },
       {"Error: The class extension Control has the wrong methodCount value: 0"}},
      {"events array alone",
       [](ClassDefinition &e) { e.events = gEvent; },
       {"Error: The class extension Control has events: 0"}},
      {"event instances",
       [](ClassDefinition &e) {
         // Both halves are set and agree, and the error still comes: for event instances a
         // matching pair is no excuse.
         e.eventInstances = gEventInstances;
         e.eventInstanceCount = 1;
       },
       {"Error: The class extension Control has event instances: 1"}},
      {"constants",
       [](ClassDefinition &e) {
         e.constants = gConstant;
         e.constantCount = 1;
       },
       {"Error: The class extension Control has constants: 1",
        "Warning: The class extension Control has the constantCount value: 1"}},
      // Either half of a list is enough for the line.
      {"constants count alone",
       [](ClassDefinition &e) { e.constantCount = 2; },
       {"Error: The class extension Control has constants: 2", "Error: Constant Control.0 is NULL.",
        "Warning: The class extension Control has the constantCount value: 2"}},
      {"constants array alone",
       [](ClassDefinition &e) { e.constants = gConstant; },
       {"Error: The class extension Control has constants: 0"}},
      {"shared properties count alone",
       [](ClassDefinition &e) { e.sharedPropertyCount = 2; },
       {"Error: The class extension Control has shared Properties: 2",
        "Warning: The class extension Control has the sharedProperties value: 2"}},
      // A well-formed list of one is still one too many.
      {"one shared property with its array",
       [](ClassDefinition &e) {
         e.sharedProperties = gProperties;
         e.sharedPropertyCount = 1;
       },
       {"Error: The class extension Control has shared Properties: 1",
        "Warning: The class extension Control has the sharedProperties value: 1"}},
      {"shared methods",
       [](ClassDefinition &e) {
         // The method is valid, so no member line falls between the error and the warning. In the
         // count-alone row that follows, the NULL line for index 0 takes that place.
         e.sharedMethods = gMethods;
         e.sharedMethodCount = 1;
       },
       {"Error: The class extension Control has shared Methods: 1",
        "Warning: The class extension Control has the sharedMethods value: 1"}},
      {"shared methods count alone",
       [](ClassDefinition &e) { e.sharedMethodCount = 3; },
       {"Error: The class extension Control has shared Methods: 3",
        "Error: method Control.0 is NULL.",
        "Warning: The class extension Control has the sharedMethods value: 3"}},
      {"shared methods array alone",
       [](ClassDefinition &e) { e.sharedMethods = gMethods; },
       {"Error: The class extension Control has shared Methods: 0"}},
      {"attributes absent",
       [](ClassDefinition &e) { e.attributeCount = 3; },
       {"Error: The class extension Control has wrong attributes: 3"}},
      {"delegates",
       [](ClassDefinition &e) {
         e.delegates = gDelegate;
         e.delegateCount = 1;
       },
       {"Error: The class extension Control has delegates 1"}},
      {"enums array alone",
       [](ClassDefinition &e) { e.enums = gEnum; },
       {"Error: The class extension Control has enums: 0"}},
      {"two properties: the warning only",
       [](ClassDefinition &e) {
         // Array and count agree and both properties are valid, which leaves the pair rule and the
         // member checks with nothing to report.
         e.properties = gProperties;
         e.propertyCount = 2;
       },
       {"Warning: The class extension Control has the propertyCount value: 2"}},
  };
  // Each edit gets its own record, so a list set in one row is not seen in the next.
  for (const Case &c : cases) {
    ClassDefinition record = ValidExtension();
    c.edit(record);
    EXPECT_TRUE(CheckClassExtension(&record)) << c.what;
    EXPECT_EQ(Take(), c.expected) << c.what;
  }
}

// Faults in all stages at once show how the stages follow each other. The member checks take
// events, then shared methods, then delegates, whereas the class check has delegates before shared
// methods.
TEST_F(ExtensionChecks, WarningsFollowTheMemberChecks) {
  static EventDefinition event[] = {{.declaration = nullptr}};
  static MethodDefinition sharedMethod[] = {{.declaration = "Make"}};
  static DelegateDefinition delegate[] = {{.declaration = "Handler"}};
  ClassDefinition e = ValidExtension();
  // The lower-case first letter draws the very last line, so the name rule runs after the count
  // warnings.
  e.name = "control";
  e.events = event;
  e.eventCount = 1;
  e.sharedMethods = sharedMethod;
  e.sharedMethodCount = 1;
  e.delegates = delegate;
  e.delegateCount = 1;
  e.properties = gProperties;
  // One of the two valid entries is counted. The properties therefore show up in the warnings and
  // nowhere earlier.
  e.propertyCount = 1;
  EXPECT_TRUE(CheckClassExtension(&e));
  EXPECT_EQ(Take(), (Lines{
                        "Error: The class extension control has events: 1",
                        "Error: The class extension control has shared Methods: 1",
                        "Error: The class extension control has delegates 1",
                        "Error: The event control.0 has nil declaration.",
                        "Error: The method control.Make has nil function.",
                        "Warning: The delegate control.Handler has 0 for flags.",
                        "Warning: The class extension control has the propertyCount value: 1",
                        "Warning: The class extension control has the eventCount value: 1",
                        "Warning: The class extension control has the sharedMethods value: 1",
                        "Error: The class extension name control does not start with capital "
                        "letter.",
                    }));
}

// An attribute with neither name nor value would give two lines if it were walked. None come, so
// an extension's own attributes have their array held against the count and their entries go
// unreported. The class check does walk them.
TEST_F(ExtensionChecks, OwnAttributesPassThePairRuleOnly) {
  static AttributeDefinition attribute[] = {{.name = nullptr, .value = nullptr}};
  ClassDefinition e = ValidExtension();
  e.attributes = attribute;
  e.attributeCount = 1;
  EXPECT_TRUE(CheckClassExtension(&e));
  EXPECT_EQ(Take(), Lines{});
}

// The rule turns down a lower-case first letter rather than asking for a capital one: an
// underscore, a digit and an empty name all pass. The empty name is not taken for an absent one
// either.
TEST_F(ExtensionChecks, NameMustNotStartWithALowerCaseLetter) {
  struct Case {
    const char *name;
    bool reported;
  };
  for (const Case c : {Case{"control", true}, Case{"zControl", true}, Case{"Control", false},
                       Case{"_x", false}, Case{"9x", false}, Case{"", false}}) {
    ClassDefinition e = ValidExtension();
    e.name = c.name;
    EXPECT_TRUE(CheckClassExtension(&e));
    const Lines expected = c.reported ? Lines{std::string("Error: The class extension name ") +
                                              c.name + " does not start with capital letter."}
                                      : Lines{};
    EXPECT_EQ(Take(), expected) << c.name;
  }
}

// The lower-case name would draw its own line if the check went on. The single line shows that it
// stops at PartName, after printing the name.
TEST_F(ExtensionChecks, AbsentRecordOrPartNameRefusesWithOneLine) {
  EXPECT_FALSE(CheckClassExtension(nullptr));
  EXPECT_EQ(Take(), Lines{"Error: A class extension registered is nil."});

  PartName = nullptr;
  ClassDefinition e = ValidExtension();
  e.name = "control";  // not reached
  EXPECT_FALSE(CheckClassExtension(&e));
  EXPECT_EQ(Take(), Lines{"Error: gpartname is nil!? control"});
}

}  // namespace
}  // namespace zrk
