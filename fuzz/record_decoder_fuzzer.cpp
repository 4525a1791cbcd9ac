// Decodes records built from the input (record_builder.h: every array and
// text its own exact-sized block) the way the host does, then reads the
// members a program could call from them.  Each record is copied into a
// block just as long as its version says, so that a field read beyond
// what the version has lands in the sanitizer's red zone.  Beyond "no
// crash, no leak, no bad read", it traps when what the decoder, which
// reads at the host's own offsets, found differs from what the library's
// structs hold: a field, a count, a list read or not read, a text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "fuzz/broken_promise.h"
#include "fuzz/record_builder.h"
#include "host/lib/emulator.h"
#include "host/lib/records/received_members.h"
#include "host/lib/records/record_decoder.h"
#include "host/lib/records/record_layout.h"

namespace zrk::fuzz {

namespace {

using host::DecodedText;

// Versions on both sides of every threshold of the layout.
constexpr std::int32_t kVersions[] = {
    std::numeric_limits<std::int32_t>::min(), -1, 0, 9, 10, 11, 12, 13, 14, 15, 16,
    std::numeric_limits<std::int32_t>::max(),
};

// A few names, so that classes name each other as super-classes, in
// chains and in loops.
constexpr const char *kNames[] = {"A", "B", "a", "C"};

// No long list: thousands of members cost milliseconds here, and the
// inputs that had one would soon be most of what the fuzzer runs.  A
// count above the most the decoder reads comes with an array of no
// element instead (Oversized).
constexpr LongLists kDecoderLongLists{.lengths = {}, .from = 0, .nestedFrom = 0};

// Counts the decoder must not walk.
constexpr Count kOversizedCounts[] = {host::kMaxDecodedElements + 1, Count{1} << 32, Count{1} << 63,
                                      ~Count{0}};

// The decoder cuts a text at this length.
constexpr std::size_t kLongestText = std::size_t{1} << 16;

std::size_t ClassRecordSize(std::int32_t version) {
  namespace c = host::layout::class_record;
  return version >= c::kDelegatesFromVersion ? c::kSize : c::kDelegates;
}

std::size_t ModuleRecordSize(std::int32_t version) {
  namespace m = host::layout::module_record;
  if (version >= m::kMobileControlsFromVersion) return m::kSize;
  if (version >= m::kFlagsFromVersion) return m::kMobileControls;
  if (version >= m::kNamespaceFromVersion) return m::kFlags;
  if (version >= m::kDelegatesFromVersion) return m::kNamespaceClasses;
  return m::kDelegates;
}

// ---- what the decoder should have found ----

bool Same(const DecodedText &decoded, Text text) {
  if (text == nullptr) return !decoded.has_value();
  return decoded && *decoded == std::string(text, strnlen(text, kLongestText));
}

// Count and presence; the elements when both allow.
template <typename D, typename T, typename Compare>
bool SameList(const host::DecodedList<D> &decoded, const T *array, Count count, Compare same) {
  if (decoded.count != count || decoded.present != (array != nullptr)) return false;
  if (array == nullptr || count > host::kMaxDecodedElements) return decoded.items.empty();
  if (decoded.items.size() != count) return false;
  for (std::size_t i = 0; i < decoded.items.size(); ++i) {
    if (!same(decoded.items[i], array[i])) return false;
  }
  return true;
}

bool SameOpaque(const host::DecodedList<host::Opaque> &decoded, const void *array, Count count) {
  return decoded.count == count && decoded.present == (array != nullptr) && decoded.items.empty();
}

bool SameAttribute(const host::DecodedAttribute &decoded, const AttributeDefinition &a) {
  return Same(decoded.name, a.name) && Same(decoded.value, a.value);
}

bool SameAttributes(const host::DecodedList<host::DecodedAttribute> &decoded,
                    const AttributeDefinition *attributes, Count count) {
  return SameList(decoded, attributes, count, SameAttribute);
}

host::AccessorKind KindOf(AnyFunction f) {
  if (f == nullptr) return host::AccessorKind::None;
  return IsStandardAccessor(f) ? host::AccessorKind::Standard : host::AccessorKind::Function;
}

bool SameMethod(const host::DecodedMethod &decoded, const MethodDefinition &m) {
  return decoded.hasFunction == (m.function != nullptr) &&
         decoded.hasSetter == (m.setterFunction != nullptr) &&
         Same(decoded.declaration, m.declaration) && decoded.flags == m.flags &&
         decoded.padding == m.padding &&
         SameAttributes(decoded.attributes, m.attributes, m.attributeCount);
}

bool SameProperty(const host::DecodedProperty &decoded, const PropertyDefinition &p) {
  return Same(decoded.group, p.group) && Same(decoded.name, p.name) && Same(decoded.type, p.type) &&
         decoded.flags == p.flags && decoded.padding == p.padding &&
         decoded.getter == KindOf(p.getter) && decoded.setter == KindOf(p.setter) &&
         decoded.offset == p.offset && decoded.hasEditor == (p.editor != nullptr) &&
         decoded.enums.count == p.enumCount && decoded.enums.present == (p.enums != nullptr) &&
         decoded.enums.items.empty() &&
         SameAttributes(decoded.attributes, p.attributes, p.attributeCount);
}

template <typename E>
bool SameEvent(const host::DecodedEvent &decoded, const E &e) {
  return Same(decoded.declaration, e.declaration) && decoded.flags == e.flags &&
         SameAttributes(decoded.attributes, e.attributes, e.attributeCount);
}

bool SameConstant(const host::DecodedConstant &decoded, const ConstantDefinition &c) {
  return Same(decoded.declaration, c.declaration) &&
         decoded.reserved1 == reinterpret_cast<std::uintptr_t>(c.reserved1) &&
         decoded.reserved2 == reinterpret_cast<std::uintptr_t>(c.reserved2) &&
         SameAttributes(decoded.attributes, c.attributes, c.attributeCount);
}

bool SameFieldText(const DecodedText &decoded, Text text) { return Same(decoded, text); }

bool SameEnum(const host::DecodedEnum &decoded, const EnumDefinition &e) {
  const HostEnumWords w = EnumWords(e);
  return Same(decoded.name, w.name) && Same(decoded.type, w.type) && decoded.flags == e.flags &&
         SameList(decoded.fields, w.fields, w.fieldCount, SameFieldText) &&
         SameAttributes(decoded.attributes, w.attributes, w.attributeCount);
}

bool SameStructure(const host::DecodedStructure &decoded, const HostStructure &s) {
  return Same(decoded.name, s.name) && decoded.flags == s.flags &&
         SameList(decoded.fields, s.fields, s.fieldCount, SameFieldText) &&
         SameAttributes(decoded.attributes, s.attributes, s.attributeCount);
}

void RequireClass(const host::DecodedClass &decoded, const ClassDefinition &d) {
  Require(decoded.version == d.version, "the version");
  Require(Same(decoded.name, d.name) && Same(decoded.superName, d.superName), "the names");
  Require(decoded.dataSize == d.dataSize && decoded.forSystemUse == d.forSystemUse &&
              decoded.hasConstructor == (d.constructor != nullptr) &&
              decoded.reserved1 == reinterpret_cast<std::uintptr_t>(d.reserved1) &&
              decoded.reserved2 == reinterpret_cast<std::uintptr_t>(d.reserved2) &&
              decoded.flags == d.flags,
          "the class's words");
  Require(Same(decoded.interfaces, static_cast<Text>(d.reserved2)), "the interfaces");
  Require(SameList(decoded.properties, d.properties, d.propertyCount, SameProperty) &&
              SameList(decoded.sharedProperties, d.sharedProperties, d.sharedPropertyCount,
                       SameProperty),
          "the properties");
  Require(SameList(decoded.methods, d.methods, d.methodCount, SameMethod) &&
              SameList(decoded.sharedMethods, d.sharedMethods, d.sharedMethodCount, SameMethod),
          "the methods");
  Require(SameList(decoded.events, d.events, d.eventCount, SameEvent<EventDefinition>),
          "the events");
  Require(SameOpaque(decoded.eventInstances, d.eventInstances, d.eventInstanceCount),
          "the event instances, counted only");
  Require(SameAttributes(decoded.attributes, d.attributes, d.attributeCount), "the attributes");
  Require(SameList(decoded.constants, d.constants, d.constantCount, SameConstant), "the constants");
  const bool late = d.version >= host::layout::class_record::kDelegatesFromVersion;
  Require(decoded.delegates.has_value() == late && decoded.enums.has_value() == late,
          "delegates and enumerations as far as the version goes");
  if (late) {
    Require(
        SameList(*decoded.delegates, d.delegates, d.delegateCount, SameEvent<DelegateDefinition>),
        "the delegates");
    Require(SameList(*decoded.enums, d.enums, d.enumCount, SameEnum), "the enumerations");
  }
}

void RequireModule(const host::DecodedModule &decoded, const ModuleDefinition &d) {
  namespace m = host::layout::module_record;
  Require(decoded.version == d.version && Same(decoded.name, d.name), "the version and name");
  Require(SameList(decoded.methods, d.methods, d.methodCount, SameMethod), "the methods");
  Require(SameList(decoded.constants, d.constants, d.constantCount, SameConstant), "the constants");
  Require(SameList(decoded.properties, d.properties, d.propertyCount, SameProperty),
          "the properties");
  Require(SameList(decoded.structures, reinterpret_cast<const HostStructure *>(d.structures),
                   d.structureCount, SameStructure),
          "the structures");
  Require(SameList(decoded.enums, d.enums, d.enumCount, SameEnum), "the enumerations");
  Require(SameAttributes(decoded.attributes, d.attributes, d.attributeCount), "the attributes");
  const std::int32_t v = d.version;
  Require(decoded.delegates.has_value() == (v >= m::kDelegatesFromVersion) &&
              decoded.namespaceMembers.has_value() == (v >= m::kNamespaceFromVersion) &&
              decoded.flags.has_value() == (v >= m::kFlagsFromVersion) &&
              decoded.mobileControls.has_value() == (v >= m::kMobileControlsFromVersion),
          "each group as far as the version goes");
  if (decoded.delegates) {
    Require(
        SameList(*decoded.delegates, d.delegates, d.delegateCount, SameEvent<DelegateDefinition>),
        "the delegates");
  }
  // The namespace's four lists, each an array and its count, in the words
  // the library keeps as reserved.
  const auto word = [&](int i) { return reinterpret_cast<std::uintptr_t>(d.reserved1[i]); };
  if (decoded.namespaceMembers) {
    const host::DecodedNamespace &n = *decoded.namespaceMembers;
    const host::DecodedList<host::Opaque> *lists[] = {&n.classes, &n.interfaces, &n.modules,
                                                      &n.controls};
    for (int i = 0; i < 4; ++i) {
      Require(lists[i]->count == word(2 * i + 1) && lists[i]->present == (word(2 * i) != 0),
              "the namespace's lists, counted only");
    }
  }
  if (decoded.flags) Require(*decoded.flags == d.flags, "the flags");
  if (decoded.mobileControls) {
    Require(SameOpaque(*decoded.mobileControls, d.reserved2[0],
                       reinterpret_cast<std::uintptr_t>(d.reserved2[1])),
            "the mobile controls, counted only");
  }
}

// ---- the input's records ----

// Words of the record that the builder leaves zero.
void *AnyWord(FuzzedDataProvider &input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1:
      return nullptr;
    case 2:
      return reinterpret_cast<void *>(std::uintptr_t{1});
    default:
      return reinterpret_cast<void *>(input.ConsumeIntegral<std::uintptr_t>());
  }
}

std::int32_t AnyVersion(FuzzedDataProvider &input) {
  if (input.ConsumeIntegral<std::uint8_t>() < 224) {
    return kVersions[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kVersions) - 1)];
  }
  return input.ConsumeIntegral<std::int32_t>();
}

