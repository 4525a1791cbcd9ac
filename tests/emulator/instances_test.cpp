// The host's instances: the layout it writes into the records, references
// and the order of constructors and destructors, and standard storage.
// The records are raw bytes at the host's offsets, handed to the
// emulator's own registration entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/program_new.h"
#include "host/lib/instances/standard_storage.h"
#include "host/lib/records/received_members.h"

// The registration entry's record type, by name only: the entry is called
// through a pointer of its own type.
namespace zrk {
struct ClassDefinition;
}  // namespace zrk

namespace zrk::host {
namespace {

constexpr std::size_t kForSystemUse = 32;

struct alignas(8) ClassRecord {
  unsigned char bytes[232] = {};
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
  }
  std::int64_t ForSystemUse() const {
    std::int64_t value = 0;
    std::memcpy(&value, bytes + kForSystemUse, sizeof value);
    return value;
  }
};

// What the constructors and destructors saw, in order.
std::vector<std::string> &Seen() {
  static std::vector<std::string> seen;
  return seen;
}
// The first word of each class's block, as the plug-in finds it.
std::int64_t BlockWord(void *instance, const ClassRecord &record) {
  std::int64_t word = 0;
  std::memcpy(&word, static_cast<unsigned char *>(instance) + record.ForSystemUse(), sizeof word);
  return word;
}

ClassRecord baseRecord;
ClassRecord subRecord;
void BaseConstructor(void *instance) {
  Seen().push_back("Base() block " + std::to_string(BlockWord(instance, baseRecord)));
  const std::int64_t mark = 11;
  std::memcpy(static_cast<unsigned char *>(instance) + baseRecord.ForSystemUse(), &mark, 8);
}
void SubConstructor(void *instance) {
  Seen().push_back("Sub() base block " + std::to_string(BlockWord(instance, baseRecord)));
}
void BaseDestructor(void * /*instance*/) { Seen().push_back("~Base"); }
void SubDestructor(void * /*instance*/) { Seen().push_back("~Sub"); }

void Fill(ClassRecord &record, const char *name, const char *super, std::int64_t dataSize,
          void (*constructor)(void *), void (*destructor)(void *)) {
  record = ClassRecord{};
  record.Put<std::int32_t>(0, 13);
  record.Put(8, name);
  record.Put(16, super);
  record.Put(24, dataSize);
  record.Put(40, constructor);
  record.Put(48, destructor);
}

void RegisterClass(ClassRecord &record) {
  using Register = void (*)(ClassDefinition *);
  reinterpret_cast<Register>(HostResolver()("PluginRegisterClass"))(
      reinterpret_cast<ClassDefinition *>(record.bytes));
}

class Instances : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Seen().clear();
    Fill(baseRecord, "BaseZRK", nullptr, 20, BaseConstructor, BaseDestructor);
    Fill(subRecord, "SubZRK", "BaseZRK", 8, SubConstructor, SubDestructor);
  }
  void TearDown() override { Reset(); }
};

TEST_F(Instances, EachBlockFollowsItsSuperClassesOnceTheLineageIsKnown) {
  ClassRecord hosted;
  Fill(hosted, "HostedZRK", "Database", 4, nullptr, nullptr);
  ClassRecord control;
  Fill(control, "ButtonZRK", "SegmentedControl", 4, nullptr, nullptr);

  RegisterClass(subRecord);  // before its super-class
  EXPECT_EQ(subRecord.ForSystemUse(), 0) << "laid out before its lineage is known";
  RegisterClass(baseRecord);
  RegisterClass(hosted);
  RegisterClass(control);

  // header 32; BaseZRK 32..52; SubZRK from 64 (blocks start on 16 bytes).
  EXPECT_EQ(baseRecord.ForSystemUse(), 32);
  EXPECT_EQ(subRecord.ForSystemUse(), 64);
  // Database is a host class with a block of its own before HostedZRK's;
  // SegmentedControl has two host super-classes, each with a block.
  EXPECT_EQ(hosted.ForSystemUse(), 64);
  EXPECT_EQ(control.ForSystemUse(), 128);
  const ClassRef sub = FindInstanceClass("subzrk");
  ASSERT_NE(sub, nullptr);
  std::vector<std::string> lineage;
  for (const ClassRef c : LineageOf(sub)) lineage.push_back(ClassName(c));
  EXPECT_EQ(lineage, (std::vector<std::string>{"SubZRK", "BaseZRK"}));
  EXPECT_TRUE(IsKindOf(sub, FindInstanceClass("BaseZRK")));
  EXPECT_FALSE(IsKindOf(FindInstanceClass("BaseZRK"), sub));
  EXPECT_EQ(InstanceClassOfRecord(subRecord.bytes), sub);
  EXPECT_EQ(FindInstanceClass("NoSuchClassZRK"), nullptr);
}

