// The flag words the catalogue writes into its records.  Hand-over may
// rewrite them for older hosts; these are the values as declared.
#pragma once

#include <cstdint>

namespace zrk {

// Classes and class extensions: 0x200 alone, one of the 0x708 platform
// group, so the class is not console-safe.
inline constexpr std::uint32_t kCatalogClassFlags = 0x200;
// Methods, constructors and accessor pairs: the class's 0x200.
inline constexpr std::uint32_t kCatalogMethodFlags = 0x200;
// Instance properties: 0x200 with 0x2.
inline constexpr std::uint32_t kCatalogPropertyFlags = 0x202;
// Events: the host reads them; the plug-in never does.
inline constexpr std::uint32_t kCatalogEventFlags = 0;
// The hidden shared "Debugging": 0x20 | 0x4 (console-safe) | 0x2.
inline constexpr std::uint32_t kDebuggingPropertyFlags = 0x26;

}  // namespace zrk
