// Class extensions turned into modules of extends methods.
#include "core/extension_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/debugging_property.h"
#include "core/checks.h"
#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "platform/alloc_faults.h"
#include "runtime/trace.h"
#include "runtime/zeroed_blocks.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;

// A text the conversion must not keep: freed at the end of the statement.
struct OwnedText {
  // Null when the maker refused the input. The struct is the sole owner, so it must not be copied:
  // a copy would free the same block a second time.
  char *text;
  // Also runs with null, as in the setter cases that are refused.
  ~OwnedText() { FreeBlock(text); }
  // A std::string must not be built from null, so a refused text is shown as "(none)" and a failed
  // comparison still prints something readable.
  std::string str() const { return text != nullptr ? text : "(none)"; }
};

// These two stand for the reading side and the setting side of an accessor pair. The tests compare
// their addresses and do not call them.
void SomeFunction() {}
void OtherFunction() {}

class ExtensionModuleTest : public ::testing::Test {
 protected:
  // The globals are set after the reset, so that the reset cannot overwrite what the conversion is
  // about to read.
  void SetUp() override {
    ResetPluginStateForTesting();
    host::Reset();
    SetHostResolver(host::HostResolver());
    HostVersion = 2019.01;
    SdkVersion = 13;
    // The part name goes into the middle of the module name: "Control", then "NSControl", then
    // "ExtensionZRK". Without a part name the conversion builds nothing.
    PartName = "NSControl";
    // Zero means that no allocation fails. Arming also restarts the count that
    // AllocationsSinceArmed gives.
    platform::FailAllocationAfter(0);
  }
  // Disarms first, so that a failure still waiting when a test stops early cannot strike in the
  // next one.
  void TearDown() override {
    platform::FailAllocationAfter(0);
    ResetPluginStateForTesting();
  }

  // The modules handed to the host since the test began.
  static std::vector<ModuleDefinition *> Received() {
    // Picks the module records out of the host's registrations and keeps their order, so the last
    // element is the newest module. The pointers are the host's own records, not copies, and must
    // not be freed here.
    std::vector<ModuleDefinition *> modules;
    for (const host::Registration &r : host::Registrations()) {
      if (r.kind == host::RecordKind::Module) {
        // The registration holds a pointer to const void, and static_cast cannot drop const, hence
        // the two casts.
        modules.push_back(static_cast<ModuleDefinition *>(const_cast<void *>(r.record)));
      }
    }
    return modules;
  }
  // Converts and gives the one module the host received, or null.
  static ModuleDefinition *Convert(const ClassDefinition &extension) {
    // Counting before and after lets a test convert several times. Null is returned unless the
    // count grew by exactly one, so a module registered twice fails the callers' null check just
    // as a missing one does.
    const std::size_t before = Received().size();
    ConvertExtensionToModule(&extension);
    const std::vector<ModuleDefinition *> after = Received();
    return after.size() == before + 1 ? after.back() : nullptr;
  }
};

// Converts the catalogue's own extension and checks the record, its single method and the closing
// entry byte by byte.
TEST_F(ExtensionModuleTest, ControlExtensionGivesTheModuleOfTheWorkedExample) {
  const ModuleDefinition *module = Convert(ControlExtension);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(host::DebugMessages(), Lines{});

  EXPECT_STREQ(module->name, "ControlNSControlExtensionZRK");
  // Fields not named here are zero, so the memcmp below also finds a stray value in a field the
  // test never mentions. The name and method pointers are borrowed from the result, because their
  // addresses cannot be known beforehand; what they point to is checked separately.
  const ModuleDefinition expected = {
      .version = 13,
      .name = module->name,
      .methods = module->methods,
      .methodCount = 1,
      .properties = &DebuggingProperty,
      .propertyCount = 1,
      .flags = 0x4,
  };
  EXPECT_EQ(std::memcmp(module, &expected, sizeof expected), 0) << "every other field is zero";

  const MethodDefinition &method = module->methods[0];
  EXPECT_STREQ(method.declaration, "NSControlZRK(extends ref as Control) as NSControlZRK");
  // The function is taken over unchanged, while the declaration is a new text. Flags 0x210 are
  // 0x200 with 0x10, the bit the conversion sets on the methods it makes.
  const MethodDefinition expectedMethod = {
      .function = ControlExtension.methods[0].function,
      .declaration = method.declaration,
      .flags = 0x210,
  };
  EXPECT_EQ(std::memcmp(&method, &expectedMethod, sizeof method), 0);
  // The method array is one entry longer than methodCount says. Reading methods[1] stays within
  // the block only because of that closing entry.
  const unsigned char zeros[16] = {};
  EXPECT_EQ(std::memcmp(&module->methods[1], zeros, sizeof zeros), 0) << "16 zero bytes close it";

  EXPECT_EQ(ControlExtension.version, 15) << "the extension itself is left as it was";
  // Compares addresses, not texts: the rewritten declaration must not be the extension's own
  // string changed in place.
  EXPECT_NE(method.declaration, ControlExtension.methods[0].declaration);
}