TEST_F(Instances, ASuperClassNoPlugInDeclaredIsTheHostsOnceStartUpIsOver) {
  ClassRecord orphan;
  Fill(orphan, "OrphanZRK", "OtherPluginViewZRK", 8, nullptr, nullptr);
  RegisterClass(orphan);
  EXPECT_EQ(orphan.ForSystemUse(), 0);
  RunPluginMain(nullptr);  // the start-up ends
  EXPECT_EQ(orphan.ForSystemUse(), 64);
  EXPECT_TRUE(IsKindOf(FindInstanceClass("OrphanZRK"), FindInstanceClass("OtherPluginViewZRK")));
}

TEST_F(Instances, ConstructorsOutermostFirstDestructorsInnermostFirstAtTheLastRelease) {
  RegisterClass(baseRecord);
  RegisterClass(subRecord);
  void *sub = NewInstance(FindInstanceClass("SubZRK"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(ClassOfInstance(sub), FindInstanceClass("SubZRK"));
  EXPECT_TRUE(InstanceIsA(sub, FindInstanceClass("BaseZRK")));
  // The blocks were zero before the base constructor ran; the sub-class's
  // constructor sees what the base wrote.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"Base() block 0", "Sub() base block 11"}));

  LockObject(sub, "REALLockObject");
  UnlockObject(sub, "REALUnlockObject");
  EXPECT_EQ(Seen().size(), 2U) << "one reference is left";
  UnlockObject(sub, "REALUnlockObject");
  EXPECT_EQ(Seen(),
            (std::vector<std::string>{"Base() block 0", "Sub() base block 11", "~Sub", "~Base"}));
  ASSERT_EQ(Destructions().size(), 1U);
  EXPECT_EQ(Destructions()[0].destructors, (std::vector<std::string>{"SubZRK", "BaseZRK"}));

  UnlockObject(sub, "REALUnlockObject");
  LockObject(sub, "REALLockObject");
  EXPECT_EQ(Faults(), (std::vector<std::string>{"REALUnlockObject of #1, already released",
                                                "REALLockObject of #1, already released"}));
  EXPECT_EQ(Seen().size(), 4U) << "destructors run once";
}

TEST_F(Instances, TheEndOfAProgramDestroysEveryLiveInstanceNewestFirst) {
  RegisterClass(baseRecord);
  RegisterClass(subRecord);
  NewInstance(FindInstanceClass("BaseZRK"));
  void *second = NewInstance(FindInstanceClass("SubZRK"));
  LockObject(second, "REALLockObject");
  Seen().clear();
  DestroyLiveInstances();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"~Sub", "~Base", "~Base"}));
  EXPECT_EQ(LiveHandleCount(), 0U);
  EXPECT_TRUE(Faults().empty());
}

TEST_F(Instances, AnInstanceMadeWhileTheProgramEndsIsStillTheNewest) {
  RegisterClass(baseRecord);
  const ClassRef base = FindInstanceClass("BaseZRK");
  for (int i = 0; i < 3; ++i) NewInstance(base);   // #1 to #3
  void *string = NewString("s", encoding::kUTF8);  // #4, no instance
  ASSERT_TRUE(DestroyOutermostLiveInstance());
  NewInstance(base);  // #5, after the end began
  ReleaseHandle(string);
  DestroyLiveInstances();
  std::vector<unsigned> order;
  for (const DestroyedInstance &d : Destructions()) order.push_back(d.handleId);
  EXPECT_EQ(order, (std::vector<unsigned>{3, 5, 2, 1}));
  EXPECT_FALSE(DestroyOutermostLiveInstance());
  EXPECT_EQ(DestructionsSince(2).size(), 2U);
  EXPECT_EQ(DestructionsSince(2).front().handleId, 2U);
  EXPECT_TRUE(DestructionsSince(4).empty());
  EXPECT_TRUE(HandlesBalanced());
}

// Super-classes that lead back to a class: the record that would close
// the cycle is received but refused, with one fault naming the cycle, and
// every class the host took makes, tests and destroys instances without
// looping.
struct CycleCase {
  const char *title;
  std::vector<std::pair<const char *, const char *>> classes;  // name, super, in order
  std::vector<std::string> faults;
  std::vector<std::string> taken;  // the classes that make instances
};

class SuperClassCycles : public Instances, public testing::WithParamInterface<CycleCase> {};

