#include "host/lib/scripts/script_values.h"

#include <cstdlib>

#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"
#include "host/lib/text/wide.h"

namespace zrk::host {

namespace {

using Kind = Literal::Kind;

bool IsIntegerType(ValueType t) { return t >= ValueType::Int8 && t <= ValueType::UInt64; }
bool IsStringType(ValueType t) { return t == ValueType::String || t == ValueType::Text; }
bool IsAnyType(ValueType t) { return t == ValueType::Variant || t == ValueType::Auto; }

// A decimal as written, times 10,000 and rounded half away from zero at
// the fifth decimal: exact, as the host's Currency is.
std::int64_t CurrencyOf(const Literal &value) {
  if (value.kind == Kind::Integer) return value.integer * 10000;
  const std::string &t = value.text;
  if (t.find_first_of("eE") != std::string::npos) {
    const double scaled = value.real * 10000;
    return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  }
  const bool negative = !t.empty() && t.front() == '-';
  std::int64_t units = 0;
  int decimals = -1;
  int roundDigit = 0;
  for (const char c : t) {
    if (c == '.') {
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      if (decimals < 4) {
        units = units * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
      } else if (decimals == 4) {
        roundDigit = c - '0';
        decimals = 5;
      }
    }
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) units *= 10;
  if (roundDigit >= 5) ++units;
  return negative ? -units : units;
}

// A literal for a Variant parameter, boxed as Xojo code boxes it: in a
// Variant of the literal's own type.  Nil stays nil.
std::optional<VariantValue> Boxed(const Literal &value) {
  VariantValue v;
  switch (value.kind) {
    case Kind::Integer:
      v.kind = VariantKind::Int64;
      v.integer = value.integer;
      return v;
    case Kind::Double:
      v.kind = VariantKind::Double;
      v.real = value.real;
      return v;
    case Kind::Color:
      v.kind = VariantKind::Color;
      v.integer = value.integer;
      return v;
    case Kind::Boolean:
      v.kind = VariantKind::Boolean;
      v.integer = value.boolean ? 1 : 0;
      return v;
    case Kind::String:
      v.kind = VariantKind::String;
      v.text = {.bytes = value.text, .encoding = encoding::kUTF8};
      return v;
    case Kind::Nil:
    case Kind::Array:
    case Kind::Name:
    case Kind::Member:  // the runner passes its result
      break;
  }
  return std::nullopt;
}

}  // namespace

int LiteralFit(const Literal &value, const TypeRef &type) {
  if (type.isArray) {
    if (value.kind == Kind::Array) return 2;
    return value.kind == Kind::Nil ? 1 : 0;
  }
  const ValueType t = TypeOf(type);
  switch (value.kind) {
    case Kind::Integer:
      if (IsIntegerType(t)) return 2;
      return t == ValueType::Currency || t == ValueType::Single || t == ValueType::Double ||
                     t == ValueType::Color || IsAnyType(t)
                 ? 1
                 : 0;
    case Kind::Double:
      if (t == ValueType::Double || t == ValueType::Currency) return 2;
      return t == ValueType::Single || IsAnyType(t) ? 1 : 0;
    case Kind::Color:
      return t == ValueType::Color ? 2 : IsAnyType(t) ? 1 : 0;
    case Kind::Boolean:
      return t == ValueType::Boolean ? 2 : IsAnyType(t) ? 1 : 0;
    case Kind::String:
      if (IsStringType(t)) return 2;
      return t == ValueType::CString || t == ValueType::WString || IsAnyType(t) ? 1 : 0;
    case Kind::Nil:
      return ChannelOfType(t) == Channel::Handle ? 1 : 0;
    case Kind::Array:
      return IsAnyType(t) ? 1 : 0;
    case Kind::Name:
    case Kind::Member:
      break;
  }
  return 0;
}

Value LiteralValueFor(const Literal &value, const TypeRef &type, ActionValues &made) {
  const ValueType t = type.isArray ? ValueType::Object : TypeOf(type);
  if (!type.isArray && IsAnyType(t)) {
    if (std::optional<VariantValue> boxed = Boxed(value)) {
      made.handles.push_back(NewVariant(std::move(*boxed)));
      return Value(std::in_place_index<3>, made.handles.back());
    }
  }
  switch (value.kind) {
    case Kind::Integer:
    case Kind::Double:
      if (t == ValueType::Currency) return Value(std::in_place_index<1>, CurrencyOf(value));
      if (ChannelOfType(t) == Channel::Double) {
        const double real =
            value.kind == Kind::Integer ? static_cast<double>(value.integer) : value.real;
        return AtWidth(Value(std::in_place_index<2>, real), t);
      }
      return AtWidth(Value(std::in_place_index<1>, value.integer), t);
    case Kind::Color:
      return Value(std::in_place_index<1>, value.integer);
    case Kind::Boolean:
      return Value(std::in_place_index<0>, static_cast<unsigned char>(value.boolean ? 1 : 0));
    case Kind::String:
      if (t == ValueType::CString) {
        made.bytes.push_back(value.text);
        return Value(std::in_place_index<3>, made.bytes.back().data());
      }
      if (t == ValueType::WString) {
        made.wide.push_back(WideFromUtf8(value.text));
        return Value(std::in_place_index<3>, made.wide.back().data());
      }
      made.handles.push_back(NewString(value.text, encoding::kUTF8));
      return Value(std::in_place_index<3>, made.handles.back());
    case Kind::Nil:
    case Kind::Array:
    case Kind::Name:
    case Kind::Member:  // the runner passes its result
      break;
  }
  return ZeroValue(t);
}

Literal LiteralOfDefault(const LiteralValue &value) {
  Literal out;
  out.text = value.text;
  switch (value.kind) {
    case LiteralValue::Kind::Integer:
      out.kind = Kind::Integer;
      out.integer = value.integer;
      break;
    case LiteralValue::Kind::Decimal:
      out.kind = Kind::Double;
      out.real = value.real;
      break;
    case LiteralValue::Kind::Color:
      out.kind = Kind::Color;
      out.integer = value.integer;
      break;
    case LiteralValue::Kind::String:
      out.kind = Kind::String;
      out.text = value.string;
      break;
    case LiteralValue::Kind::Boolean:
      out.kind = Kind::Boolean;
      out.boolean = value.boolean;
      break;
  }
  return out;
}

}  // namespace zrk::host