// The host keeps the pointers it is given, so a second conversion must not reuse the blocks of the
// first. Only the property list is common to both, which is why both modules show the same
// Debugging state.
TEST_F(ExtensionModuleTest, EachConversionBuildsAModuleOfItsOwn) {
  const ModuleDefinition *first = Convert(ControlExtension);
  const ModuleDefinition *second = Convert(ControlExtension);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first->methods, second->methods);
  // The two names read the same; it is their addresses that must differ.
  EXPECT_NE(first->name, second->name);
  EXPECT_EQ(first->properties, second->properties) << "Debugging is shared";
}

TEST_F(ExtensionModuleTest, LongExtensionNameGivesTheWholeModuleName) {
  // The name has 7 + 200 = 207 characters, and the module name 207 + 9 + 12 = 228. A name cut to a
  // short fixed buffer would fail the comparison.
  const std::string name = "Control" + std::string(200, 'x');
  MethodDefinition methods[] = {{.function = &SomeFunction, .declaration = "x", .flags = 0x200}};
  const ClassDefinition extension = {
      .version = 15, .name = name.c_str(), .methods = methods, .methodCount = 1, .flags = 0x200};
  const ModuleDefinition *module = Convert(extension);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(std::string(module->name), name + "NSControlExtensionZRK");
  EXPECT_EQ(std::string(module->methods[0].declaration), "x(extends ref as " + name + ")");
}

// Runs the two rewriting steps in the order the conversion uses them. "title() as string" first
// becomes "title(extends ref as Control) as string"; the setter step then moves the return type
// into the list, giving "title(extends ref as Control, assigns value as string)". Without a return
// type the last parameter is a bare "assigns value".
TEST_F(ExtensionModuleTest, DeclarationsAreRewrittenIntoExtendsAndSetterForms) {
  const std::string longName(1200, 'x');
  struct Case {
    std::string source;
    const char *className;
    std::string extends;
    std::string setter;  // for an accessor pair
  };
  // Parentheses count as a parameter list only when they come before the return type. In
  // "pathComponentCells as NSPathComponentCellZRK()" the "()" belongs to the type, so a new list
  // is put in after the name, and the setter form carries the "()" along with the type.
  const Case cases[] = {
      {"NSControlZRK as NSControlZRK", "Control",
       "NSControlZRK(extends ref as Control) as NSControlZRK",
       "NSControlZRK(extends ref as Control, assigns value as NSControlZRK)"},
      {"labelForSegment(segment as integer) as string", "SegmentedControl",
       "labelForSegment(extends ref as SegmentedControl, segment as integer) as string",
       "labelForSegment(extends ref as SegmentedControl, segment as integer, assigns value as "
       "string)"},
      {"performClick", "Control", "performClick(extends ref as Control)",
       "performClick(extends ref as Control, assigns value)"},
      // an empty list takes ref alone, without a dangling ", "
      {"sizeToFit()", "Control", "sizeToFit(extends ref as Control)",
       "sizeToFit(extends ref as Control, assigns value)"},
      {"title() as string", "Control", "title(extends ref as Control) as string",
       "title(extends ref as Control, assigns value as string)"},
      // an array parameter's "()" stays inside the list
      {"cellAt(rows() as integer) as NSCellZRK", "Control",
       "cellAt(extends ref as Control, rows() as integer) as NSCellZRK",
       "cellAt(extends ref as Control, rows() as integer, assigns value as NSCellZRK)"},
      {"pathComponentCells as NSPathComponentCellZRK()", "Control",
       "pathComponentCells(extends ref as Control) as NSPathComponentCellZRK()",
       "pathComponentCells(extends ref as Control, assigns value as NSPathComponentCellZRK())"},
      // far longer than any fixed buffer: kept whole
      {longName + " as string", "Control", longName + "(extends ref as Control) as string",
       longName + "(extends ref as Control, assigns value as string)"},
      // a stray ")" before the name is no parameter list
      {")x", "Control", ")x(extends ref as Control)", ")x(extends ref as Control, assigns value)"},
  };
  for (const Case &c : cases) {
    // The extends form is the input of the setter step and stays the caller's to free. It has to
    // live until the setter text has been made.
    const OwnedText extends{MakeExtendsDeclaration(c.source.c_str(), c.className)};
    EXPECT_EQ(extends.str(), c.extends) << c.source;
    const OwnedText setter{MakeSetterDeclaration(extends.text)};
    EXPECT_EQ(setter.str(), c.setter) << c.source;
  }
  EXPECT_EQ(host::DebugMessages(), Lines{});
}

