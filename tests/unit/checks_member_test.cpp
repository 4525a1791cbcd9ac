// The member checks: each member's steps, the walk limit, absent arrays
// and the attribute lines.
#include <cstdint>
#include <vector>

#include "core/checks.h"
#include "record_fixtures.h"

namespace zrk {
namespace {

using MemberChecks = CheckTest;

// Calls the member checks directly with an owner, a list and a count, and compares the lines they
// write with the expected ones. Going past the record checks leaves out their pair rule on the
// list itself, so what shows is a check's own handling of range, absent array and faulty members.
// A row's run builds its list and has it checked before returning, so local arrays suffice.
// ExpectEach plays such rows; the limit and property tests have row types of their own and use
// Take(). A missing declaration is reported by index, and later steps print it as (null).
struct Case {
  const char *what;
  void (*run)();
  Lines expected;
};

// Clearing before each run keeps a row's lines apart from earlier ones, also when the row before
// it failed, since the loop goes on after a failed expectation. Taking the array by reference lets
// N be deduced and the range loop work.
template <std::size_t N>
void ExpectEach(const Case (&cases)[N]) {
  for (const Case &c : cases) {
    host::ClearDebugMessages();
    c.run();
    EXPECT_EQ(host::DebugMessages(), c.expected) << c.what;
  }
}

// The value is empty but present, so the missing name is the single fault. At namespace scope the
// array can be used in lambdas that capture nothing, as the plain pointer in Case requires.
AttributeDefinition gNoName[] = {{.name = nullptr, .value = ""}};
// An empty value counts as present, so this attribute draws no line of its own.
AttributeDefinition gHidden[] = {{.name = "Hidden", .value = ""}};

// The walk limit of 10000 is inclusive, and the count is tested before the members. At 10000 the
// fault sits at index 9999 and is found. At 10001 it sits at index 10000, and the range line
// stands alone.
TEST_F(MemberChecks, ListsAboveTheWalkLimitAreReportedAndNotWalked) {
  // The last member is faulty: it shows at 10000 and must not at 10001.
  struct LimitCase {
    const char *what;
    // Taking the count as a parameter lets one lambda build the list for both sides of the limit.
    void (*run)(Count count);
    const char *walkedLine;  // for 10000 members
    const char *outOfRange;  // for 10001
  };
  const LimitCase cases[] = {
      {"methods",
       [](Count n) {
         // All n entries exist, so the count matches the data even in the run that is expected to
         // be refused.
         std::vector<MethodDefinition> v(n, ValidMethod("Run"));
         v.back().function = nullptr;
         CheckMethods("Owner", v.data(), n);
       },
       "Error: The method Owner.Run has nil function.",
       "Error: method count out of range for Owner: 10001."},
      {"constants",
       [](Count n) {
         std::vector<ConstantDefinition> v(n, ValidConstant("Small = 1"));
         // A missing declaration is reported by index, which puts 9999 in the line and pins the
         // exact member. Methods, delegates and properties show their text instead.
         v.back().declaration = nullptr;
         CheckConstants("Owner", v.data(), n);
       },
       "Error: The constant Owner.9999 has nil declaration.",
       "Error: constant count out of range for Owner: 10001."},
      {"events",
       [](Count n) {
         std::vector<EventDefinition> v(n, ValidEvent("Action"));
         v.back().declaration = nullptr;
         CheckEvents("Owner", v.data(), n);
       },
       "Error: The event Owner.9999 has nil declaration.",
       "Error: event count out of range for Owner: 10001."},
      {"delegates",
       [](Count n) {
         std::vector<DelegateDefinition> v(n, ValidDelegate("Handler"));
         v.back().flags = 0;
         CheckDelegates("Owner", v.data(), n);
       },
       "Warning: The delegate Owner.Handler has 0 for flags.",
       "Error: delegate count out of range for Owner: 10001."},
      {"properties",
       [](Count n) {
         std::vector<PropertyDefinition> v(n, ValidProperty("Width", "Integer"));
         v.back().getter = nullptr;
         CheckProperties("Owner", v.data(), n);
       },
       "Error: The property Owner.Width has nil getter.",
       "Error: property count out of range for Owner: 10001."},
      {"attributes",
       [](Count n) {
         // Attributes carry a label besides the owner, so their range line reads Owner.Label where
         // the other checks print the owner alone.
         std::vector<AttributeDefinition> v(n, AttributeDefinition{"Hidden", ""});
         v.back().value = nullptr;
         CheckAttributes("Owner", "Label", v.data(), n);
       },
       "Error: Owner.Label has an attribute without value! Name: Hidden Index: 9999",
       "Error: attribute count out of range for Owner.Label: 10001."},
  };
  for (const LimitCase &c : cases) {
    // No count line appears here, although 10000 is more than the 1000 properties or 4000
    // constants a class record may have. That lower limit is applied by the record check before it
    // calls these functions.
    c.run(10000);
    EXPECT_EQ(Take(), Lines{c.walkedLine}) << c.what;
    c.run(10001);
    EXPECT_EQ(Take(), Lines{c.outOfRange}) << c.what;
  }
}

// With a count of 3 and no array, methods and constants give one NULL line and the other kinds
// give none. A count of 0 is quiet even for those two. The last row shows that the range test
// comes before the look at the array: 20000 is reported although there is nothing to walk.
TEST_F(MemberChecks, AbsentArraysAreNeverRead) {
  const Case cases[] = {
      {"methods: index 0 stands for all",
       [] { CheckMethods("Owner", nullptr, 3); },
       {"Error: method Owner.0 is NULL."}},
      {"constants: index 0 stands for all",
       [] { CheckConstants("Owner", nullptr, 3); },
       {"Error: Constant Owner.0 is NULL."}},
      {"events", [] { CheckEvents("Owner", nullptr, 3); }, {}},
      {"delegates", [] { CheckDelegates("Owner", nullptr, 3); }, {}},
      {"properties", [] { CheckProperties("Owner", nullptr, 3); }, {}},
      {"attributes", [] { CheckAttributes("Owner", "Label", nullptr, 3); }, {}},
      {"empty methods", [] { CheckMethods("Owner", nullptr, 0); }, {}},
      {"empty constants", [] { CheckConstants("Owner", nullptr, 0); }, {}},
      {"attributes out of range",
       [] { CheckAttributes("Owner", "Label", nullptr, 20000); },
       {"Error: attribute count out of range for Owner.Label: 20000."}},
  };
  ExpectEach(cases);
}

// A missing declaration does not end the steps for a method. One that lacks its function too gives
// two lines, the first naming it by index and the second by its declaration, printed as (null).
TEST_F(MemberChecks, MethodSteps) {
  const Case cases[] = {
      {"nil declaration",
       [] {
         MethodDefinition m[] = {ValidMethod(nullptr)};
         CheckMethods("Owner", m, 1);
       },
       {"Error: The method Owner.0 has nil declaration."}},
      {"nil declaration and function",
       [] {
         MethodDefinition m[] = {{.declaration = nullptr}};
         CheckMethods("Owner", m, 1);
       },
       {"Error: The method Owner.0 has nil declaration.",
        "Error: The method Owner.(null) has nil function."}},
      {"attributes absent",
       [] {
         MethodDefinition m[] = {ValidMethod("Run")};
         // A count without an array breaks the pair rule. The attribute check that follows adds
         // nothing, because it is silent on an absent array.
         m[0].attributeCount = 2;
         CheckMethods("Owner", m, 1);
       },
       {"Error: The method Owner.Run has the wrong attributeCount value: 2"}},
      {"attributes present, count 0",
       [] {
         MethodDefinition m[] = {ValidMethod("Run")};
         // The reverse case: the attribute itself is complete, so the line is about the count of
         // 0.
         m[0].attributes = gHidden;
         CheckMethods("Owner", m, 1);
       },
       {"Error: The method Owner.Run has the wrong attributeCount value: 0"}},
      {"attributes labelled by the declaration",
       [] {
         MethodDefinition m[] = {ValidMethod("Run")};
         m[0].attributes = gNoName;
         m[0].attributeCount = 1;
         CheckMethods("Owner", m, 1);
       },
       {"Error: Owner.Run has an attribute without name! Index: 0"}},
      {"attributes above the list limit are still walked",
       [] {
         // 1001 lies between the pair rule's limit of 1000 and the walk limit of 10000, so both
         // lines appear: the count is reported, and the walk still reaches the faulty entry at
         // index 1000.
         std::vector<AttributeDefinition> a(1001, AttributeDefinition{"Hidden", ""});
         a.back().value = nullptr;
         MethodDefinition m[] = {ValidMethod("Run")};
         m[0].attributes = a.data();
         m[0].attributeCount = a.size();
         CheckMethods("Owner", m, 1);
       },
       {"Error: The method Owner.Run has the wrong attributeCount value: 1001",
        "Error: Owner.Run has an attribute without value! Name: Hidden Index: 1000"}},
      {"every method visited",
       [] {
         // A valid method stands between two faulty ones. The lines for 0 and 2 show that a fault
         // does not end the loop, and that the number is the position in the list, not a running
         // count of faults, which would give 1.
         MethodDefinition m[] = {ValidMethod(nullptr), ValidMethod("Run"), ValidMethod(nullptr)};
         CheckMethods("Owner", m, 3);
       },
       {"Error: The method Owner.0 has nil declaration.",
        "Error: The method Owner.2 has nil declaration."}},
      {"absent owner",
       [] {
         // A null owner is printed as (null) and does not stop the check.
         MethodDefinition m[] = {{.declaration = "Run"}};
         CheckMethods(nullptr, m, 1);
       },
       {"Error: The method (null).Run has nil function."}},
  };
  ExpectEach(cases);
}

// These kinds follow the pattern of the methods: a declaration step, then the pair rule and the
// walk for attributes. Delegates add a flags step, whose line is a warning and not an error.
TEST_F(MemberChecks, ConstantEventAndDelegateSteps) {
  const Case cases[] = {
      {"constant: nil declaration",
       [] {
         // The sound entry comes first, so the faulty one has to be reported with index 1.
         ConstantDefinition c[] = {ValidConstant("Small = 1"), ValidConstant(nullptr)};
         CheckConstants("Owner", c, 2);
       },
       {"Error: The constant Owner.1 has nil declaration."}},
      {"constant: attributes",
       [] {
         ConstantDefinition c[] = {ValidConstant("Small = 1")};
         c[0].attributes = gNoName;
         // The array has one entry, so this row relies on the range test coming before the walk.
         // The pair rule reports 20000, then the attribute check refuses it, and the missing name
         // draws no line. The label is the whole declaration text, Small = 1.
         c[0].attributeCount = 20000;
         CheckConstants("Owner", c, 1);
       },
       {"Error: The constant Owner.Small = 1 has the wrong attributeCount value: 20000",
        "Error: attribute count out of range for Owner.Small = 1: 20000."}},
      {"event: nil declaration",
       [] {
         EventDefinition e[] = {ValidEvent(nullptr)};
         // The missing attribute array forces a line from a step after the declaration, where the
         // event is printed as (null).
         e[0].attributeCount = 1;
         CheckEvents("Owner", e, 1);
       },
       {"Error: The event Owner.0 has nil declaration.",
        "Error: The event Owner.(null) has the wrong attributeCount value: 1"}},
      {"event: attributes",
       [] {
         EventDefinition e[] = {ValidEvent("Action")};
         e[0].attributes = gNoName;
         e[0].attributeCount = 1;
         CheckEvents("Owner", e, 1);
       },
       {"Error: Owner.Action has an attribute without name! Index: 0"}},
      {"delegate: flags 0",
       [] {
         DelegateDefinition d[] = {ValidDelegate("Handler")};
         d[0].flags = 0;
         CheckDelegates("Owner", d, 1);
       },
       {"Warning: The delegate Owner.Handler has 0 for flags."}},
      {"delegate: nil declaration",
       [] {
         // Both faults are reported, so a missing declaration does not hide the flags warning.
         DelegateDefinition d[] = {{.declaration = nullptr, .flags = 0}};
         CheckDelegates("Owner", d, 1);
       },
       {"Error: The delegate Owner.0 has nil declaration.",
        "Warning: The delegate Owner.(null) has 0 for flags."}},
      {"delegate: attributes",
       [] {
         DelegateDefinition d[] = {ValidDelegate("Handler")};
         d[0].attributeCount = 1;
         CheckDelegates("Owner", d, 1);
       },
       {"Error: The delegate Owner.Handler has the wrong attributeCount value: 1"}},
  };
  ExpectEach(cases);
}

// Two rules hang on the standard-accessor marker. A type of Double, however it is capitalised,
// needs a custom accessor. For Integer the offset must be a multiple of 4: 8 passes, while 6
// leaves 2 and is reported. A Double with the marker and offset 6 gets the custom-accessor lines
// and no alignment line.
TEST_F(MemberChecks, PropertySteps) {
  static const AnyFunction marker = StandardAccessor();
  // Holds 0xFFFFFFFF in its low half only: an ordinary pointer.
  static const AnyFunction lowHalf = reinterpret_cast<AnyFunction>(std::uintptr_t{0xFFFFFFFF});
  // Supplies a non-null editor pointer; its presence is what the row expects to be reported.
  static int editor = 0;
  // Serves the rows on the enum pair: the array with a count of 0 and a count of 2 without the
  // array are wrong, while the array with a count of 1 passes.
  static EnumDefinition enums[1] = {};
  struct PropertyCase {
    PropertyDefinition property;
    Lines expected;
  };
  // Alignment is tested per accessor, so the marker in both gives the same line twice, and with an
  // ordinary getter and no setter an offset of 6 passes. The offset is read as a signed 32-bit
  // value: 0x100000006 is reported as 6, and -2 stays -2. A missing getter is an error, but a
  // missing setter draws nothing.
  const PropertyCase cases[] = {
      {{.name = nullptr, .type = "Integer", .getter = kFunction},
       {"Error: The property Owner.0 has nil name."}},
      {{.name = nullptr, .type = "Integer"},
       {"Error: The property Owner.0 has nil name.",
        "Error: The property Owner.(null) has nil getter."}},
      {{.name = "Width", .type = "Integer", .setter = kFunction},
       {"Error: The property Owner.Width has nil getter."}},
      // An absent type skips the standard-accessor steps.
      {{.name = "Width", .type = nullptr, .getter = marker, .setter = marker, .offset = 6},
       {"Error: The property Owner.0 has nil type."}},
      {{.name = "Width", .type = "Double", .getter = marker, .setter = kFunction},
       {"Error: The property Owner.Width needs custom getter."}},
      {{.name = "Width", .type = "DOUBLE", .getter = kFunction, .setter = marker},
       {"Error: The property Owner.Width needs custom setter."}},
      {{.name = "Width", .type = "double", .getter = marker, .setter = marker, .offset = 6},
       {"Error: The property Owner.Width needs custom getter.",
        "Error: The property Owner.Width needs custom setter."}},
      {{.name = "Width", .type = "Double", .getter = lowHalf, .setter = kFunction}, {}},
      {{.name = "Width", .type = "Doubles", .getter = marker, .setter = kFunction}, {}},
      {{.name = "Width", .type = "Integer", .getter = marker, .setter = kFunction, .offset = 6},
       {"Error: The property Owner.Width has unaligned offset 6."}},
      {{.name = "Width", .type = "Integer", .getter = marker, .setter = marker, .offset = 6},
       {"Error: The property Owner.Width has unaligned offset 6.",
        "Error: The property Owner.Width has unaligned offset 6."}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .setter = marker, .offset = -2},
       {"Error: The property Owner.Width has unaligned offset -2."}},
      {{.name = "Width", .type = "Integer", .getter = marker, .setter = marker, .offset = 8}, {}},
      // Only the low 32 bits of the offset count.
      {{.name = "Width",
        .type = "Integer",
        .getter = marker,
        .setter = nullptr,
        .offset = 0x100000004},
       {}},
      {{.name = "Width", .type = "Integer", .getter = marker, .offset = 0x100000006},
       {"Error: The property Owner.Width has unaligned offset 6."}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .offset = 6}, {}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .editor = &editor},
       {"Error: The property Owner.Width has editor."}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .enums = enums},
       {"Error: The property Owner.Width has wrong enumCount: 0"}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .enumCount = 2},
       {"Error: The property Owner.Width has wrong enumCount: 2"}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .enumCount = 1, .enums = enums},
       {}},
      {{.name = "Width", .type = "Integer", .getter = kFunction, .attributeCount = 1},
       {"Error: The property Owner.Width has attributes: 1"}},
      {{.name = "Width",
        .type = "Integer",
        .getter = kFunction,
        .attributeCount = 1,
        .attributes = gNoName},
       {"Error: Owner.Width has an attribute without name! Index: 0"}},
      {{.name = "Width",
        .type = "Integer",
        .getter = kFunction,
        .attributeCount = 1,
        .attributes = gHidden},
       {}},
  };
  for (const PropertyCase &c : cases) {
    // The list has one property, so the lines that name it by index say 0.
    CheckProperties("Owner", &c.property, 1);
    // The rows carry no text of their own, so the pointer difference names a failing one by its
    // position in the table, counted from 0.
    EXPECT_EQ(Take(), c.expected) << "row " << (&c - cases);
  }
}