void CountingConstructor(void * /*instance*/) { Seen().push_back("constructor"); }
void CountingDestructor(void * /*instance*/) { Seen().push_back("destructor"); }

TEST_P(SuperClassCycles, AreRefusedAndNothingLoops) {
  const CycleCase &c = GetParam();
  std::vector<ClassRecord> records(c.classes.size());
  for (std::size_t i = 0; i < c.classes.size(); ++i) {
    Fill(records[i], c.classes[i].first, c.classes[i].second, 8, CountingConstructor,
         CountingDestructor);
    RegisterClass(records[i]);
  }
  RunPluginMain(nullptr);
  EXPECT_EQ(Faults(), c.faults);
  EXPECT_EQ(Registrations().size(), c.classes.size()) << "every record is received";
  std::vector<std::string> received;
  const ReceivedMembers members = ReadReceivedMembers(Registrations());
  for (const ReceivedClass &r : members.classes) {
    if (!IsRefusedClassRecord(r.record)) {
      received.push_back(r.name);
      continue;
    }
    const Creation made = CreateInstance(r, nullptr, {});
    EXPECT_EQ(made.instance, nullptr);
    EXPECT_EQ(made.outcome.Error(),
              "the host refused the class " + r.name + ": its super-classes form a cycle");
  }
  EXPECT_EQ(received, c.taken);

  const auto isa =
      reinterpret_cast<unsigned char (*)(void *, void *)>(HostResolver()("RuntimeObjectIsa"));
  const auto classRef =
      reinterpret_cast<void *(*)(const char *)>(HostResolver()("pluginObjectType"));
  for (const std::string &name : received) {
    Seen().clear();
    const ClassRef type = FindInstanceClass(name);
    ASSERT_TRUE(IsReceivedClass(type)) << name;
    const std::size_t depth = LineageOf(type).size();
    EXPECT_LE(depth, c.classes.size() + 1) << name;
    void *instance = NewInstance(type);
    EXPECT_EQ(isa(instance, classRef(name.c_str())), 1) << name;
    EXPECT_EQ(isa(instance, classRef("RuntimeException")), 0) << name;
    UnlockObject(instance, "REALUnlockObject");
    // Each received class of the lineage once; a refused one is a host class.
    const auto ran =
        static_cast<std::size_t>(std::count(Seen().begin(), Seen().end(), "constructor"));
    EXPECT_EQ(ran,
              static_cast<std::size_t>(std::count(Seen().begin(), Seen().end(), "destructor")));
    EXPECT_LE(ran, depth) << name;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lineages, SuperClassCycles, testing::Values(
    CycleCase{"two",
              {{"CycleAZRK", "CycleBZRK"}, {"CycleBZRK", "CycleAZRK"}, {"HeirZRK", "cycleazrk"}},
              {"PluginRegisterClass of CycleBZRK refused: its super-classes form a cycle, "
               "CycleBZRK Inherits CycleAZRK Inherits CycleBZRK"},
              {"CycleAZRK", "HeirZRK"}},
    CycleCase{"itself",
              {{"SelfZRK", "selfZRK"}},
              {"PluginRegisterClass of SelfZRK refused: its super-classes form a cycle, "
               "SelfZRK Inherits selfZRK"},
              {}},
    CycleCase{"three",
              {{"AZRK", "BZRK"}, {"BZRK", "CZRK"}, {"CZRK", "AZRK"}, {"DZRK", "CZRK"}},
              {"PluginRegisterClass of CZRK refused: its super-classes form a cycle, "
               "CZRK Inherits AZRK Inherits BZRK Inherits CZRK"},
              {"AZRK", "BZRK", "DZRK"}},
    // A name used again finds the first class of that name: no cycle.
    CycleCase{"repeated name",
              {{"XZRK", nullptr}, {"XZRK", "YZRK"}, {"YZRK", "XZRK"}},
              {},
              {"XZRK", "XZRK", "YZRK"}}),
    [](const testing::TestParamInfo<CycleCase> &info) {
      std::string name = info.param.title;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });
// clang-format on

// The stored properties below live in BaseZRK's 20 bytes.
struct StoredCase {
  const char *type;
  std::int64_t param;
  Value written;
  Value read;
  std::size_t bytes;  // how many bytes the write may touch
};

class StoredValues : public Instances, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, AreWrittenAndReadInTheSizeOfTheirType) {
  RegisterClass(baseRecord);
  const ClassRef base = FindInstanceClass("BaseZRK");
  void *instance = NewInstance(base);
  auto *block = static_cast<unsigned char *>(instance) + DataOffsetOf(base);
  std::memset(block, 0xEE, 20);
  const StoredCase &c = GetParam();
  const StoredProperty property{.owner = base, .param = c.param, .type = c.type};

