// Interface records, a class's interface list, a module's namespace and
// the host's interface check.  Records whose version ends them early are
// allocated at exactly that length, so that a read past it is a fault
// under the sanitizers.
#include "host/lib/records/interface_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "host/lib/records/interface_check.h"
#include "host/lib/records/module_namespace.h"

namespace zrk::host {
namespace {

// A record of `size` bytes on the heap, nothing beyond it.
struct Bytes {
  explicit Bytes(std::size_t size) : data(std::make_unique<unsigned char[]>(size)) {
    std::memset(data.get(), 0, size);
  }
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(data.get() + offset, &value, sizeof value);
  }
  void PutPointer(std::size_t offset, const void *pointer) {
    Put(offset, reinterpret_cast<std::uintptr_t>(pointer));
  }
  const void *get() const { return data.get(); }
  std::unique_ptr<unsigned char[]> data;
};

struct InterfaceCase {
  std::int32_t version;
  std::size_t length;  // of the record at that version
  bool hasAttributes;
};

class InterfaceVersion : public testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceVersion, ReadsTheFieldsItsVersionHas) {
  const InterfaceCase &c = GetParam();
  Bytes method(48);
  method.PutPointer(16, "Area() As Double");
  Bytes attribute(16);
  attribute.PutPointer(0, "Hidden");
  Bytes record(c.length);
  record.Put<std::int32_t>(0, c.version);
  record.PutPointer(8, "ShapeIF");
  record.PutPointer(16, method.get());
  record.Put<std::uint64_t>(24, 1);
  if (c.length > 32) {
    record.PutPointer(32, attribute.get());
    record.Put<std::uint64_t>(40, 1);
  }
  const DecodedInterface decoded = DecodeInterface(record.get());
  EXPECT_EQ(decoded.version, c.version);
  EXPECT_EQ(decoded.name, "ShapeIF");
  ASSERT_EQ(decoded.methods.items.size(), 1U);
  EXPECT_EQ(decoded.methods.items[0].declaration, "Area() As Double");
  ASSERT_EQ(decoded.attributes.has_value(), c.hasAttributes);
  if (c.hasAttributes) {
    ASSERT_EQ(decoded.attributes->items.size(), 1U);
    EXPECT_EQ(decoded.attributes->items[0].name, "Hidden");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, InterfaceVersion,
                         testing::Values(
                             // version  length  attributes
                             InterfaceCase{10, 32, false}, InterfaceCase{11, 48, true},
                             InterfaceCase{13, 48, true}));

TEST(InterfaceNames, SplitAtCommasWithoutBlanksOrEmptyNames) {
  const struct {
    const char *list;
    std::vector<std::string> names;
  } cases[] = {
      {"ShapeIF", {"ShapeIF"}},
      {"ShapeIF, SolidIF", {"ShapeIF", "SolidIF"}},
      {" ShapeIF ,,\tSolidIF ", {"ShapeIF", "SolidIF"}},
      {"", {}},
      {" , ", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(InterfaceNames(c.list), c.names) << c.list;
}

// ---- a module's namespace ----

// A module record of `version`, as long as that version makes it.
Bytes ModuleRecord(std::int32_t version, const char *name) {
  Bytes record(version >= 13 ? 192 : version >= 11 ? 128 : 112);
  record.Put<std::int32_t>(0, version);
  record.PutPointer(8, name);
  return record;
}

TEST(ModuleNamespace, BeforeVersion13NothingIsRead) {
  Bytes record = ModuleRecord(12, "OldIF");
  const NamespaceWalk walk = WalkNamespace(record.get(), "OldIF");
  EXPECT_TRUE(walk.classes.empty() && walk.interfaces.empty() && walk.modules.empty());
  EXPECT_TRUE(walk.problems.empty());
}

TEST(ModuleNamespace, MembersByTheirNamesInTheNamespace) {
  Bytes widget(232);
  widget.PutPointer(8, "Widget");
  Bytes gadget(232);
  gadget.PutPointer(8, "Gadget");
  const void *outerClasses[] = {widget.get()};
  const void *innerClasses[] = {gadget.get()};
  Bytes interfaces(96);  // two records in a row, not pointers
  interfaces.PutPointer(8, "Sized");
  interfaces.PutPointer(48 + 8, "Named");

  Bytes inner = ModuleRecord(13, "InnerIF");
  inner.PutPointer(128, innerClasses);
  inner.Put<std::uint64_t>(136, 1);
  Bytes old = ModuleRecord(10, "OldIF");  // its namespace is not its version's
  const void *innerModules[] = {inner.get(), old.get()};
  Bytes dial(232);  // a control record: its name where a class record has it
  dial.PutPointer(8, "Dial");
  const void *controls[] = {dial.get()};

  Bytes outer = ModuleRecord(13, "OuterIF");
  outer.PutPointer(128, outerClasses);
  outer.Put<std::uint64_t>(136, 1);
  outer.PutPointer(144, interfaces.get());
  outer.Put<std::uint64_t>(152, 2);
  outer.PutPointer(160, innerModules);
  outer.Put<std::uint64_t>(168, 2);
  outer.PutPointer(176, controls);
  outer.Put<std::uint64_t>(184, 1);

  const NamespaceWalk walk = WalkNamespace(outer.get(), "OuterIF");
  ASSERT_EQ(walk.classes.size(), 2U);
  EXPECT_EQ(walk.classes[0].qualifiedName, "OuterIF.Widget");
  EXPECT_EQ(walk.classes[1].qualifiedName, "OuterIF.InnerIF.Gadget");
  EXPECT_EQ(walk.classes[1].record, gadget.get());
  ASSERT_EQ(walk.interfaces.size(), 2U);
  EXPECT_EQ(walk.interfaces[1].qualifiedName, "OuterIF.Named");
  ASSERT_EQ(walk.modules.size(), 2U);
  EXPECT_EQ(walk.modules[0].qualifiedName, "OuterIF.InnerIF");
  EXPECT_EQ(walk.modules[1].qualifiedName, "OuterIF.OldIF");
  ASSERT_EQ(walk.controls.size(), 1U);
  EXPECT_EQ(walk.controls[0].qualifiedName, "OuterIF.Dial");
  EXPECT_TRUE(walk.problems.empty());
}

TEST(ModuleNamespace, NullEntriesAndCyclesAreProblemsNotFaults) {
  Bytes outer = ModuleRecord(13, "LoopIF");
  const void *classes[] = {nullptr};
  const void *modules[] = {outer.get()};
  outer.PutPointer(128, classes);
  outer.Put<std::uint64_t>(136, 1);
  outer.PutPointer(160, modules);
  outer.Put<std::uint64_t>(168, 1);
  const NamespaceWalk walk = WalkNamespace(outer.get(), "LoopIF");
  EXPECT_TRUE(walk.classes.empty());
  EXPECT_EQ(walk.problems,
            (std::vector<std::string>{"module LoopIF lists a null class record",
                                      "module LoopIF.LoopIF holds itself in its namespace"}));
}

// ---- the host's check ----

Registration ClassNamed(const char *name, const char *super, const char *interfaces,
                        const std::vector<const char *> &methods) {
  Registration r;
  r.kind = RecordKind::Class;
  r.decodedClass.name = name;
  if (super != nullptr) r.decodedClass.superName = super;
  if (interfaces != nullptr) r.decodedClass.interfaces = interfaces;
  for (const char *m : methods) {
    r.decodedClass.methods.items.push_back(DecodedMethod{.declaration = m});
  }
  return r;
}

TEST(InterfaceCheck, EachNamedInterfaceKnownAndItsMethodsPresent) {
  ReceivedInterface shape;
  shape.decoded.name = "ShapeIF";
  shape.decoded.methods.items = {DecodedMethod{.declaration = "Area(scale As Double) As Double"}};
  const std::vector<ReceivedInterface> interfaces{shape};
  const struct {
    std::vector<Registration> classes;
    std::vector<std::string> findings;
  } cases[] = {
      // the method itself, its parameter named otherwise and in another case
      {{ClassNamed("A", nullptr, "shapeif", {"area(by as double) as double"})}, {}},
      // from a received super-class
      {{ClassNamed("Base", nullptr, nullptr, {"Area(s As Double) As Double"}),
        ClassNamed("B", "Base", "ShapeIF", {})},
       {}},
      // another parameter type, another result, none
      {{ClassNamed("C", nullptr, "ShapeIF", {"Area(s As Integer) As Double"})},
       {"class C: lacks ShapeIF's method Area(scale As Double) As Double"}},
      {{ClassNamed("D", nullptr, "ShapeIF", {"Area(s As Double)"})},
       {"class D: lacks ShapeIF's method Area(scale As Double) As Double"}},
      {{ClassNamed("E", nullptr, "SolidIF", {})},
       {"class E: implements SolidIF, an interface the host does not know"}},
      // a super-class cycle ends the walk
      {{ClassNamed("F", "G", "ShapeIF", {}), ClassNamed("G", "F", nullptr, {})},
       {"class F: lacks ShapeIF's method Area(scale As Double) As Double"}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(InterfaceFindings(c.classes, interfaces), c.findings)
        << *c.classes.back().decodedClass.name;
  }
}

}  // namespace
}  // namespace zrk::host
