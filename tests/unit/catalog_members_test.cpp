// Every member of the four classes, called as the host calls it: through
// the signature its declaration implies, with the switch off (no line)
// and on (its trace, from the table below, or none).  The answer is the
// zero of the declared type in that type's own channel.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_member_calls.h"
#include "core/plugin_state.h"
#include "host/lib/platform/debug_channel.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

using test::Channel;

enum class Side { Read, Write };  // the getter or function; the setter

// Which members trace, and with which text.  Every other member writes
// nothing.  The texts often differ from the member's name.
struct TraceRow {
  const char *className;
  const char *member;
  // Part of the key: ActionSelector has a Read row for "actionSelector" and a Write row for
  // "setActionSelector".
  Side side;
  const char *text;
  bool withInstance;  // "ZRK Debug: T <pointer>"
};

// clang-format off
constexpr TraceRow kTraces[] = {
    // class                   member                            side         text                              instance
    {"NSControlZRK",           "stringValue",                    Side::Write, "setStringValue",                 false},
    {"NSControlZRK",           "ActionSelector",                 Side::Read,  "actionSelector",                 false},
    {"NSControlZRK",           "ActionSelector",                 Side::Write, "setActionSelector",              false},
    {"NSControlZRK",           "EnableEvents",                   Side::Read,  "SetupDelegateNSControl",         true},
    {"NSControlZRK",           "ConnectActionEvent",             Side::Read,  "ConnectActionEvent",             true},
    {"NSPathControlZRK",       "pathComponentCells",             Side::Read,  "pathComponentCells",             false},
    {"NSPathControlZRK",       "setPathComponentCells",          Side::Read,  "setPathComponentCells",          false},
    {"NSPathControlZRK",       "setDraggingSourceOperationMask", Side::Read,  "setDraggingSourceOperationMask", false},
    {"NSPathControlZRK",       "File",                           Side::Read,  "File",                           false},
    {"NSPathControlZRK",       "File",                           Side::Write, "setFile",                        false},
    {"NSPathComponentCellZRK", "File",                           Side::Read,  "File",                           false},
    {"NSPathComponentCellZRK", "File",                           Side::Write, "setFile",                        false},
    {"NSSegmentedControlZRK",  "cellTrackingMode",               Side::Read,  "cellTrackingMode",               false},
    {"NSSegmentedControlZRK",  "cellTrackingMode",               Side::Write, "setCellTrackingMode",            false},
    {"NSSegmentedControlZRK",  "makeNextSegmentKey",             Side::Read,  "makeNextSegmentKey",             false},
    {"NSSegmentedControlZRK",  "makePreviousSegmentKey",         Side::Read,  "makePreviousSegmentKey",         false},
    {"NSSegmentedControlZRK",  "selectSegmentWithTag",           Side::Read,  "selectSegmentWithTag",           false},
    {"NSSegmentedControlZRK",  "isEnabledForSegment",            Side::Read,  "isEnabledForSegment",            false},
    {"NSSegmentedControlZRK",  "isEnabledForSegment",            Side::Write, "setEnabledForSegment",           false},
    {"NSSegmentedControlZRK",  "isSelectedForSegment",           Side::Read,  "isSelectedForSegment",           false},
    {"NSSegmentedControlZRK",  "isSelectedForSegment",           Side::Write, "setSelectedForSegment",          false},
    {"NSSegmentedControlZRK",  "menuForSegment",                 Side::Read,  "menuForSegment",                 false},
    {"NSSegmentedControlZRK",  "menuForSegment",                 Side::Write, "setMenuForSegment",              false},
    {"NSSegmentedControlZRK",  "labelForSegment",                Side::Read,  "labelForSegment",                false},
    {"NSSegmentedControlZRK",  "labelForSegment",                Side::Write, "setLabelForSegment",             false},
    {"NSSegmentedControlZRK",  "widthForSegment",                Side::Read,  "widthForSegment",                false},
    {"NSSegmentedControlZRK",  "widthForSegment",                Side::Write, "setWidthForSegment",             false},
    {"NSSegmentedControlZRK",  "imageForSegment",                Side::Read,  "imageForSegment",                false},
    {"NSSegmentedControlZRK",  "imageForSegment",                Side::Write, "setImageForSegment",             false},
    {"NSSegmentedControlZRK",  "imageScalingForSegment",         Side::Read,  "imageScalingForSegment",         false},
    {"NSSegmentedControlZRK",  "imageScalingForSegment",         Side::Write, "setImageScalingForSegment",      false},
    {"NSSegmentedControlZRK",  "tagForSegment",                  Side::Read,  "tagForSegment",                  false},
    {"NSSegmentedControlZRK",  "tagForSegment",                  Side::Write, "setTagForSegment",               false},
    {"NSSegmentedControlZRK",  "ToolTipForSegment",              Side::Read,  "toolTipForSegment",              false},
    {"NSSegmentedControlZRK",  "ToolTipForSegment",              Side::Write, "setToolTipForSegment",           false},
};
// clang-format on

