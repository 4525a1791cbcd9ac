#include "host/lib/records/record_decoder.h"

#include <cstring>

#include "host/lib/records/record_layout.h"

namespace zrk::host {

namespace {

using Bytes = const unsigned char *;

// A text longer than this is cut: a record the host cannot trust must
// not make it read without end.
constexpr std::size_t kMaxTextLength = 1 << 16;

template <typename T>
T Read(Bytes base, std::size_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

std::uint64_t Word(Bytes base, std::size_t offset) { return Read<std::uint64_t>(base, offset); }

Bytes Pointer(Bytes base, std::size_t offset) {
  return reinterpret_cast<Bytes>(static_cast<std::uintptr_t>(Word(base, offset)));
}

DecodedText Text(Bytes base, std::size_t offset) {
  const auto *text = reinterpret_cast<const char *>(Pointer(base, offset));
  if (text == nullptr) return std::nullopt;
  std::size_t length = 0;
  while (length < kMaxTextLength && text[length] != '\0') ++length;
  return std::string(text, length);
}

AccessorKind Accessor(Bytes base, std::size_t offset) {
  const std::uint64_t word = Word(base, offset);
  if (word == 0) return AccessorKind::None;
  if (word == ~std::uint64_t{0}) return AccessorKind::Standard;
  return AccessorKind::Function;
}

// A list from its array and count fields, each element read by `decode`
// from its own start.
template <typename T, typename Decode>
DecodedList<T> List(Bytes base, std::size_t arrayOffset, std::size_t countOffset,
                    std::size_t stride, Decode decode) {
  DecodedList<T> list;
  list.count = Word(base, countOffset);
  const Bytes array = Pointer(base, arrayOffset);
  list.present = array != nullptr;
  if (list.present && list.count <= kMaxDecodedElements) {
    list.items.reserve(list.count);
    for (std::uint64_t i = 0; i < list.count; ++i) list.items.push_back(decode(array + i * stride));
  }
  return list;
}

DecodedAttribute Attribute(Bytes at) {
  using namespace layout::attribute;
  return {.name = Text(at, kName), .value = Text(at, kValue)};
}

DecodedList<DecodedAttribute> Attributes(Bytes base, std::size_t arrayOffset,
                                         std::size_t countOffset) {
  return List<DecodedAttribute>(base, arrayOffset, countOffset, layout::attribute::kSize,
                                Attribute);
}

DecodedMethod Method(Bytes at) {
  using namespace layout::method;
  return {
      .hasFunction = Word(at, kFunction) != 0,
      .hasSetter = Word(at, kSetterFunction) != 0,
      .declaration = Text(at, kDeclaration),
      .flags = Read<std::uint32_t>(at, kFlags),
      .padding = Read<std::uint32_t>(at, kPadding),
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

DecodedProperty Property(Bytes at) {
  using namespace layout::property;
  return {
      .group = Text(at, kGroup),
      .name = Text(at, kName),
      .type = Text(at, kType),
      .flags = Read<std::uint32_t>(at, kFlags),
      .padding = Read<std::uint32_t>(at, kPadding),
      .getter = Accessor(at, kGetter),
      .setter = Accessor(at, kSetter),
      .offset = Read<std::int64_t>(at, kOffset),
      .hasEditor = Word(at, kEditor) != 0,
      .enums = {.count = Word(at, kEnumCount), .present = Word(at, kEnums) != 0, .items = {}},
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

DecodedEvent Event(Bytes at) {
  using namespace layout::event;
  return {
      .declaration = Text(at, kDeclaration),
      .flags = Read<std::uint32_t>(at, kFlags),
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

DecodedConstant Constant(Bytes at) {
  using namespace layout::constant;
  return {
      .declaration = Text(at, kDeclaration),
      .reserved1 = Word(at, kReserved1),
      .reserved2 = Word(at, kReserved2),
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

DecodedText FieldText(Bytes at) { return Text(at, 0); }

DecodedList<DecodedText> FieldTexts(Bytes base, std::size_t arrayOffset, std::size_t countOffset) {
  return List<DecodedText>(base, arrayOffset, countOffset, layout::kFieldTextSize, FieldText);
}

DecodedStructure Structure(Bytes at) {
  using namespace layout::structure;
  return {
      .name = Text(at, kName),
      .flags = Read<std::uint32_t>(at, kFlags),
      .fields = FieldTexts(at, kFields, kFieldCount),
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

DecodedEnum Enumeration(Bytes at) {
  using namespace layout::enumeration;
  return {
      .name = Text(at, kName),
      .type = Text(at, kType),
      .flags = Read<std::uint32_t>(at, kFlags),
      .fields = FieldTexts(at, kFields, kFieldCount),
      .attributes = Attributes(at, kAttributes, kAttributeCount),
  };
}

// Count and presence only: the host's own layout, never read.
DecodedList<Opaque> OpaqueList(Bytes base, std::size_t arrayOffset, std::size_t countOffset) {
  return {.count = Word(base, countOffset), .present = Word(base, arrayOffset) != 0, .items = {}};
}

}  // namespace

const char *RecordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Class:
      return "class";
    case RecordKind::ClassExtension:
      return "class extension";
    case RecordKind::Module:
      return "module";
  }
  return "record";
}

DecodedClass DecodeClass(const void *record) {
  using namespace layout::class_record;
  const auto base = static_cast<Bytes>(record);
  DecodedClass decoded{
      .version = Read<std::int32_t>(base, kVersion),
      .name = Text(base, kName),
      .superName = Text(base, kSuperName),
      .dataSize = Read<std::int64_t>(base, kDataSize),
      .forSystemUse = Read<std::int64_t>(base, kForSystemUse),
      .hasConstructor = Word(base, kConstructor) != 0,
      .reserved1 = Word(base, kReserved1),
      .properties = List<DecodedProperty>(base, kProperties, kPropertyCount,
                                          layout::property::kSize, Property),
      .methods = List<DecodedMethod>(base, kMethods, kMethodCount, layout::method::kSize, Method),
      .events = List<DecodedEvent>(base, kEvents, kEventCount, layout::event::kSize, Event),
      .eventInstances = OpaqueList(base, kEventInstances, kEventInstanceCount),
      .reserved2 = Word(base, kReserved2),
      .interfaces = Text(base, kInterfaces),
      .attributes = Attributes(base, kAttributes, kAttributeCount),
      .constants = List<DecodedConstant>(base, kConstants, kConstantCount, layout::constant::kSize,
                                         Constant),
      .flags = Read<std::uint32_t>(base, kFlags),
      .sharedProperties = List<DecodedProperty>(base, kSharedProperties, kSharedPropertyCount,
                                                layout::property::kSize, Property),
      .sharedMethods = List<DecodedMethod>(base, kSharedMethods, kSharedMethodCount,
                                           layout::method::kSize, Method),
      .delegates = {},
      .enums = {},
  };
  if (decoded.version >= kDelegatesFromVersion) {
    decoded.delegates =
        List<DecodedEvent>(base, kDelegates, kDelegateCount, layout::event::kSize, Event);
    decoded.enums =
        List<DecodedEnum>(base, kEnums, kEnumCount, layout::enumeration::kSize, Enumeration);
  }
  return decoded;
}

DecodedModule DecodeModule(const void *record) {
  using namespace layout::module_record;
  const auto base = static_cast<Bytes>(record);
  DecodedModule decoded{
      .version = Read<std::int32_t>(base, kVersion),
      .name = Text(base, kName),
      .methods = List<DecodedMethod>(base, kMethods, kMethodCount, layout::method::kSize, Method),
      .constants = List<DecodedConstant>(base, kConstants, kConstantCount, layout::constant::kSize,
                                         Constant),
      .properties = List<DecodedProperty>(base, kProperties, kPropertyCount,
                                          layout::property::kSize, Property),
      .structures = List<DecodedStructure>(base, kStructures, kStructureCount,
                                           layout::structure::kSize, Structure),
      .enums = List<DecodedEnum>(base, kEnums, kEnumCount, layout::enumeration::kSize, Enumeration),
      .attributes = Attributes(base, kAttributes, kAttributeCount),
      .delegates = {},
      .namespaceMembers = {},
      .flags = {},
      .mobileControls = {},
  };
  const std::int32_t version = decoded.version;
  if (version >= kDelegatesFromVersion) {
    decoded.delegates =
        List<DecodedEvent>(base, kDelegates, kDelegateCount, layout::event::kSize, Event);
  }
  if (version >= kNamespaceFromVersion) {
    decoded.namespaceMembers = DecodedNamespace{
        .classes = OpaqueList(base, kNamespaceClasses, kNamespaceClassCount),
        .interfaces = OpaqueList(base, kNamespaceInterfaces, kNamespaceInterfaceCount),
        .modules = OpaqueList(base, kNamespaceModules, kNamespaceModuleCount),
        .controls = OpaqueList(base, kNamespaceControls, kNamespaceControlCount),
    };
  }
  if (version >= kFlagsFromVersion) decoded.flags = Read<std::uint32_t>(base, kFlags);
  if (version >= kMobileControlsFromVersion) {
    decoded.mobileControls = OpaqueList(base, kMobileControls, kMobileControlCount);
  }
  return decoded;
}

DecodedMethod DecodeMethod(const void *record) { return Method(static_cast<Bytes>(record)); }

DecodedText DecodeText(const void *base, std::size_t offset) {
  return Text(static_cast<Bytes>(base), offset);
}

DecodedList<DecodedMethod> DecodeMethods(const void *base, std::size_t arrayOffset,
                                         std::size_t countOffset) {
  return List<DecodedMethod>(static_cast<Bytes>(base), arrayOffset, countOffset,
                             layout::method::kSize, Method);
}

DecodedList<DecodedAttribute> DecodeAttributes(const void *base, std::size_t arrayOffset,
                                               std::size_t countOffset) {
  return Attributes(static_cast<Bytes>(base), arrayOffset, countOffset);
}

bool DecodedModule::NamespaceEmpty() const {
  const auto empty = [](const DecodedList<Opaque> &list) {
    return list.count == 0 && !list.present;
  };
  if (namespaceMembers &&
      !(empty(namespaceMembers->classes) && empty(namespaceMembers->interfaces) &&
        empty(namespaceMembers->modules) && empty(namespaceMembers->controls))) {
    return false;
  }
  return !mobileControls || empty(*mobileControls);
}

}  // namespace zrk::host
