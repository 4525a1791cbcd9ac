// Where a C caller puts the arguments of a call, on the platform the
// emulator is built for: what a function the plug-in calls (an event
// handler) must read to find them.
//
//   x86-64 System V   6 integer registers, 8 floating-point ones, each
//                     class taken in order; then the stack
//   AArch64           8 and 8, the same way (Linux and Windows alike)
//   Windows x64       the nth argument in the nth register of its class,
//                     for the first 4; then the stack, by position
//
// Every argument that the registers do not take has an 8-byte stack slot
// of its own, in the order of the arguments, its value in the low bytes.
// A floating-point value of either width lies in the low bytes of its
// register, so a double-precision parameter receives a Single too.
#pragma once

#include <cstddef>

namespace zrk::host {

struct ArgumentRegisters {
  std::size_t integer = 0;   // registers for integer-class arguments
  std::size_t floating = 0;  // for Single and Double
  bool positional = false;   // the argument's position picks its register
};

#if defined(_WIN32) && (defined(__aarch64__) || defined(_M_ARM64))
inline constexpr ArgumentRegisters kArgumentRegisters{
    .integer = 8, .floating = 8, .positional = false};
#elif defined(_WIN32)
inline constexpr ArgumentRegisters kArgumentRegisters{
    .integer = 4, .floating = 4, .positional = true};
#elif defined(__APPLE__) && defined(__aarch64__)
#error "arm64 macOS packs stack arguments by their size: not a platform of the emulator"
#elif defined(__aarch64__)
inline constexpr ArgumentRegisters kArgumentRegisters{
    .integer = 8, .floating = 8, .positional = false};
#else
inline constexpr ArgumentRegisters kArgumentRegisters{
    .integer = 6, .floating = 8, .positional = false};
#endif

}  // namespace zrk::host
