// The values the validator passes for a declared type: one neutral value
// (the middle strictness levels), and the extremes that the high levels
// draw from with a seed.  A value is a script literal (scenario_script.h),
// so that the scenario runner passes it as it passes any script's.
//
//   ArgumentDraw draw(seed);
//   Literal value = draw.Draw(type);   // -9223372036854775808, NaN, "", ...
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

// The bytes of the huge string the high levels pass: big enough to
// overrun a fixed buffer, small enough to build in a moment.
inline constexpr std::size_t kHugeStringBytes = std::size_t{1} << 20;
// The elements of the large array the high levels pass for an array of
// a class the plug-in declares (one instance, many times).
inline constexpr std::size_t kLargeArrayElements = 10000;

// Zero, False, the empty string, Nil, an empty array: what a program
// passes when it has nothing to say.
Literal NeutralLiteral(const TypeRef &type);

// Every extreme of the type, in a fixed order: the limits of an
// integer's width, NaN and the infinities, empty, huge and badly encoded
// strings, Nil, the empty array.
std::vector<Literal> ExtremeLiterals(const TypeRef &type);

// The value as a case's name and line show it: as a script writes it,
// a long string shortened to its length, a long array to its count.
std::string LiteralText(const Literal &value);

// Extremes drawn from a seed, the same on every platform (the engine is
// specified to the bit; the choice is a plain remainder).
class ArgumentDraw {
 public:
  explicit ArgumentDraw(std::uint64_t seed) : engine_(seed) {}
  Literal Draw(const TypeRef &type);
  // One of `count` choices, 0 to count - 1.
  std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(engine_() % count); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace zrk::host
