#include "catalog_member_calls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <type_traits>

namespace zrk::test {

namespace {

std::string Lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "x as T" or "x() as T": the channel of T, or a handle for an array.
Channel ParameterChannel(const std::string &parameter) {
  const auto as = Lower(parameter).find(" as ");
  EXPECT_NE(as, std::string::npos) << parameter;
  if (as == std::string::npos) return Channel::Handle;
  const std::string name = Trim(parameter.substr(0, as));
  const std::string type = Trim(parameter.substr(as + 4));
  if (name.ends_with("()")) return Channel::Handle;
  return ChannelOf(type);
}

char Letter(Channel channel) {
  switch (channel) {
    case Channel::Integer:
      return 'I';
    case Channel::Boolean:
      return 'B';
    case Channel::Double:
      return 'D';
    case Channel::Handle:
      return 'H';
  }
  return '?';
}

template <typename T>
T Argument() {
  if constexpr (std::is_same_v<T, std::int64_t>) return SampleArgument(Channel::Integer).integer;
  if constexpr (std::is_same_v<T, HostBoolean>) return SampleArgument(Channel::Boolean).boolean;
  if constexpr (std::is_same_v<T, double>) return SampleArgument(Channel::Double).real;
  if constexpr (std::is_same_v<T, void *>) return SampleArgument(Channel::Handle).handle;
}

template <typename R>
Value Wrap(R result) {
  Value value;
  if constexpr (std::is_same_v<R, std::int64_t>) {
    value.channel = Channel::Integer;
    value.integer = result;
  } else if constexpr (std::is_same_v<R, HostBoolean>) {
    value.channel = Channel::Boolean;
    value.boolean = result;
  } else if constexpr (std::is_same_v<R, double>) {
    value.channel = Channel::Double;
    value.real = result;
  } else {
    value.channel = Channel::Handle;
    value.handle = result;
  }
  return value;
}

// Calls through exactly R(void *, P...).
template <typename R, typename... P>
std::optional<Value> Call(AnyFunction function, void *instance) {
  const auto typed = reinterpret_cast<R (*)(void *, P...)>(function);
  if constexpr (std::is_void_v<R>) {
    typed(instance, Argument<P>()...);
    return std::nullopt;
  } else {
    return Wrap(typed(instance, Argument<P>()...));
  }
}

using I = std::int64_t;
using B = HostBoolean;
using D = double;
using H = void *;

struct Signature {
  const char *key;  // result letter, then the parameters after the instance
  std::optional<Value> (*call)(AnyFunction, void *);
};

// Every signature the catalogue's declarations imply.
constexpr Signature kSignatures[] = {
    {"v()", Call<void>},
    {"I()", Call<I>},
    {"B()", Call<B>},
    {"D()", Call<D>},
    {"H()", Call<H>},
    {"v(I)", Call<void, I>},
    {"v(B)", Call<void, B>},
    {"v(D)", Call<void, D>},
    {"v(H)", Call<void, H>},
    {"I(I)", Call<I, I>},
    {"B(I)", Call<B, I>},
    {"D(I)", Call<D, I>},
    {"H(I)", Call<H, I>},
    {"v(I,I)", Call<void, I, I>},
    {"v(I,B)", Call<void, I, B>},
    {"v(I,D)", Call<void, I, D>},
    {"v(I,H)", Call<void, I, H>},
    {"v(D,D,D,D)", Call<void, D, D, D, D>},
};

}  // namespace

Channel ChannelOf(const std::string &typeName) {
  const std::string type = Lower(Trim(typeName));
  if (type.ends_with("()")) return Channel::Handle;
  if (type == "integer") return Channel::Integer;
  if (type == "boolean") return Channel::Boolean;
  if (type == "double") return Channel::Double;
  return Channel::Handle;
}

Declaration ParseDeclaration(const std::string &text) {
  Declaration declaration;
  const auto nameEnd = text.find_first_of(" (");
  declaration.name = text.substr(0, nameEnd);
  std::size_t at = nameEnd;
  if (at != std::string::npos && text[at] == '(') {
    // The list closes at the parenthesis that balances the first one.
    std::size_t close = at;
    for (int depth = 0; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    const std::string list = text.substr(at + 1, close - at - 1);
    for (std::size_t start = 0; !Trim(list.substr(start)).empty();) {
      const auto comma = list.find(", ", start);
      declaration.parameters.push_back(ParameterChannel(list.substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
    at = close + 1;
  }
  if (at < text.size()) {
    const std::string rest = text.substr(at);
    EXPECT_EQ(Lower(rest).rfind(" as ", 0), 0U) << text;
    declaration.result = ChannelOf(rest.substr(4));
  }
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
  std::string key(1, result ? Letter(*result) : 'v');
  key += '(';
  std::vector<Channel> all = parameters;
  if (assigned) all.push_back(*assigned);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i != 0) key += ',';
    key += Letter(all[i]);
  }
  key += ')';
  for (const Signature &signature : kSignatures) {
    if (key == signature.key) return signature.call(function, instance);
  }
  ADD_FAILURE() << "no call shape for signature " << key;
  return std::nullopt;
}

std::string PointerLine(const char *label, const void *pointer) {
  char line[128];
  std::snprintf(line, sizeof line, "ZRK Debug: %s %p", label, pointer);
  return line;
}

}  // namespace zrk::test
