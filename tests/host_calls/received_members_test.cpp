// The received members: built once when the start-up ends and shared by
// every entry and the runner, rebuilt only when more records arrive.
#include "host/lib/records/received_members.h"

#include <gtest/gtest.h>

#include "core/records.h"
#include "host/lib/emulator.h"
#include "tests/host_calls/probe_fixture.h"

namespace zrk::host {
namespace {

class ReceivedMembersOnce : public ProbePluginTest {};

TEST_F(ReceivedMembersOnce, AreTheSameObjectUntilMoreRecordsArrive) {
  const std::shared_ptr<const ReceivedMembers> first = CurrentReceivedMembers();
  EXPECT_EQ(CurrentReceivedMembers(), first) << "built again without a new record";
  ASSERT_NE(first->FindClass("probezrk"), nullptr) << "names in any letter case";
  EXPECT_EQ(first->FindClass("LateZRK"), nullptr);

  // A record that arrives while the program runs is met by the next ask;
  // whoever holds the earlier members keeps them whole.
  static ClassDefinition late{};  // the host keeps the record
  late.version = kCurrentREALControlVersion;
  late.name = "LateZRK";
  reinterpret_cast<void (*)(ClassDefinition *)>(HostResolver()("PluginRegisterClass"))(&late);
  const std::shared_ptr<const ReceivedMembers> second = CurrentReceivedMembers();
  EXPECT_NE(second, first);
  EXPECT_NE(second->FindClass("latezrk"), nullptr);
  EXPECT_EQ(first->FindClass("LateZRK"), nullptr);
  EXPECT_EQ(second->classes.size(), first->classes.size() + 1);

  Reset();
  EXPECT_TRUE(CurrentReceivedMembers()->classes.empty());
}

TEST_F(ReceivedMembersOnce, NameEveryMemberInAnyLetterCase) {
  const std::shared_ptr<const ReceivedMembers> members = CurrentReceivedMembers();
  const ReceivedClass *probe = members->FindClass("PROBEZRK");
  ASSERT_NE(probe, nullptr);
  const NamedMembers *pick = MembersNamed(probe->names, "pick");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->methods.size(), 4U) << "every overload, in the order received";
  EXPECT_EQ(probe->methods[pick->methods.front()].text, "Pick(n as Integer) as Integer");
  const NamedMembers *count = MembersNamed(probe->names, "COUNT");
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->methods.empty());
  EXPECT_EQ(probe->properties[count->properties.at(0)].name, "Count");
  EXPECT_EQ(MembersNamed(probe->names, "Level"), nullptr) << "a shared member";
  EXPECT_NE(MembersNamed(probe->sharedNames, "level"), nullptr);
  const ReceivedModule *module = members->FindModule("probemodulezrk");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(MembersNamed(module->names, "tint")->methods.size(), 2U);
}

// The thread-safe mark: an attribute by its name in any letter case,
// unless its value says False; a nameless one marks nothing.
TEST(ThreadSafeMark, IsTheAttributeByNameUnlessFalse) {
  struct Case {
    DecodedText name;
    DecodedText value;
    bool marked;
  };
  const Case cases[] = {
      {"ThreadSafe", "", true},
      {"threadsafe", std::nullopt, true},
      {"THREADSAFE", "True", true},
      {"ThreadSafe", "false", false},
      {"ThreadSafe", "FALSE", false},
      {"Thread Safe", "", false},
      {std::nullopt, "ThreadSafe", false},
      {"Hidden", "", false},
  };
  for (const Case &c : cases) {
    const DecodedList<DecodedAttribute> one{
        .count = 1, .present = true, .items = {{.name = c.name, .value = c.value}}};
    EXPECT_EQ(MarkedThreadSafe(one), c.marked)
        << c.name.value_or("(none)") << " = " << c.value.value_or("(none)");
  }
  // Among other attributes, and none at all.
  const DecodedList<DecodedAttribute> several{
      .count = 2,
      .present = true,
      .items = {{.name = "Hidden", .value = ""}, {.name = "threadSafe", .value = ""}}};
  EXPECT_TRUE(MarkedThreadSafe(several));
  EXPECT_FALSE(MarkedThreadSafe({}));
}

}  // namespace
}  // namespace zrk::host
