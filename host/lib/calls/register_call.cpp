#include "host/lib/calls/register_call.h"

#include <array>
#include <type_traits>
#include <utility>

namespace zrk::host {

namespace {

template <typename T>
T Get(const RegisterWord &word) {
  if constexpr (std::is_same_v<T, std::uint64_t>) {
    return word.integer;
  } else if constexpr (std::is_same_v<T, float>) {
    return word.single;
  } else {
    return word.real;
  }
}

inline void Put(RegisterWord &word, std::uint64_t value) { word.integer = value; }
inline void Put(RegisterWord &word, float value) { word.single = value; }
inline void Put(RegisterWord &word, double value) { word.real = value; }

using Invoker = RegisterWord (*)(MemberFunction, const RegisterWord *);

// The one place where the emulator calls plug-in code.  Exempt from the
// function-type check: the plug-in's own C types (int64_t, unsigned char,
// void *, ...) are unknown to a host, which calls by register class
// alone; the call is defined by the platform's convention, and each
// value is extended and each result truncated at its declared width.
template <typename Result, typename... Arguments, std::size_t... I>
__attribute__((no_sanitize("function"))) RegisterWord CallAs(MemberFunction function,
                                                             const RegisterWord *arguments,
                                                             std::index_sequence<I...> /*unused*/) {
  const auto typed = reinterpret_cast<Result (*)(Arguments...)>(function);
  RegisterWord out;
  if constexpr (std::is_void_v<Result>) {
    typed(Get<Arguments>(arguments[I])...);
  } else {
    Put(out, typed(Get<Arguments>(arguments[I])...));
  }
  return out;
}

template <typename Result, typename... Arguments>
RegisterWord Call(MemberFunction function, const RegisterWord *arguments) {
  return CallAs<Result, Arguments...>(function, arguments, std::index_sequence_for<Arguments...>{});
}

// A sequence is numbered in base 3, its first argument the most
// significant digit, and the result (void, integer, single, double) above
// the argument digits.
constexpr std::size_t Power3(std::size_t n) { return n == 0 ? 1 : 3 * Power3(n - 1); }

// Appends the invokers of every argument sequence that extends
// `Arguments` to N arguments, in the order of their numbers.
template <std::size_t N, typename Result, typename... Arguments>
constexpr void Fill(Invoker *&out) {
  if constexpr (sizeof...(Arguments) == N) {
    *out++ = &Call<Result, Arguments...>;
  } else {
    Fill<N, Result, Arguments..., std::uint64_t>(out);
    Fill<N, Result, Arguments..., float>(out);
    Fill<N, Result, Arguments..., double>(out);
  }
}

template <std::size_t N>
constexpr std::array<Invoker, 4 * Power3(N)> MakeTable() {
  std::array<Invoker, 4 * Power3(N)> table{};
  Invoker *out = table.data();
  Fill<N, void>(out);
  Fill<N, std::uint64_t>(out);
  Fill<N, float>(out);
  Fill<N, double>(out);
  return table;
}

template <std::size_t N>
constexpr std::array<Invoker, 4 * Power3(N)> kTable = MakeTable<N>();

template <std::size_t... N>
constexpr std::array<const Invoker *, sizeof...(N)> MakeTables(
    std::index_sequence<N...> /*unused*/) {
  return {kTable<N>.data()...};
}
constexpr auto kTables = MakeTables(std::make_index_sequence<kMaxRegisterArguments + 1>{});

std::size_t NumberOf(std::span<const RegisterClass> classes, std::optional<RegisterClass> result) {
  std::size_t number = result ? 1 + static_cast<std::size_t>(*result) : 0;
  for (const RegisterClass c : classes) number = number * 3 + static_cast<std::size_t>(c);
  return number;
}

}  // namespace

bool CallThroughRegisters(MemberFunction function, std::span<const RegisterClass> classes,
                          std::span<const RegisterWord> arguments,
                          std::optional<RegisterClass> result, RegisterWord &out) {
  if (classes.size() > kMaxRegisterArguments || classes.size() != arguments.size()) return false;
  out = kTables[classes.size()][NumberOf(classes, result)](function, arguments.data());
  return true;
}

}  // namespace zrk::host