// Either argument may be null, and the answer is then null without a message. The block count
// shows that nothing was allocated and left behind on the way.
TEST_F(ExtensionModuleTest, ExtendsFormOfAnAbsentDeclarationOrClassIsNone) {
  struct Case {
    const char *declaration;
    const char *className;
  };
  const Case cases[] = {
      {nullptr, "Control"},
      {"NSControlZRK as NSControlZRK", nullptr},
      {nullptr, nullptr},
  };
  const std::uint64_t before = platform::BlocksOutstanding();
  for (const Case &c : cases) {
    EXPECT_EQ(MakeExtendsDeclaration(c.declaration, c.className), nullptr)
        << Shown(c.declaration) << ", " << Shown(c.className);
  }
  EXPECT_EQ(platform::BlocksOutstanding(), before);
  EXPECT_EQ(host::DebugMessages(), Lines{});
}

// The setter step is given raw texts here. "menu as NSMenuZRK" is split at the blank, and the list
// is built between the parts: "menu(", "assigns value", " as NSMenuZRK", ")". An empty list gets
// no leading ", ".
TEST_F(ExtensionModuleTest, SetterRuleOnTextsWithoutExtendsParameter) {
  struct Case {
    const char *text;
    const char *setter;  // null: refused
  };
  // For ")menu" the split is at position 0: nothing before it, then ", assigns value", then the
  // rest "menu" and the closing ")". A text with neither a blank nor a ")" gives no place to split
  // and is refused.
  const Case cases[] = {
      {"menu as NSMenuZRK", "menu(assigns value as NSMenuZRK)"},  // a blank, no parenthesis
      {"menu()", "menu(assigns value)"},
      // no list: the first ")" takes the place of one, at the very start
      {")menu", ", assigns valuemenu)"},
      {"menu", nullptr},
      {"", nullptr},
      {"menu(a as T", nullptr},  // a list never closed
  };
  for (const Case &c : cases) {
    // The whole message list is compared below, so lines from the case before must be gone.
    host::ClearDebugMessages();
    // Its own block, so that a read before or past the text is caught.
    const std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
    const OwnedText setter{MakeSetterDeclaration(text.data())};
    // A refusal has two signs that belong together: a null result and exactly one line quoting the
    // text as it was passed in.
    if (c.setter == nullptr) {
      EXPECT_EQ(setter.text, nullptr) << c.text;
      EXPECT_EQ(host::DebugMessages(),
                Lines{std::string("ZRK Debug: Error: Keine Klammer in der Deklaration ") + c.text});
    } else {
      EXPECT_EQ(setter.str(), c.setter);
      EXPECT_EQ(host::DebugMessages(), Lines{});
    }
  }
}

