// Calling a function through the registers its arguments travel in.
//
// A host cannot know the C types a plug-in compiled its functions with;
// it knows the declaration, and the platform's calling convention fixes
// where each declared type goes: every integer width, Boolean, Color,
// Currency, pointers and handles in a 64-bit integer register (or its
// stack slot), a Single in a single-precision register, a Double in a
// double-precision one.  So the emulator calls through one typed
// function pointer per sequence of register classes: std::uint64_t,
// float or double at each position, and void, std::uint64_t, float or
// double as the result.  Positional, because Windows x64 assigns
// registers by position; System V x86-64 and AArch64 assign them by
// class in order, which the same typed call gets right.  The compiler
// then moves every argument exactly as a C caller of that signature
// would.  Widths narrower than the register are the caller's business
// (member_call.cpp): it extends each argument to 64 bits as its declared
// type requires and reads a result at its declared width.
//
// The table holds every sequence of up to kMaxRegisterArguments
// arguments: 4 * 3^n functions for n arguments, 4372 in all.  Measured on
// the build machine (clang 14, -O2 -g): 445 KB of code, 15 s and 330 MB
// to compile this one file, which builds beside the others.  One more
// argument would triple all three; a signature that needs more is
// refused, naming its member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "host/lib/declarations/value_types.h"
#include "host/lib/records/member_function.h"

namespace zrk::host {

inline constexpr std::size_t kMaxRegisterArguments = 6;

// One argument or result: the member for its register class is the one set.
struct RegisterWord {
  std::uint64_t integer = 0;
  float single = 0.0F;
  double real = 0.0;
};

// Calls `function` with `arguments` in the classes `classes`; the result
// in `result`'s class, or none.  False, without a call, for more than
// kMaxRegisterArguments arguments.
bool CallThroughRegisters(MemberFunction function, std::span<const RegisterClass> classes,
                          std::span<const RegisterWord> arguments,
                          std::optional<RegisterClass> result, RegisterWord &out);

}  // namespace zrk::host
