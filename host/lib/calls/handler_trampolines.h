// Functions a plug-in calls as event handlers: the other direction of
// register_call.h.  The plug-in calls a pointer the host handed out
// (GetEventInstance) as `R handler(instance, declared parameters...)`,
// with its own C types; the host must read each argument where the
// platform's convention put it (platform/argument_registers.h).
//
// Rather than one function per sequence of register classes (3^n of
// them for n arguments), a trampoline declares every register an
// argument can arrive in, integer and floating-point, and after them the
// stack slots of the arguments the registers cannot take: one function
// receives every shape.  Which register or slot holds which argument is
// settled afterwards, by the handler's declared classes (ArgumentWords).
// On Windows x64 the position picks the register, so there the classes
// of the second to fourth arguments choose among 8 trampolines.  The
// result goes back in an integer register or a floating-point one (a
// Single in its low 4 bytes), so each comes in those two forms: 2
// functions a slot, 16 on Windows x64.
//
// A trampoline knows no more of its handler than the slot it was made
// for: kHandlerSlots copies of each let as many handlers live at once.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/lib/declarations/value_types.h"
#include "host/lib/platform/argument_registers.h"

namespace zrk::host {

inline constexpr std::size_t kMaxHandlerArguments = 16;  // the instance and 15 parameters
inline constexpr std::size_t kHandlerSlots = 64;         // handlers alive at once

// The stack slots a trampoline reads: those of the arguments that find
// no register when all but the instance are of the class with fewer.
inline constexpr std::size_t kHandlerStackSlots =
    kArgumentRegisters.positional
        ? kMaxHandlerArguments - kArgumentRegisters.integer
        : std::max(kMaxHandlerArguments - kArgumentRegisters.integer,
                   kMaxHandlerArguments - 1 - kArgumentRegisters.floating);

// What a trampoline received, as it declares it: the integer registers,
// the floating-point ones (their 8 bytes each), then the stack slots; on
// Windows x64 the four registers by position, then the stack slots.
struct ReceivedArguments {
  static constexpr std::size_t kWords =
      (kArgumentRegisters.positional ? kArgumentRegisters.integer
                                     : kArgumentRegisters.integer + kArgumentRegisters.floating) +
      kHandlerStackSlots;
  std::array<std::uint64_t, kWords> words{};
};

// Runs in the plug-in's call; returns the result's bits (a Single in
// the low 4 bytes, a narrower integer in the low bytes).
using TrampolineTarget = std::uint64_t (*)(std::size_t slot, const ReceivedArguments &received);

// Where every trampoline goes; set once, before one is handed out.
void SetTrampolineTarget(TrampolineTarget target);

// The trampoline of `slot` for arguments of `classes` (the instance
// first) and a result in a floating-point register or not; null for a
// slot or a count beyond the limits above.
void *TrampolineFor(std::size_t slot, std::span<const RegisterClass> classes, bool floatingResult);

// Each argument's 8 bytes, in the order of `classes`, found where the
// convention put them.  Narrower values are in the low bytes; the rest
// is whatever the caller left there.
std::vector<std::uint64_t> ArgumentWords(const ReceivedArguments &received,
                                         std::span<const RegisterClass> classes);

}  // namespace zrk::host
