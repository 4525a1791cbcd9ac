// The definition records the host reads in place, in the host's binary
// layout (64-bit, little-endian, 8-byte aligned).  The host keeps every
// pointer it receives, so records, arrays and texts never move once handed
// over.  Offsets are pinned below; a layout fault fails the build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrk {

using Count = std::uint64_t;  // every list count; tested as unsigned
using Text = const char *;    // zero-terminated; null means absent
using AnyFunction = void (*)();

// The `version` every class, class extension and module record carries
// until it is handed over, when it becomes the announced SDK version.
inline constexpr std::int32_t kCurrentREALControlVersion = 15;

// Element of the attribute lists that members, classes and modules point to. The length stands in
// the owner's attributeCount, so array and count have to change together.
struct AttributeDefinition {
  Text name;
  Text value;
};

// Element of both the methods and the sharedMethods list, with a stride of 48 bytes: the third
// element starts at byte 96. Here the attribute count comes before its array, while
// ClassDefinition puts the array first, so a positional initialiser cannot be carried over from
// one to the other.
struct MethodDefinition {
  AnyFunction function;        // the reading side of an accessor pair
  AnyFunction setterFunction;  // null unless an accessor pair
  Text declaration;
  std::uint32_t flags;
  // Fills the 8-byte slot that flags begins: flags at 24, this at 28, attributeCount at 32. As a
  // named member it is zeroed when an initialiser leaves it out, which is not promised for a gap
  // the compiler inserts.
  std::uint32_t padding;
  Count attributeCount;
  AttributeDefinition *attributes;
};

// Serves instance and shared properties alike. The 96 bytes are three texts (24), flags with
// padding (8), two accessors (16), offset and editor (16), and two pairs of count and array (32).
struct PropertyDefinition {
  Text group;
  Text name;
  Text type;
  std::uint32_t flags;
  std::uint32_t padding;
  AnyFunction getter;  // or kStandardAccessor
  AnyFunction setter;  // null: read-only; or kStandardAccessor
  std::int64_t offset;
  void *editor;
  Count enumCount;
  // Untyped, so the compiler does not check what is assigned here; the enums of a class or module
  // point to EnumDefinition instead.
  void *enums;
  Count attributeCount;
  AttributeDefinition *attributes;
};

// One text, flags with padding, and an attribute list: 8 + 8 + 16 = 32 bytes. Delegates have a
// type of their own, so an array of events does not convert to a delegate list without a cast.
struct EventDefinition {
  Text declaration;
  std::uint32_t flags;
  std::uint32_t padding;
  Count attributeCount;
  AttributeDefinition *attributes;
};

// Same layout as an event.
struct DelegateDefinition {
  Text declaration;
  std::uint32_t flags;
  std::uint32_t padding;
  Count attributeCount;
  AttributeDefinition *attributes;
};

// Has no flag word, unlike methods, properties, events and delegates, so code that sets flags
// across the member lists cannot treat constants the same way.
struct ConstantDefinition {
  Text declaration;  // "Name = value"
  void *reserved1;
  void *reserved2;
  Count attributeCount;
  AttributeDefinition *attributes;
};

// The host's record; only `flags` is the plug-in's to touch.
struct alignas(8) EnumDefinition {
  // Holds flags at offset 16; the whole is 16 + 4 + 4 + 32 = 56 bytes. The members alone would
  // need only 4-byte alignment, so alignas(8) on the type supplies the rest.
  std::uint8_t hostOwned1[16];
  std::uint32_t flags;
  std::uint32_t padding;
  std::uint8_t hostOwned2[32];
};

// The host's record; never read or made by the plug-in.
struct EventInstanceDefinition;
// Left incomplete because a module record needs only a pointer to it. Without a size, code that
// indexes or copies such a list does not compile.
struct StructureDefinition;

