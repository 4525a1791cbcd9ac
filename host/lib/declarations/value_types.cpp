/*
 * Answers how a declared type is passed and stored, from one constant table that is read in two
 * ways. Looking up a name scans the rows and gives a ValueType; looking up a ValueType uses its
 * number as the row index. The second way works because the rows stand in the order of the
 * enumerators, with aliases after them. A new type therefore needs its enumerator and its row at
 * the same position, and a new alias goes at the end. The static_assert compares the counts but
 * can't see two rows that were swapped.
 */
#include "host/lib/declarations/value_types.h"

#include <iterator>

namespace zrk::host {

namespace {

using R = RegisterClass;
using C = Channel;

// One row per name; the first row of each type is its own name, in the
// order of ValueType.  "Integer" is the 64-bit Int64.
// clang-format off
constexpr ValueTypeInfo kTypes[] = {
    {.name = "Boolean",  .type = ValueType::Boolean,  .passedIn = R::Integer, .width = 1, .isSigned = false, .channel = C::Boolean},
    {.name = "Int8",     .type = ValueType::Int8,     .passedIn = R::Integer, .width = 1, .isSigned = true,  .channel = C::Integer},
    {.name = "UInt8",    .type = ValueType::UInt8,    .passedIn = R::Integer, .width = 1, .isSigned = false, .channel = C::Integer},
    {.name = "Int16",    .type = ValueType::Int16,    .passedIn = R::Integer, .width = 2, .isSigned = true,  .channel = C::Integer},
    {.name = "UInt16",   .type = ValueType::UInt16,   .passedIn = R::Integer, .width = 2, .isSigned = false, .channel = C::Integer},
    {.name = "Int32",    .type = ValueType::Int32,    .passedIn = R::Integer, .width = 4, .isSigned = true,  .channel = C::Integer},
    {.name = "UInt32",   .type = ValueType::UInt32,   .passedIn = R::Integer, .width = 4, .isSigned = false, .channel = C::Integer},
    {.name = "Int64",    .type = ValueType::Int64,    .passedIn = R::Integer, .width = 8, .isSigned = true,  .channel = C::Integer},
    {.name = "UInt64",   .type = ValueType::UInt64,   .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Integer},
    {.name = "Currency", .type = ValueType::Currency, .passedIn = R::Integer, .width = 8, .isSigned = true,  .channel = C::Integer},
    {.name = "Color",    .type = ValueType::Color,    .passedIn = R::Integer, .width = 4, .isSigned = false, .channel = C::Integer},
    {.name = "Single",   .type = ValueType::Single,   .passedIn = R::Single,  .width = 4, .isSigned = true,  .channel = C::Double},
    {.name = "Double",   .type = ValueType::Double,   .passedIn = R::Double,  .width = 8, .isSigned = true,  .channel = C::Double},
    {.name = "Ptr",      .type = ValueType::Ptr,      .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "CString",  .type = ValueType::CString,  .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "WString",  .type = ValueType::WString,  .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "String",   .type = ValueType::String,   .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "Text",     .type = ValueType::Text,     .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "Variant",  .type = ValueType::Variant,  .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "Auto",     .type = ValueType::Auto,     .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "Object",   .type = ValueType::Object,   .passedIn = R::Integer, .width = 8, .isSigned = false, .channel = C::Handle},
    {.name = "Integer",  .type = ValueType::Int64,    .passedIn = R::Integer, .width = 8, .isSigned = true,  .channel = C::Integer},
};
// clang-format on
static_assert(static_cast<std::size_t>(ValueType::Object) + 2 == std::size(kTypes),
              "one row per type in the order of ValueType, then the aliases");

}  // namespace

// Gives the type of the first row whose name matches in any letter case. "integer" matches the
// alias row at the end and gives Int64. A name without a row is taken for a class and gives
// Object, so a misspelt type name is no error here.
ValueType TypeNamed(std::string_view name) {
  for (const ValueTypeInfo &row : kTypes) {
    if (SameName(row.name, name)) return row.type;
  }
  return ValueType::Object;
}

// The array test must come first, because the name of an array is that of its element type:
// "Int32()" would otherwise be read as a 4-byte Int32 and not as an object handle.
ValueType TypeOf(const TypeRef &type) {
  return type.isArray ? ValueType::Object : TypeNamed(type.name);
}

// Indexes without a bounds check, so the value must be one of the enumerators. The alias row lies
// past the last of them and can't be reached this way. The reference is to the constant table and
// stays valid for the whole run.
const ValueTypeInfo &InfoOf(ValueType type) { return kTypes[static_cast<std::size_t>(type)]; }

// Gives the type's own name, not the one that was declared: "Integer" comes back as "Int64", and a
// class name as "Object".
const char *TypeName(ValueType type) { return InfoOf(type).name; }

}  // namespace zrk::host
