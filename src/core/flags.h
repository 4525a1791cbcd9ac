// The flag bits of classes, modules and their members that the plug-in
// tests or sets.  Every other bit reaches the host as the catalogue wrote
// it.  Flags are 32-bit words; writing one leaves its padding alone.
#pragma once

#include <cstdint>

namespace zrk {

using Flags = std::uint32_t;

// Console-safe: usable without a user interface.  The only bit a class or
// module may hold and still count as console-safe.
inline constexpr Flags kConsoleSafeFlag = 0x4;

// The four target bits below are tested as one group (kTargetMask).
inline constexpr Flags kTargetFlag8 = 0x8;      // with 0x100 and 0x200: the old all-targets word
inline constexpr Flags kTargetFlag100 = 0x100;  // with 0x8 and 0x200: the old all-targets word
inline constexpr Flags kTargetFlag200 = 0x200;  // the catalogue's target, in each class and method
inline constexpr Flags kTargetFlagIos = 0x400;  // alone in a class's flags: an iOS-only class
inline constexpr Flags kTargetMask = 0x708;     // all four target bits
// All three without kTargetFlagIos: rewritten to kConsoleSafeFlag on old hosts.
inline constexpr Flags kOldAllTargetsFlags = 0x308;

// A member is console-safe when its flags masked with this equal
// kConsoleSafeFlag: console-safe and no target bit.
inline constexpr Flags kConsoleSafetyMask = 0x70C;

// Four-bit kind field of module methods, properties and enumerations.
inline constexpr Flags kModuleMemberKindMask = 0xF0;
inline constexpr Flags kModuleMemberDefaultFlag = 0x40;  // given when the kind field is empty
inline constexpr Flags kExtendsMethodFlag = 0x10;        // methods of modules built from extensions

// Removed on hand-over; on newer hosts replaced by kConsoleSafeFlag.
inline constexpr Flags kReplacedFlag = 0x40000;

static_assert((kTargetFlag8 | kTargetFlag100 | kTargetFlag200 | kTargetFlagIos) == kTargetMask);
static_assert((kTargetFlag8 | kTargetFlag100 | kTargetFlag200) == kOldAllTargetsFlags);
static_assert((kTargetMask | kConsoleSafeFlag) == kConsoleSafetyMask);
static_assert((kModuleMemberDefaultFlag & kModuleMemberKindMask) == kModuleMemberDefaultFlag);
static_assert((kExtendsMethodFlag & kModuleMemberKindMask) == kExtendsMethodFlag);

}  // namespace zrk