// Describes a class or a class extension, and nothing in the record says which. The caller has to
// choose the matching check and registration; RegisterPluginClasses does so by the row's kind.
struct ClassDefinition {
  std::int32_t version;
  std::uint32_t padding1;
  Text name;
  Text superName;
  // An extension must have 0 here and a null superName, or CheckClassExtension reports an error
  // for each.
  std::int64_t dataSize;
  std::int64_t forSystemUse;
  void (*constructor)(void *instance);
  void *reserved1;
  // From here each list is an array pointer followed by its count, 16 bytes together: properties
  // at 56 and 64, methods at 72 and 80. The reserved word at 120 interrupts the run, so attributes
  // start at 128.
  PropertyDefinition *properties;
  Count propertyCount;
  MethodDefinition *methods;
  Count methodCount;
  EventDefinition *events;
  Count eventCount;
  EventInstanceDefinition *eventInstances;
  Count eventInstanceCount;
  void *reserved2;
  AttributeDefinition *attributes;
  Count attributeCount;
  ConstantDefinition *constants;
  Count constantCount;
  // Stands between the lists, not at the end: constantCount ends at 160, and this word with its
  // padding moves sharedProperties to 168. CheckClassDefinition compares the whole word with the
  // iOS flag, so a class with further bits set does not count as iOS only.
  std::uint32_t flags;
  std::uint32_t padding2;
  PropertyDefinition *sharedProperties;
  Count sharedPropertyCount;
  MethodDefinition *sharedMethods;
  Count sharedMethodCount;
  DelegateDefinition *delegates;
  Count delegateCount;
  EnumDefinition *enums;
  Count enumCount;
};

// Shares only the start of ClassDefinition, up to and including name at offset 8. At 16 a module
// has methods where a class has superName, so a pointer to one must not be cast to the other, and
// offsets have to be taken from the right type.
struct ModuleDefinition {
  std::int32_t version;
  std::uint32_t padding1;
  Text name;
  MethodDefinition *methods;
  Count methodCount;
  ConstantDefinition *constants;
  Count constantCount;
  PropertyDefinition *properties;
  Count propertyCount;
  StructureDefinition *structures;
  Count structureCount;
  EnumDefinition *enums;
  Count enumCount;
  AttributeDefinition *attributes;
  Count attributeCount;
  DelegateDefinition *delegates;
  Count delegateCount;
  // Eight words from 128 to 192, which place flags; a field put to use here has to take its space
  // out of the array.
  void *reserved1[8];
  std::uint32_t flags;
  std::uint32_t padding2;
  void *reserved2[2];
};

// The host's standard accessor: all 64 bits set.  A word holding
// 0xFFFFFFFF in its low half only is an ordinary (bad) pointer.
inline bool IsStandardAccessor(AnyFunction f) {
  // Null compares false as well, so the null setter of a read-only property is not taken for a
  // standard accessor.
  return reinterpret_cast<std::uintptr_t>(f) == ~std::uintptr_t{0};
}
// A marker, not an address that can be called: code that invokes a getter or setter itself has to
// test IsStandardAccessor first. The cast from an integer is not a constant expression, so this
// cannot initialise a constinit record.
inline AnyFunction StandardAccessor() { return reinterpret_cast<AnyFunction>(~std::uintptr_t{0}); }

// ---- the binary interface, pinned ----
static_assert(sizeof(void *) == 8, "the host's records are 64-bit");

// Flag words are 32 bits: setting a flag leaves the padding after it alone.
static_assert(sizeof(MethodDefinition::flags) == 4 && sizeof(PropertyDefinition::flags) == 4);
static_assert(sizeof(EventDefinition::flags) == 4 && sizeof(DelegateDefinition::flags) == 4);
static_assert(sizeof(EnumDefinition::flags) == 4 && sizeof(ClassDefinition::flags) == 4);
static_assert(sizeof(ModuleDefinition::flags) == 4);
static_assert(sizeof(ClassDefinition::version) == 4 && sizeof(ModuleDefinition::version) == 4);

