// References as the host keeps them: the end of a program from the
// outside in, cycles left as leaks, and the reference a member's result
// carries.  One class whose instances may hold two other instances or
// strings in the two words of their data, locked as a plug-in locks it,
// and unlocked by the destructor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/returned_values.h"

namespace zrk {
struct ClassDefinition;
}  // namespace zrk

namespace zrk::host {
namespace {

struct alignas(8) ClassRecord {
  unsigned char bytes[232] = {};
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
  }
};
ClassRecord linkRecord;

// The instance's two words, where it keeps what it holds.
void **Words(void *instance) {
  std::int64_t offset = 0;
  std::memcpy(&offset, linkRecord.bytes + 32, sizeof offset);  // forSystemUse
  return reinterpret_cast<void **>(static_cast<unsigned char *>(instance) + offset);
}
void *&Held(void *instance) { return Words(instance)[0]; }

void LinkDestructor(void *instance) {
  for (int i = 0; i < 2; ++i) {
    void *held = std::exchange(Words(instance)[i], nullptr);
    if (held == nullptr) continue;
    if (FindHandle(held)->kind == HandleKind::String) {
      ReleaseHandle(held);
    } else {
      UnlockObject(held, "REALUnlockObject");
    }
  }
}

class References : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    linkRecord = ClassRecord{};
    linkRecord.Put<std::int32_t>(0, 13);
    linkRecord.Put(8, "LinkZRK");
    linkRecord.Put<std::int64_t>(24, 16);
    linkRecord.Put(48, &LinkDestructor);
    using Register = void (*)(ClassDefinition *);
    reinterpret_cast<Register>(HostResolver()("PluginRegisterClass"))(
        reinterpret_cast<ClassDefinition *>(linkRecord.bytes));
  }
  void TearDown() override { Reset(); }

  // Instances #1 to #n.
  std::vector<void *> Make(int n) {
    std::vector<void *> made;
    made.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) made.push_back(NewInstance(FindInstanceClass("LinkZRK")));
    return made;
  }
  // What a plug-in does to keep another instance.
  static void Hold(void *holder, void *held) {
    LockObject(held, "REALLockObject");
    Words(holder)[Held(holder) == nullptr ? 0 : 1] = held;
  }
};

std::vector<unsigned> DestroyedOrder() {
  std::vector<unsigned> order;
  for (const DestroyedInstance &d : Destructions()) order.push_back(d.handleId);
  return order;
}

struct EndCase {
  const char *title;
  int instances;
  std::vector<std::pair<int, int>> holds;  // holder, held: 1-based handle ids
  std::vector<unsigned> order;             // destroyed, in order
  std::vector<std::vector<unsigned>> leaks;
};

