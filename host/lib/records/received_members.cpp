#include "host/lib/records/received_members.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/lib/records/record_layout.h"

namespace zrk::host {

namespace {

using Bytes = const unsigned char *;

std::uintptr_t Word(Bytes base, std::size_t offset) {
  std::uintptr_t word = 0;
  std::memcpy(&word, base + offset, sizeof word);
  return word;
}

MemberFunction FunctionAt(Bytes base, std::size_t offset) {
  return reinterpret_cast<MemberFunction>(Word(base, offset));
}

// The element array of a list, as the decoder found it: only when it read
// the elements, so that an implausible count is never walked.
template <typename T>
Bytes ArrayAt(const void *record, std::size_t offset, const DecodedList<T> &list) {
  if (list.items.empty()) return nullptr;
  return reinterpret_cast<Bytes>(Word(static_cast<Bytes>(record), offset));
}

// Which members of one owner the application is offered; the others are
// named in `withheld`.
struct Offer {
  std::string ownerName;  // "" for the global methods
  std::uint32_t ownerFlags = 0;
  Application application = Application::Desktop;
  std::vector<std::string> *withheld = nullptr;

  bool Offered(std::uint32_t flags, const std::string &name) const {
    if (MemberOffered(flags, ownerFlags, application)) return true;
    withheld->push_back(ownerName.empty() ? name : ownerName + "." + name);
    return false;
  }
};

}  // namespace

bool MarkedThreadSafe(const DecodedList<DecodedAttribute> &attributes) {
  return std::any_of(attributes.items.begin(), attributes.items.end(),
                     [](const DecodedAttribute &a) {
                       return a.name && SameName(*a.name, "ThreadSafe") &&
                              !(a.value && SameName(*a.value, "False"));
                     });
}

namespace {

std::vector<ReceivedMethod> ReadMethods(const Offer &offer, const std::string &owner,
                                        const void *record, std::size_t arrayOffset,
                                        const DecodedList<DecodedMethod> &decoded,
                                        std::vector<std::string> &problems) {
  std::vector<ReceivedMethod> methods;
  const Bytes array = ArrayAt(record, arrayOffset, decoded);
  for (std::size_t i = 0; i < decoded.items.size(); ++i) {
    const DecodedMethod &item = decoded.items[i];
    const std::string where = owner + " method " + std::to_string(i + 1);
    if (!item.declaration) {
      problems.push_back(where + ": no declaration");
      continue;
    }
    Result<Declaration> parsed = ParseDeclaration(*item.declaration);
    if (!parsed) {
      problems.push_back(where + " \"" + *item.declaration + "\": " + parsed.Error());
      continue;
    }
    if (!offer.Offered(item.flags, parsed->name)) continue;
    const Bytes at = array + i * layout::method::kSize;
    methods.push_back({.text = *item.declaration,
                       .declaration = *std::move(parsed),
                       .function = FunctionAt(at, layout::method::kFunction),
                       .setter = FunctionAt(at, layout::method::kSetterFunction),
                       .threadSafe = MarkedThreadSafe(item.attributes)});
  }
  return methods;
}

Accessor AccessorAt(Bytes at, std::size_t offset) {
  const std::uintptr_t word = Word(at, offset);
  if (word == ~std::uintptr_t{0}) return {.function = nullptr, .standard = true};
  return {.function = reinterpret_cast<MemberFunction>(word), .standard = false};
}

// The signed 32-bit word at the property's offset field; the four bytes
// after it are padding.
std::int32_t ParamAt(Bytes at) {
  std::int32_t param = 0;
  std::memcpy(&param, at + layout::property::kOffset, sizeof param);
  return param;
}

std::vector<ReceivedProperty> ReadProperties(const Offer &offer, const std::string &owner,
                                             const void *record, std::size_t arrayOffset,
                                             const DecodedList<DecodedProperty> &decoded,
                                             std::vector<std::string> &problems) {
  std::vector<ReceivedProperty> properties;
  const Bytes array = ArrayAt(record, arrayOffset, decoded);
  for (std::size_t i = 0; i < decoded.items.size(); ++i) {
    const DecodedProperty &item = decoded.items[i];
    if (!item.name || !item.type) {
      problems.push_back(owner + " property " + std::to_string(i + 1) + ": no name or type");
      continue;
    }
    if (!offer.Offered(item.flags, *item.name)) continue;
    const Bytes at = array + i * layout::property::kSize;
    const TypeRef type{.name = *item.type, .isArray = false, .dimensions = 0};
    properties.push_back({.name = *item.name,
                          .type = *item.type,
                          .channel = ChannelOf(type),
                          .valueType = TypeOf(type),
                          .getter = AccessorAt(at, layout::property::kGetter),
                          .setter = AccessorAt(at, layout::property::kSetter),
                          .param = ParamAt(at),
                          .threadSafe = MarkedThreadSafe(item.attributes)});
  }
  return properties;
}

ReceivedClass ReadClass(const Registration &r, Application application,
                        std::vector<std::string> &withheld, std::vector<std::string> &problems) {
  namespace c = layout::class_record;
  const DecodedClass &d = r.decodedClass;
  ReceivedClass out;
  out.kind = r.kind;
  out.record = r.record;
  out.name = *d.name;
  out.superName = d.superName;
  out.constructor = FunctionAt(static_cast<Bytes>(r.record), c::kConstructor);
  const std::string owner = std::string(RecordKindName(r.kind)) + " " + out.name;
  const Offer offer{.ownerName = out.name,
                    .ownerFlags = d.flags,
                    .application = application,
                    .withheld = &withheld};
  out.methods = ReadMethods(offer, owner, r.record, c::kMethods, d.methods, problems);
  out.properties = ReadProperties(offer, owner, r.record, c::kProperties, d.properties, problems);
  out.sharedMethods =
      ReadMethods(offer, owner + " shared", r.record, c::kSharedMethods, d.sharedMethods, problems);
  out.sharedProperties = ReadProperties(offer, owner + " shared", r.record, c::kSharedProperties,
                                        d.sharedProperties, problems);
  return out;
}

ReceivedModule ReadModule(const Registration &r, Application application,
                          std::vector<std::string> &withheld, std::vector<std::string> &problems) {
  namespace m = layout::module_record;
  const DecodedModule &d = r.decodedModule;
  ReceivedModule out;
  out.name = *d.name;
  const std::string owner = "module " + out.name;
  const Offer offer{.ownerName = out.name,
                    .ownerFlags = d.flags.value_or(0),
                    .application = application,
                    .withheld = &withheld};
  out.methods = ReadMethods(offer, owner, r.record, m::kMethods, d.methods, problems);
  out.properties = ReadProperties(offer, owner, r.record, m::kProperties, d.properties, problems);
  return out;
}

// Each by its own name and by its owner's name and its own.
void AddTypes(const std::string &owner, const DecodedList<DecodedStructure> *structures,
              const DecodedList<DecodedEnum> *enums, ReceivedMembers &out) {
  if (structures != nullptr) {
    for (const DecodedStructure &s : structures->items) {
      if (!s.name || s.name->empty()) continue;
      ReceivedStructure structure{.name = *s.name, .fields = {}};
      for (const DecodedText &field : s.fields.items)
        structure.fields.push_back(field.value_or(""));
      out.structures.try_emplace(owner + "." + *s.name, structure);
      out.structures.try_emplace(*s.name, std::move(structure));
    }
  }
  if (enums != nullptr) {
    for (const DecodedEnum &e : enums->items) {
      if (!e.name || e.name->empty()) continue;
      out.enumerations.try_emplace(owner + "." + *e.name, e.type.value_or(""));
      out.enumerations.try_emplace(*e.name, e.type.value_or(""));
    }
  }
}

// A property whose type names an enumeration holds a value of the
// enumeration's type (Integer when it names none), as its accessors and
// the host's storage pass it: its type becomes that one.
void TypeEnumerationProperties(ReceivedMembers &out) {
  if (out.enumerations.empty()) return;
  const auto retype = [&](std::vector<ReceivedProperty> &properties) {
    for (ReceivedProperty &p : properties) {
      const auto found = out.enumerations.find(p.type);
      if (found == out.enumerations.end()) continue;
      const TypeRef type{.name = found->second.empty() ? "Integer" : found->second,
                         .isArray = false,
                         .dimensions = 0};
      p.type = type.name;
      p.channel = ChannelOf(type);
      p.valueType = TypeOf(type);
    }
  };
  for (std::vector<ReceivedClass> *list : {&out.classes, &out.extensions}) {
    for (ReceivedClass &c : *list) {
      retype(c.properties);
      retype(c.sharedProperties);
    }
  }
  for (ReceivedModule &m : out.modules) retype(m.properties);
}

ByFoldedName<NamedMembers> IndexOf(const std::vector<ReceivedMethod> &methods,
                                   const std::vector<ReceivedProperty> &properties) {
  ByFoldedName<NamedMembers> names;
  for (std::size_t i = 0; i < methods.size(); ++i) {
    names[methods[i].declaration.name].methods.push_back(i);
  }
  for (std::size_t i = 0; i < properties.size(); ++i) {
    names[properties[i].name].properties.push_back(i);
  }
  return names;
}

}  // namespace

ReceivedMembers ReadReceivedMembers(const std::vector<Registration> &registrations,
                                    const std::vector<ReceivedGlobalMethod> &globals,
                                    Application application) {
  ReceivedMembers out;
  const Offer global{
      .ownerName = "", .ownerFlags = 0, .application = application, .withheld = &out.withheld};
  for (const ReceivedGlobalMethod &g : globals) {
    // The record is the method itself: read through a word that points at it.
    const void *holder = g.record;
    const DecodedList<DecodedMethod> one{.count = 1, .present = true, .items = {g.decoded}};
    for (ReceivedMethod &m : ReadMethods(global, "global", &holder, 0, one, out.problems)) {
      out.globals.methods.push_back(std::move(m));
    }
  }
  for (const Registration &r : registrations) {
    const bool isModule = r.kind == RecordKind::Module;
    const DecodedText &name = isModule ? r.decodedModule.name : r.decodedClass.name;
    if (!name || name->empty()) {
      out.problems.push_back(std::string(RecordKindName(r.kind)) + " without a name");
      continue;
    }
    if (isModule) {
      AddTypes(*name, &r.decodedModule.structures, &r.decodedModule.enums, out);
    } else if (r.decodedClass.enums) {
      AddTypes(*name, nullptr, &*r.decodedClass.enums, out);
    }
    const std::uint32_t flags = isModule ? r.decodedModule.flags.value_or(0) : r.decodedClass.flags;
    if (!OwnerOffered(flags, application)) {
      out.withheld.push_back(*name);
      continue;
    }
    if (isModule) {
      out.modules.push_back(ReadModule(r, application, out.withheld, out.problems));
    } else if (r.kind == RecordKind::ClassExtension) {
      out.extensions.push_back(ReadClass(r, application, out.withheld, out.problems));
    } else {
      out.classes.push_back(ReadClass(r, application, out.withheld, out.problems));
    }
  }
  TypeEnumerationProperties(out);
  out.IndexNames();
  return out;
}

std::size_t FoldedNameHash::operator()(std::string_view name) const {
  std::size_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : name) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ULL;
  }
  return hash;
}