// Each record size pinned below is a multiple of 8, so the elements of an array follow one another
// without gaps and stay aligned.
static_assert(alignof(ClassDefinition) == 8 && alignof(ModuleDefinition) == 8);
static_assert(alignof(MethodDefinition) == 8 && alignof(PropertyDefinition) == 8);
static_assert(alignof(EventDefinition) == 8 && alignof(DelegateDefinition) == 8);
static_assert(alignof(ConstantDefinition) == 8 && alignof(AttributeDefinition) == 8);
static_assert(alignof(EnumDefinition) == 8);

static_assert(sizeof(AttributeDefinition) == 16);
static_assert(offsetof(AttributeDefinition, name) == 0);
static_assert(offsetof(AttributeDefinition, value) == 8);

static_assert(sizeof(MethodDefinition) == 48);
static_assert(offsetof(MethodDefinition, function) == 0);
static_assert(offsetof(MethodDefinition, setterFunction) == 8);
static_assert(offsetof(MethodDefinition, declaration) == 16);
static_assert(offsetof(MethodDefinition, flags) == 24);
static_assert(offsetof(MethodDefinition, padding) == 28);
static_assert(offsetof(MethodDefinition, attributeCount) == 32);
static_assert(offsetof(MethodDefinition, attributes) == 40);

static_assert(sizeof(PropertyDefinition) == 96);
static_assert(offsetof(PropertyDefinition, group) == 0);
static_assert(offsetof(PropertyDefinition, name) == 8);
static_assert(offsetof(PropertyDefinition, type) == 16);
static_assert(offsetof(PropertyDefinition, flags) == 24);
static_assert(offsetof(PropertyDefinition, padding) == 28);
static_assert(offsetof(PropertyDefinition, getter) == 32);
static_assert(offsetof(PropertyDefinition, setter) == 40);
static_assert(offsetof(PropertyDefinition, offset) == 48);
static_assert(offsetof(PropertyDefinition, editor) == 56);
static_assert(offsetof(PropertyDefinition, enumCount) == 64);
static_assert(offsetof(PropertyDefinition, enums) == 72);
static_assert(offsetof(PropertyDefinition, attributeCount) == 80);
static_assert(offsetof(PropertyDefinition, attributes) == 88);

static_assert(sizeof(EventDefinition) == 32);
static_assert(offsetof(EventDefinition, declaration) == 0);
static_assert(offsetof(EventDefinition, flags) == 8);
static_assert(offsetof(EventDefinition, padding) == 12);
static_assert(offsetof(EventDefinition, attributeCount) == 16);
static_assert(offsetof(EventDefinition, attributes) == 24);

static_assert(sizeof(DelegateDefinition) == 32);
static_assert(offsetof(DelegateDefinition, declaration) == 0);
static_assert(offsetof(DelegateDefinition, flags) == 8);
static_assert(offsetof(DelegateDefinition, padding) == 12);
static_assert(offsetof(DelegateDefinition, attributeCount) == 16);
static_assert(offsetof(DelegateDefinition, attributes) == 24);

static_assert(sizeof(ConstantDefinition) == 40);
static_assert(offsetof(ConstantDefinition, declaration) == 0);
static_assert(offsetof(ConstantDefinition, reserved1) == 8);
static_assert(offsetof(ConstantDefinition, reserved2) == 16);
static_assert(offsetof(ConstantDefinition, attributeCount) == 24);
static_assert(offsetof(ConstantDefinition, attributes) == 32);

// The flags offset and the total together fix the second opaque block: it starts at 24 and ends at
// 56.
static_assert(sizeof(EnumDefinition) == 56);
static_assert(offsetof(EnumDefinition, flags) == 16);
static_assert(offsetof(EnumDefinition, padding) == 20);

