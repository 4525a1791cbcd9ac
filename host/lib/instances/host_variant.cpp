#include "host/lib/instances/host_variant.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "host/lib/declarations/declaration.h"
#include "host/lib/text/framework_strings.h"
#include "host/lib/text/hex.h"
#include "host/lib/text/number_format.h"
#include "host/lib/text/wide.h"

namespace zrk::host {

namespace {

constexpr std::uint32_t kUTF8 = 0x08000100;

struct KindRow {
  VariantKind kind;
  const char *name;
  std::int64_t code;
};

// clang-format off
constexpr KindRow kKinds[] = {
    {.kind = VariantKind::Nil,         .name = "Nil",         .code = variant_type::kNil},
    {.kind = VariantKind::Boolean,     .name = "Boolean",     .code = variant_type::kBoolean},
    {.kind = VariantKind::Int32,       .name = "Int32",       .code = variant_type::kInt32},
    {.kind = VariantKind::UInt32,      .name = "UInt32",      .code = variant_type::kInt32},
    {.kind = VariantKind::Int64,       .name = "Int64",       .code = variant_type::kInt64},
    {.kind = VariantKind::UInt64,      .name = "UInt64",      .code = variant_type::kInt64},
    {.kind = VariantKind::Currency,    .name = "Currency",    .code = variant_type::kCurrency},
    {.kind = VariantKind::Single,      .name = "Single",      .code = variant_type::kSingle},
    {.kind = VariantKind::Double,      .name = "Double",      .code = variant_type::kDouble},
    {.kind = VariantKind::Color,       .name = "Color",       .code = variant_type::kColor},
    {.kind = VariantKind::OSType,      .name = "OSType",      .code = variant_type::kOSType},
    {.kind = VariantKind::String,      .name = "String",      .code = variant_type::kString},
    {.kind = VariantKind::Text,        .name = "Text",        .code = variant_type::kText},
    {.kind = VariantKind::CString,     .name = "CString",     .code = variant_type::kCString},
    {.kind = VariantKind::WString,     .name = "WString",     .code = variant_type::kWString},
    {.kind = VariantKind::PString,     .name = "PString",     .code = variant_type::kPString},
    {.kind = VariantKind::Ptr,         .name = "Ptr",         .code = variant_type::kPtr},
    {.kind = VariantKind::CFStringRef, .name = "CFStringRef", .code = variant_type::kCFStringRef},
};
// clang-format on
static_assert(std::size(kKinds) == static_cast<std::size_t>(VariantKind::CFStringRef) + 1,
              "one row per kind, in the order of VariantKind");

const KindRow &RowOf(VariantKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

bool IsText(VariantKind k) { return k >= VariantKind::String && k <= VariantKind::PString; }
bool IsPointer(VariantKind k) { return k == VariantKind::Ptr || k == VariantKind::CFStringRef; }
bool IsReal(VariantKind k) { return k == VariantKind::Single || k == VariantKind::Double; }

// A double cut toward zero into the Int64 range; NaN is 0.
std::int64_t Truncated(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::int64_t Rounded(double d) { return Truncated(d < 0 ? d - 0.5 : d + 0.5); }

bool SameText(std::string_view a, std::string_view b) { return SameName(a, b); }

// The four bytes of an OSType, first byte highest, as text.
std::string OSTypeText(std::int64_t code) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((static_cast<std::uint64_t>(code) >> shift) & 0xFF));
  }
  return out;
}

std::int64_t OSTypeOf(const VariantValue &v) {
  if (!IsText(v.kind)) return VariantInteger(v) & 0xFFFFFFFF;
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c =
        i < v.text.bytes.size() ? static_cast<unsigned char>(v.text.bytes[i]) : ' ';
    code = (code << 8) | c;
  }
  return code;
}

const void *PointerOf(const VariantValue &v) {
  if (IsPointer(v.kind)) return v.pointer;
  if (IsText(v.kind) || v.kind == VariantKind::Nil) return nullptr;
  return reinterpret_cast<const void *>(static_cast<std::uintptr_t>(VariantInteger(v)));
}

}  // namespace

std::int64_t VariantTypeCode(const VariantValue &value) { return RowOf(value.kind).code; }

const char *VariantKindName(VariantKind kind) { return RowOf(kind).name; }

std::int64_t VariantInteger(const VariantValue &v) {
  if (v.kind == VariantKind::Currency) return v.integer / 10000;
  if (IsReal(v.kind)) return Truncated(v.real);
  if (IsText(v.kind)) return Truncated(framework::Val(v.text.bytes));
  if (IsPointer(v.kind))
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v.pointer));
  return v.integer;
}

double VariantDouble(const VariantValue &v) {
  switch (v.kind) {
    case VariantKind::UInt64:
      return static_cast<double>(static_cast<std::uint64_t>(v.integer));
    case VariantKind::Currency:
      return static_cast<double>(v.integer) / 10000;
    case VariantKind::Single:
    case VariantKind::Double:
      return v.real;
    default:
      break;
  }
  if (IsText(v.kind)) return framework::Val(v.text.bytes);
  return static_cast<double>(VariantInteger(v));
}

