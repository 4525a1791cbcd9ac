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

// The targets a class or member is for, one bit each, tested as one
// group (kTargetMask).  Console, web and desktop together, without iOS,
// is the old all-targets word.
inline constexpr Flags kTargetFlagConsole = 0x8;
inline constexpr Flags kTargetFlagWeb = 0x100;
inline constexpr Flags kTargetFlagDesktop = 0x200;  // the catalogue's, in each class and method
inline constexpr Flags kTargetFlagIos = 0x400;      // alone in a class's flags: an iOS-only class
inline constexpr Flags kTargetMask = 0x708;         // all four target bits
// The old all-targets word: rewritten to kConsoleSafeFlag on old hosts.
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

static_assert((kTargetFlagConsole | kTargetFlagWeb | kTargetFlagDesktop | kTargetFlagIos) ==
              kTargetMask);
static_assert((kTargetFlagConsole | kTargetFlagWeb | kTargetFlagDesktop) == kOldAllTargetsFlags);
static_assert((kTargetMask | kConsoleSafeFlag) == kConsoleSafetyMask);
static_assert((kModuleMemberDefaultFlag & kModuleMemberKindMask) == kModuleMemberDefaultFlag);
static_assert((kExtendsMethodFlag & kModuleMemberKindMask) == kExtendsMethodFlag);

}  // namespace zrk