// Size and offsets catch different faults. Swapping two pointers keeps 232 but moves their
// offsets, while a member added at the end leaves the offsets alone and changes only the size.
static_assert(sizeof(ClassDefinition) == 232);
static_assert(offsetof(ClassDefinition, version) == 0);
static_assert(offsetof(ClassDefinition, padding1) == 4);
static_assert(offsetof(ClassDefinition, name) == 8);
static_assert(offsetof(ClassDefinition, superName) == 16);
static_assert(offsetof(ClassDefinition, dataSize) == 24);
static_assert(offsetof(ClassDefinition, forSystemUse) == 32);
static_assert(offsetof(ClassDefinition, constructor) == 40);
static_assert(offsetof(ClassDefinition, reserved1) == 48);
static_assert(offsetof(ClassDefinition, properties) == 56);
static_assert(offsetof(ClassDefinition, propertyCount) == 64);
static_assert(offsetof(ClassDefinition, methods) == 72);
static_assert(offsetof(ClassDefinition, methodCount) == 80);
static_assert(offsetof(ClassDefinition, events) == 88);
static_assert(offsetof(ClassDefinition, eventCount) == 96);
static_assert(offsetof(ClassDefinition, eventInstances) == 104);
static_assert(offsetof(ClassDefinition, eventInstanceCount) == 112);
static_assert(offsetof(ClassDefinition, reserved2) == 120);
static_assert(offsetof(ClassDefinition, attributes) == 128);
static_assert(offsetof(ClassDefinition, attributeCount) == 136);
static_assert(offsetof(ClassDefinition, constants) == 144);
static_assert(offsetof(ClassDefinition, constantCount) == 152);
static_assert(offsetof(ClassDefinition, flags) == 160);
static_assert(offsetof(ClassDefinition, padding2) == 164);
static_assert(offsetof(ClassDefinition, sharedProperties) == 168);
static_assert(offsetof(ClassDefinition, sharedPropertyCount) == 176);
static_assert(offsetof(ClassDefinition, sharedMethods) == 184);
static_assert(offsetof(ClassDefinition, sharedMethodCount) == 192);
static_assert(offsetof(ClassDefinition, delegates) == 200);
static_assert(offsetof(ClassDefinition, delegateCount) == 208);
static_assert(offsetof(ClassDefinition, enums) == 216);
static_assert(offsetof(ClassDefinition, enumCount) == 224);

// The last offset, 200, plus two reserved words of 8 bytes gives 216.
static_assert(sizeof(ModuleDefinition) == 216);
static_assert(offsetof(ModuleDefinition, version) == 0);
static_assert(offsetof(ModuleDefinition, padding1) == 4);
static_assert(offsetof(ModuleDefinition, name) == 8);
static_assert(offsetof(ModuleDefinition, methods) == 16);
static_assert(offsetof(ModuleDefinition, methodCount) == 24);
static_assert(offsetof(ModuleDefinition, constants) == 32);
static_assert(offsetof(ModuleDefinition, constantCount) == 40);
static_assert(offsetof(ModuleDefinition, properties) == 48);
static_assert(offsetof(ModuleDefinition, propertyCount) == 56);
static_assert(offsetof(ModuleDefinition, structures) == 64);
static_assert(offsetof(ModuleDefinition, structureCount) == 72);
static_assert(offsetof(ModuleDefinition, enums) == 80);
static_assert(offsetof(ModuleDefinition, enumCount) == 88);
static_assert(offsetof(ModuleDefinition, attributes) == 96);
static_assert(offsetof(ModuleDefinition, attributeCount) == 104);
static_assert(offsetof(ModuleDefinition, delegates) == 112);
static_assert(offsetof(ModuleDefinition, delegateCount) == 120);
static_assert(offsetof(ModuleDefinition, reserved1) == 128);
static_assert(offsetof(ModuleDefinition, flags) == 192);
static_assert(offsetof(ModuleDefinition, padding2) == 196);
static_assert(offsetof(ModuleDefinition, reserved2) == 200);
static_assert(sizeof(ModuleDefinition::reserved1) == 64 &&
              sizeof(ModuleDefinition::reserved2) == 16);

}  // namespace zrk