class ProgramEnds : public References, public testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEnds, FromTheOutsideInWithCyclesLeft) {
  const EndCase &c = GetParam();
  const std::vector<void *> made = Make(c.instances);
  for (const auto &[holder, held] : c.holds) Hold(made[holder - 1], made[held - 1]);
  DestroyLiveInstances();
  EXPECT_EQ(DestroyedOrder(), c.order) << c.title;
  EXPECT_EQ(LeakedInstances(), c.leaks) << c.title;
  EXPECT_TRUE(Faults().empty()) << c.title << ": " << (Faults().empty() ? "" : Faults()[0]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Holds, ProgramEnds, testing::Values(
    //      title                              n  holds                     order       leaks
    EndCase{"none held: the newest first",     3, {},                       {3, 2, 1},  {}},
    EndCase{"a holder before what it holds",   3, {{1, 3}},                 {2, 1, 3},  {}},
    EndCase{"a chain from its head",           3, {{1, 2}, {2, 3}},         {1, 2, 3},  {}},
    EndCase{"a cycle is left, one line",       3, {{1, 2}, {2, 1}},         {3},        {{1, 2}}},
    EndCase{"what a cycle holds stays with it", 3, {{1, 2}, {2, 1}, {2, 3}}, {},        {{1, 2, 3}}},
    EndCase{"two cycles, two groups",          4, {{1, 3}, {3, 1}, {2, 4}, {4, 2}}, {}, {{1, 3}, {2, 4}}}));
// clang-format on

// What a member returned, and who else keeps it, when the host gives its
// reference back.
struct ResultCase {
  const char *title;
  bool string;          // a string; else an instance
  bool lockedByGetter;  // the getter added the reference it owes
  bool keptByInstance;  // #1 keeps it in its data, with a reference of its own
  bool programHolds;
  bool madeInCall;  // only the instance called (#1) is looked at
  int referencesAfter;
  const char *fault;  // null: none
};

class Results : public References, public testing::WithParamInterface<ResultCase> {};

TEST_P(Results, CarryTheReferenceTheHostGivesBack) {
  const ResultCase &c = GetParam();
  void *holder = Make(1)[0];
  void *value =
      c.string ? NewString("kept", std::nullopt) : NewInstance(FindInstanceClass("LinkZRK"));
  if (c.keptByInstance) Held(holder) = value;  // the reference made with it
  if (c.lockedByGetter) {
    if (c.string) {
      reinterpret_cast<void (*)(void *)>(HostResolver()("REALLockString"))(value);
    } else {
      LockObject(value, "REALLockObject");
    }
  }
  GiveBackResult(value, {.member = "LinkZRK \"Value() As T\"",
                         .target = holder,
                         .programHolds = c.programHolds,
                         .madeInCall = c.madeInCall});
  EXPECT_EQ(FindHandle(value)->references, c.referencesAfter) << c.title;
  if (c.fault == nullptr) {
    EXPECT_TRUE(Faults().empty()) << c.title << ": " << Faults()[0];
  } else {
    ASSERT_EQ(Faults().size(), 1U) << c.title;
    EXPECT_EQ(Faults()[0], c.fault) << c.title;
  }
}

constexpr const char *kUnlockedKept =
    "LinkZRK \"Value() As T\" returned #2 without the reference it owes: the host's release of the "
    "result freed it while #1 LinkZRK still holds it";
constexpr const char *kUnlockedHeldByProgram =
    "LinkZRK \"Value() As T\" returned #2 without the reference it owes: the host's release of the "
    "result freed it while the program still holds it";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Results, testing::Values(
    //         title                                   string locked kept   program call  after fault
    ResultCase{"a new string kept nowhere is freed",   true,  false, false, false,  true,  0, nullptr},
    ResultCase{"a kept string locked first stays",     true,  true,  true,  false,  false, 1, nullptr},
    ResultCase{"a kept string not locked is freed",    true,  false, true,  false,  false, 0, kUnlockedKept},
    ResultCase{"one just made, kept, not locked",      true,  false, true,  false,  true,  0, kUnlockedKept},
    ResultCase{"a new instance kept nowhere goes",     false, false, false, false,  true,  0, nullptr},
    ResultCase{"a kept instance locked first stays",   false, true,  true,  false,  false, 1, nullptr},
    ResultCase{"a kept instance not locked goes",      false, false, true,  false,  false, 0, kUnlockedKept},
    ResultCase{"the program's own, not locked, goes",  false, false, false, true,   false, 0, kUnlockedHeldByProgram},
    ResultCase{"the program's own, locked, stays",     false, true,  false, true,   false, 1, nullptr}));
// clang-format on

TEST_F(References, AResultAlreadyReleasedIsAFaultAndLaterMisusesNameTheMember) {
  void *never = NewString("never a result", std::nullopt);
  ReleaseHandle(never);
  GiveBackResult(never, {.member = "LinkZRK \"First() As String\""});
  void *value = NewString("gone", std::nullopt);
  GiveBackResult(value, {.member = "LinkZRK \"Value() As String\""});
  ReleaseHandle(value);
  GiveBackResult(value, {.member = "LinkZRK \"Again() As String\""});
  const std::string freedBy =
      "; the host gave back the reference of LinkZRK \"Value() As String\"'s result";
  EXPECT_EQ(Faults(),
            (std::vector<std::string>{
                "LinkZRK \"First() As String\" returned #1, already released: a result "
                "must carry a reference of its own",
                "ReleaseHandle of #2, already released" + freedBy,
                "LinkZRK \"Again() As String\" returned #2, already released" + freedBy}));
}

}  // namespace
}  // namespace zrk::host