// A declaration that opens its parameter list and never closes it
// declares nothing: no module, and the setter rule's line with the extends
// form, on either side of an accessor pair; nothing built is kept.
TEST_F(ExtensionModuleTest, UnclosedParameterListBuildsNoModule) {
  // The texts are checked after the extends parameter has been put in. "x(extends " turns into
  // "x(extends ref as Control, extends ", which still has no closing parenthesis, and this longer
  // text is the one quoted in the message.
  struct Case {
    const char *source;
    bool pair;            // an accessor pair: its setter side comes first
    const char *extends;  // as the line shows it
  };
  const Case cases[] = {
      {"x(extends ", true, "x(extends ref as Control, extends "},
      {"x(extends ", false, "x(extends ref as Control, extends "},
      {"(", false, "(extends ref as Control, "},
      {")(", true, ")(extends ref as Control, "},  // begins with ")"
      {"x(a(b) as T", false, "x(extends ref as Control, a(b) as T"},
  };
  for (const Case &c : cases) {
    host::ClearDebugMessages();
    const std::vector<char> source(c.source, c.source + std::strlen(c.source) + 1);
    // With pair set, the setter side is built first and meets the open list. Without it only the
    // reading side is built, which needs no "assigns" parameter but is refused by the same rule.
    MethodDefinition methods[] = {
        {.function = &SomeFunction,
         .setterFunction = c.pair ? &OtherFunction : nullptr,
         .declaration = source.data(),
         .flags = 0x200},
    };
    const ClassDefinition extension = {
        .version = 15, .name = "Control", .methods = methods, .methodCount = 1, .flags = 0x200};
    // Taken before the conversion. By the time a declaration is refused, the name, the record and
    // the array may already exist, and all of them must have been given back.
    const std::uint64_t before = platform::BlocksOutstanding();
    EXPECT_EQ(Convert(extension), nullptr) << c.source;
    EXPECT_EQ(platform::BlocksOutstanding(), before) << c.source;
    // Exactly one line is expected, also for a pair: the first refusal ends the conversion, so the
    // reading side does not report the same text again.
    EXPECT_EQ(host::DebugMessages(),
              Lines{std::string("ZRK Debug: Error: Keine Klammer in der Deklaration ") + c.extends})
        << c.source;
  }
}

// A method with both functions becomes two entries, so two source methods give three. The setter
// side takes setterFunction as its plain function and the "assigns" form as its declaration.
TEST_F(ExtensionModuleTest, AccessorPairGivesSetterEntryFirst) {
  AttributeDefinition attributes[] = {{.name = "Hidden", .value = ""}};
  MethodDefinition methods[] = {
      {.function = &SomeFunction,
       .setterFunction = &OtherFunction,
       .declaration = "menu as NSMenuZRK",
       .flags = 0x200,
       .attributeCount = 1,
       .attributes = attributes},
      {.function = &SomeFunction, .declaration = "performClick", .flags = 0x210},
  };
  const ClassDefinition extension = {
      .version = 15, .name = "Control", .methods = methods, .methodCount = 2, .flags = 0x200};

  const ModuleDefinition *module = Convert(extension);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->methodCount, 3U);
  struct Entry {
    AnyFunction function;
    const char *declaration;
    std::uint32_t flags;
    AttributeDefinition *attributes;
  };
  // The bit 0x10 is combined with or, not added: 0x200 becomes 0x210, and 0x210 stays 0x210 where
  // an addition would give 0x220.
  const Entry expected[] = {
      {&OtherFunction, "menu(extends ref as Control, assigns value as NSMenuZRK)", 0x210,
       attributes},
      {&SomeFunction, "menu(extends ref as Control) as NSMenuZRK", 0x210, attributes},
      {&SomeFunction, "performClick(extends ref as Control)", 0x210, nullptr},  // 0x10 kept once
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const MethodDefinition &m = module->methods[i];
    EXPECT_EQ(m.function, expected[i].function) << i;
    // Each side is now an entry of its own, so none carries a second function.
    EXPECT_EQ(m.setterFunction, nullptr) << i;
    EXPECT_STREQ(m.declaration, expected[i].declaration);
    EXPECT_EQ(m.flags, expected[i].flags) << i;
    EXPECT_EQ(m.attributes, expected[i].attributes) << i << ": shared, not copied";
    // Count and pointer must agree on both sides of the pair, since both refer to the one
    // attribute array of the source method.
    EXPECT_EQ(m.attributeCount, expected[i].attributes != nullptr ? 1U : 0U) << i;
  }
  // The bit is set in the new entries only. The source array belongs to the extension, which can
  // be converted again.
  EXPECT_EQ(methods[0].flags, 0x200U) << "the extension's methods are not changed";
}