// A text just short of the decoder's cut, at it, or just past it; at
// most one an input, as comparing two such names costs a millisecond.
Text LongText(FuzzedDataProvider &input, bool &made) {
  static const std::string kLong[] = {std::string(kLongestText - 1, 'x'),
                                      std::string(kLongestText, 'x'),
                                      std::string(kLongestText + 1, 'x')};
  made = true;
  return kLong[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kLong) - 1)].c_str();
}

// A name from the few that link classes (also where the input has run
// out), what the builder made, or now and then a long text.
Text AnyName(FuzzedDataProvider &input, Text built, bool &longMade) {
  const int choice = input.ConsumeIntegralInRange<int>(0, 31);
  if (choice < 26) return kNames[static_cast<std::size_t>(choice) % std::size(kNames)];
  return choice < 31 || longMade ? built : LongText(input, longMade);
}

using Blocks = std::vector<std::unique_ptr<unsigned char[]>>;

// Now and then a list gets an array of no element and a count the
// decoder must not walk: any element it read would be past the block.
template <typename T>
void Oversized(FuzzedDataProvider &input, T *&array, Count &count, Blocks &blocks) {
  if (input.ConsumeIntegralInRange<int>(0, 15) != 15) return;
  blocks.push_back(std::make_unique<unsigned char[]>(0));
  array = reinterpret_cast<T *>(blocks.back().get());
  count = kOversizedCounts[input.ConsumeIntegralInRange<std::size_t>(
      0, std::size(kOversizedCounts) - 1)];
}

