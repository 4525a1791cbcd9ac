// Each routine checks its record, audits it on the flags it arrived
// with, adapts the flags to the host, finishes the fields the host reads
// last, and hands the record over in one call.  Only the check's verdict
// can stop a record; what the audits report goes along with it.
#include "core/submission.h"

#include "core/checks.h"
#include "core/extension_module.h"
#include "core/flag_adaptation.h"
#include "core/flags.h"
#include "core/member_audit.h"
#include "core/plugin_state.h"
#include "core/walkable_list.h"
#include "entries/host_entries.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// Hosts in [from, below) take a class extension as a module.
constexpr double kExtensionModulesFrom = 2013.0;
constexpr double kExtensionModulesBelow = 3000.0;

// The host keeps instance data in blocks of this many bytes.
constexpr std::int64_t kDataSizeGranule = 16;

// The module flags the host needs in place of none at all.
constexpr std::uint32_t kDefaultModuleFlags = kConsoleSafeFlag;

// Raises to the next multiple of the granule; 0 and multiples stay.  A
// size so large that the next multiple does not exist is left alone.
std::int64_t RoundedDataSize(std::int64_t size) {
  const std::int64_t remainder = size % kDataSizeGranule;  // negative for negative sizes
  if (remainder == 0) return size;
  const std::int64_t raise = remainder > 0 ? kDataSizeGranule - remainder : -remainder;
  std::int64_t rounded = 0;
  if (__builtin_add_overflow(size, raise, &rounded)) return size;
  return rounded;
}

template <typename Element>
void GiveMemberDefaults(Element *array, Count count, const char *nilArrayLine) {
  if (count == 0) return;
  if (array == nullptr) {
    DebugTrace(nilArrayLine);
    return;
  }
  if (!WalkableList(array, count)) return;
  for (Count i = 0; i < count; ++i) {
    if ((array[i].flags & kModuleMemberKindMask) == 0) array[i].flags |= kModuleMemberDefaultFlag;
  }
}

}  // namespace

void RegisterClassChecked(ClassDefinition *definition) {
  if (!CheckClassDefinition(definition)) return;
  AuditClassMembers(definition);
  AdaptClassFlags(definition);
  definition->dataSize = RoundedDataSize(definition->dataSize);
  definition->version = SdkVersion;
  PluginRegisterClass(definition);
}

void RegisterClassExtensionChecked(ClassDefinition *definition) {
  if (!CheckClassExtension(definition)) return;
  AuditClassMembers(definition);
  AdaptClassFlags(definition);
  if (HostVersion >= kExtensionModulesFrom && HostVersion < kExtensionModulesBelow) {
    // The module gets the version; the extension keeps its own.
    ConvertExtensionToModule(definition);
    return;
  }
  definition->version = SdkVersion;
  PluginRegisterClassExtension(definition);
}

void RegisterModuleChecked(ModuleDefinition *definition) {
  if (!CheckModuleDefinition(definition)) return;
  AuditModuleMembers(definition);
  GiveMemberDefaults(definition->methods, definition->methodCount,
                     "Error: method array is nil while count is not zero!");
  GiveMemberDefaults(definition->properties, definition->propertyCount,
                     "Error: property array is nil while count is not zero!");
  GiveMemberDefaults(definition->enums, definition->enumCount,
                     "Error: enum array is nil while count is not zero!");
  // The module's own flags and its enumerations stay out of the rule.
  AdaptMethodFlags(definition->methods, definition->methodCount);
  AdaptPropertyFlags(definition->properties, definition->propertyCount);
  if (definition->flags == 0) definition->flags = kDefaultModuleFlags;
  definition->version = SdkVersion;
  PluginRegisterModule(definition);
}

}  // namespace zrk
