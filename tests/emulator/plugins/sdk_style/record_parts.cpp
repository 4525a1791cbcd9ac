// The record part of the test plug-in: records of the lengths older
// versions have, each followed in memory by a guard word that no host may
// read, and a member that crashes on purpose.
//
//   Module RecordsModule13            (version 13: ends at byte 192)
//     Function Twice(x As Integer) As Integer
//     Sub NullWrite()                 ' writes through a null pointer
//   Class RecordsClass10              (version 10: ends at byte 200)
//     Const Ten = 10
//     Shared Function Version() As Integer
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "plugin_records.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define SDK_STYLE_POISON(address, size) __asan_poison_memory_region(address, size)
#endif
#endif
#ifndef SDK_STYLE_POISON
#define SDK_STYLE_POISON(address, size) ((void)(address), (void)(size))
#endif

namespace sdk_style {

namespace {

// What a host shows if it reads a guard word: never a plausible field.
constexpr std::uint64_t kGuard = 0x6B6B6B6B6B6B6B6BULL;

// A class record as of version 10: it ends before the delegates.
struct Class10 {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  const char *superName;
  std::int64_t dataSize;
  std::int64_t forSystemUse;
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
};
static_assert(sizeof(Class10) == 200 && offsetof(Class10, sharedMethodCount) == 192);
static_assert(offsetof(Class10, flags) == offsetof(Class, flags));

// Each record and its guard in one object, so nothing lies between them.
struct alignas(8) GuardedModule {
  Module13 record;
  std::uint64_t guard;
};
struct alignas(8) GuardedClass {
  Class10 record;
  std::uint64_t guard;
};
static_assert(offsetof(GuardedModule, guard) == 192 && offsetof(GuardedClass, guard) == 200);

std::int64_t Twice(std::int64_t x) { return 2 * x; }

// A fault of the plug-in's own, as a real defect would be: a plain store
// through null, which no sanitizer may turn into a report of its own.
__attribute__((no_sanitize("undefined"))) void NullWrite() {
  volatile std::int32_t *volatile target = nullptr;
  *target = 1;
}

std::int64_t Version() { return 10; }

// ---- RecordsModule13 ----

// clang-format off
Method moduleMethods[] = {
    {.function = AsFunction(&Twice),     .setterFunction = nullptr, .declaration = "Twice(x As Integer) As Integer", .flags = 0, .reserved = 0, .attributeCount = 0, .attributes = nullptr},
    {.function = AsFunction(&NullWrite), .setterFunction = nullptr, .declaration = "NullWrite()",                    .flags = 0, .reserved = 0, .attributeCount = 0, .attributes = nullptr},
};
// clang-format on

GuardedModule module13 = {
    .record =
        {
            .version = 13,
            .reserved0 = 0,
            .name = "RecordsModule13",
            .methods = moduleMethods,
            .methodCount = std::size(moduleMethods),
            .constants = nullptr,
            .constantCount = 0,
            .properties = nullptr,
            .propertyCount = 0,
            .structures = nullptr,
            .structureCount = 0,
            .enums = nullptr,
            .enumCount = 0,
            .attributes = nullptr,
            .attributeCount = 0,
            .delegates = nullptr,
            .delegateCount = 0,
            .namespaceMembers = {},
        },
    .guard = kGuard,
};

// ---- RecordsClass10 ----

// clang-format off
Constant classConstants[] = {
    {.declaration = "Ten = 10", .reserved1 = nullptr, .reserved2 = nullptr, .attributeCount = 0, .attributes = nullptr},
};
// clang-format on

// clang-format off
Method classSharedMethods[] = {
    {.function = AsFunction(&Version), .setterFunction = nullptr, .declaration = "Version() As Integer", .flags = 0, .reserved = 0, .attributeCount = 0, .attributes = nullptr},
};
// clang-format on

GuardedClass class10 = {
    .record =
        {
            .version = 10,
            .reserved0 = 0,
            .name = "RecordsClass10",
            .superName = nullptr,
            .dataSize = 0,
            .forSystemUse = 0,
            .constructor = nullptr,
            .destructor = nullptr,
            .properties = nullptr,
            .propertyCount = 0,
            .methods = nullptr,
            .methodCount = 0,
            .events = nullptr,
            .eventCount = 0,
            .eventInstances = nullptr,
            .eventInstanceCount = 0,
            .reserved1 = nullptr,
            .attributes = nullptr,
            .attributeCount = 0,
            .constants = classConstants,
            .constantCount = std::size(classConstants),
            .flags = 0,
            .reserved2 = 0,
            .sharedProperties = nullptr,
            .sharedPropertyCount = 0,
            .sharedMethods = classSharedMethods,
            .sharedMethodCount = std::size(classSharedMethods),
        },
    .guard = kGuard,
};

}  // namespace

void RegisterRecordParts() {
  // From here on a read of either guard is a fault under AddressSanitizer.
  SDK_STYLE_POISON(&module13.guard, sizeof module13.guard);
  SDK_STYLE_POISON(&class10.guard, sizeof class10.guard);
  RegisterRecord("PluginRegisterModule", &module13.record);
  RegisterRecord("PluginRegisterClass", &class10.record);
}

}  // namespace sdk_style
