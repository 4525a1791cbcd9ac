#include "host/lib/validation/argument_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/lib/declarations/value_types.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace {

using Kind = Literal::Kind;

Literal Integer(std::int64_t value) {
  return Literal{.kind = Kind::Integer, .integer = value, .text = std::to_string(value)};
}
Literal Real(double value, std::string text) {
  return Literal{.kind = Kind::Double, .real = value, .text = std::move(text)};
}
Literal Text(std::string bytes) { return Literal{.kind = Kind::String, .text = std::move(bytes)}; }
Literal Boolean(bool value) { return Literal{.kind = Kind::Boolean, .boolean = value}; }
Literal Nil() { return Literal{.kind = Kind::Nil}; }
Literal EmptyArray() { return Literal{.kind = Kind::Array}; }

// The limits of each integer width, as the host passes them.
struct IntegerLimits {
  ValueType type;
  std::int64_t low;
  std::int64_t high;
};
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// clang-format off
constexpr IntegerLimits kIntegerLimits[] = {
    {.type = ValueType::Int8,   .low = -128,           .high = 127},
    {.type = ValueType::UInt8,  .low = 0,              .high = 255},
    {.type = ValueType::Int16,  .low = -32768,         .high = 32767},
    {.type = ValueType::UInt16, .low = 0,              .high = 65535},
    {.type = ValueType::Int32,  .low = -2147483648LL,  .high = 2147483647},
    {.type = ValueType::UInt32, .low = 0,              .high = 4294967295LL},
    {.type = ValueType::Int64,  .low = kInt64Min,      .high = kInt64Max},
    // The highest UInt64 is -1 cut to the width.
    {.type = ValueType::UInt64, .low = 0,              .high = -1},
};
// clang-format on

std::vector<Literal> StringExtremes() {
  return {
      Text(""),
      Text(std::string(kHugeStringBytes, 'x')),
      Text("\xC3\x28\xFF\xFE"),  // no UTF-8: a cut sequence and bytes that never occur
      Text(std::string("a\0b", 3)),
      Nil(),
  };
}

}  // namespace

Literal NeutralLiteral(const TypeRef &type) {
  if (type.isArray) return EmptyArray();
  switch (TypeOf(type)) {
    case ValueType::Boolean:
      return Boolean(false);
    case ValueType::Single:
    case ValueType::Double:
      return Real(0.0, "0.0");
    case ValueType::Color:
      return Literal{.kind = Kind::Color, .integer = 0, .text = "&c000000"};
    case ValueType::String:
    case ValueType::Text:
    case ValueType::CString:
    case ValueType::WString:
      return Text("");
    case ValueType::Variant:
    case ValueType::Auto:
    case ValueType::Object:
    case ValueType::Ptr:
      return Nil();
    default:
      return Integer(0);
  }
}

std::vector<Literal> ExtremeLiterals(const TypeRef &type) {
  if (type.isArray) return {EmptyArray(), Nil()};
  const ValueType t = TypeOf(type);
  for (const IntegerLimits &limits : kIntegerLimits) {
    if (limits.type == t) return {Integer(limits.low), Integer(limits.high), Integer(-1)};
  }
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  switch (t) {
    case ValueType::Boolean:
      return {Boolean(true), Boolean(false)};
    case ValueType::Single:
    case ValueType::Double:
      return {Real(std::numeric_limits<double>::quiet_NaN(), "NaN"),
              Real(kInfinity, "Infinity"),
              Real(-kInfinity, "-Infinity"),
              Real(-0.0, "-0.0"),
              Real(std::numeric_limits<double>::max(), "1.7976931348623157e308"),
              Real(std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324")};
    case ValueType::Currency:
      // As written, so that the host scales it exactly.
      return {Real(922337203685477.5807, "922337203685477.5807"),
              Real(-922337203685477.5807, "-922337203685477.5807")};
    case ValueType::Color:
      return {Literal{.kind = Kind::Color, .integer = 0xFFFFFF, .text = "&cFFFFFF"}, Integer(-1)};
    case ValueType::String:
    case ValueType::Text:
    case ValueType::CString:
    case ValueType::WString:
    case ValueType::Variant:
    case ValueType::Auto:
      return StringExtremes();
    default:
      return {Nil()};
  }
}

std::string LiteralText(const Literal &value) {
  switch (value.kind) {
    case Kind::Integer:
    case Kind::Double:
    case Kind::Color:
      return value.text;
    case Kind::Boolean:
      return value.boolean ? "True" : "False";
    case Kind::String:
      if (value.text.size() > 64) {
        return "a string of " + std::to_string(value.text.size()) + " bytes";
      }
      return QuotedText(value.text);
    case Kind::Nil:
      return "Nil";
    case Kind::Name:
      return value.text;
    case Kind::Member:  // drawn values are literals, never another member's result
      return value.text + "." + value.member;
    case Kind::Array: {
      constexpr std::size_t kShownElements = 8;
      const std::vector<std::string> &e = value.elements;
      if (e.size() > kShownElements &&
          std::all_of(e.begin(), e.end(), [&](const auto &n) { return n == e.front(); })) {
        return "Array(" + e.front() + " x " + std::to_string(e.size()) + ")";
      }
      std::string out = "Array(";
      for (std::size_t i = 0; i < value.elements.size(); ++i) {
        out += (i == 0 ? "" : ", ") + value.elements[i];
      }
      return out + ")";
    }
  }
  return {};
}

Literal ArgumentDraw::Draw(const TypeRef &type) {
  const std::vector<Literal> choices = ExtremeLiterals(type);
  return choices[Pick(choices.size())];
}

}  // namespace zrk::host
