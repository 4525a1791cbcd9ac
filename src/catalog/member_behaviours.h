// The behaviours every class of the catalogue draws its member functions
// from.  On this platform there is no control to wrap: getters answer
// with the zero of their type, setters and methods do nothing, some
// members trace, and the control constructors raise.
//
// The host calls each function through the C signature its declaration
// implies, so a behaviour is one function per signature: calling through
// a mismatched function type is undefined (and a Double travels in a
// floating-point register).  Each row names the signature it serves:
//
//   .getter = ZRK_FN(ReturnZeroDouble<Double(Instance, Param)>),
//   .setter = ZRK_FN(Traced<"setStringValue", void(Instance, Param, String)>),
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/records.h"
#include "entries/host_types.h"
#include "runtime/trace.h"

// A member function as the record stores it.  A macro, not a function, so
// that the cast stays an address constant and the table static data.
// Variadic: a template argument list holds commas.
#define ZRK_FN(...) reinterpret_cast<::zrk::AnyFunction>(__VA_ARGS__)

namespace zrk {

// How the host passes each declared type.
using Instance = void *;       // the instance, first argument of every member
using Integer = std::int64_t;  // "Integer"
using Boolean = HostBoolean;   // "Boolean": one byte
using Double = double;         // "Double": a floating-point register
using String = HostString;     // "String": Nil is the empty string
using Object = HostObject;     // a class, "Variant", "folderitem" or an array
// The property record's param, which the host hands to an instance
// property's getter and setter after the instance; ours ignore it.
using Param = std::int32_t;

// A trace text as a template argument: Traced<"setFile", ...>.
template <std::size_t N>
struct TraceText {
  char text[N];
  // Implicit, so that a row reads Traced<"File", ...>.
  constexpr TraceText(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
};

namespace behaviour {

// Writes the trace and gives the zero of Result.  Out of line on purpose:
// a traced member then needs no stack frame while the switch is off (the
// switch test, then the zero, or a tail call here), also when the link
// optimises across files.
template <typename Result>
[[gnu::noinline]] Result TraceThenZero(const char *text);

template <typename Signature>
struct Neutral;
template <typename Result, typename... Params>
struct Neutral<Result(Params...)> {
  using ResultType = Result;
  // The zero of the result type: 0, false, 0.0 or the null handle.
  static Result Call(Params...) {
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
};

template <TraceText Text, typename Signature>
struct Trace;
template <TraceText Text, typename Result, typename... Params>
struct Trace<Text, Result(Params...)> {
  static Result Call(Params...) {
    if (DebugOn()) [[unlikely]]
      return TraceThenZero<Result>(Text.text);
    if constexpr (!std::is_void_v<Result>) return Result{};
  }
};

template <TraceText Text>
void TraceInstance(Instance instance) {
  if (DebugOn()) DebugTracePointer(Text.text, instance);
}

template <typename Signature, typename... Allowed>
concept ResultIsOneOf = (std::is_same_v<typename Neutral<Signature>::ResultType, Allowed> || ...);

}  // namespace behaviour

// ---- neutral behaviours: no line, no effect ----

// 0 for "Integer"; Nil for "String" (the empty string), "Variant" and objects.
template <typename Signature>
requires behaviour::ResultIsOneOf<Signature, Integer, String>
inline constexpr Signature *ReturnNil = &behaviour::Neutral<Signature>::Call;

// False, for Boolean results only.
template <typename Signature>
requires behaviour::ResultIsOneOf<Signature, Boolean>
inline constexpr Signature *ReturnFalse = &behaviour::Neutral<Signature>::Call;

// 0.0 in the floating-point channel, for Double results only.
template <typename Signature>
requires behaviour::ResultIsOneOf<Signature, Double>
inline constexpr Signature *ReturnZeroDouble = &behaviour::Neutral<Signature>::Call;

// Setters and plain methods.
template <typename Signature>
requires behaviour::ResultIsOneOf<Signature, void>
inline constexpr Signature *DoNothing = &behaviour::Neutral<Signature>::Call;

// ---- traced behaviours: the line "ZRK Debug: T" while the switch is on ----

// Then the zero of the result type, as the neutral behaviour of that type.
template <TraceText Text, typename Signature>
inline constexpr Signature *Traced = &behaviour::Trace<Text, Signature>::Call;

// A plain method whose line carries the instance: "ZRK Debug: T 0x...".
template <TraceText Text>
inline constexpr void (*TracedWithInstance)(Instance) = &behaviour::TraceInstance<Text>;

// ---- the constructor family ----
// Each traces (every line tests the switch afresh) and then raises
// "PlatformNotSupportedException", whatever the switch says.

// Constructor(left as double, top as double, width as double, height as double)
void ConstructorFrame(Instance instance, Double left, Double top, Double width, Double height);
// Constructor(Handle as Integer)
void ConstructorHandle(Instance instance, Integer handle);
// Constructor: a frame of 0, 0, 100, 100.
void ConstructorDummy(Instance instance);

// Raises "PlatformNotSupportedException" with "NSView class is Mac only.".
void RaisePlatformNotSupported();

// ---- class-record constructors, called with each new instance ----

// Traces "NSControlConstructor" with the instance; nothing else.
void NSControlConstructor(void *instance);
// Traces "NSPathControlConstructor" without the instance; nothing else.
void NSPathControlConstructor(void *instance);

}  // namespace zrk
