// The flag words the catalogue writes into its records, from the shared
// bits.  Hand-over may adapt them for older hosts; these are the values
// as declared.
#pragma once

#include "core/flags.h"

namespace zrk {

// Read by the host only; the plug-in neither tests nor sets it.
inline constexpr Flags kCatalogPropertyFlag2 = 0x2;
inline constexpr Flags kCatalogDebuggingFlag20 = 0x20;

// Classes and class extensions: the catalogue's controls are for the
// desktop, so no class of it is console-safe.
inline constexpr Flags kCatalogClassFlags = kTargetFlagDesktop;
// Methods, constructors and accessor pairs.
inline constexpr Flags kCatalogMethodFlags = kTargetFlagDesktop;
// Instance properties.
inline constexpr Flags kCatalogPropertyFlags = kTargetFlagDesktop | kCatalogPropertyFlag2;
// Events: the host reads them; the plug-in never does.
inline constexpr Flags kCatalogEventFlags = 0;
// The hidden shared "Debugging": console-safe, and passed over by name in
// the console-safety audit of its console-unsafe class.
inline constexpr Flags kDebuggingPropertyFlags =
    kCatalogDebuggingFlag20 | kConsoleSafeFlag | kCatalogPropertyFlag2;

static_assert(kCatalogPropertyFlags == 0x202);
static_assert(kDebuggingPropertyFlags == 0x26);

}  // namespace zrk
