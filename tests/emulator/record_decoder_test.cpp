// Decoding reads each field at its own byte offset.  The records here are
// raw bytes with a distinct value at every offset, so that a field read
// from a neighbour's place shows up as a wrong value.
#include "host/lib/records/record_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace zrk::host {
namespace {

template <std::size_t Size>
struct alignas(8) Raw {
  unsigned char bytes[Size] = {};
  template <typename T>
  void Put(std::size_t offset, T value) {
    static_assert(sizeof(T) <= Size);
    std::memcpy(bytes + offset, &value, sizeof value);
  }
  void PutPointer(std::size_t offset, const void *pointer) {
    Put(offset, reinterpret_cast<std::uintptr_t>(pointer));
  }
};

// One attribute, shared by the members below.
struct Attributes {
  Raw<32> two;  // two attributes of 16 bytes
  Attributes() {
    two.PutPointer(0, "Hidden");
    two.PutPointer(8, "");
    two.PutPointer(16, "Name");
    two.PutPointer(24, nullptr);
  }
};

TEST(RecordDecoderTest, ClassFieldsAndMembersAtTheirOffsets) {
  Attributes attributes;

  Raw<2 * 96> properties;
  properties.PutPointer(0, "group");
  properties.PutPointer(8, "caption");
  properties.PutPointer(16, "String");
  properties.Put<std::uint32_t>(24, 0x202);
  properties.Put<std::uint32_t>(28, 0xDEAD);
  properties.Put<std::uint64_t>(32, ~std::uint64_t{0});  // standard getter
  properties.Put<std::uint64_t>(40, 0xFFFFFFFF);         // low half only: a function
  properties.Put<std::int64_t>(48, -8);
  properties.PutPointer(56, "editor");
  properties.Put<std::uint64_t>(64, 3);
  properties.PutPointer(72, "enums");
  properties.Put<std::uint64_t>(80, 2);
  properties.PutPointer(88, attributes.two.bytes);
  properties.PutPointer(96 + 8, "second");  // the stride is 96

  Raw<2 * 48> methods;
  methods.PutPointer(0, "fn");
  methods.PutPointer(16, "reset");
  methods.Put<std::uint32_t>(24, 0x200);
  methods.Put<std::uint32_t>(28, 0x77);
  methods.Put<std::uint64_t>(32, 1);
  methods.PutPointer(40, attributes.two.bytes);
  methods.PutPointer(48 + 8, "setter");
  methods.PutPointer(48 + 16, "title as String");

  Raw<32> events;
  events.PutPointer(0, "Changed(value as integer)");
  events.Put<std::uint32_t>(8, 0x5);
  events.Put<std::uint64_t>(16, 1);
  events.PutPointer(24, attributes.two.bytes);

  Raw<40> constants;
  constants.PutPointer(0, "SizeSmall = 1");
  constants.Put<std::uint64_t>(8, 0x81);
  constants.Put<std::uint64_t>(16, 0x82);
  constants.Put<std::uint64_t>(24, 1);
  constants.PutPointer(32, attributes.two.bytes);

  // Two enumerations of 56 bytes: name, type, flags, fields, attributes.
  const char *fruitFields[] = {"Apple", "Pear = 12"};
  Raw<2 * 56> enums;
  enums.PutPointer(0, "Fruit");
  enums.PutPointer(8, "UInt8");
  enums.Put<std::uint32_t>(16, 0x10);
  enums.Put<std::uint32_t>(20, 0xEEEEEEEE);  // padding
  enums.PutPointer(24, fruitFields);
  enums.Put<std::uint64_t>(32, 2);
  enums.Put<std::uint64_t>(40, 1);
  enums.PutPointer(48, attributes.two.bytes);
  enums.PutPointer(56 + 0, "Empty");
  enums.Put<std::uint32_t>(56 + 16, 0x20);

  Raw<32> delegates;
  delegates.PutPointer(0, "Callback(x as integer)");

  Raw<232> record;
  record.Put<std::int32_t>(0, 13);
  record.Put<std::uint32_t>(4, 0xEEEEEEEE);  // padding
  record.PutPointer(8, "WidgetZRK");
  record.PutPointer(16, "NSViewZRK");
  record.Put<std::int64_t>(24, 48);
  record.Put<std::int64_t>(32, 0x3232);
  record.PutPointer(40, "constructor");
  record.Put<std::uint64_t>(48, 0x4848);
  record.PutPointer(56, properties.bytes);
  record.Put<std::uint64_t>(64, 2);
  record.PutPointer(72, methods.bytes);
  record.Put<std::uint64_t>(80, 2);
  record.PutPointer(88, events.bytes);
  record.Put<std::uint64_t>(96, 1);
  record.PutPointer(104, "instances");
  record.Put<std::uint64_t>(112, 7);
  const char *interfaces = "ShapeZRK, SolidZRK";
  record.PutPointer(120, interfaces);
  record.PutPointer(128, attributes.two.bytes);
  record.Put<std::uint64_t>(136, 1);
  record.PutPointer(144, constants.bytes);
  record.Put<std::uint64_t>(152, 1);
  record.Put<std::uint32_t>(160, 0x40200);
  record.Put<std::uint32_t>(164, 0xEEEEEEEE);
  record.PutPointer(168, properties.bytes + 96);
  record.Put<std::uint64_t>(176, 1);
  record.PutPointer(184, methods.bytes + 48);
  record.Put<std::uint64_t>(192, 1);
  record.PutPointer(200, delegates.bytes);
  record.Put<std::uint64_t>(208, 1);
  record.PutPointer(216, enums.bytes);
  record.Put<std::uint64_t>(224, 2);

  const DecodedClass c = DecodeClass(record.bytes);
  EXPECT_EQ(c.version, 13);
  EXPECT_EQ(c.name, "WidgetZRK");
  EXPECT_EQ(c.superName, "NSViewZRK");
  EXPECT_EQ(c.dataSize, 48);
  EXPECT_EQ(c.forSystemUse, 0x3232);
  EXPECT_TRUE(c.hasConstructor);
  EXPECT_EQ(c.reserved1, 0x4848U);
  EXPECT_EQ(c.reserved2, reinterpret_cast<std::uintptr_t>(interfaces));
  EXPECT_EQ(c.interfaces, "ShapeZRK, SolidZRK");
  EXPECT_EQ(c.flags, 0x40200U);
  EXPECT_EQ(c.eventInstances.count, 7U);
  EXPECT_TRUE(c.eventInstances.present);
  EXPECT_TRUE(c.eventInstances.items.empty());  // never read

  ASSERT_EQ(c.properties.items.size(), 2U);
  const DecodedProperty &p = c.properties.items[0];
  EXPECT_EQ(p.group, "group");
  EXPECT_EQ(p.name, "caption");
  EXPECT_EQ(p.type, "String");
  EXPECT_EQ(p.flags, 0x202U);
  EXPECT_EQ(p.padding, 0xDEADU);
  EXPECT_EQ(p.getter, AccessorKind::Standard);
  EXPECT_EQ(p.setter, AccessorKind::Function);
  EXPECT_EQ(p.offset, -8);
  EXPECT_TRUE(p.hasEditor);
  EXPECT_EQ(p.enums.count, 3U);
  EXPECT_TRUE(p.enums.present);
  ASSERT_EQ(p.attributes.items.size(), 2U);
  EXPECT_EQ(p.attributes.items[0].name, "Hidden");
  EXPECT_EQ(p.attributes.items[0].value, "");  // empty, yet present
  EXPECT_EQ(p.attributes.items[1].name, "Name");
  EXPECT_FALSE(p.attributes.items[1].value.has_value());
  const DecodedProperty &second = c.properties.items[1];
  EXPECT_EQ(second.name, "second");
  EXPECT_FALSE(second.group.has_value());
  EXPECT_EQ(second.getter, AccessorKind::None);

  ASSERT_EQ(c.methods.items.size(), 2U);
  EXPECT_TRUE(c.methods.items[0].hasFunction);
  EXPECT_FALSE(c.methods.items[0].hasSetter);
  EXPECT_EQ(c.methods.items[0].declaration, "reset");
  EXPECT_EQ(c.methods.items[0].flags, 0x200U);
  EXPECT_EQ(c.methods.items[0].padding, 0x77U);
  EXPECT_EQ(c.methods.items[0].attributes.items.size(), 1U);
  EXPECT_FALSE(c.methods.items[1].hasFunction);
  EXPECT_TRUE(c.methods.items[1].hasSetter);
  EXPECT_EQ(c.methods.items[1].declaration, "title as String");

  ASSERT_EQ(c.events.items.size(), 1U);
  EXPECT_EQ(c.events.items[0].declaration, "Changed(value as integer)");
  EXPECT_EQ(c.events.items[0].flags, 0x5U);
  EXPECT_EQ(c.events.items[0].attributes.items.size(), 1U);

  ASSERT_EQ(c.attributes.items.size(), 1U);
  EXPECT_EQ(c.attributes.items[0].name, "Hidden");

  ASSERT_EQ(c.constants.items.size(), 1U);
  EXPECT_EQ(c.constants.items[0].declaration, "SizeSmall = 1");
  EXPECT_EQ(c.constants.items[0].reserved1, 0x81U);
  EXPECT_EQ(c.constants.items[0].reserved2, 0x82U);
  EXPECT_EQ(c.constants.items[0].attributes.items.size(), 1U);

  ASSERT_EQ(c.sharedProperties.items.size(), 1U);
  EXPECT_EQ(c.sharedProperties.items[0].name, "second");
  ASSERT_EQ(c.sharedMethods.items.size(), 1U);
  EXPECT_EQ(c.sharedMethods.items[0].declaration, "title as String");
  ASSERT_TRUE(c.delegates.has_value());
  ASSERT_EQ(c.delegates->items.size(), 1U);
  EXPECT_EQ(c.delegates->items[0].declaration, "Callback(x as integer)");
  ASSERT_TRUE(c.enums.has_value());
  ASSERT_EQ(c.enums->items.size(), 2U);
  const DecodedEnum &fruit = c.enums->items[0];
  EXPECT_EQ(fruit.name, "Fruit");
  EXPECT_EQ(fruit.type, "UInt8");
  EXPECT_EQ(fruit.flags, 0x10U);
  EXPECT_EQ(fruit.fields.items, (std::vector<DecodedText>{"Apple", "Pear = 12"}));
  EXPECT_EQ(fruit.attributes.items.size(), 1U);
  const DecodedEnum &empty = c.enums->items[1];
  EXPECT_EQ(empty.name, "Empty");
  EXPECT_FALSE(empty.type.has_value());
  EXPECT_EQ(empty.flags, 0x20U);
  EXPECT_EQ(empty.fields.count, 0U);
  EXPECT_FALSE(empty.fields.present);
}

TEST(RecordDecoderTest, ModuleFieldsAtTheirOffsets) {
  Attributes attributes;
  Raw<48> methods;
  methods.PutPointer(16, "Twice(extends ref as Control) as integer");
  methods.Put<std::uint32_t>(24, 0x10);
  Raw<40> constants;
  constants.PutPointer(0, "Limit = 3");
  Raw<96> properties;
  properties.PutPointer(8, "Debugging");
  Raw<56> enums;
  enums.Put<std::uint32_t>(16, 0x40);
  Raw<32> delegates;
  delegates.PutPointer(0, "Callback()");
  // Two structures of 48 bytes: name, flags, fields, attributes; the
  // second lists a field and no array.
  const char *pointFields[] = {"X As Int32", nullptr, "Title As String * 8"};
  Raw<2 * 48> structures;
  structures.PutPointer(0, "Point");
  structures.Put<std::uint32_t>(8, 0x3);
  structures.Put<std::uint32_t>(12, 0xEEEEEEEE);  // padding
  structures.PutPointer(16, pointFields);
  structures.Put<std::uint64_t>(24, 3);
  structures.Put<std::uint64_t>(32, 2);
  structures.PutPointer(40, attributes.two.bytes);
  structures.PutPointer(48 + 0, "Broken");
  structures.Put<std::uint64_t>(48 + 24, 5);

  Raw<216> record;
  record.Put<std::int32_t>(0, 15);
  record.PutPointer(8, "WidgetModule");
  record.PutPointer(16, methods.bytes);
  record.Put<std::uint64_t>(24, 1);
  record.PutPointer(32, constants.bytes);
  record.Put<std::uint64_t>(40, 1);
  record.PutPointer(48, properties.bytes);
  record.Put<std::uint64_t>(56, 1);
  record.PutPointer(64, structures.bytes);
  record.Put<std::uint64_t>(72, 2);
  record.PutPointer(80, enums.bytes);
  record.Put<std::uint64_t>(88, 1);
  record.PutPointer(96, attributes.two.bytes);
  record.Put<std::uint64_t>(104, 2);
  record.PutPointer(112, delegates.bytes);
  record.Put<std::uint64_t>(120, 1);
  record.Put<std::uint32_t>(192, 0x4);
  record.Put<std::uint32_t>(196, 0xEEEEEEEE);  // padding, not flags

  record.PutPointer(128, "classes");
  record.Put<std::uint64_t>(136, 5);
  record.Put<std::uint64_t>(152, 6);  // interfaces
  record.PutPointer(160, "modules");
  record.Put<std::uint64_t>(184, 7);  // controls
  record.PutPointer(200, "mobile");
  record.Put<std::uint64_t>(208, 8);

  DecodedModule m = DecodeModule(record.bytes);
  EXPECT_EQ(m.version, 15);
  EXPECT_EQ(m.name, "WidgetModule");
  ASSERT_EQ(m.methods.items.size(), 1U);
  EXPECT_EQ(m.methods.items[0].declaration, "Twice(extends ref as Control) as integer");
  EXPECT_EQ(m.methods.items[0].flags, 0x10U);
  ASSERT_EQ(m.constants.items.size(), 1U);
  EXPECT_EQ(m.constants.items[0].declaration, "Limit = 3");
  ASSERT_EQ(m.properties.items.size(), 1U);
  EXPECT_EQ(m.properties.items[0].name, "Debugging");
  ASSERT_EQ(m.structures.items.size(), 2U);
  const DecodedStructure &point = m.structures.items[0];
  EXPECT_EQ(point.name, "Point");
  EXPECT_EQ(point.flags, 0x3U);
  EXPECT_EQ(point.fields.items,
            (std::vector<DecodedText>{"X As Int32", std::nullopt, "Title As String * 8"}));
  EXPECT_EQ(point.attributes.items.size(), 2U);
  const DecodedStructure &broken = m.structures.items[1];
  EXPECT_EQ(broken.fields.count, 5U);
  EXPECT_FALSE(broken.fields.present);
  EXPECT_TRUE(broken.fields.items.empty());
  ASSERT_EQ(m.enums.items.size(), 1U);
  EXPECT_EQ(m.enums.items[0].flags, 0x40U);
  EXPECT_FALSE(m.enums.items[0].name.has_value());
  EXPECT_EQ(m.attributes.items.size(), 2U);
  ASSERT_TRUE(m.delegates.has_value());
  ASSERT_EQ(m.delegates->items.size(), 1U);
  EXPECT_EQ(m.delegates->items[0].declaration, "Callback()");
  ASSERT_TRUE(m.namespaceMembers.has_value());
  EXPECT_EQ(m.namespaceMembers->classes.count, 5U);
  EXPECT_TRUE(m.namespaceMembers->classes.present);
  EXPECT_EQ(m.namespaceMembers->interfaces.count, 6U);
  EXPECT_FALSE(m.namespaceMembers->interfaces.present);
  EXPECT_EQ(m.namespaceMembers->modules.count, 0U);
  EXPECT_TRUE(m.namespaceMembers->modules.present);
  EXPECT_EQ(m.namespaceMembers->controls.count, 7U);
  EXPECT_EQ(m.flags, 0x4U);
  ASSERT_TRUE(m.mobileControls.has_value());
  EXPECT_EQ(m.mobileControls->count, 8U);
  EXPECT_TRUE(m.mobileControls->present);
  EXPECT_FALSE(m.NamespaceEmpty());

  // Each list beyond the delegates counts, the last of each included.
  Raw<216> empty;
  empty.Put<std::int32_t>(0, 15);
  EXPECT_TRUE(DecodeModule(empty.bytes).NamespaceEmpty());
  for (const std::size_t offset : {128U, 184U, 200U, 208U}) {
    Raw<216> copy = empty;
    copy.Put<std::uint64_t>(offset, 1);
    EXPECT_FALSE(DecodeModule(copy.bytes).NamespaceEmpty()) << offset;
  }
}

// A record is read no further than its version goes: each is decoded
// from a heap block of exactly that length, so a read past its end is a
// fault under AddressSanitizer, and the fields beyond are left absent.
TEST(RecordDecoderTest, RecordsAreReadAsFarAsTheirVersionGoes) {
  struct Case {
    std::int32_t version;
    std::size_t length;  // the bytes a record of that version has
    bool delegates;
    bool namespaceMembers;
    bool flags;
    bool mobileControls;
  };
  // clang-format off
  const Case modules[] = {
      // version length delegates namespace flags  mobile controls
      {9,        112,   false,    false,    false, false},
      {10,       112,   false,    false,    false, false},
      {11,       128,   true,     false,    false, false},
      {12,       128,   true,     false,    false, false},
      {13,       192,   true,     true,     false, false},
      {14,       200,   true,     true,     true,  false},
      {15,       216,   true,     true,     true,  true},
  };
  // clang-format on
  for (const Case &c : modules) {
    auto block = std::make_unique<unsigned char[]>(c.length);
    std::memset(block.get(), 0, c.length);
    std::memcpy(block.get(), &c.version, sizeof c.version);
    const DecodedModule m = DecodeModule(block.get());
    EXPECT_EQ(m.delegates.has_value(), c.delegates) << c.version;
    EXPECT_EQ(m.namespaceMembers.has_value(), c.namespaceMembers) << c.version;
    EXPECT_EQ(m.flags.has_value(), c.flags) << c.version;
    EXPECT_EQ(m.mobileControls.has_value(), c.mobileControls) << c.version;
    EXPECT_TRUE(m.NamespaceEmpty()) << c.version;
  }

  // clang-format off
  const Case classes[] = {
      // version length delegates and enumerations
      {9,        200,   false, false, false, false},
      {10,       200,   false, false, false, false},
      {11,       232,   true,  false, false, false},
      {13,       232,   true,  false, false, false},
  };
  // clang-format on
  for (const Case &c : classes) {
    auto block = std::make_unique<unsigned char[]>(c.length);
    std::memset(block.get(), 0, c.length);
    std::memcpy(block.get(), &c.version, sizeof c.version);
    const DecodedClass decoded = DecodeClass(block.get());
    EXPECT_EQ(decoded.delegates.has_value(), c.delegates) << c.version;
    EXPECT_EQ(decoded.enums.has_value(), c.delegates) << c.version;
  }
}

TEST(RecordDecoderTest, ListsThatCannotBeReadKeepTheirCountOnly) {
  struct Case {
    const char *what;
    bool array;
    std::uint64_t count;
    bool present;
    std::size_t items;
  };
  const Case cases[] = {
      {"empty", false, 0, false, 0},
      {"count without an array", false, 3, false, 0},
      {"array without a count", true, 0, true, 0},
      {"implausible count", true, kMaxDecodedElements + 1, true, 0},
      {"one element", true, 1, true, 1},
  };
  Raw<48> method;
  method.PutPointer(16, "reset");
  for (const Case &c : cases) {
    Raw<216> record;
    record.PutPointer(16, c.array ? method.bytes : nullptr);
    record.Put<std::uint64_t>(24, c.count);
    const DecodedModule m = DecodeModule(record.bytes);
    EXPECT_EQ(m.methods.count, c.count) << c.what;
    EXPECT_EQ(m.methods.present, c.present) << c.what;
    EXPECT_EQ(m.methods.items.size(), c.items) << c.what;
  }
  // An absent name stays absent rather than empty.
  EXPECT_FALSE(DecodeModule(Raw<216>{}.bytes).name.has_value());
}

}  // namespace
}  // namespace zrk::host
