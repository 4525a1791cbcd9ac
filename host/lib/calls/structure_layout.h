// A structure as the host lays it out: each field at the offset a C
// compiler of the target gives it (every field at a multiple of its own
// alignment, the whole a multiple of its largest), from the fields as the
// structure record declares them:
//
//   Count As Int32              a value type, its width (value_types.h)
//   Title As String * 20        20 bytes: a length byte, then the bytes
//   Values(3) As Int16          4 elements (an upper bound, as Xojo declares)
//   Where As Point              another structure received, or an
//   Kind As Fruit               enumeration (the width of its type)
//
// A field of a handle type (String without a size, Variant, an object)
// has no place in a structure: such a structure cannot be laid out, and a
// call that passes it is refused rather than made with a wrong size.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/declarations/value_types.h"
#include "host/lib/platform/call_convention.h"
#include "host/lib/records/received_members.h"
#include "host/lib/result.h"

namespace zrk::host {

struct StructureLayout;

struct StructureField {
  enum class Kind { Value, FixedString, Structure };
  std::string name;
  std::string typeText;  // as declared: "Int32", "String * 20", "Point"
  Kind kind = Kind::Value;
  ValueType type = ValueType::Int32;                 // Kind::Value
  std::shared_ptr<const StructureLayout> structure;  // Kind::Structure
  std::size_t offset = 0;
  std::size_t elementSize = 0;
  std::size_t count = 1;  // elements; more than one for an array field
};

struct StructureLayout {
  std::string name;
  std::vector<StructureField> fields;
  std::size_t size = 0;
  std::size_t alignment = 1;
};

// Lays out the received structure of that name ("Point" or
// "Module.Point"), or says why it cannot.
Result<std::shared_ptr<const StructureLayout>> LayOutStructure(const ReceivedMembers &members,
                                                               std::string_view name);
// Whether a declared type names a received structure.
bool IsStructureName(const ReceivedMembers &members, std::string_view name);

// How a C caller on `convention` hands a structure over by value.
struct StructurePassing {
  bool byPointer = false;  // a pointer to a copy, in an integer register
  // Otherwise the registers, each with the bytes it carries.
  struct Piece {
    RegisterClass passedIn = RegisterClass::Integer;
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  std::vector<Piece> registers;
};
Result<StructurePassing> PassByValue(const StructureLayout &layout, CallConvention convention);

// How a structure result comes back: in one register, or written where a
// pointer the caller passes first says (the pointer comes back too).
struct StructureReturn {
  bool hidden = false;
  RegisterClass passedIn = RegisterClass::Integer;
};
Result<StructureReturn> ReturnByValue(const StructureLayout &layout, CallConvention convention);

// "Name(Title = "abc", Count = 3, Values = [1, 2, 3, 4], Where = Point(X = 0, Y = 0))".
std::string DescribeStructure(const StructureLayout &layout, std::span<const unsigned char> bytes);

}  // namespace zrk::host