// A method with neither function yields no entry, yet this does not stop the conversion: the
// module is registered with a count of 0 and one line reports that count.
TEST_F(ExtensionModuleTest, MethodsWithoutFunctionsGiveAnEmptyModule) {
  MethodDefinition methods[] = {{.declaration = "performClick", .flags = 0x200}};
  const ClassDefinition extension = {
      .version = 15, .name = "Control", .methods = methods, .methodCount = 1, .flags = 0x200};

  const ModuleDefinition *module = Convert(extension);
  ASSERT_NE(module, nullptr) << "handed over all the same";
  EXPECT_EQ(
      host::DebugMessages(),
      Lines{"Error: The module ControlNSControlExtensionZRK has the wrong methodCount value: 0"});
  EXPECT_EQ(module->methodCount, 0U);
  // Even an empty list has an array, because the closing zero entry is still allocated.
  ASSERT_NE(module->methods, nullptr);
  const unsigned char zeros[16] = {};
  EXPECT_EQ(std::memcmp(module->methods, zeros, sizeof zeros), 0);
}

// All preconditions are checked before the first allocation. Each failing input is passed over in
// silence: no block, no registration and no message.
TEST_F(ExtensionModuleTest, NothingToBuildAllocatesAndRegistersNothing) {
  MethodDefinition noDeclaration[] = {{.function = &SomeFunction, .flags = 0x200}};
  MethodDefinition fine[] = {{.function = &SomeFunction, .declaration = "x", .flags = 0x200}};
  struct Case {
    const char *what;
    ClassDefinition extension;
    const char *partName;
  };
  // The other fields of a case are sound, so the named defect is what stops the conversion. In the
  // case above the list limit the array holds a single method, so the count has to be refused
  // before the list is walked; otherwise the walk would run past the array.
  const Case cases[] = {
      {"no methods", {.version = 15, .name = "Control"}, "NSControl"},
      {"absent method array", {.version = 15, .name = "Control", .methodCount = 1}, "NSControl"},
      {"count above the list limit",
       {.version = 15, .name = "Control", .methods = fine, .methodCount = kMemberCheckLimit + 1},
       "NSControl"},
      {"method without declaration",
       {.version = 15, .name = "Control", .methods = noDeclaration, .methodCount = 1},
       "NSControl"},
      {"extension without name", {.version = 15, .methods = fine, .methodCount = 1}, "NSControl"},
      {"no part setup",
       {.version = 15, .name = "Control", .methods = fine, .methodCount = 1},
       nullptr},
  };
  for (const Case &c : cases) {
    PartName = c.partName;
    // Arms again for each case, so the count below belongs to this case alone.
    platform::FailAllocationAfter(0);
    ConvertExtensionToModule(&c.extension);
    EXPECT_EQ(platform::AllocationsSinceArmed(), 0U) << c.what;
  }
  ConvertExtensionToModule(nullptr);
  // Registrations add up over the loop, so one look at the end covers the cases above and the null
  // extension.
  EXPECT_EQ(Received().size(), 0U);
  EXPECT_EQ(host::DebugMessages(), Lines{});
}