  const Result<void> written = WriteStoredProperty(instance, property, c.written);
  EXPECT_TRUE(written) << written.Error();
  const Result<Value> read = ReadStoredProperty(instance, property);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(*read, c.read);
  for (std::int64_t i = 0; i < 20; ++i) {
    const bool inside = i >= c.param && i < c.param + static_cast<std::int64_t>(c.bytes);
    if (!inside) EXPECT_EQ(block[i], 0xEE) << "byte " << i << " was touched";
  }
}

Value B(unsigned char v) { return Value(std::in_place_index<0>, v); }
Value I(std::int64_t v) { return Value(std::in_place_index<1>, v); }
Value D(double v) { return Value(std::in_place_index<2>, v); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, StoredValues, testing::Values(
    //         type       param  written            read                           bytes
    StoredCase{"Boolean", 3,     B(1),              B(1),                          1},
    StoredCase{"Int8",    1,     I(200),            I(-56),                        1},
    StoredCase{"UInt8",   1,     I(200),            I(200),                        1},
    StoredCase{"Int16",   2,     I(40000),          I(-25536),                     2},
    StoredCase{"UInt16",  2,     I(40000),          I(40000),                      2},
    StoredCase{"Int32",   4,     I(0x80000000),     I(-2147483648LL),              4},
    StoredCase{"UInt32",  4,     I(0x1FFFFFFFF),    I(0xFFFFFFFF),                 4},
    StoredCase{"Color",   12,    I(0x00FF8000),     I(0x00FF8000),                 4},
    StoredCase{"Integer", 8,     I(-7),             I(-7),                         8},
    StoredCase{"Single",  16,    D(0.1),            D(static_cast<double>(0.1F)),  4},
    StoredCase{"Double",  8,     D(-2.5),           D(-2.5),                       8}));
// clang-format on

TEST_F(Instances, StoredStringsAreLockedAndReplacedAndOutliveTheirInstance) {
  Fill(baseRecord, "BaseZRK", nullptr, 16, nullptr, nullptr);
  // One standard-accessor String property at param 8.
  struct alignas(8) {
    unsigned char bytes[96] = {};
  } property;
  const char *name = "Name";
  const char *type = "String";
  const std::uint64_t standard = ~std::uint64_t{0};
  const std::int32_t param = 8;
  std::memcpy(property.bytes + 8, &name, 8);
  std::memcpy(property.bytes + 16, &type, 8);
  std::memcpy(property.bytes + 32, &standard, 8);
  std::memcpy(property.bytes + 40, &standard, 8);
  std::memcpy(property.bytes + 48, &param, 4);
  baseRecord.Put(56, static_cast<void *>(property.bytes));
  baseRecord.Put<std::uint64_t>(64, 1);
  RegisterClass(baseRecord);
  const ClassRef base = FindInstanceClass("BaseZRK");
  void *instance = NewInstance(base);
  const StoredProperty stored{.owner = base, .param = 8, .type = "String"};

  void *first = NewString("first", encoding::kUTF8);
  void *second = NewString("second", encoding::kUTF8);
  EXPECT_TRUE(WriteStoredProperty(instance, stored, Value(std::in_place_index<3>, first)));
  EXPECT_EQ(FindHandle(first)->references, 2);
  EXPECT_EQ(StoredReferences(FindHandle(first)->id), 1);
  EXPECT_TRUE(WriteStoredProperty(instance, stored, Value(std::in_place_index<3>, second)));
  EXPECT_EQ(FindHandle(first)->references, 1) << "the replaced string is unlocked";
  ReleaseHandle(first);
  ReleaseHandle(second);
  EXPECT_EQ(FindHandle(second)->references, 1) << "held by the property";

  EXPECT_EQ(WriteStoredProperty(instance, stored, Value(std::in_place_index<3>, instance)).Error(),
            "the value is no live string");
  const StoredProperty outside{.owner = base, .param = 12, .type = "String"};
  EXPECT_EQ(ReadStoredProperty(instance, outside).Error(),
            "its param 12 and size 8 lie outside the 16 bytes of BaseZRK's data");

  ReleaseHandle(instance);
  EXPECT_EQ(FindHandle(second)->references, 1) << "unlocking it is the destructor's work";
  ReleaseHandle(second);
  EXPECT_TRUE(HandlesBalanced());
  EXPECT_EQ(ReadStoredProperty(instance, stored).Error(), "the target is no live instance");
}

}  // namespace
}  // namespace zrk::host
