// Reads a definition record the way the host does: field by field at its
// byte offset, with the emulator's own layout (record_layout.h), never
// through the library's structs, so a layout fault in the library shows
// up here instead of being shared.  Decoding copies everything out: the
// result stays valid after the record is gone.
//
// A record is read as far as its version goes: a field that the version
// lacks is never touched (its optional stays empty), since the bytes
// there may belong to whatever follows the record in the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrk::host {

enum class RecordKind { Class, ClassExtension, Module };
const char *RecordKindName(RecordKind kind);  // "class", "class extension", "module"

// A text field: none when the pointer is null.
using DecodedText = std::optional<std::string>;

// A list field: its count and whether the array pointer is set.  The
// elements are read only when both are and the count is plausible
// (at most kMaxDecodedElements); `items` is empty otherwise.
inline constexpr std::uint64_t kMaxDecodedElements = 4096;
template <typename T>
struct DecodedList {
  std::uint64_t count = 0;
  bool present = false;
  std::vector<T> items;
};

struct DecodedAttribute {
  DecodedText name;
  DecodedText value;
};

// A property accessor word: null, a function, or the standard accessor
// (all 64 bits set).
enum class AccessorKind { None, Function, Standard };

struct DecodedMethod {
  bool hasFunction = false;
  bool hasSetter = false;  // an accessor pair
  DecodedText declaration;
  std::uint32_t flags = 0;
  std::uint32_t padding = 0;
  DecodedList<DecodedAttribute> attributes;
};

struct DecodedProperty {
  DecodedText group;
  DecodedText name;
  DecodedText type;
  std::uint32_t flags = 0;
  std::uint32_t padding = 0;
  AccessorKind getter = AccessorKind::None;
  AccessorKind setter = AccessorKind::None;
  std::int64_t offset = 0;
  bool hasEditor = false;
  DecodedList<std::uint32_t> enums;  // the count; no element is read
  DecodedList<DecodedAttribute> attributes;
};

// An event or a delegate (the same layout).
struct DecodedEvent {
  DecodedText declaration;
  std::uint32_t flags = 0;
  DecodedList<DecodedAttribute> attributes;
};

struct DecodedConstant {
  DecodedText declaration;
  std::uint64_t reserved1 = 0;
  std::uint64_t reserved2 = 0;
  DecodedList<DecodedAttribute> attributes;
};

// A structure of a module, its fields as declared.
struct DecodedStructure {
  DecodedText name;
  std::uint32_t flags = 0;
  DecodedList<DecodedText> fields;
  DecodedList<DecodedAttribute> attributes;
};

// An enumeration, its members as declared; `type` none or empty: Integer.
struct DecodedEnum {
  DecodedText name;
  DecodedText type;
  std::uint32_t flags = 0;
  DecodedList<DecodedText> fields;
  DecodedList<DecodedAttribute> attributes;
};

// An opaque list (event instances, namespace members) keeps count and
// presence only.
struct Opaque {};

struct DecodedClass {
  std::int32_t version = 0;
  DecodedText name;
  DecodedText superName;
  std::int64_t dataSize = 0;
  std::int64_t forSystemUse = 0;
  bool hasConstructor = false;
  std::uint64_t reserved1 = 0;
  DecodedList<DecodedProperty> properties;
  DecodedList<DecodedMethod> methods;
  DecodedList<DecodedEvent> events;
  DecodedList<Opaque> eventInstances;
  std::uint64_t reserved2 = 0;  // the interfaces text's pointer
  DecodedText interfaces;       // "A, B": the interfaces it implements
  DecodedList<DecodedAttribute> attributes;
  DecodedList<DecodedConstant> constants;
  std::uint32_t flags = 0;
  DecodedList<DecodedProperty> sharedProperties;
  DecodedList<DecodedMethod> sharedMethods;
  std::optional<DecodedList<DecodedEvent>> delegates;  // from version 11
  std::optional<DecodedList<DecodedEnum>> enums;       // from version 11
};

// The members of a module's namespace: counted, never walked.
struct DecodedNamespace {
  DecodedList<Opaque> classes;
  DecodedList<Opaque> interfaces;
  DecodedList<Opaque> modules;
  DecodedList<Opaque> controls;
};

struct DecodedModule {
  std::int32_t version = 0;
  DecodedText name;
  DecodedList<DecodedMethod> methods;
  DecodedList<DecodedConstant> constants;
  DecodedList<DecodedProperty> properties;
  DecodedList<DecodedStructure> structures;
  DecodedList<DecodedEnum> enums;
  DecodedList<DecodedAttribute> attributes;
  std::optional<DecodedList<DecodedEvent>> delegates;  // from version 11
  std::optional<DecodedNamespace> namespaceMembers;    // from version 13
  std::optional<std::uint32_t> flags;                  // from version 14
  std::optional<DecodedList<Opaque>> mobileControls;   // from version 15
  // No namespace member or mobile control listed, as far as the version goes.
  bool NamespaceEmpty() const;
};

// `record` points at a class (or class extension) record, or at a module
// record, as long as its version says (record_layout.h).
DecodedClass DecodeClass(const void *record);
DecodedModule DecodeModule(const void *record);

// The pieces other records share, for decoders of their own
// (interface_record.cpp): a text field, a list of methods or of
// attributes from its array and count fields; one method record.
DecodedMethod DecodeMethod(const void *record);
DecodedText DecodeText(const void *base, std::size_t offset);
DecodedList<DecodedMethod> DecodeMethods(const void *base, std::size_t arrayOffset,
                                         std::size_t countOffset);
DecodedList<DecodedAttribute> DecodeAttributes(const void *base, std::size_t arrayOffset,
                                               std::size_t countOffset);

}  // namespace zrk::host
