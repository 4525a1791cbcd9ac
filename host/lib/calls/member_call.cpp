#include "host/lib/calls/member_call.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace zrk::host {

namespace {

// ---- the C type of each channel ----

template <std::size_t C>
struct CTypeOf;
template <>
struct CTypeOf<static_cast<std::size_t>(Channel::Boolean)> {
  using Type = unsigned char;
};
template <>
struct CTypeOf<static_cast<std::size_t>(Channel::Integer)> {
  using Type = std::int64_t;
};
template <>
struct CTypeOf<static_cast<std::size_t>(Channel::Double)> {
  using Type = double;
};
template <>
struct CTypeOf<static_cast<std::size_t>(Channel::Handle)> {
  using Type = void *;
};

// A shape of N arguments is numbered as a number in base 4: argument i
// is digit i, and the result (0 for none, 1 + channel otherwise) sits
// above the N argument digits.
constexpr std::size_t Power4(std::size_t n) { return n == 0 ? 1 : 4 * Power4(n - 1); }
constexpr std::size_t Digit(std::size_t code, std::size_t i) { return (code / Power4(i)) % 4; }

template <std::size_t R>
struct ResultOf {
  using Type = typename CTypeOf<R - 1>::Type;
};
template <>
struct ResultOf<0> {
  using Type = void;
};

using Invoker = std::optional<Value> (*)(MemberFunction, const Value *);

template <std::size_t N, std::size_t Code, std::size_t... I>
std::optional<Value> InvokeWith(MemberFunction function, const Value *arguments,
                                std::index_sequence<I...> /*unused*/) {
  constexpr std::size_t kResult = Code / Power4(N);
  using Result = typename ResultOf<kResult>::Type;
  using Typed = Result (*)(typename CTypeOf<Digit(Code, I)>::Type...);
  const auto typed = reinterpret_cast<Typed>(function);
  if constexpr (std::is_void_v<Result>) {
    typed(std::get<Digit(Code, I)>(arguments[I])...);
    return std::nullopt;
  } else {
    return Value(std::in_place_index<kResult - 1>,
                 typed(std::get<Digit(Code, I)>(arguments[I])...));
  }
}

template <std::size_t N, std::size_t Code>
std::optional<Value> Invoke(MemberFunction function, const Value *arguments) {
  return InvokeWith<N, Code>(function, arguments, std::make_index_sequence<N>{});
}

template <std::size_t N, std::size_t... Codes>
constexpr std::array<Invoker, sizeof...(Codes)> MakeTable(
    std::index_sequence<Codes...> /*unused*/) {
  return {&Invoke<N, Codes>...};
}

// Every shape of N arguments: 4^N argument mixes times five results.
template <std::size_t N>
constexpr auto kInvokers = MakeTable<N>(std::make_index_sequence<5 * Power4(N)>{});

inline constexpr std::size_t kMaxGeneralArity = 4;

std::size_t ResultDigit(const CallShape &shape) {
  return shape.result ? 1 + static_cast<std::size_t>(*shape.result) : 0;
}

std::size_t CodeOf(const CallShape &shape) {
  std::size_t code = 0;
  for (std::size_t i = 0; i < shape.arguments.size(); ++i) {
    code += static_cast<std::size_t>(shape.arguments[i]) * Power4(i);
  }
  return code + ResultDigit(shape) * Power4(shape.arguments.size());
}

// A frame: the instance and four Doubles (left, top, width, height).
bool IsFrameShape(const CallShape &shape) {
  return shape.arguments.size() == 5 && shape.arguments[0] == Channel::Handle &&
         shape.arguments[1] == Channel::Double && shape.arguments[2] == Channel::Double &&
         shape.arguments[3] == Channel::Double && shape.arguments[4] == Channel::Double;
}

template <std::size_t R>
std::optional<Value> InvokeFrame(MemberFunction function, const Value *a) {
  using Result = typename ResultOf<R>::Type;
  using Typed = Result (*)(void *, double, double, double, double);
  const auto typed = reinterpret_cast<Typed>(function);
  if constexpr (std::is_void_v<Result>) {
    typed(std::get<void *>(a[0]), std::get<double>(a[1]), std::get<double>(a[2]),
          std::get<double>(a[3]), std::get<double>(a[4]));
    return std::nullopt;
  } else {
    return Value(std::in_place_index<R - 1>,
                 typed(std::get<void *>(a[0]), std::get<double>(a[1]), std::get<double>(a[2]),
                       std::get<double>(a[3]), std::get<double>(a[4])));
  }
}
constexpr Invoker kFrameInvokers[] = {&InvokeFrame<0>, &InvokeFrame<1>, &InvokeFrame<2>,
                                      &InvokeFrame<3>, &InvokeFrame<4>};

Invoker InvokerFor(const CallShape &shape) {
  switch (shape.arguments.size()) {
    case 0:
      return kInvokers<0>[CodeOf(shape)];
    case 1:
      return kInvokers<1>[CodeOf(shape)];
    case 2:
      return kInvokers<2>[CodeOf(shape)];
    case 3:
      return kInvokers<3>[CodeOf(shape)];
    case 4:
      return kInvokers<4>[CodeOf(shape)];
    default:
      break;
  }
  return IsFrameShape(shape) ? kFrameInvokers[ResultDigit(shape)] : nullptr;
}
static_assert(kMaxGeneralArity == 4, "InvokerFor has one case per general arity");

std::vector<Channel> ParameterChannels(const Declaration &declaration, bool withInstance) {
  std::vector<Channel> channels;
  if (withInstance) channels.push_back(Channel::Handle);
  for (const Parameter &p : declaration.parameters) channels.push_back(ChannelOf(p.type));
  return channels;
}

}  // namespace