// Fails each allocation of a conversion in turn: every failure leaves
// nothing registered and nothing allocated (the seam counts the blocks),
// with the one line that belongs to it.
TEST_F(ExtensionModuleTest, EachAllocationFailureBuildsNothingAndKeepsNothing) {
  MethodDefinition methods[] = {
      {.function = &SomeFunction,
       .setterFunction = &OtherFunction,
       .declaration = "menu as NSMenuZRK",
       .flags = 0x200},
      {.function = &SomeFunction, .declaration = "performClick", .flags = 0x200},
  };
  const ClassDefinition extension = {
      .version = 15, .name = "Control", .methods = methods, .methodCount = 2, .flags = 0x200};
  struct Step {
    const char *allocation;
    Lines lines;
  };
  // The position in the table is the number of the allocation that fails, so the rows must stay in
  // the order the conversion allocates. Only the record and the array have a warning; the other
  // failures are silent.
  const Step steps[] = {
      {"module name", {}},
      {"module block", {"ZRK Debug: Warning: Failed to allocate memory for module definition."}},
      {"method array", {"ZRK Debug: Warning: Failed to allocate memory for method definitions."}},
      {"extends form of the setter side", {}},
      {"setter declaration", {}},
      {"extends form of the reading side", {}},
      {"extends form of the plain method", {}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    host::ClearDebugMessages();
    const std::uint64_t before = platform::BlocksOutstanding();
    platform::FailAllocationAfter(i + 1);
    ConvertExtensionToModule(&extension);
    // The count stops at the failing allocation, which shows that the conversion gives up at once
    // and does not go on to later methods.
    EXPECT_EQ(platform::AllocationsSinceArmed(), i + 1) << steps[i].allocation;
    EXPECT_EQ(platform::BlocksOutstanding(), before) << steps[i].allocation;
    EXPECT_EQ(host::DebugMessages(), steps[i].lines) << steps[i].allocation;
    EXPECT_EQ(Received().size(), 0U) << steps[i].allocation;
  }

  const std::uint64_t before = platform::BlocksOutstanding();
  // Armed for the eighth allocation, which never comes. Exactly seven are made, so the table above
  // leaves none out.
  platform::FailAllocationAfter(std::size(steps) + 1);
  EXPECT_NE(Convert(extension), nullptr) << "one allocation more than the steps above";
  EXPECT_EQ(platform::AllocationsSinceArmed(), std::size(steps));
  // The host keeps the name, the record, the array and three declarations;
  // the setter side's extends form went back once the setter was made.
  EXPECT_EQ(platform::BlocksOutstanding(), before + 6);
}

// The module's property and the class's shared property are separate records that must reach the
// same state: the test writes through one and reads through the other.
TEST_F(ExtensionModuleTest, DebuggingSetThroughAModuleIsReadThroughNSControlZRK) {
  const ModuleDefinition *module = Convert(ControlExtension);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->propertyCount, 1U);
  const PropertyDefinition &debugging = module->properties[0];
  EXPECT_STREQ(debugging.name, "Debugging");
  ASSERT_EQ(NSControlZRKClass.sharedPropertyCount, 1U);
  const PropertyDefinition &shared = NSControlZRKClass.sharedProperties[0];

  using Setter = void (*)(HostBoolean);
  using Getter = HostBoolean (*)();
  using Conversion = HostObject (*)(HostObject);
  // On first, then off, so the getter is seen to follow in both directions and the state is off at
  // the end.
  for (const HostBoolean value : {HostBoolean{1}, HostBoolean{0}}) {
    // The records hold functions under a general pointer type. Each must be cast back to its true
    // signature before the call.
    reinterpret_cast<Setter>(debugging.setter)(value);
    EXPECT_EQ(reinterpret_cast<Getter>(shared.getter)(), value);
    // Removes earlier lines, so the count below is that of the method call alone: two lines with
    // debugging on, none with it off.
    host::ClearDebugMessages();
    reinterpret_cast<Conversion>(module->methods[0].function)(nullptr);
    EXPECT_EQ(host::DebugMessages().size(), value != 0 ? 2U : 0U) << "the module's method traces";
  }
}

}  // namespace
}  // namespace zrk
