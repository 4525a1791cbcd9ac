// The records of the test plug-in that is written as a third-party
// plug-in would be: its own declarations of the host's 64-bit layouts,
// independent of the library's and of the emulator's.  A plug-in of this
// kind writes version 13 into its records; a version-13 module record
// ends at byte 192.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdk_style {

using Function = void (*)();
using Handle = void *;
using Resolver = void *(*)(const char *name);

struct Attribute {
  const char *name;
  const char *value;
};

struct Method {
  Function function;
  Function setterFunction;  // an accessor pair's assigning side
  const char *declaration;
  std::uint32_t flags;
  std::uint32_t reserved;
  std::uint64_t attributeCount;
  Attribute *attributes;
};

struct Property {
  const char *group;
  const char *name;
  const char *type;
  std::uint32_t flags;
  std::uint32_t reserved;
  Function getter;     // or StandardAccessor()
  Function setter;     // null: read-only; or StandardAccessor()
  std::int32_t param;  // handed to the accessors; the byte offset of a stored one
  std::uint32_t reserved2;
  void *editor;
  std::uint64_t enumCount;
  void *enums;
  std::uint64_t attributeCount;
  Attribute *attributes;
};

struct Event {
  const char *declaration;
  std::uint64_t hostOwned;  // the host writes the event's identifier here
  std::uint64_t attributeCount;
  Attribute *attributes;
};

struct Constant {
  const char *declaration;
  void *reserved1;
  void *reserved2;
  std::uint64_t attributeCount;
  Attribute *attributes;
};

struct Class {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  const char *superName;
  std::int64_t dataSize;
  std::int64_t forSystemUse;  // the host writes this class's data offset
  void (*constructor)(Handle instance);
  void (*destructor)(Handle instance);
  Property *properties;
  std::uint64_t propertyCount;
  Method *methods;
  std::uint64_t methodCount;
  Event *events;
  std::uint64_t eventCount;
  void *eventInstances;
  std::uint64_t eventInstanceCount;
  void *reserved1;
  Attribute *attributes;
  std::uint64_t attributeCount;
  Constant *constants;
  std::uint64_t constantCount;
  std::uint32_t flags;
  std::uint32_t reserved2;
  Property *sharedProperties;
  std::uint64_t sharedPropertyCount;
  Method *sharedMethods;
  std::uint64_t sharedMethodCount;
  void *delegates;  // from version 11
  std::uint64_t delegateCount;
  void *enums;
  std::uint64_t enumCount;
};

// A module record as of version 13: no flags word.
struct Module13 {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  Method *methods;
  std::uint64_t methodCount;
  Constant *constants;
  std::uint64_t constantCount;
  Property *properties;
  std::uint64_t propertyCount;
  void *structures;
  std::uint64_t structureCount;
  void *enums;
  std::uint64_t enumCount;
  Attribute *attributes;
  std::uint64_t attributeCount;
  void *delegates;
  std::uint64_t delegateCount;
  void *namespaceMembers[8];  // classes, interfaces, modules, controls
};

// The host's structure and enumeration records: each field or member as
// its declaration's text.
struct Structure {
  const char *name;
  std::uint32_t flags;
  std::uint32_t reserved;
  const char **fields;
  std::uint64_t fieldCount;
  std::uint64_t attributeCount;
  Attribute *attributes;
};

struct Enumeration {
  const char *name;
  const char *type;  // null or empty: Integer
  std::uint32_t flags;
  std::uint32_t reserved;
  const char **fields;
  std::uint64_t fieldCount;
  std::uint64_t attributeCount;
  Attribute *attributes;
};

static_assert(sizeof(Structure) == 48 && sizeof(Enumeration) == 56);
static_assert(sizeof(Method) == 48 && sizeof(Property) == 96 && sizeof(Event) == 32);
static_assert(sizeof(Constant) == 40 && sizeof(Class) == 232 && sizeof(Module13) == 192);
static_assert(offsetof(Property, param) == 48 && offsetof(Class, forSystemUse) == 32);
static_assert(offsetof(Class, destructor) == 48 && offsetof(Event, hostOwned) == 8);

inline Function StandardAccessor() { return reinterpret_cast<Function>(~std::uintptr_t{0}); }

template <typename F>
Function AsFunction(F *f) {
  return reinterpret_cast<Function>(f);
}

// The rows every part declares: a method with no setter, flags or
// attributes, and a property with its accessors (StandardAccessor() for
// the host's standard storage at param).
inline Method MethodRow(Function function, const char *declaration) {
  return {.function = function,
          .setterFunction = nullptr,
          .declaration = declaration,
          .flags = 0,
          .reserved = 0,
          .attributeCount = 0,
          .attributes = nullptr};
}

inline Property PropertyRow(const char *name, const char *type, Function getter, Function setter,
                            std::int32_t param) {
  return {.group = nullptr,
          .name = name,
          .type = type,
          .flags = 0,
          .reserved = 0,
          .getter = getter,
          .setter = setter,
          .param = param,
          .reserved2 = 0,
          .editor = nullptr,
          .enumCount = 0,
          .enums = nullptr,
          .attributeCount = 0,
          .attributes = nullptr};
}

// The resolver the host handed to REALPluginMain, and entries by name.
Resolver TheResolver();
template <typename Shape>
Shape Entry(const char *name) {
  return reinterpret_cast<Shape>(TheResolver()(name));
}

// Hands a record to a registration entry ("PluginRegisterClass", ...).
// Host entries are foreign C functions to a plug-in: the call goes without
// UBSan's function-type check, which compares C++ types no plug-in shares
// with its host.
template <typename Record>
__attribute__((no_sanitize("function"))) void RegisterRecord(const char *entry, Record *record) {
  if (const auto add = Entry<void (*)(Record *)>(entry)) add(record);
}

// Each part of the plug-in registers its own records.
void RegisterInstanceParts();
void RegisterCallParts();
void RegisterRecordParts();
void RegisterEntryParts();
void RegisterEventParts();
void RegisterReferenceParts();  // with SDK_STYLE_REFERENCES in the environment
void RegisterPropertyParts();
void RegisterVariantParts();
void RegisterStructureParts();

}  // namespace sdk_style
