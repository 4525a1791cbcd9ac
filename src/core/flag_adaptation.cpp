/*
 * Rewrites flag words in place for the running host. One word rule, steered by HostVersion, is
 * applied to a class record and to its method and property lists. HostVersion must be set before
 * any of it runs.
 */
#include "core/flag_adaptation.h"

#include "core/flags.h"
#include "core/plugin_state.h"
#include "core/walkable_list.h"

namespace zrk {

std::uint32_t AdaptFlagWord(std::uint32_t flags) {
  // Below 2020.02 the word 0x308 becomes 0x4, while 0x708 also holds the iOS bit and stays.
  if (HostVersion < kOldHostBelow && (flags & kTargetMask) == kOldAllTargetsFlags) {
    flags = (flags & ~kOldAllTargetsFlags) | kConsoleSafeFlag;
  }
  if ((flags & kReplacedFlag) != 0) {
    flags &= ~kReplacedFlag;
    // A lone 0x40000 ends as 0x4 from 2010.029 on, and as 0 before.
    if (HostVersion >= kReplacementFrom) flags |= kConsoleSafeFlag;
  }
  return flags;
}

void AdaptMethodFlags(MethodDefinition *methods, Count count) {
  if (!WalkableList(methods, count)) return;
  for (Count i = 0; i < count; ++i) methods[i].flags = AdaptFlagWord(methods[i].flags);
}

void AdaptPropertyFlags(PropertyDefinition *properties, Count count) {
  if (!WalkableList(properties, count)) return;
  for (Count i = 0; i < count; ++i) properties[i].flags = AdaptFlagWord(properties[i].flags);
}

void AdaptClassFlags(ClassDefinition *definition) {
  definition->flags = AdaptFlagWord(definition->flags);
  AdaptMethodFlags(definition->methods, definition->methodCount);
  AdaptMethodFlags(definition->sharedMethods, definition->sharedMethodCount);
  AdaptPropertyFlags(definition->properties, definition->propertyCount);
  AdaptPropertyFlags(definition->sharedProperties, definition->sharedPropertyCount);
}

}  // namespace zrk
