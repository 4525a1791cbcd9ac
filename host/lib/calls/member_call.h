// Calling a plug-in's member function as the host does: through the
// registers its declaration implies (register_call.h), each argument
// extended from its declared width, the result read at its declared
// width.
//
// Why registers and not exact C types: an exact type for every declared
// type at every position would need a function per combination of some
// twenty types, and a host cannot know the C types a plug-in chose
// anyway.  What the platforms' conventions tell apart is the register
// class (integer, single, double) and, on Windows x64, the position; a
// positional table over the three classes is right on all three, and
// the widths are settled here, as a C caller settles them.  The one call
// site is exempt from the sanitizer's function-type check, which
// compares exact C types: calls into our own catalogue are checked by
// what they answer, not by that sanitizer.
//
// The shapes, by member kind:
//   instance method, constructor   R f(instance, P1, ..., Pn)
//   accessor pair, reading side    R f(instance, P1, ..., Pn)
//   accessor pair, writing side    void f(instance, P1, ..., Pn, R value)
//   instance property              T get(instance, Int32 param); void set(instance, Int32 param, T
//   value) shared property                T get(); void set(T value) shared method R f(P1, ..., Pn)
//   module method                  R f(P1, ..., Pn), the extends object first, assigns value last
//   class-record constructor       void f(instance)
// `param` is the property record's signed 32-bit field at offset 48.  A
// ByRef parameter passes a pointer to a value of its type, which the
// callee may change; ParamArray passes one array handle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host/lib/calls/register_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/result.h"

namespace zrk::host {

// A value as the emulator holds it; the alternative's index is the
// Channel.  The declared type says how it travels: an Int8 is an
// int64_t here and one byte in the call, a Single a double here.
using Value = std::variant<unsigned char, std::int64_t, double, void *>;
static_assert(std::variant_size_v<Value> == kChannelCount);
inline Channel ChannelOfValue(const Value &value) { return static_cast<Channel>(value.index()); }
Value ZeroValue(Channel channel);
inline Value ZeroValue(ValueType type) { return ZeroValue(ChannelOfType(type)); }

// A value brought to its declared width, as a call or a store leaves it:
// 300 as a UInt8 is 44, -1 as a UInt16 is 65535, 0.1 as a Single is the
// nearest float.
Value AtWidth(const Value &value, ValueType type);

// A value in memory, at its declared width: as a ByRef argument and the
// host's standard accessors hold it.  `at` has InfoOf(type).width bytes.
void StoreValue(void *at, const Value &value, ValueType type);
Value LoadValue(const void *at, ValueType type);

struct StructureLayout;  // structure_layout.h

struct ArgumentType {
  ValueType type = ValueType::Object;
  bool byRef = false;
  // A structure, passed in its layout (structure_call.h); its value is
  // given as a null handle, the structure's zero.
  std::shared_ptr<const StructureLayout> structure;
  bool operator==(const ArgumentType &) const = default;
};

struct CallShape {
  std::vector<ArgumentType> arguments;
  std::optional<ValueType> result;  // none: the function returns nothing
  // A structure result, in its layout; `result` is then not read.
  std::shared_ptr<const StructureLayout> resultStructure;
};

// Whether the register table reaches the shape: up to kMaxRegisterArguments.
bool CanCall(const CallShape &shape);

// `withInstance` puts a handle before the declared parameters (instance
// members); module and shared methods take their parameters as declared.
CallShape MethodShape(const Declaration &declaration, bool withInstance);
// The writing side of an accessor pair: the declared result type becomes
// the last argument.  None for a declaration without a result type.
std::optional<CallShape> AccessorSetterShape(const Declaration &declaration, bool withInstance);
// With the instance, also the property's Int32 param after it.
CallShape PropertyGetterShape(ValueType type, bool withInstance);
CallShape PropertySetterShape(ValueType type, bool withInstance);

// What a call gave back.
struct CallOutcome {
  std::optional<Value> value;  // the result, for a shape with one
  // Per argument: for a ByRef one, its value after the call.
  std::vector<std::optional<Value>> byRef;
  // Per argument: a ByRef structure's bytes after the call (else none).
  std::vector<std::vector<unsigned char>> structures;
  std::vector<unsigned char> resultStructure;  // for a shape with one
};

// Calls `function` through the shape.  Refuses (without calling, with the
// line that says why) a null function, a shape beyond the register
// table, and arguments whose count or channels differ from the shape's.
Result<CallOutcome> CallMember(MemberFunction function, const CallShape &shape,
                               std::span<const Value> arguments);

}  // namespace zrk::host