void ReceivedMembers::IndexNames() {
  classIndex_.clear();
  moduleIndex_.clear();
  for (std::size_t i = 0; i < classes.size(); ++i) classIndex_.try_emplace(classes[i].name, i);
  for (std::size_t i = 0; i < modules.size(); ++i) moduleIndex_.try_emplace(modules[i].name, i);
  for (std::vector<ReceivedClass> *list : {&classes, &extensions}) {
    for (ReceivedClass &c : *list) {
      c.names = IndexOf(c.methods, c.properties);
      c.sharedNames = IndexOf(c.sharedMethods, c.sharedProperties);
    }
  }
  for (ReceivedModule &m : modules) m.names = IndexOf(m.methods, m.properties);
  globals.names = IndexOf(globals.methods, globals.properties);
}

const ReceivedClass *ReceivedMembers::FindClass(std::string_view name) const {
  const auto found = classIndex_.find(name);
  return found != classIndex_.end() ? &classes[found->second] : nullptr;
}

const ReceivedModule *ReceivedMembers::FindModule(std::string_view name) const {
  if (name.empty()) return &globals;
  const auto found = moduleIndex_.find(name);
  return found != moduleIndex_.end() ? &modules[found->second] : nullptr;
}

const NamedMembers *MembersNamed(const ByFoldedName<NamedMembers> &scope, std::string_view name) {
  const auto found = scope.find(name);
  return found != scope.end() ? &found->second : nullptr;
}

std::vector<const ReceivedClass *> ReceivedMembers::Lineage(const ReceivedClass &start) const {
  std::vector<const ReceivedClass *> lineage{&start};
  while (lineage.back()->superName) {
    const ReceivedClass *super = FindClass(*lineage.back()->superName);
    if (super == nullptr) break;
    for (const ReceivedClass *seen : lineage) {
      if (seen == super) return lineage;
    }
    lineage.push_back(super);
  }
  return lineage;
}

}  // namespace zrk::host
