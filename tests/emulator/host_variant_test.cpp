// The host's Variant on its own: each kind of value read back through
// the properties plug-ins ask for by name, converted as Xojo's Variant
// converts, and the type codes VarType gives.
#include "host/lib/instances/host_variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/lib/text/number_format.h"

namespace zrk::host {
namespace {

VariantValue Of(VariantKind kind, std::int64_t n) {
  VariantValue v;
  v.kind = kind;
  v.integer = n;
  return v;
}

VariantValue OfReal(VariantKind kind, double d) {
  VariantValue v;
  v.kind = kind;
  v.real = d;
  return v;
}

VariantValue OfText(VariantKind kind, const char *text) {
  VariantValue v;
  v.kind = kind;
  v.text = {.bytes = text, .encoding = std::nullopt};
  return v;
}

// What a property read gives, as one line: "text", a number, True.
std::string Read(VariantValue v, const char *name) {
  const VariantProperty *p = FindVariantProperty(name);
  if (p == nullptr) return "no such property";
  const VariantRead read = ReadVariantProperty(v, *p);
  if (read.text) return "\"" + read.text->bytes + "\"";
  switch (ChannelOfValue(read.value)) {
    case Channel::Boolean:
      return std::get<0>(read.value) != 0 ? "True" : "False";
    case Channel::Integer:
      if (p->type == ValueType::UInt64 || p->type == ValueType::UInt32) {
        return std::to_string(static_cast<std::uint64_t>(std::get<1>(read.value)));
      }
      return std::to_string(std::get<1>(read.value));
    case Channel::Double:
      return FormatDouble(std::get<2>(read.value));
    case Channel::Handle:
      break;
  }
  const void *pointer = std::get<3>(read.value);
  return pointer == nullptr ? "Nil" : "a pointer";
}

TEST(HostVariantTest, EachKindConvertsAsXojosVariantDoes) {
  const VariantValue nil;
  const std::uint64_t biggest = ~std::uint64_t{0};
  struct Case {
    const char *label;
    VariantValue value;
    const char *property;
    const char *shown;
  };
  const Case cases[] = {
      // integers
      {"Int64 42", Of(VariantKind::Int64, 42), "StringValue", "\"42\""},
      {"Int64 42", Of(VariantKind::Int64, 42), "DoubleValue", "42.0"},
      {"Int64 42", Of(VariantKind::Int64, 42), "BooleanValue", "True"},
      {"Int64 42", Of(VariantKind::Int64, 42), "CurrencyValue", "420000"},
      {"Int64 42", Of(VariantKind::Int64, 42), "IsNumeric", "True"},
      {"Int64 0", Of(VariantKind::Int64, 0), "BooleanValue", "False"},
      {"Int64 2^32+5", Of(VariantKind::Int64, 4294967301), "Int32Value", "5"},
      {"Int32 -1", Of(VariantKind::Int32, -1), "UInt32Value", "4294967295"},
      {"Int32 -1", Of(VariantKind::Int32, -1), "Int64Value", "-1"},
      {"UInt64 max", Of(VariantKind::UInt64, static_cast<std::int64_t>(biggest)), "StringValue",
       "\"18446744073709551615\""},
      {"UInt64 max", Of(VariantKind::UInt64, static_cast<std::int64_t>(biggest)), "DoubleValue",
       "18446744073709551616.0"},
      // reals: an integer read cuts toward zero
      {"Double 2.7", OfReal(VariantKind::Double, 2.7), "IntegerValue", "2"},
      {"Double -2.7", OfReal(VariantKind::Double, -2.7), "IntegerValue", "-2"},
      {"Double 1e30", OfReal(VariantKind::Double, 1e30), "IntegerValue", "9223372036854775807"},
      {"Double 1e19", OfReal(VariantKind::Double, 1e19), "UInt64Value", "10000000000000000000"},
      {"Double 2.7", OfReal(VariantKind::Double, 2.7), "StringValue", "\"2.7\""},
      {"Double 1/3", OfReal(VariantKind::Double, 1.0 / 3), "StringValue", "\"0.3333333\""},
      {"Double 2.71828", OfReal(VariantKind::Double, 2.71828), "CurrencyValue", "27183"},
      {"Double 0.0", OfReal(VariantKind::Double, 0), "BooleanValue", "False"},
      {"Single 0.1", OfReal(VariantKind::Single, 0.1F), "StringValue", "\"0.1\""},
      {"Single 0.1", OfReal(VariantKind::Single, 0.1F), "DoubleValue", "0.10000000149011612"},
      // Currency: units of 1/10,000
      {"Currency 1.5", Of(VariantKind::Currency, 15000), "StringValue", "\"1.5\""},
      {"Currency 3", Of(VariantKind::Currency, 30000), "StringValue", "\"3\""},
      {"Currency 1.5", Of(VariantKind::Currency, 15000), "DoubleValue", "1.5"},
      {"Currency 1.5", Of(VariantKind::Currency, 15000), "IntegerValue", "1"},
      // Boolean
      {"Boolean True", Of(VariantKind::Boolean, 1), "StringValue", "\"True\""},
      {"Boolean True", Of(VariantKind::Boolean, 1), "IntegerValue", "1"},
      {"Boolean True", Of(VariantKind::Boolean, 1), "IsNumeric", "False"},
      // text: numbers as Val reads them
      {"String 2.5", OfText(VariantKind::String, "2.5"), "IntegerValue", "2"},
      {"String 2.5", OfText(VariantKind::String, "2.5"), "DoubleValue", "2.5"},
      {"String 2.5", OfText(VariantKind::String, "2.5"), "IsNumeric", "True"},
      {"String -1e3", OfText(VariantKind::String, " -1e3 "), "IsNumeric", "True"},
      {"String 1e", OfText(VariantKind::String, "1e"), "IsNumeric", "False"},
      {"String 1.2.3", OfText(VariantKind::String, "1.2.3"), "IsNumeric", "False"},
      {"String abc", OfText(VariantKind::String, "abc"), "IntegerValue", "0"},
      {"String abc", OfText(VariantKind::String, "abc"), "BooleanValue", "False"},
      {"String true", OfText(VariantKind::String, "true"), "BooleanValue", "True"},
      {"String 12abc", OfText(VariantKind::String, "12abc"), "BooleanValue", "False"},
      {"String 0.5", OfText(VariantKind::String, "0.5"), "BooleanValue", "True"},
      {"String 12.5", OfText(VariantKind::String, "12.5"), "CurrencyValue", "125000"},
      {"String &hFF0000", OfText(VariantKind::String, "&hFF0000"), "ColorValue", "16711680"},
      {"String TEXT", OfText(VariantKind::String, "TEXT"), "OSTypeValue", "1413830740"},
      // Color, OSType, pointers
      {"Color &cFF8000", Of(VariantKind::Color, 0xFF8000), "StringValue", "\"&h00FF8000\""},
      {"Color &cFF8000", Of(VariantKind::Color, 0xFF8000), "IntegerValue", "16744448"},
      {"OSType TEXT", Of(VariantKind::OSType, 0x54455854), "StringValue", "\"TEXT\""},
      // Nil
      {"Nil", nil, "IsNull", "True"},
      {"Nil", nil, "StringValue", "\"\""},
      {"Nil", nil, "IntegerValue", "0"},
      {"Nil", nil, "IsNumeric", "False"},
      {"Nil", nil, "ObjectValue", "Nil"},
      {"Nil", nil, "PtrValue", "Nil"},
      {"Int64 42", Of(VariantKind::Int64, 42), "IsNull", "False"},
      {"Int64 42", Of(VariantKind::Int64, 42), "IsArray", "False"},
      // names in any letter case
      {"Int64 42", Of(VariantKind::Int64, 42), "stringVALUE", "\"42\""},
      {"Int64 42", Of(VariantKind::Int64, 42), "Value", "no such property"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Read(c.value, c.property), c.shown) << c.label << "." << c.property;
  }
}

TEST(HostVariantTest, TypeIsTheCodeVarTypeGives) {
  struct Case {
    VariantKind kind;
    std::int64_t code;
  };
  const Case cases[] = {
      {VariantKind::Nil, 0},      {VariantKind::Int32, 2},    {VariantKind::UInt32, 2},
      {VariantKind::Int64, 3},    {VariantKind::UInt64, 3},   {VariantKind::Single, 4},
      {VariantKind::Double, 5},   {VariantKind::Currency, 6}, {VariantKind::String, 8},
      {VariantKind::Boolean, 11}, {VariantKind::Color, 16},   {VariantKind::CString, 18},
      {VariantKind::WString, 19}, {VariantKind::PString, 20}, {VariantKind::CFStringRef, 21},
      {VariantKind::OSType, 23},  {VariantKind::Ptr, 26},     {VariantKind::Text, 37},
  };
  for (const Case &c : cases) {
    VariantValue v;
    v.kind = c.kind;
    EXPECT_EQ(VariantTypeCode(v), c.code) << VariantKindName(c.kind);
    EXPECT_EQ(Read(v, "Type"), std::to_string(c.code)) << VariantKindName(c.kind);
  }
}

// CStringValue, WStringValue and PStringValue point at text the Variant
// keeps, in the form each type has.
TEST(HostVariantTest, PointerReadsPointAtTextTheVariantKeeps) {
  VariantValue v = Of(VariantKind::Int64, -12);
  const VariantRead c = ReadVariantProperty(v, *FindVariantProperty("CStringValue"));
  EXPECT_STREQ(static_cast<const char *>(std::get<3>(c.value)), "-12");
  const VariantRead again = ReadVariantProperty(v, *FindVariantProperty("CStringValue"));
  EXPECT_EQ(std::get<3>(again.value), std::get<3>(c.value));  // the first pointer still good
  const VariantRead w = ReadVariantProperty(v, *FindVariantProperty("WStringValue"));
  EXPECT_STREQ(static_cast<const wchar_t *>(std::get<3>(w.value)), L"-12");
  const VariantRead p = ReadVariantProperty(v, *FindVariantProperty("PStringValue"));
  EXPECT_EQ(std::string(static_cast<const char *>(std::get<3>(p.value)), 4), "\x03-12");

  int target = 0;
  VariantValue ptr;
  ptr.kind = VariantKind::Ptr;
  ptr.pointer = &target;
  const VariantRead back = ReadVariantProperty(ptr, *FindVariantProperty("PtrValue"));
  EXPECT_EQ(std::get<3>(back.value), &target);
}

TEST(HostVariantTest, AssigningAValuePropertyChangesTheKind) {
  VariantValue v = Of(VariantKind::Int64, 42);
  const VariantText text{.bytes = "seven", .encoding = 0x08000100};
  ASSERT_TRUE(AssignVariantProperty(v, *FindVariantProperty("StringValue"),
                                    Value(std::in_place_index<3>, nullptr), &text));
  EXPECT_EQ(v.kind, VariantKind::String);
  EXPECT_EQ(Read(v, "StringValue"), "\"seven\"");
  EXPECT_EQ(VariantTypeCode(v), 8);

  ASSERT_TRUE(AssignVariantProperty(v, *FindVariantProperty("CurrencyValue"),
                                    Value(std::in_place_index<1>, std::int64_t{25000}), nullptr));
  EXPECT_EQ(Read(v, "StringValue"), "\"2.5\"");
  EXPECT_EQ(VariantTypeCode(v), 6);

  // Read-only: nothing changes.
  EXPECT_FALSE(AssignVariantProperty(v, *FindVariantProperty("Type"),
                                     Value(std::in_place_index<1>, std::int64_t{8}), nullptr));
  EXPECT_FALSE(AssignVariantProperty(v, *FindVariantProperty("IsNull"),
                                     Value(std::in_place_index<0>, 1), nullptr));
  EXPECT_EQ(VariantTypeCode(v), 6);
}

}  // namespace
}  // namespace zrk::host
