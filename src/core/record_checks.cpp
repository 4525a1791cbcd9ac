// The checks of a class, a class extension and a module record.  Each
// step writes its line and goes on; only an absent record or a plug-in
// part not yet set up refuses the record.  Nothing is changed.  Users
// search their logs for these texts, so they stand letter for letter,
// slips and all ("sharedPropertyCounttionCount", "delegates %d").
#include <cstddef>
#include <cstring>
#include <span>

#include "core/check_rules.h"
#include "core/checks.h"
#include "core/flags.h"
#include "core/plugin_state.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// A super-class name holding this (case kept) marks one of ours, whose
// subclasses should keep no data of their own.
constexpr const char kSubclassMarker[] = "ZRK";

bool IsLowerCaseLetter(char c) { return c >= 'a' && c <= 'z'; }

// Lines every kind of record shares; the first argument names the kind.
constexpr const char kWrongVersion[] =
    "Error: The %s %s has the wrong kCurrentREALControlVersion: %d vs. %d";
constexpr const char kWrongForSystemUse[] = "Error: The %s %s has the wrong forSystemUse value: %d";

// One list of a record, judged by the pair rule: where its array and its
// count lie in the record, the largest count it may have (0: it must be
// empty), and what its line calls the fault.  A table of these in place
// of a test per list keeps each record check's lines in one place, and
// its texts share one format.
struct ListRule {
  std::uint16_t array;
  std::uint16_t count;
  std::uint32_t limit;
  const char *fault;
};

// A count that draws a warning whenever it is not 0, whatever its array.
struct CountRule {
  std::uint16_t count;
  const char *label;
};

const void *ArrayAt(const void *record, std::uint16_t offset) {
  const void *array = nullptr;
  std::memcpy(&array, static_cast<const unsigned char *>(record) + offset, sizeof array);
  return array;
}

Count CountAt(const void *record, std::uint16_t offset) {
  Count count = 0;
  std::memcpy(&count, static_cast<const unsigned char *>(record) + offset, sizeof count);
  return count;
}

// `format` takes the record's name, the rule's fault and the count.
void ReportListFaults(const void *record, std::span<const ListRule> rules, const char *format,
                      const char *name) {
  for (const ListRule &rule : rules) {
    const Count count = CountAt(record, rule.count);
    if (FailsPairRule(ArrayAt(record, rule.array), count, rule.limit))
      ReportMessage(format, name, rule.fault, Printed(count));
  }
}

// In the order the lines come.  The texts stand as users know them.
// clang-format off
constexpr ListRule kClassLists[] = {
    {.array = offsetof(ClassDefinition, properties),       .count = offsetof(ClassDefinition, propertyCount),       .limit = kListLimit,          .fault = "propertyCount"},
    {.array = offsetof(ClassDefinition, methods),          .count = offsetof(ClassDefinition, methodCount),         .limit = kListLimit,          .fault = "methodCount"},
    {.array = offsetof(ClassDefinition, events),           .count = offsetof(ClassDefinition, eventCount),          .limit = kListLimit,          .fault = "eventCount"},
    {.array = offsetof(ClassDefinition, eventInstances),   .count = offsetof(ClassDefinition, eventInstanceCount),  .limit = kListLimit,          .fault = "eventInstanceCount"},
    {.array = offsetof(ClassDefinition, constants),        .count = offsetof(ClassDefinition, constantCount),       .limit = kClassConstantLimit, .fault = "constantCount"},
    {.array = offsetof(ClassDefinition, sharedProperties), .count = offsetof(ClassDefinition, sharedPropertyCount), .limit = kListLimit,          .fault = "sharedPropertyCounttionCount"},
    {.array = offsetof(ClassDefinition, sharedMethods),    .count = offsetof(ClassDefinition, sharedMethodCount),   .limit = kListLimit,          .fault = "sharedMethodCount"},
    {.array = offsetof(ClassDefinition, attributes),       .count = offsetof(ClassDefinition, attributeCount),      .limit = kListLimit,          .fault = "attributeCount"},
    {.array = offsetof(ClassDefinition, delegates),        .count = offsetof(ClassDefinition, delegateCount),       .limit = kListLimit,          .fault = "delegateCount"},
    {.array = offsetof(ClassDefinition, enums),            .count = offsetof(ClassDefinition, enumCount),           .limit = kListLimit,          .fault = "enumCount"},
};

// A limit of 0: the list must be absent and its count 0.
constexpr ListRule kExtensionLists[] = {
    {.array = offsetof(ClassDefinition, properties),       .count = offsetof(ClassDefinition, propertyCount),       .limit = kListLimit, .fault = "the wrong propertyCount value: "},
    {.array = offsetof(ClassDefinition, methods),          .count = offsetof(ClassDefinition, methodCount),         .limit = kListLimit, .fault = "the wrong methodCount value: "},
    {.array = offsetof(ClassDefinition, events),           .count = offsetof(ClassDefinition, eventCount),          .limit = 0,          .fault = "events: "},
    {.array = offsetof(ClassDefinition, eventInstances),   .count = offsetof(ClassDefinition, eventInstanceCount),  .limit = 0,          .fault = "event instances: "},
    {.array = offsetof(ClassDefinition, constants),        .count = offsetof(ClassDefinition, constantCount),       .limit = 0,          .fault = "constants: "},
    {.array = offsetof(ClassDefinition, sharedProperties), .count = offsetof(ClassDefinition, sharedPropertyCount), .limit = 0,          .fault = "shared Properties: "},
    {.array = offsetof(ClassDefinition, sharedMethods),    .count = offsetof(ClassDefinition, sharedMethodCount),   .limit = 0,          .fault = "shared Methods: "},
    {.array = offsetof(ClassDefinition, attributes),       .count = offsetof(ClassDefinition, attributeCount),      .limit = kListLimit, .fault = "wrong attributes: "},
    {.array = offsetof(ClassDefinition, delegates),        .count = offsetof(ClassDefinition, delegateCount),       .limit = 0,          .fault = "delegates "},
    {.array = offsetof(ClassDefinition, enums),            .count = offsetof(ClassDefinition, enumCount),           .limit = 0,          .fault = "enums: "},
};

