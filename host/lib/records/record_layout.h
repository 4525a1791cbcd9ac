// The host's record layout as the emulator knows it: byte offsets and
// sizes, written down independently of the library's structs.  Class and
// module records grew over the versions; a host reads only the fields of
// the version a record states, as the rest may not be the record's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrk::host::layout {

namespace attribute {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kValue = 8;
inline constexpr std::size_t kSize = 16;
}  // namespace attribute

namespace method {
inline constexpr std::size_t kFunction = 0;
inline constexpr std::size_t kSetterFunction = 8;
inline constexpr std::size_t kDeclaration = 16;
inline constexpr std::size_t kFlags = 24;  // 32 bits, then 4 of padding
inline constexpr std::size_t kPadding = 28;
inline constexpr std::size_t kAttributeCount = 32;
inline constexpr std::size_t kAttributes = 40;
inline constexpr std::size_t kSize = 48;
}  // namespace method

namespace property {
inline constexpr std::size_t kGroup = 0;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kType = 16;
inline constexpr std::size_t kFlags = 24;
inline constexpr std::size_t kPadding = 28;
inline constexpr std::size_t kGetter = 32;
inline constexpr std::size_t kSetter = 40;
inline constexpr std::size_t kOffset = 48;
inline constexpr std::size_t kEditor = 56;
inline constexpr std::size_t kEnumCount = 64;
inline constexpr std::size_t kEnums = 72;
inline constexpr std::size_t kAttributeCount = 80;
inline constexpr std::size_t kAttributes = 88;
inline constexpr std::size_t kSize = 96;
}  // namespace property

// Events and delegates share this layout.
namespace event {
inline constexpr std::size_t kDeclaration = 0;
inline constexpr std::size_t kFlags = 8;
inline constexpr std::size_t kAttributeCount = 16;
inline constexpr std::size_t kAttributes = 24;
inline constexpr std::size_t kSize = 32;
}  // namespace event

namespace constant {
inline constexpr std::size_t kDeclaration = 0;
inline constexpr std::size_t kReserved1 = 8;
inline constexpr std::size_t kReserved2 = 16;
inline constexpr std::size_t kAttributeCount = 24;
inline constexpr std::size_t kAttributes = 32;
inline constexpr std::size_t kSize = 40;
}  // namespace constant

// A structure of a module: its fields as declared ("Count As Int32",
// "Title As String * 20"), one text pointer each.
namespace structure {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kFlags = 8;  // 32 bits, then 4 of padding
inline constexpr std::size_t kFields = 16;
inline constexpr std::size_t kFieldCount = 24;
inline constexpr std::size_t kAttributeCount = 32;
inline constexpr std::size_t kAttributes = 40;
inline constexpr std::size_t kSize = 48;
}  // namespace structure

// An enumeration: its members as declared ("Apple", "Pear = 12"); a null
// or empty type means Integer.
namespace enumeration {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kType = 8;
inline constexpr std::size_t kFlags = 16;  // 32 bits, then 4 of padding
inline constexpr std::size_t kFields = 24;
inline constexpr std::size_t kFieldCount = 32;
inline constexpr std::size_t kAttributeCount = 40;
inline constexpr std::size_t kAttributes = 48;
inline constexpr std::size_t kSize = 56;
}  // namespace enumeration

// Each field of a structure or an enumeration: a pointer to its text.
inline constexpr std::size_t kFieldTextSize = 8;

namespace class_record {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kSuperName = 16;
inline constexpr std::size_t kDataSize = 24;
inline constexpr std::size_t kForSystemUse = 32;
inline constexpr std::size_t kConstructor = 40;
inline constexpr std::size_t kReserved1 = 48;
inline constexpr std::size_t kProperties = 56;
inline constexpr std::size_t kPropertyCount = 64;
inline constexpr std::size_t kMethods = 72;
inline constexpr std::size_t kMethodCount = 80;
inline constexpr std::size_t kEvents = 88;
inline constexpr std::size_t kEventCount = 96;
inline constexpr std::size_t kEventInstances = 104;
inline constexpr std::size_t kEventInstanceCount = 112;
inline constexpr std::size_t kReserved2 = 120;
inline constexpr std::size_t kInterfaces = 120;  // "A, B": the text at that word
inline constexpr std::size_t kAttributes = 128;
inline constexpr std::size_t kAttributeCount = 136;
inline constexpr std::size_t kConstants = 144;
inline constexpr std::size_t kConstantCount = 152;
inline constexpr std::size_t kFlags = 160;
inline constexpr std::size_t kSharedProperties = 168;
inline constexpr std::size_t kSharedPropertyCount = 176;
inline constexpr std::size_t kSharedMethods = 184;
inline constexpr std::size_t kSharedMethodCount = 192;
inline constexpr std::size_t kDelegates = 200;
inline constexpr std::size_t kDelegateCount = 208;
inline constexpr std::size_t kEnums = 216;
inline constexpr std::size_t kEnumCount = 224;
inline constexpr std::size_t kSize = 232;
// A record up to version 10 ends before the delegates: 200 bytes.
inline constexpr std::int32_t kDelegatesFromVersion = 11;  // delegates and enumerations
}  // namespace class_record

namespace module_record {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kMethods = 16;
inline constexpr std::size_t kMethodCount = 24;
inline constexpr std::size_t kConstants = 32;
inline constexpr std::size_t kConstantCount = 40;
inline constexpr std::size_t kProperties = 48;
inline constexpr std::size_t kPropertyCount = 56;
inline constexpr std::size_t kStructures = 64;
inline constexpr std::size_t kStructureCount = 72;
inline constexpr std::size_t kEnums = 80;
inline constexpr std::size_t kEnumCount = 88;
inline constexpr std::size_t kAttributes = 96;
inline constexpr std::size_t kAttributeCount = 104;
// Up to version 10 the record ends here, at 112 bytes.
inline constexpr std::size_t kDelegates = 112;
inline constexpr std::size_t kDelegateCount = 120;
// The members of the module's namespace, each an array and its count.
inline constexpr std::size_t kNamespaceClasses = 128;
inline constexpr std::size_t kNamespaceClassCount = 136;
inline constexpr std::size_t kNamespaceInterfaces = 144;
inline constexpr std::size_t kNamespaceInterfaceCount = 152;
inline constexpr std::size_t kNamespaceModules = 160;
inline constexpr std::size_t kNamespaceModuleCount = 168;
inline constexpr std::size_t kNamespaceControls = 176;
inline constexpr std::size_t kNamespaceControlCount = 184;
inline constexpr std::size_t kFlags = 192;  // 32 bits, then 4 of padding
inline constexpr std::size_t kMobileControls = 200;
inline constexpr std::size_t kMobileControlCount = 208;
inline constexpr std::size_t kSize = 216;
// The version that brought each group: a version-13 record, the usual
// one, ends at 192 bytes, before the flags.
inline constexpr std::int32_t kDelegatesFromVersion = 11;
inline constexpr std::int32_t kNamespaceFromVersion = 13;
inline constexpr std::int32_t kFlagsFromVersion = 14;
inline constexpr std::int32_t kMobileControlsFromVersion = 15;
}  // namespace module_record

}  // namespace zrk::host::layout