bool VariantBoolean(const VariantValue &v) {
  if (IsText(v.kind)) {
    return SameText(v.text.bytes, "True") ||
           (VariantIsNumeric(v) && framework::Val(v.text.bytes) != 0);
  }
  if (IsReal(v.kind)) return v.real != 0;
  if (IsPointer(v.kind)) return v.pointer != nullptr;
  return v.integer != 0;
}

std::int64_t VariantCurrency(const VariantValue &v) {
  if (v.kind == VariantKind::Currency) return v.integer;
  if (IsReal(v.kind) || IsText(v.kind) || v.kind == VariantKind::UInt64) {
    return Rounded(VariantDouble(v) * 10000);
  }
  return VariantInteger(v) * 10000;
}

VariantText VariantString(const VariantValue &v) {
  std::string text;
  switch (v.kind) {
    case VariantKind::Nil:
      break;
    case VariantKind::Boolean:
      text = v.integer != 0 ? "True" : "False";
      break;
    case VariantKind::UInt64:
      text = std::to_string(static_cast<std::uint64_t>(v.integer));
      break;
    case VariantKind::Currency:
      text = FormatCurrency(v.integer);
      if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
      break;
    case VariantKind::Single:
      text = framework::Str(static_cast<float>(v.real));
      break;
    case VariantKind::Double:
      text = framework::Str(v.real);
      break;
    case VariantKind::Color:
      text = "&h" + HexDigits(static_cast<std::uint32_t>(v.integer), 8);
      break;
    case VariantKind::OSType:
      text = OSTypeText(v.integer);
      break;
    case VariantKind::String:
    case VariantKind::Text:
    case VariantKind::CString:
    case VariantKind::WString:
    case VariantKind::PString:
      return v.text;
    default:
      text = std::to_string(VariantInteger(v));
      break;
  }
  return {.bytes = text, .encoding = kUTF8};
}

bool VariantIsNumeric(const VariantValue &v) {
  switch (v.kind) {
    case VariantKind::Nil:
    case VariantKind::Boolean:
    case VariantKind::Color:
    case VariantKind::OSType:
    case VariantKind::Ptr:
    case VariantKind::CFStringRef:
      return false;
    default:
      break;
  }
  if (!IsText(v.kind)) return true;
  // The whole text is one number, blanks aside.
  const std::string &t = v.text.bytes;
  const std::size_t begin = t.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const std::size_t end = t.find_last_not_of(" \t") + 1;
  const std::string number = t.substr(begin, end - begin);
  bool digit = false;
  std::size_t i = number[0] == '+' || number[0] == '-' ? 1 : 0;
  for (; i < number.size() && ((number[i] >= '0' && number[i] <= '9') || number[i] == '.'); ++i) {
    digit = digit || number[i] != '.';
  }
  if (digit && i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
    if (i == first) return false;
  }
  return digit && i == number.size() && number.find('.') == number.rfind('.');
}

namespace {

using T = ValueType;

// clang-format off
constexpr VariantProperty kProperties[] = {
    {.name = "BooleanValue",  .type = T::Boolean,  .assignable = true},
    {.name = "ColorValue",    .type = T::Color,    .assignable = true},
    {.name = "CurrencyValue", .type = T::Currency, .assignable = true},
    {.name = "DoubleValue",   .type = T::Double,   .assignable = true},
    {.name = "Int32Value",    .type = T::Int32,    .assignable = true},
    {.name = "Int64Value",    .type = T::Int64,    .assignable = true},
    {.name = "IntegerValue",  .type = T::Int64,    .assignable = true},
    {.name = "SingleValue",   .type = T::Single,   .assignable = true},
    {.name = "StringValue",   .type = T::String,   .assignable = true},
    {.name = "UInt32Value",   .type = T::UInt32,   .assignable = true},
    {.name = "UInt64Value",   .type = T::UInt64,   .assignable = true},
    {.name = "OSTypeValue",   .type = T::UInt32,   .assignable = false},
    {.name = "PtrValue",      .type = T::Ptr,      .assignable = true},
    {.name = "CStringValue",  .type = T::CString,  .assignable = false},
    {.name = "WStringValue",  .type = T::WString,  .assignable = false},
    {.name = "PStringValue",  .type = T::Ptr,      .assignable = false},
    {.name = "ObjectValue",   .type = T::Object,   .assignable = false},
    {.name = "Type",          .type = T::Int64,    .assignable = false},
    {.name = "IsNull",        .type = T::Boolean,  .assignable = false},
    {.name = "IsNumeric",     .type = T::Boolean,  .assignable = false},
    {.name = "IsArray",       .type = T::Boolean,  .assignable = false},
};
// clang-format on

// A pointer read stays valid while the Variant holds the same value: a
// second read of the same text leaves the first one's buffer alone.
template <typename Text>
void KeepText(Text &kept, Text text) {
  if (kept != text) kept = std::move(text);
}

Value Integer(std::int64_t n) { return Value(std::in_place_index<1>, n); }
Value Real(double d) { return Value(std::in_place_index<2>, d); }
Value Flag(bool b) { return Value(std::in_place_index<0>, static_cast<unsigned char>(b ? 1 : 0)); }
Value Pointer(const void *p) { return Value(std::in_place_index<3>, const_cast<void *>(p)); }

}  // namespace