Value ZeroValue(Channel channel) {
  switch (channel) {
    case Channel::Boolean:
      return Value(std::in_place_index<0>, 0);
    case Channel::Integer:
      return Value(std::in_place_index<1>, 0);
    case Channel::Double:
      return Value(std::in_place_index<2>, 0.0);
    case Channel::Handle:
      break;
  }
  return Value(std::in_place_index<3>, nullptr);
}

bool CanCall(const CallShape &shape) {
  return shape.arguments.size() <= kMaxGeneralArity || IsFrameShape(shape);
}

CallShape MethodShape(const Declaration &declaration, bool withInstance) {
  CallShape shape{.arguments = ParameterChannels(declaration, withInstance), .result = {}};
  if (declaration.result) shape.result = ChannelOf(*declaration.result);
  return shape;
}

std::optional<CallShape> AccessorSetterShape(const Declaration &declaration, bool withInstance) {
  if (!declaration.result) return std::nullopt;
  CallShape shape{.arguments = ParameterChannels(declaration, withInstance), .result = {}};
  shape.arguments.push_back(ChannelOf(*declaration.result));
  return shape;
}

CallShape PropertyGetterShape(Channel type, bool withInstance) {
  CallShape shape{.arguments = {}, .result = type};
  if (withInstance) shape.arguments.push_back(Channel::Handle);
  return shape;
}

CallShape PropertySetterShape(Channel type, bool withInstance) {
  CallShape shape{.arguments = {}, .result = {}};
  if (withInstance) shape.arguments.push_back(Channel::Handle);
  shape.arguments.push_back(type);
  return shape;
}

CallResult CallMember(MemberFunction function, const CallShape &shape,
                      std::span<const Value> arguments) {
  CallResult out;
  if (function == nullptr) {
    out.error = "the record has no function";
    return out;
  }
  if (arguments.size() != shape.arguments.size()) {
    out.error = "expected " + std::to_string(shape.arguments.size()) + " arguments, got " +
                std::to_string(arguments.size());
    return out;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (ChannelOfValue(arguments[i]) != shape.arguments[i]) {
      out.error = "argument " + std::to_string(i + 1) + " is " +
                  ChannelName(ChannelOfValue(arguments[i])) + ", the signature wants " +
                  ChannelName(shape.arguments[i]);
      return out;
    }
  }
  const Invoker invoker = InvokerFor(shape);
  if (invoker == nullptr) {
    out.error = "no call shape for " + std::to_string(arguments.size()) + " arguments";
    return out;
  }
  out.value = invoker(function, arguments.data());
  out.called = true;
  return out;
}

}  // namespace zrk::host
