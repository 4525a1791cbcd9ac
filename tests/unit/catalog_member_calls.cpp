/*
 * Turns the declaration text of a catalogue member into a call and brings the answer back as a
 * value tests can compare. ChannelOf and ParseDeclaration pass text to the host parser and reduce
 * its types to channels. CallMember builds a call shape and sample arguments from such channels,
 * runs the host's call layer and converts the outcome with FromHost. Parse and call failures are
 * recorded as non-fatal test failures and a fallback is returned, so a caller's loop carries on.
 */
#include "catalog_member_calls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>
#include <variant>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"

namespace zrk::test {

namespace {

Channel TypeChannel(const host::TypeRef &type) { return host::ChannelOf(type); }

// The declared type each channel stands for in the catalogue.
host::ValueType TypeOfChannel(Channel channel) {
  switch (channel) {
    case Channel::Boolean:
      return host::ValueType::Boolean;
    case Channel::Integer:
      return host::ValueType::Int64;
    case Channel::Double:
      return host::ValueType::Double;
    case Channel::Handle:
      break;
  }
  // Handle leaves the switch and lands here, as would a value outside the enumeration.
  return host::ValueType::Object;
}

host::Value ToHost(const Value &value) {
  switch (value.channel) {
    case Channel::Integer:
      return value.integer;
    case Channel::Boolean:
      return value.boolean;
    case Channel::Double:
      return value.real;
    case Channel::Handle:
      return value.handle;
  }
  return value.handle;
}

Value FromHost(const host::Value &hostValue) {
  Value value;
  value.channel = host::ChannelOfValue(hostValue);
  std::visit(
      [&value](auto v) {
        using T = decltype(v);
        // The match is on the exact type, so one field is filled and the others keep their zero
        // defaults. A new alternative in host::Value needs its own line here.
        if constexpr (std::is_same_v<T, unsigned char>) value.boolean = v;
        if constexpr (std::is_same_v<T, std::int64_t>) value.integer = v;
        if constexpr (std::is_same_v<T, double>) value.real = v;
        if constexpr (std::is_same_v<T, void *>) value.handle = v;
      },
      hostValue);
  return value;
}

}  // namespace

Channel ChannelOf(const std::string &typeName) {
  // A bare type is not a declaration, so it is parsed as the result of a made-up one: "Integer"
  // becomes "value as Integer".
  const host::Result<host::Declaration> parse = host::ParseDeclaration("value as " + typeName);
  EXPECT_TRUE(parse && parse->result) << typeName << ": " << parse.Error();
  if (!parse || !parse->result) return Channel::Handle;
  return TypeChannel(*parse->result);
}

Declaration ParseDeclaration(const std::string &text) {
  const host::Result<host::Declaration> parse = host::ParseDeclaration(text);
  EXPECT_TRUE(parse) << text << ": " << parse.Error();
  Declaration declaration;
  if (!parse) return declaration;
  declaration.name = parse->name;
  for (const host::Parameter &p : parse->parameters) {
    declaration.parameters.push_back(TypeChannel(p.type));
  }
  if (parse->result) declaration.result = TypeChannel(*parse->result);
  return declaration;
}

bool Value::IsZero() const {
  switch (channel) {
    case Channel::Integer:
      return integer == 0;
    case Channel::Boolean:
      return boolean == 0;
    case Channel::Double:
      return real == 0.0;
    case Channel::Handle:
      return handle == nullptr;
  }
  return false;
}

Value SampleArgument(Channel channel) {
  // Static, so that the handle still points to a live object after the return.
  static int object = 0;
  Value value;
  value.channel = channel;
  value.integer = -5;
  value.boolean = 2;
  value.real = 30.5;
  value.handle = &object;
  return value;
}

std::optional<Value> CallMember(AnyFunction function, void *instance,
                                const std::vector<Channel> &parameters,
                                std::optional<Channel> result, std::optional<Channel> assigned) {
  // The shape and the argument list grow in step, instance first. One Integer parameter and an
  // assigned Double give Object, Int64, Double.
  host::CallShape shape{.arguments = {{.type = host::ValueType::Object, .byRef = false}},
                        .result = {}};
  if (result) shape.result = TypeOfChannel(*result);
  std::vector<host::Value> arguments = {instance};
  std::vector<Channel> channels = parameters;
  if (assigned) channels.push_back(*assigned);
  for (const Channel channel : channels) {
    shape.arguments.push_back({.type = TypeOfChannel(channel), .byRef = false});
    arguments.push_back(ToHost(SampleArgument(channel)));
  }
  const host::Result<host::CallOutcome> call =
      host::CallMember(reinterpret_cast<host::MemberFunction>(function), shape, arguments);
  EXPECT_TRUE(call) << call.Error();
  // An empty answer means a failed call, already recorded above, or a call without a result.
  if (!call || !call->value) return std::nullopt;
  return FromHost(*call->value);
}

std::string PointerLine(const char *label, const void *pointer) {
  char line[128];
  std::snprintf(line, sizeof line, "ZRK Debug: %s %p", label, pointer);
  return line;
}

}  // namespace zrk::test