const VariantProperty *FindVariantProperty(std::string_view name) {
  for (const VariantProperty &p : kProperties) {
    if (SameName(p.name, name)) return &p;
  }
  return nullptr;
}

VariantRead ReadVariantProperty(VariantValue &v, const VariantProperty &property) {
  const std::string_view name = property.name;
  if (name == "Type") return {.value = Integer(VariantTypeCode(v)), .text = std::nullopt};
  if (name == "IsNull") return {.value = Flag(v.kind == VariantKind::Nil), .text = std::nullopt};
  if (name == "IsNumeric") return {.value = Flag(VariantIsNumeric(v)), .text = std::nullopt};
  if (name == "IsArray") return {.value = Flag(false), .text = std::nullopt};
  if (name == "OSTypeValue") return {.value = Integer(OSTypeOf(v)), .text = std::nullopt};
  if (name == "CStringValue") {
    KeepText(v.cstring, VariantString(v).bytes);
    return {.value = Pointer(v.cstring.c_str()), .text = std::nullopt};
  }
  if (name == "WStringValue") {
    KeepText(v.wstring, WideFromUtf8(VariantString(v).bytes));
    return {.value = Pointer(v.wstring.c_str()), .text = std::nullopt};
  }
  if (name == "PStringValue") {
    const std::string bytes = VariantString(v).bytes.substr(0, 255);
    KeepText(v.pstring, std::string(1, static_cast<char>(bytes.size())) + bytes);
    return {.value = Pointer(v.pstring.data()), .text = std::nullopt};
  }
  switch (property.type) {
    case T::Boolean:
      return {.value = Flag(VariantBoolean(v)), .text = std::nullopt};
    case T::Color:
      return {.value = Integer(VariantInteger(v) & 0xFFFFFFFF), .text = std::nullopt};
    case T::Currency:
      return {.value = Integer(VariantCurrency(v)), .text = std::nullopt};
    case T::Double:
      return {.value = Real(VariantDouble(v)), .text = std::nullopt};
    case T::Single:
      return {.value = Real(static_cast<float>(VariantDouble(v))), .text = std::nullopt};
    case T::Int32:
      return {.value = AtWidth(Integer(VariantInteger(v)), T::Int32), .text = std::nullopt};
    case T::UInt32:
      return {.value = AtWidth(Integer(VariantInteger(v)), T::UInt32), .text = std::nullopt};
    case T::UInt64:
      if (IsReal(v.kind) && v.real >= 9223372036854775808.0) {
        const double d = v.real >= 18446744073709551615.0 ? 18446744073709551615.0 : v.real;
        return {.value = Integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(d))),
                .text = std::nullopt};
      }
      return {.value = Integer(VariantInteger(v)), .text = std::nullopt};
    case T::String:
      return {.value = Pointer(nullptr), .text = VariantString(v)};
    case T::Ptr:
      return {.value = Pointer(PointerOf(v)), .text = std::nullopt};
    case T::Object:
      return {.value = Pointer(nullptr), .text = std::nullopt};
    default:
      break;
  }
  return {.value = Integer(VariantInteger(v)), .text = std::nullopt};
}

bool AssignVariantProperty(VariantValue &v, const VariantProperty &property, const Value &value,
                           const VariantText *text) {
  if (!property.assignable) return false;
  VariantValue made;
  switch (property.type) {
    case T::Boolean:
      made.kind = VariantKind::Boolean;
      made.integer = std::get<0>(value) != 0 ? 1 : 0;
      break;
    case T::Single:
    case T::Double:
      made.kind = property.type == T::Single ? VariantKind::Single : VariantKind::Double;
      made.real = std::get<2>(value);
      break;
    case T::String:
      made.kind = VariantKind::String;
      if (text != nullptr) made.text = *text;
      break;
    case T::Ptr:
      made.kind = VariantKind::Ptr;
      made.pointer = std::get<3>(value);
      break;
    default: {
      const std::int64_t n = std::get<1>(value);
      made.integer = n;
      switch (property.type) {
        case T::Color:
          made.kind = VariantKind::Color;
          break;
        case T::Currency:
          made.kind = VariantKind::Currency;
          break;
        case T::Int32:
          made.kind = VariantKind::Int32;
          break;
        case T::UInt32:
          made.kind = VariantKind::UInt32;
          break;
        case T::UInt64:
          made.kind = VariantKind::UInt64;
          break;
        default:
          made.kind = VariantKind::Int64;
          break;
      }
    }
  }
  v = std::move(made);
  return true;
}

}  // namespace zrk::host
