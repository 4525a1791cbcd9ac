// Calling a catalogue member as the host does: through the C signature
// that its declaration implies, worked out from the declaration text by
// the emulator's parser and call layer, as registers: a result in the
// wrong register reads garbage, and a neutral answer must be the zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "entries/host_types.h"
#include "host/lib/declarations/declaration.h"

namespace zrk::test {

// How a declared type travels: "Integer" a 64-bit word, "Boolean" one
// byte, "Double" a floating-point register, everything else a handle.
using Channel = host::Channel;

Channel ChannelOf(const std::string &typeName);

struct Declaration {
  std::string name;
  std::vector<Channel> parameters;
  std::optional<Channel> result;  // none for a Sub
};

// "name(a as T, b() as U) as R"; an array parameter or result is a handle.
Declaration ParseDeclaration(const std::string &text);

// A value in its channel; `channel` says which field holds it.
struct Value {
  Channel channel = Channel::Integer;
  std::int64_t integer = 0;
  HostBoolean boolean = 0;
  double real = 0.0;
  void *handle = nullptr;

  bool IsZero() const;
};

// An argument for each channel that no neutral answer could echo.
Value SampleArgument(Channel channel);

// Calls `function` as Result(Instance, parameters..., [assigned]) with
// sample arguments.  `assigned` adds the value of a setter as the last
// argument.  Fails the test for a shape the emulator cannot call.
std::optional<Value> CallMember(AnyFunction function, void *instance,
                                const std::vector<Channel> &parameters,
                                std::optional<Channel> result,
                                std::optional<Channel> assigned = std::nullopt);

// The text a DebugTracePointer line shows for `label` and `pointer`.
std::string PointerLine(const char *label, const void *pointer);

}  // namespace zrk::test
