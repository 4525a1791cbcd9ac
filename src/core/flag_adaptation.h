// The flag rule that makes a record's flag words acceptable to older
// hosts, applied to a class, its member lists, or a module's members.
// Every write is to the 32-bit flags word alone; padding is untouched.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zrk {

// Below this host version, 0x8|0x100|0x200 without 0x400 becomes 0x4.
inline constexpr double kOldHostBelow = 2020.02;
// From this host version on, a removed 0x40000 is replaced by 0x4.
// 2010.029 itself takes the replacement; the threshold is not 2010.03.
inline constexpr double kReplacementFrom = 2010.029;

// The rule for one word, under HostVersion; a second pass changes nothing.
std::uint32_t AdaptFlagWord(std::uint32_t flags);

// The record's own flags, then methods, shared methods, properties and
// shared properties.
void AdaptClassFlags(ClassDefinition *definition);

// Each element in turn; an absent array or a count that is not positive
// (read as signed) does nothing.
void AdaptMethodFlags(MethodDefinition *methods, Count count);
void AdaptPropertyFlags(PropertyDefinition *properties, Count count);

}  // namespace zrk
