// The host's Variant: a value of any intrinsic type in an object, as
// plug-ins make it (IntegerToVariant and the rest) and read it back by
// property name, converting as Xojo's Variant converts:
//
//   Variant 42      StringValue "42", DoubleValue 42.0, BooleanValue True, Type 3
//   Variant "2.5"   IntegerValue 2, DoubleValue 2.5, IsNumeric True, Type 8
//   Variant Nil     IsNull True, StringValue "", Type 0
//
// Only the value and its conversions live here; the handle that holds a
// Variant is the emulator's (entries/variant_entries.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/value_types.h"

namespace zrk::host {

// What a Variant was made from.  UInt32 and UInt64 share the codes of
// their signed twins but keep their sign for the conversions.
enum class VariantKind : unsigned char {
  Nil,
  Boolean,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Currency,
  Single,
  Double,
  Color,
  OSType,
  String,
  Text,
  CString,
  WString,
  PString,
  Ptr,
  CFStringRef,
};

// The codes VarType and Variant.Type give, as Xojo documents them for
// 64-bit programs (Integer is Int64 there).
namespace variant_type {
inline constexpr std::int64_t kNil = 0;
inline constexpr std::int64_t kInt32 = 2;
inline constexpr std::int64_t kInt64 = 3;
inline constexpr std::int64_t kSingle = 4;
inline constexpr std::int64_t kDouble = 5;
inline constexpr std::int64_t kCurrency = 6;
inline constexpr std::int64_t kDate = 7;
inline constexpr std::int64_t kString = 8;
inline constexpr std::int64_t kObject = 9;
inline constexpr std::int64_t kBoolean = 11;
inline constexpr std::int64_t kColor = 16;
inline constexpr std::int64_t kCString = 18;
inline constexpr std::int64_t kWString = 19;
inline constexpr std::int64_t kPString = 20;
inline constexpr std::int64_t kCFStringRef = 21;
inline constexpr std::int64_t kOSType = 23;
inline constexpr std::int64_t kPtr = 26;
inline constexpr std::int64_t kStructure = 36;
inline constexpr std::int64_t kText = 37;
inline constexpr std::int64_t kArray = 4096;  // or-ed with the elements' code
}  // namespace variant_type

struct VariantText {
  std::string bytes;
  std::optional<std::uint32_t> encoding;  // none: of no known encoding
};

struct VariantValue {
  VariantKind kind = VariantKind::Nil;
  // Integers (UInt64 as its bits), Boolean 0 or 1, Currency in units of
  // 1/10,000, Color as &hAARRGGBB, OSType's four bytes.
  std::int64_t integer = 0;
  double real = 0;                // Single, Double
  VariantText text;               // String, Text, CString, WString, PString
  const void *pointer = nullptr;  // Ptr, CFStringRef
  // What CStringValue, WStringValue and PStringValue point at: kept with
  // the Variant, so valid as long as its handle record is.
  std::string cstring;
  std::wstring wstring;
  std::string pstring;
};

// VarType's code for the value.
std::int64_t VariantTypeCode(const VariantValue &value);
// "Int64", "UInt64", "String", "Nil": what `read` and transcripts show.
const char *VariantKindName(VariantKind kind);

// ---- conversions, as the Value properties make them ----
std::int64_t VariantInteger(const VariantValue &value);  // Double truncates, text as Val reads it
double VariantDouble(const VariantValue &value);
// Non-zero; of text, "True" in any case or a number other than 0.
bool VariantBoolean(const VariantValue &value);
std::int64_t VariantCurrency(const VariantValue &value);  // units of 1/10,000, rounded
VariantText VariantString(const VariantValue &value);     // numbers as Str shows them
bool VariantIsNumeric(const VariantValue &value);

// ---- properties by name ----
struct VariantProperty {
  const char *name;
  ValueType type;
  bool assignable;  // assigning makes the Variant a value of `type`
};
// The property of that name, in any letter case; null when there is none.
const VariantProperty *FindVariantProperty(std::string_view name);

// The property's value: a String result in `text` (the caller makes the
// handle); CString, WString and PString point into `variant`.
struct VariantRead {
  Value value;
  std::optional<VariantText> text;
};
VariantRead ReadVariantProperty(VariantValue &variant, const VariantProperty &property);
// Makes the Variant hold `value` (a String's text in `text`) as the
// property's type.  False for a read-only property.
bool AssignVariantProperty(VariantValue &variant, const VariantProperty &property,
                           const Value &value, const VariantText *text);

}  // namespace zrk::host
