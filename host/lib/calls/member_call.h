// Calling a plug-in's member function through exactly the C signature its
// declaration implies, as the host does.  The call goes through a typed
// function pointer chosen from a fixed set, so the compiler places every
// argument where the platform's convention wants it (a Double in a
// floating-point register, a Boolean as a byte) and reads the result from
// the right register; no foreign-function library is involved.
//
// The shapes:
//   instance method, constructor   R f(handle instance, P1, ..., Pn)
//   accessor pair, reading side    R f(handle instance, P1, ..., Pn)
//   accessor pair, writing side    void f(handle instance, P1, ..., Pn, R value)
//   instance property              T get(handle instance); void set(handle instance, T value)
//   shared property                T get(); void set(T value)
//   shared method                  R f(P1, ..., Pn)
//   module method                  R f(P1, ..., Pn), the extends object first, assigns value last
//   class-record constructor       void f(handle instance)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

using MemberFunction = void (*)();

// A value in its channel; the alternative's index is the Channel.
using Value = std::variant<unsigned char, std::int64_t, double, void *>;
static_assert(std::variant_size_v<Value> == kChannelCount);
inline Channel ChannelOfValue(const Value &value) { return static_cast<Channel>(value.index()); }
Value ZeroValue(Channel channel);

struct CallShape {
  std::vector<Channel> arguments;
  std::optional<Channel> result;  // none: the function returns nothing
};

// Whether a shape is one of the fixed set: any mix of channels for up to
// four arguments, and a handle followed by four Doubles.
bool CanCall(const CallShape &shape);

// `withInstance` puts a handle before the declared parameters (instance
// members); module and shared methods take their parameters as declared.
CallShape MethodShape(const Declaration &declaration, bool withInstance);
// The writing side of an accessor pair: the declared result type becomes
// the last argument.  None for a declaration without a result type.
std::optional<CallShape> AccessorSetterShape(const Declaration &declaration, bool withInstance);
CallShape PropertyGetterShape(Channel type, bool withInstance);
CallShape PropertySetterShape(Channel type, bool withInstance);

struct CallResult {
  bool called = false;
  std::optional<Value> value;  // the result, for a shape with one
  std::string error;           // why there was no call
};

// Calls `function` through the shape.  Refuses (without calling) a null
// function, a shape outside the fixed set, and arguments whose count or
// channels differ from the shape's.
CallResult CallMember(MemberFunction function, const CallShape &shape,
                      std::span<const Value> arguments);

}  // namespace zrk::host