// Name and value are separate steps, so an attribute lacking both gives two lines for one index,
// the second with the name printed as (null). In the last row an array with a count of 0 draws
// nothing: that mismatch is left to the pair rule of the caller.
TEST_F(MemberChecks, AttributeLines) {
  const Case cases[] = {
      {"complete, empty value", [] { CheckAttributes("Owner", "Label", gHidden, 1); }, {}},
      {"no name",
       [] {
         // The complete first entry draws no line and moves the fault to index 1.
         AttributeDefinition a[] = {{"Hidden", ""}, {nullptr, "1"}};
         CheckAttributes("Owner", "Label", a, 2);
       },
       {"Error: Owner.Label has an attribute without name! Index: 1"}},
      {"neither name nor value",
       [] {
         AttributeDefinition a[] = {{nullptr, nullptr}};
         CheckAttributes("Owner", "Label", a, 1);
       },
       {"Error: Owner.Label has an attribute without name! Index: 0",
        "Error: Owner.Label has an attribute without value! Name: (null) Index: 0"}},
      {"the class's own, empty owner",
       [] {
         AttributeDefinition a[] = {{"Hidden", nullptr}};
         // The class check passes its arguments in this form for a class's own attributes; the
         // empty owner leaves nothing before the dot.
         CheckAttributes("", "NSControlZRK", a, 1);
       },
       {"Error: .NSControlZRK has an attribute without value! Name: Hidden Index: 0"}},
      {"absent owner and label",
       [] { CheckAttributes(nullptr, nullptr, gNoName, 1); },
       {"Error: (null).(null) has an attribute without name! Index: 0"}},
      {"array present, count 0", [] { CheckAttributes("Owner", "Label", gNoName, 0); }, {}},
  };
  ExpectEach(cases);
}

}  // namespace
}  // namespace zrk