void Oversized(FuzzedDataProvider &input, ClassDefinition &d, Blocks &blocks) {
  Oversized(input, d.properties, d.propertyCount, blocks);
  Oversized(input, d.methods, d.methodCount, blocks);
  Oversized(input, d.events, d.eventCount, blocks);
  Oversized(input, d.attributes, d.attributeCount, blocks);
  Oversized(input, d.constants, d.constantCount, blocks);
  Oversized(input, d.sharedProperties, d.sharedPropertyCount, blocks);
  Oversized(input, d.sharedMethods, d.sharedMethodCount, blocks);
  Oversized(input, d.delegates, d.delegateCount, blocks);
  Oversized(input, d.enums, d.enumCount, blocks);
}

void Oversized(FuzzedDataProvider &input, ModuleDefinition &d, Blocks &blocks) {
  Oversized(input, d.methods, d.methodCount, blocks);
  Oversized(input, d.constants, d.constantCount, blocks);
  Oversized(input, d.properties, d.propertyCount, blocks);
  Oversized(input, d.structures, d.structureCount, blocks);
  Oversized(input, d.enums, d.enumCount, blocks);
  Oversized(input, d.attributes, d.attributeCount, blocks);
  Oversized(input, d.delegates, d.delegateCount, blocks);
}

void RequireLineages(const host::ReceivedMembers &members) {
  for (const std::vector<host::ReceivedClass> *list : {&members.classes, &members.extensions}) {
    for (const host::ReceivedClass &c : *list) {
      Require(!c.name.empty(), "a received class has a name");
      const std::vector<const host::ReceivedClass *> lineage = members.Lineage(c);
      Require(!lineage.empty() && lineage.front() == &c, "a lineage starts at its class");
      for (std::size_t i = 1; i < lineage.size(); ++i) {
        Require(lineage[i - 1]->superName &&
                    host::SameName(*lineage[i - 1]->superName, lineage[i]->name),
                "each class of a lineage is the one before's super-class");
        for (std::size_t j = 0; j < i; ++j) {
          Require(lineage[j] != lineage[i], "a lineage never loops");
        }
      }
    }
  }
}

}  // namespace

}  // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  FuzzedDataProvider input(data, size);
  RecordBuilder builder(input, kDecoderLongLists);
  Blocks blocks;  // the records' copies, and arrays of no element
  bool longMade = false;
  std::vector<host::Registration> registrations;
  const int records = input.ConsumeIntegralInRange<int>(1, 4);
  for (int r = 0; r < records; ++r) {
    host::Registration registration;
    const int kind = input.ConsumeIntegralInRange<int>(0, 2);
    std::unique_ptr<unsigned char[]> copy;
    if (kind < 2) {
      ClassDefinition *d = builder.Class();
      d->version = AnyVersion(input);
      d->name = AnyName(input, d->name, longMade);
      d->superName = AnyName(input, d->superName, longMade);
      d->constructor = reinterpret_cast<void (*)(void *)>(AnyWord(input));
      d->reserved1 = AnyWord(input);
      // The host reads the word as the text of the interfaces implemented.
      d->reserved2 = const_cast<char *>(AnyName(input, nullptr, longMade));
      Oversized(input, *d, blocks);
      const std::size_t length = ClassRecordSize(d->version);
      copy = std::make_unique<unsigned char[]>(length);
      std::memcpy(copy.get(), d, length);
      registration.kind = kind == 0 ? host::RecordKind::Class : host::RecordKind::ClassExtension;
      registration.decodedClass = host::DecodeClass(copy.get());
      RequireClass(registration.decodedClass, *d);
    } else {
      ModuleDefinition *d = builder.Module();
      d->version = AnyVersion(input);
      for (void *&word : d->reserved1) word = AnyWord(input);
      for (void *&word : d->reserved2) word = AnyWord(input);
      Oversized(input, *d, blocks);
      const std::size_t length = ModuleRecordSize(d->version);
      copy = std::make_unique<unsigned char[]>(length);
      std::memcpy(copy.get(), d, length);
      registration.kind = host::RecordKind::Module;
      registration.decodedModule = host::DecodeModule(copy.get());
      RequireModule(registration.decodedModule, *d);
      (void)registration.decodedModule.NamespaceEmpty();
    }
    registration.record = copy.get();
    blocks.push_back(std::move(copy));
    registrations.push_back(std::move(registration));
  }

  const host::ReceivedMembers members = host::ReadReceivedMembers(registrations);
  RequireLineages(members);
  for (const host::ReceivedClass &c : members.classes) {
    // Not the long names: comparing one letter by letter costs more than
    // the rest of the input.
    if (c.name.size() > 1024) continue;
    const host::ReceivedClass *found = members.FindClass(c.name);
    Require(found != nullptr && host::SameName(found->name, c.name), "a class is found by name");
  }
  return 0;
}