// One side of one member, with the signature its record implies.
struct Member {
  // Class name, member name and side together are the key that TraceOf looks up in kTraces.
  std::string className;
  std::string name;
  Side side;
  AnyFunction function;
  // Holds neither the instance nor the assigned value; test::CallMember puts the one before these
  // and the other after them.
  std::vector<Channel> parameters;
  std::optional<Channel> result;
  // The value type of a setter. A Read entry leaves this empty and a Write entry leaves the result
  // empty, so the two are never both set.
  std::optional<Channel> assigned;
};

// Every member the host received, but the constructors (their own test).
std::vector<Member> MembersOf(const ClassDefinition &record) {
  std::vector<Member> members;
  for (Count i = 0; i < record.propertyCount; ++i) {
    const PropertyDefinition &property = record.properties[i];
    // One type serves both sides: it is the result of the getter and the assigned value of the
    // setter.
    const Channel type = test::ChannelOf(property.type);
    // The host passes the record's param after the instance.
    const std::vector<Channel> param{Channel::Integer};
    members.push_back({record.name, property.name, Side::Read, property.getter, param, type, {}});
    // A read-only property such as "selectedTag" yields one entry. A settable one such as "tag"
    // yields two, Read with an Integer result and Write with an assigned Integer.
    if (property.setter != nullptr) {
      members.push_back(
          {record.name, property.name, Side::Write, property.setter, param, {}, type});
    }
  }
  for (Count i = 0; i < record.methodCount; ++i) {
    const MethodDefinition &method = record.methods[i];
    // The parser splits the text, so "selectSegmentWithTag(Tag as integer) as Boolean" is stored
    // under the bare name that the table uses, with one Integer parameter and a Boolean result.
    const test::Declaration declaration = test::ParseDeclaration(method.declaration);
    // The comparison is on the parsed name, so "Constructor(Handle as Integer)" and the other
    // overloads are skipped too. "Destructor" stays in the list and is called like any other
    // method.
    if (declaration.name == "Constructor") continue;
    members.push_back({record.name,
                       declaration.name,
                       Side::Read,
                       method.function,
                       declaration.parameters,
                       declaration.result,
                       {}});
    if (method.setterFunction != nullptr) {
      // The setter takes its value in the channel of the declared result. Without a result, the
      // assigned channel would stay empty and the setter would be called with no value to assign.
      EXPECT_TRUE(declaration.result.has_value()) << "an accessor pair has a result type";
      members.push_back({record.name,
                         declaration.name,
                         Side::Write,
                         method.setterFunction,
                         declaration.parameters,
                         {},
                         declaration.result});
    }
  }
  return members;
}

std::vector<Member> AllMembers() {
  std::vector<Member> all;
  for (const ClassDefinition *record :
       {&NSControlZRKClass, &NSPathControlZRKClass, &NSPathComponentCellZRKClass,
        &NSSegmentedControlZRKClass}) {
    // The loop keeps the returned vector alive until it ends, so its members can be moved out
    // instead of copied.
    for (Member &member : MembersOf(*record)) all.push_back(std::move(member));
  }
  return all;
}

const TraceRow *TraceOf(const Member &member) {
  // The strings compare by text and the first matching row wins. The pointer returned refers to
  // the static table, so its address can stand for the row. A second row with the same key would
  // never be returned, and the closing loop of the switch-on test would report it.
  for (const TraceRow &row : kTraces) {
    if (member.className == row.className && member.name == row.member && member.side == row.side) {
      return &row;
    }
  }
  return nullptr;
}

class CatalogMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch-off test never sets the switch itself; it relies on this reset to undo what an
    // earlier test turned on. Messages are cleared last, so each test begins with an empty list.
    ResetPluginStateForTesting();
    host::ListenToDebugChannel();
    host::ClearDebugMessages();
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // Calls the member and checks its answer; the lines are left to read.
  static void CallAndExpectNeutral(const Member &member, void *instance) {
    const std::optional<test::Value> answer = test::CallMember(
        member.function, instance, member.parameters, member.result, member.assigned);
    // In a static helper this assertion ends only the helper, so the caller's loop goes on to the
    // next member. It also catches a failed call to a function, which gives no answer where a
    // result is due, and a Sub that gives one.
    ASSERT_EQ(answer.has_value(), member.result.has_value());
    if (answer) {
      // IsZero looks only at the field that the answer's own channel names. The channel is
      // therefore compared as well, or a zero of another type would pass.
      EXPECT_EQ(answer->channel, *member.result);
      EXPECT_TRUE(answer->IsZero()) << "not the zero of its type";
    }
  }

  // Its address serves as the instance, and it is the pointer expected in the lines that print
  // one.
  int instance_ = 0;
};

std::string Describe(const Member &member) {
  return member.className + "." + member.name + (member.side == Side::Write ? " (assign)" : "");
}

TEST_F(CatalogMembers, SwitchOffGivesZeroAndNoLine) {
  for (const Member &member : AllMembers()) {
    SCOPED_TRACE(Describe(member));
    // Cleared before each call, so that a line is charged to the member that wrote it and not to a
    // later one.
    host::ClearDebugMessages();
    CallAndExpectNeutral(member, &instance_);
    EXPECT_TRUE(host::DebugMessages().empty());
  }
}

TEST_F(CatalogMembers, SwitchOnWritesEachMembersOwnLine) {
  SetDebugging(1);
  // Collects the table rows that some member matched, for the check in the other direction below.
  std::set<const TraceRow *> seen;
  for (const Member &member : AllMembers()) {
    SCOPED_TRACE(Describe(member));
    host::ClearDebugMessages();
    CallAndExpectNeutral(member, &instance_);
    // Stays empty for a member without a row. Comparing whole lists then covers a missing line, a
    // wrong text and an extra line in one step.
    std::vector<std::string> expected;
    if (const TraceRow *row = TraceOf(member)) {
      seen.insert(row);
      expected.push_back(row->withInstance ? test::PointerLine(row->text, &instance_)
                                           : std::string("ZRK Debug: ") + row->text);
    }
    EXPECT_EQ(host::DebugMessages(), expected);
  }
  // The loop above goes from members to rows and cannot notice a row that no member matches, for
  // example one with a misspelt name. Such a row is absent from the set and counts 0 here.
  for (const TraceRow &row : kTraces) {
    EXPECT_EQ(seen.count(&row), 1U) << "no such member: " << row.className << "." << row.member;
  }
}

TEST_F(CatalogMembers, DebuggingPropertyTurnsTracesOnAndOff) {
  const PropertyDefinition &debugging = *NSControlZRKClass.sharedProperties;
  // A shared property belongs to the class, so these signatures have no instance: the setter takes
  // just the byte and the getter takes nothing.
  const auto set = reinterpret_cast<void (*)(HostBoolean)>(debugging.setter);
  const auto get = reinterpret_cast<HostBoolean (*)()>(debugging.getter);
  const auto actionSelector =
      reinterpret_cast<void *(*)(void *, std::int32_t)>(NSControlZRKClass.properties[16].getter);
  // The index counts from 0, so 16 is the seventeenth property. This stops the test before the
  // getter is called if the order of the record has changed.
  ASSERT_STREQ(NSControlZRKClass.properties[16].name, "ActionSelector");

  set(2);
  EXPECT_EQ(get(), 1) << "any true byte is stored as 1";
  EXPECT_EQ(actionSelector(&instance_, 0), nullptr);
  set(0);
  EXPECT_EQ(get(), 0);
  EXPECT_EQ(actionSelector(&instance_, 0), nullptr);
  // Nothing is cleared between the two getter calls, so the single entry accounts for both. It
  // also shows that setting and reading the switch write no line of their own.
  EXPECT_EQ(host::DebugMessages(), std::vector<std::string>{"ZRK Debug: actionSelector"})
      << "one line while on, none after";
}

}  // namespace
}  // namespace zrk
