/*
 * Reports contradictions in class and module records through the trace and leaves the records
 * unchanged. The owner's flags decide first whether its members are examined at all; if so, each
 * member list is walked and each console-safe member is reported with the owner's name. Classes
 * then get a separate check that standard-accessor values fit in the instance data, whatever their
 * flags say.
 */
#include "core/member_audit.h"

#include <cstdint>
#include <cstring>

#include "core/flags.h"
#include "core/walkable_list.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// Bytes a standard-accessor value occupies in the instance data,
// whatever its type.
constexpr std::int64_t kStandardValueWidth = 4;

// Each label ends in a blank; the trace format adds another.
constexpr const char kClassMethodLabel[] = "Console-safe method in console-unsafe class: ";
constexpr const char kClassSharedMethodLabel[] =
    "Console-safe shared method in console-unsafe class: ";
constexpr const char kClassPropertyLabel[] = "Console-safe property in console-unsafe class: ";
constexpr const char kClassSharedPropertyLabel[] =
    "Console-safe shared property in console-unsafe class: ";
constexpr const char kModuleMethodLabel[] = "Console-safe method in console-unsafe module: ";
constexpr const char kModulePropertyLabel[] = "Console-safe property in console-unsafe module: ";

// The hidden switch every class and module may carry; safe anywhere.
constexpr const char kExemptSharedProperty[] = "Debugging";

// An owner with flags 0 or 0x4 is not unsafe; one further bit, as in 0x204, makes it so.
bool IsConsoleUnsafe(std::uint32_t ownerFlags) { return (ownerFlags & ~kConsoleSafeFlag) != 0; }

// Bits outside the mask are ignored: 0x44 still counts as safe, while 0x204 keeps its desktop bit
// and does not.
bool IsConsoleSafe(std::uint32_t memberFlags) {
  return (memberFlags & kConsoleSafetyMask) == kConsoleSafeFlag;
}

void ReportSafeMethods(const char *label, const char *owner, const MethodDefinition *methods,
                       Count count) {
  if (!WalkableList(methods, count)) return;
  for (Count i = 0; i < count; ++i) {
    if (IsConsoleSafe(methods[i].flags)) DebugTraceStrings(label, owner, methods[i].declaration);
  }
}

void ReportSafeProperties(const char *label, const char *owner,
                          const PropertyDefinition *properties, Count count,
                          const char *exemptName) {
  if (!WalkableList(properties, count)) return;
  for (Count i = 0; i < count; ++i) {
    const PropertyDefinition &property = properties[i];
    if (!IsConsoleSafe(property.flags)) continue;
    // The null test must come before strcmp, which may not be given a null pointer. The match is
    // exact, including letter case.
    if (exemptName != nullptr && property.name != nullptr &&
        std::strcmp(property.name, exemptName) == 0) {
      continue;
    }
    DebugTraceStrings(label, owner, property.name);
  }
}

// Standard accessors read and write the value at `offset` in the
// instance data, so it must fit inside `dataSize`.
void CheckInstanceOffsets(const ClassDefinition *definition) {
  const PropertyDefinition *properties = definition->properties;
  const Count count = definition->propertyCount;
  if (!WalkableList(properties, count)) return;
  for (Count i = 0; i < count; ++i) {
    const PropertyDefinition &property = properties[i];
    // One standard accessor is enough for the check, since either one touches the instance data.
    if (!IsStandardAccessor(property.getter) && !IsStandardAccessor(property.setter)) continue;
    // Only the low 32 bits of the offset count, sign-extended.
    const auto offset = static_cast<std::int32_t>(static_cast<std::uint64_t>(property.offset));
    // The sum is made in 64 bits, so an offset near the 32-bit maximum cannot overflow. With a
    // dataSize of 16, offset 12 ends at 16 and fits; offset 13 ends at 17 and is reported.
    if (std::int64_t{offset} + kStandardValueWidth > definition->dataSize) {
      ReportMessage("Error: Offset for variable too big: %s.%s %d %d", Shown(definition->name),
                    Shown(property.name), static_cast<int>(offset),
                    static_cast<int>(static_cast<std::int32_t>(
                        static_cast<std::uint64_t>(definition->dataSize))));
    }
  }
}

}  // namespace

void AuditClassMembers(const ClassDefinition *definition) {
  // The flags must still be as the catalogue wrote them: on a host below 2020.02 the flag rule
  // turns 0x308 into 0x4, and this test would then skip the class.
  if (IsConsoleUnsafe(definition->flags)) {
    const char *name = definition->name;
    ReportSafeMethods(kClassMethodLabel, name, definition->methods, definition->methodCount);
    ReportSafeMethods(kClassSharedMethodLabel, name, definition->sharedMethods,
                      definition->sharedMethodCount);
    ReportSafeProperties(kClassPropertyLabel, name, definition->properties,
                         definition->propertyCount, nullptr);
    ReportSafeProperties(kClassSharedPropertyLabel, name, definition->sharedProperties,
                         definition->sharedPropertyCount, kExemptSharedProperty);
  }
  // Stays outside the condition, because a console-safe class can have a misplaced offset too.
  CheckInstanceOffsets(definition);
}

void AuditModuleMembers(const ModuleDefinition *definition) {
  // Returning early loses nothing here, as modules have no offset check to follow.
  if (!IsConsoleUnsafe(definition->flags)) return;
  ReportSafeMethods(kModuleMethodLabel, definition->name, definition->methods,
                    definition->methodCount);
  ReportSafeProperties(kModulePropertyLabel, definition->name, definition->properties,
                       definition->propertyCount, nullptr);
}

}  // namespace zrk