constexpr CountRule kExtensionCounts[] = {
    {.count = offsetof(ClassDefinition, propertyCount),       .label = "propertyCount"},
    {.count = offsetof(ClassDefinition, constantCount),       .label = "constantCount"},
    {.count = offsetof(ClassDefinition, eventCount),          .label = "eventCount"},
    {.count = offsetof(ClassDefinition, sharedPropertyCount), .label = "sharedProperties"},
    {.count = offsetof(ClassDefinition, sharedMethodCount),   .label = "sharedMethods"},
};

constexpr ListRule kModuleLists[] = {
    {.array = offsetof(ModuleDefinition, properties), .count = offsetof(ModuleDefinition, propertyCount),  .limit = kListLimit, .fault = "propertyCount"},
    {.array = offsetof(ModuleDefinition, methods),    .count = offsetof(ModuleDefinition, methodCount),    .limit = kListLimit, .fault = "methodCount"},
    {.array = offsetof(ModuleDefinition, structures), .count = offsetof(ModuleDefinition, structureCount), .limit = kListLimit, .fault = "structureCount"},
    {.array = offsetof(ModuleDefinition, enums),      .count = offsetof(ModuleDefinition, enumCount),      .limit = kListLimit, .fault = "enumCount"},
    {.array = offsetof(ModuleDefinition, attributes), .count = offsetof(ModuleDefinition, attributeCount), .limit = kListLimit, .fault = "attributeCount"},
    {.array = offsetof(ModuleDefinition, delegates),  .count = offsetof(ModuleDefinition, delegateCount),  .limit = kListLimit, .fault = "delegateCount"},
};
// clang-format on

}  // namespace

bool CheckClassDefinition(const ClassDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A class registered is nil.");
    return false;
  }
  const char *const name = TextOrNull(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  if (d->version != kCurrentREALControlVersion)
    ReportMessage(kWrongVersion, "class", name, d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A class without name.");
  if (d->forSystemUse != 0)
    ReportMessage(kWrongForSystemUse, "class", name, Printed(d->forSystemUse));

  ReportListFaults(d, kClassLists, "Error: The class %s has the wrong %s value: %d", name);

  if (d->superName != nullptr && d->dataSize != 0 &&
      std::strstr(d->superName, kSubclassMarker) != nullptr)
    ReportMessage("Warning: The subclass %s of %s has data size: %d", name, d->superName,
                  Printed(d->dataSize));
  if (HostVersion < kIosClassesFromHostVersion && d->flags == kTargetFlagIos)
    ReportMessage("Warning: iOS only class registered for old Xojo: %s", name);

  // The class's own attributes show an empty owner: ".Name has ...".
  CheckAttributes("", d->name, d->attributes, d->attributeCount);
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckEvents(d->name, d->events, d->eventCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);
  CheckMethods(d->name, d->sharedMethods, d->sharedMethodCount);
  CheckProperties(d->name, d->sharedProperties, d->sharedPropertyCount);
  return true;
}

bool CheckClassExtension(const ClassDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A class extension registered is nil.");
    return false;
  }
  const char *const name = TextOrNull(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  if (d->version != kCurrentREALControlVersion)
    ReportMessage(kWrongVersion, "class extension", name, d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A class extension without name.");
  if (d->superName != nullptr)
    ReportMessage("Error: A class extension can't have super name: %s", d->superName);
  if (d->dataSize != 0)
    ReportMessage("Error: The class extension %s has the dataSize value: %d", name,
                  Printed(d->dataSize));
  if (d->forSystemUse != 0)
    ReportMessage(kWrongForSystemUse, "class extension", name, Printed(d->forSystemUse));

  // An extension may declare nothing but methods and properties.
  ReportListFaults(d, kExtensionLists, "Error: The class extension %s has %s%d", name);

  // The extension's own attributes pass the pair rule only.
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckEvents(d->name, d->events, d->eventCount);
  CheckMethods(d->name, d->sharedMethods, d->sharedMethodCount);
  CheckProperties(d->name, d->sharedProperties, d->sharedPropertyCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);

  // The counts alone, whatever their arrays.
  for (const CountRule &rule : kExtensionCounts) {
    const Count count = CountAt(d, rule.count);
    if (count != 0)
      ReportMessage("Warning: The class extension %s has the %s value: %d", name, rule.label,
                    Printed(count));
  }
  // Digits, underscores and anything but a to z pass.
  if (d->name != nullptr && IsLowerCaseLetter(d->name[0]))
    ReportMessage("Error: The class extension name %s does not start with capital letter.", name);
  return true;
}

bool CheckModuleDefinition(const ModuleDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A module registered is nil.");
    return false;
  }
  const char *const name = TextOrNull(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  // A module handed over once already carries the SDK version.
  if (d->version != kCurrentREALControlVersion && d->version != SdkVersion)
    ReportMessage(kWrongVersion, "module", name, d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A module without name.");

  ReportListFaults(d, kModuleLists, "Error: The module %s has the wrong %s value: %d", name);

  // The constants have no pair test; CheckConstants reports an absent array.
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);
  return true;
}

}  // namespace zrk
