// Interfaces and global methods as the host receives them: an interface
// record (PluginRegisterInterface) names the methods a class must have to
// implement it; a method record handed to PluginRegisterMethod alone is a
// global method.  Read with the emulator's own layout, copied out.
//
//   Interface Comparable
//     Function Compare(other As Comparable) As Integer
//   End Interface
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/records/record_decoder.h"

namespace zrk::host {

namespace layout::interface_record {
inline constexpr std::size_t kVersion = 0;  // 32 bits, then 4 of padding
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kMethods = 16;
inline constexpr std::size_t kMethodCount = 24;
inline constexpr std::size_t kAttributes = 32;
inline constexpr std::size_t kAttributeCount = 40;
inline constexpr std::size_t kSize = 48;
// The attributes came after the first interfaces; a record of an older
// version ends at 32 bytes and is not read past them.
inline constexpr std::int32_t kAttributesFromVersion = 11;
}  // namespace layout::interface_record

struct DecodedInterface {
  std::int32_t version = 0;
  DecodedText name;
  DecodedList<DecodedMethod> methods;                       // those it requires
  std::optional<DecodedList<DecodedAttribute>> attributes;  // from version 11
};

DecodedInterface DecodeInterface(const void *record);

// The names of a class record's `interfaces` text: comma-separated,
// blanks around each name dropped, empty names skipped.
std::vector<std::string> InterfaceNames(std::string_view list);

// The name a method declaration gives, "Compare" of "Compare(x As T)":
// empty when the declaration has none.
std::string_view DeclaredName(std::string_view declaration);

// What the host kept of each PluginRegisterInterface and
// PluginRegisterMethod, in the order received.  The address of a kept
// interface is the class reference pluginObjectType gives for its name.
struct ReceivedInterface {
  const void *record = nullptr;
  DecodedInterface decoded;
};
struct ReceivedGlobalMethod {
  const void *record = nullptr;
  DecodedMethod decoded;
};
std::vector<ReceivedInterface> ReceivedInterfaces();
std::vector<ReceivedGlobalMethod> ReceivedGlobalMethods();
// What a script's load shows of them: "interface ShapeIF", "method
// TwiceIF(x As Integer) As Integer", in the order received.
std::vector<std::string> InterfaceLoadLines();

}  // namespace zrk::host
