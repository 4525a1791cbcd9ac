#include "host/lib/calls/handler_trampolines.h"

#include <atomic>
#include <bit>
#include <type_traits>
#include <utility>

namespace zrk::host {

namespace {

constinit std::atomic<TrampolineTarget> target{nullptr};

template <std::size_t, typename T>
using Repeat = T;

template <bool Floating>
using ResultOf = std::conditional_t<Floating, double, std::uint64_t>;

template <bool Floating>
ResultOf<Floating> Give(std::uint64_t bits) {
  if constexpr (Floating) {
    return std::bit_cast<double>(bits);
  } else {
    return bits;
  }
}

template <bool Floating>
ResultOf<Floating> Forward(std::size_t slot, const ReceivedArguments &received) {
  const TrampolineTarget to = target.load(std::memory_order_acquire);
  return Give<Floating>(to != nullptr ? to(slot, received) : 0);
}

// Class by class, as System V x86-64 and AArch64 assign registers.  A
// trampoline only reads its parameters: it writes nothing into the stack
// slots, which belong to the caller's frame past those the call used.
// Called with the plug-in's C types, which no host shares: exempt from
// the sanitizer's function-type check.
template <std::size_t Slot, bool Floating, typename Integers, typename Reals, typename Stack>
struct ByClass;
template <std::size_t Slot, bool Floating, std::size_t... I, std::size_t... F, std::size_t... S>
struct ByClass<Slot, Floating, std::index_sequence<I...>, std::index_sequence<F...>,
               std::index_sequence<S...>> {
  __attribute__((no_sanitize("function"))) static ResultOf<Floating> Receive(
      Repeat<I, std::uint64_t>... integers, Repeat<F, double>... reals,
      Repeat<S, std::uint64_t>... stack) {
    const ReceivedArguments received{
        .words = {integers..., std::bit_cast<std::uint64_t>(reals)..., stack...}};
    return Forward<Floating>(Slot, received);
  }
};

template <bool IsFloating>
using Position = std::conditional_t<IsFloating, double, std::uint64_t>;

template <typename T>
std::uint64_t WordOf(T value) {
  return std::bit_cast<std::uint64_t>(value);
}

// By position, as Windows x64 assigns them: the instance, then three
// registers whose class the mask gives (bit 0 for the second argument).
template <std::size_t Slot, bool Floating, unsigned Mask, typename Stack>
struct ByPosition;
template <std::size_t Slot, bool Floating, unsigned Mask, std::size_t... S>
struct ByPosition<Slot, Floating, Mask, std::index_sequence<S...>> {
  __attribute__((no_sanitize("function"))) static ResultOf<Floating> Receive(
      std::uint64_t instance, Position<(Mask & 1U) != 0> second, Position<(Mask & 2U) != 0> third,
      Position<(Mask & 4U) != 0> fourth, Repeat<S, std::uint64_t>... stack) {
    const ReceivedArguments received{
        .words = {instance, WordOf(second), WordOf(third), WordOf(fourth), stack...}};
    return Forward<Floating>(Slot, received);
  }
};

constexpr std::size_t kMasks = kArgumentRegisters.positional ? 8 : 1;
constexpr std::size_t kKinds = 2 * kMasks;  // the result's class, then the mask
static_assert(!kArgumentRegisters.positional || kArgumentRegisters.integer == 4,
              "ByPosition declares four registers");

using Stack = std::make_index_sequence<kHandlerStackSlots>;

template <std::size_t Slot, std::size_t Kind>
void *AddressOf() {
  constexpr bool floating = Kind >= kMasks;
  if constexpr (kArgumentRegisters.positional) {
    return reinterpret_cast<void *>(&ByPosition<Slot, floating, Kind % kMasks, Stack>::Receive);
  } else {
    return reinterpret_cast<void *>(
        &ByClass<Slot, floating, std::make_index_sequence<kArgumentRegisters.integer>,
                 std::make_index_sequence<kArgumentRegisters.floating>, Stack>::Receive);
  }
}

using Address = void *(*)();

template <std::size_t... N>
constexpr std::array<Address, sizeof...(N)> MakeTable(std::index_sequence<N...> /*unused*/) {
  return {&AddressOf<N / kKinds, N % kKinds>...};
}
constexpr auto kTable = MakeTable(std::make_index_sequence<kHandlerSlots * kKinds>{});

bool IsFloating(RegisterClass c) { return c != RegisterClass::Integer; }

}  // namespace

void SetTrampolineTarget(TrampolineTarget to) { target.store(to, std::memory_order_release); }

void *TrampolineFor(std::size_t slot, std::span<const RegisterClass> classes, bool floatingResult) {
  if (slot >= kHandlerSlots || classes.empty() || classes.size() > kMaxHandlerArguments) {
    return nullptr;
  }
  unsigned mask = 0;
  if constexpr (kArgumentRegisters.positional) {
    for (std::size_t i = 1; i < classes.size() && i < 4; ++i) {
      if (IsFloating(classes[i])) mask |= 1U << (i - 1);
    }
  }
  return kTable[slot * kKinds + (floatingResult ? kMasks : 0) + mask]();
}

std::vector<std::uint64_t> ArgumentWords(const ReceivedArguments &received,
                                         std::span<const RegisterClass> classes) {
  std::vector<std::uint64_t> words;
  const std::size_t integers = kArgumentRegisters.integer;
  const std::size_t reals = kArgumentRegisters.positional ? 0 : kArgumentRegisters.floating;
  std::size_t nextInteger = 0;
  std::size_t nextReal = 0;
  std::size_t nextSlot = integers + reals;
  for (std::size_t i = 0; i < classes.size() && i < kMaxHandlerArguments; ++i) {
    std::size_t at = 0;
    if (kArgumentRegisters.positional) {
      at = i;
    } else if (!IsFloating(classes[i]) && nextInteger < integers) {
      at = nextInteger++;
    } else if (IsFloating(classes[i]) && nextReal < reals) {
      at = integers + nextReal++;
    } else {
      at = nextSlot++;
    }
    words.push_back(received.words[at]);
  }
  return words;
}

}  // namespace zrk::host
