// The structures and enumerations a record carries, as inspect shows
// them: a structure's fields with their types and the offsets the host
// lays them out at, an enumeration's members with their values.
//
//   Structure Shape  (flags 0x0, 16 bytes)
//     Kind As UInt8  (at 0)
//     Title As String * 12  (at 1)
//     Area As Int32  (at 13)
//   Enum Fruit As UInt8  (flags 0x0)
//     Apple = 0
//     Pear = 12
//     Plum = 13
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/records/received_members.h"
#include "host/lib/records/record_decoder.h"

namespace zrk::host {

// A member of an enumeration: "Pear = 12" or "Plum", which follows the
// one before it (the first is 0).  No value when the text is none the
// host understands, or follows such a member.
struct EnumMember {
  std::string name;
  std::optional<std::int64_t> value;
};
std::vector<EnumMember> EnumMembers(const DecodedEnum &decoded);

// A structure field's declaration split at " As ": "Title As String * 12"
// gives "Title" and "String * 12"; none without " As ".
struct FieldParts {
  std::string name;
  std::string type;
};
std::optional<FieldParts> SplitField(std::string_view text);

// `owner` is the name of the record that holds the structure.
std::vector<std::string> StructureLines(const ReceivedMembers &members, std::string_view owner,
                                        const DecodedStructure &structure);
std::vector<std::string> EnumLines(const DecodedEnum &decoded);

nlohmann::ordered_json StructureJson(const ReceivedMembers &members, std::string_view owner,
                                     const DecodedStructure &structure);
nlohmann::ordered_json EnumJson(const DecodedEnum &decoded);

}  // namespace zrk::host
