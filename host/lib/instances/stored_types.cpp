#include "host/lib/instances/stored_types.h"

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

struct StoredRow {
  const char *type;
  StoredType stored;
};

// clang-format off
constexpr StoredRow kStoredTypes[] = {
    {.type = "Boolean",  .stored = {.kind = StoredKind::Boolean,  .size = 1}},
    {.type = "Int8",     .stored = {.kind = StoredKind::Signed,   .size = 1}},
    {.type = "UInt8",    .stored = {.kind = StoredKind::Unsigned, .size = 1}},
    {.type = "Int16",    .stored = {.kind = StoredKind::Signed,   .size = 2}},
    {.type = "UInt16",   .stored = {.kind = StoredKind::Unsigned, .size = 2}},
    {.type = "Int32",    .stored = {.kind = StoredKind::Signed,   .size = 4}},
    {.type = "UInt32",   .stored = {.kind = StoredKind::Unsigned, .size = 4}},
    {.type = "Integer",  .stored = {.kind = StoredKind::Signed,   .size = 8}},
    {.type = "Int64",    .stored = {.kind = StoredKind::Signed,   .size = 8}},
    {.type = "UInt64",   .stored = {.kind = StoredKind::Unsigned, .size = 8}},
    {.type = "Currency", .stored = {.kind = StoredKind::Signed,   .size = 8}},  // times 10,000
    {.type = "Color",    .stored = {.kind = StoredKind::Unsigned, .size = 4}},
    {.type = "Single",   .stored = {.kind = StoredKind::Single,   .size = 4}},
    {.type = "Double",   .stored = {.kind = StoredKind::Double,   .size = 8}},
    {.type = "Ptr",      .stored = {.kind = StoredKind::Pointer,  .size = 8}},
    {.type = "CString",  .stored = {.kind = StoredKind::Pointer,  .size = 8}},
    {.type = "WString",  .stored = {.kind = StoredKind::Pointer,  .size = 8}},
    {.type = "String",   .stored = {.kind = StoredKind::String,   .size = 8}},
    {.type = "Text",     .stored = {.kind = StoredKind::String,   .size = 8}},
};
// clang-format on

}  // namespace

StoredType StoredTypeOf(std::string_view type) {
  for (const StoredRow &row : kStoredTypes) {
    if (SameName(row.type, type)) return row.stored;
  }
  return {.kind = StoredKind::Object, .size = 8};  // Variant, Auto, Object, classes, arrays
}

}  // namespace zrk::host
