#include "host/lib/calls/member_lookup.h"

#include <algorithm>

#include "host/lib/calls/structure_layout.h"

namespace zrk::host {

namespace {

bool InLineage(const std::vector<std::string> &lineage, std::string_view name) {
  return std::any_of(lineage.begin(), lineage.end(),
                     [&](const std::string &n) { return SameName(n, name); });
}

// The one rule of every scope: its methods of the name, then its
// properties of it when no arguments are given.
template <typename OnMethod, typename OnProperty>
void ForEachNamed(const ByFoldedName<NamedMembers> &names,
                  const std::vector<ReceivedMethod> &methods,
                  const std::vector<ReceivedProperty> &properties, const MemberQuery &query,
                  OnMethod onMethod, OnProperty onProperty) {
  const NamedMembers *named = MembersNamed(names, query.name);
  if (named == nullptr) return;
  for (const std::size_t i : named->methods) onMethod(methods[i]);
  if (query.hasArguments) return;
  for (const std::size_t i : named->properties) onProperty(properties[i]);
}

std::vector<Parameter> ParametersOf(const std::vector<Parameter> &parameters, std::size_t from,
                                    std::size_t to) {
  return {parameters.begin() + static_cast<std::ptrdiff_t>(from),
          parameters.begin() + static_cast<std::ptrdiff_t>(to)};
}

Result<void> HasFunction(MemberFunction function) {
  if (function == nullptr) return Failure("it has no function");
  return {};
}

// A method of a class or class extension (`withInstance`), or a shared one.
void AddMethod(const ReceivedMethod &m, bool withInstance, MemberUse use,
               std::vector<Candidate> &out) {
  const Declaration &d = m.declaration;
  if (d.IsConstructor()) return;
  const std::vector<Parameter> parameters = d.parameters;
  if (use == MemberUse::Assign) {
    if (m.setter == nullptr) return;
    std::optional<CallShape> shape = AccessorSetterShape(d, withInstance);
    if (!shape) return;
    out.push_back({.method = &m,
                   .description = m.text,
                   .function = m.setter,
                   .shape = std::move(*shape),
                   .targetFirst = withInstance,
                   .parameters = parameters,
                   .assignedType = d.result,
                   .usable = {}});
    return;
  }
  if (use == MemberUse::Read && !d.result) return;
  out.push_back({.method = &m,
                 .description = m.text,
                 .function = m.function,
                 .shape = MethodShape(d, withInstance),
                 .targetFirst = withInstance,
                 .parameters = parameters,
                 .assignedType = {},
                 .usable = HasFunction(m.function)});
}

// A module method: an extends method of the target control's class when
// `extended` is set, a plain module method otherwise.
void AddModuleMethod(const ReceivedMethod &m, const std::vector<std::string> *extended,
                     MemberUse use, std::vector<Candidate> &out) {
  const Declaration &d = m.declaration;
  if (extended != nullptr) {
    if (!d.Extends() || !InLineage(*extended, d.parameters.front().type.name)) return;
  } else if (d.Extends()) {
    return;
  }
  if (m.setter != nullptr || d.Assigns() != (use == MemberUse::Assign)) {
    if (extended == nullptr) AddMethod(m, false, use, out);
    return;
  }
  if (use == MemberUse::Read && !d.result) return;
  const std::size_t from = d.Extends() ? 1 : 0;
  const std::size_t to = d.parameters.size() - (d.Assigns() ? 1 : 0);
  out.push_back(
      {.method = &m,
       .description = m.text,
       .function = m.function,
       .shape = MethodShape(d, false),
       .targetFirst = d.Extends(),
       .parameters = ParametersOf(d.parameters, from, to),
       .assignedType = d.Assigns() ? std::optional(d.parameters.back().type) : std::nullopt,
       .usable = HasFunction(m.function)});
}

// `owner` is the class that declares an instance property; the host's
// standard accessor serves only those.
void AddProperty(const ReceivedProperty &p, const ReceivedClass *owner, MemberUse use,
                 std::vector<Candidate> &out) {
  if (use == MemberUse::Call) return;
  const bool withInstance = owner != nullptr;
  const bool reading = use == MemberUse::Read;
  const Accessor &accessor = reading ? p.getter : p.setter;
  Result<void> usable;
  const bool stored = accessor.standard && owner != nullptr && owner->kind == RecordKind::Class;
  if (accessor.standard && !stored) {
    usable = Failure("it uses the host's standard accessor, which serves only a class's own data");
  } else if (!stored && accessor.function == nullptr) {
    usable = Failure(reading ? "it has no getter" : "it is read-only");
  }
  const TypeRef type{.name = p.type, .isArray = false};
  out.push_back({.method = nullptr,
                 .description = "property " + p.name + " as " + p.type,
                 .function = accessor.function,
                 .shape = reading ? PropertyGetterShape(p.valueType, withInstance)
                                  : PropertySetterShape(p.valueType, withInstance),
                 .targetFirst = withInstance,
                 .param = withInstance ? std::optional(p.param) : std::nullopt,
                 .parameters = {},
                 .assignedType = reading ? std::nullopt : std::optional(type),
                 .usable = usable,
                 .stored = stored ? &p : nullptr,
                 .storedOwner = stored ? owner : nullptr,
                 .property = &p});
}

// The values given for the parameters: one each, those left out at the
// end Optional or with a default, and a ParamArray taking the rest.
int FitAll(const GivenValues &given, const std::vector<Parameter> &parameters) {
  const bool rest = !parameters.empty() && parameters.back().paramArray;
  const std::size_t fixed = parameters.size() - (rest ? 1 : 0);
  if (given.count > fixed && !rest) return 0;
  int total = 1;
  for (std::size_t i = 0; i < given.count; ++i) {
    const int fit = given.fit(i, parameters[std::min(i, fixed)].type);
    if (fit == 0) return 0;
    total += fit;
  }
  for (std::size_t i = given.count; i < fixed; ++i) {
    if (!parameters[i].MayBeLeftOut()) return 0;
  }
  return total;
}

// A declared type that names a received structure: its layout, or why a
// call cannot pass it.
Result<std::shared_ptr<const StructureLayout>> StructureOf(const ReceivedMembers &members,
                                                           const TypeRef &type) {
  if (type.isArray || !IsStructureName(members, type.name)) return {nullptr};
  return LayOutStructure(members, type.name);
}

// An enumeration travels as its type: the name of that type, or none
// for a type that names no enumeration.
std::optional<std::string> EnumerationType(const ReceivedMembers &members, const TypeRef &type) {
  if (type.isArray) return std::nullopt;
  const auto found = members.enumerations.find(type.name);
  if (found == members.enumerations.end()) return std::nullopt;
  return found->second.empty() ? std::string("Integer") : found->second;
}

// Gives the structures among a method's parameters and result their
// layouts, and its enumerations their types; a member whose structure
// cannot be laid out cannot be called.
void LayOutStructures(const ReceivedMembers &members, Candidate &c) {
  if (c.property != nullptr) {
    if (IsStructureName(members, c.property->type) && c.usable) {
      c.usable = Failure("the emulator reads and assigns no property of a structure type");
    }
    return;  // an enumeration's is its type already (received_members.cpp)
  }
  if (c.method == nullptr) return;
  const Declaration &d = c.method->declaration;
  const bool setterSide = c.method->setter != nullptr && c.function == c.method->setter;
  std::vector<ArgumentType> &arguments = c.shape.arguments;
  const std::size_t first = arguments.size() - d.parameters.size() - (setterSide ? 1 : 0);
  // Of the parameter (or result) `type`, into its argument and what the
  // given values must match.
  const auto give = [&](const TypeRef &type, ArgumentType *argument, TypeRef *matched) {
    if (const std::optional<std::string> as = EnumerationType(members, type)) {
      if (argument != nullptr) argument->type = TypeNamed(*as);
      if (argument == nullptr) c.shape.result = TypeNamed(*as);
      if (matched != nullptr) matched->name = *as;
      return;
    }
    Result<std::shared_ptr<const StructureLayout>> layout = StructureOf(members, type);
    if (!layout) {
      if (c.usable) c.usable = Failure(layout.Error());
      return;
    }
    (argument != nullptr ? argument->structure : c.shape.resultStructure) = *layout;
  };
  const auto matchedNamed = [&](const std::string &name) -> TypeRef * {
    for (Parameter &p : c.parameters) {
      if (p.name == name) return &p.type;
    }
    return nullptr;
  };
  for (std::size_t i = 0; i < d.parameters.size(); ++i) {
    const Parameter &p = d.parameters[i];
    if (p.paramArray) continue;
    TypeRef *matched = matchedNamed(p.name);
    if (matched == nullptr && p.assigns && c.assignedType) matched = &*c.assignedType;
    give(p.type, &arguments[first + i], matched);
  }
  if (!d.result) return;
  if (setterSide) {
    give(*d.result, &arguments.back(), c.assignedType ? &*c.assignedType : nullptr);
  } else {
    give(*d.result, nullptr, nullptr);
  }
}

std::vector<Candidate> WithStructures(const ReceivedMembers &members, std::vector<Candidate> out) {
  if (members.structures.empty() && members.enumerations.empty()) return out;
  for (Candidate &c : out) LayOutStructures(members, c);
  return out;
}

}  // namespace

const char *MemberUseName(MemberUse use) {
  switch (use) {
    case MemberUse::Call:
      return "call";
    case MemberUse::Read:
      return "read";
    case MemberUse::Assign:
      return "assign";
  }
  return "use";
}

std::vector<Candidate> InstanceCandidates(const ReceivedMembers &members, const ReceivedClass &type,
                                          const MemberQuery &query) {
  std::vector<Candidate> out;
  for (const ReceivedClass *c : members.Lineage(type)) {
    ForEachNamed(
        c->names, c->methods, c->properties, query,
        [&](const ReceivedMethod &m) { AddMethod(m, true, query.use, out); },
        [&](const ReceivedProperty &p) { AddProperty(p, c, query.use, out); });
  }
  return WithStructures(members, std::move(out));
}

std::vector<Candidate> SharedCandidates(const ReceivedMembers &members, const ReceivedClass &type,
                                        const MemberQuery &query) {
  std::vector<Candidate> out;
  for (const ReceivedClass *c : members.Lineage(type)) {
    ForEachNamed(
        c->sharedNames, c->sharedMethods, c->sharedProperties, query,
        [&](const ReceivedMethod &m) { AddMethod(m, false, query.use, out); },
        [&](const ReceivedProperty &p) { AddProperty(p, nullptr, query.use, out); });
  }
  return WithStructures(members, std::move(out));
}

std::vector<Candidate> ModuleCandidates(const ReceivedMembers &members,
                                        const ReceivedModule &module, const MemberQuery &query) {
  std::vector<Candidate> out;
  ForEachNamed(
      module.names, module.methods, module.properties, query,
      [&](const ReceivedMethod &m) { AddModuleMethod(m, nullptr, query.use, out); },
      [&](const ReceivedProperty &p) { AddProperty(p, nullptr, query.use, out); });
  return WithStructures(members, std::move(out));
}

std::vector<Candidate> ControlCandidates(const ReceivedMembers &members,
                                         const std::vector<std::string> &lineage,
                                         const MemberQuery &query) {
  std::vector<Candidate> out;
  for (const ReceivedClass &extension : members.extensions) {
    if (!InLineage(lineage, extension.name)) continue;
    ForEachNamed(
        extension.names, extension.methods, extension.properties, query,
        [&](const ReceivedMethod &m) { AddMethod(m, true, query.use, out); },
        [&](const ReceivedProperty &p) { AddProperty(p, &extension, query.use, out); });
  }
  // A module's properties are no control's members.
  for (const ReceivedModule &module : members.modules) {
    ForEachNamed(
        module.names, module.methods, module.properties, query,
        [&](const ReceivedMethod &m) { AddModuleMethod(m, &lineage, query.use, out); },
        [](const ReceivedProperty &) {});
  }
  return WithStructures(members, std::move(out));
}

std::vector<Candidate> ConstructorCandidates(const ReceivedMembers &members,
                                             const ReceivedClass &type) {
  std::vector<Candidate> out;
  const MemberQuery query{.name = "Constructor", .hasArguments = true, .use = MemberUse::Call};
  for (const ReceivedClass *c : members.Lineage(type)) {
    ForEachNamed(
        c->names, c->methods, c->properties, query,
        [&](const ReceivedMethod &m) {
          out.push_back({.method = &m,
                         .description = m.text,
                         .function = m.function,
                         .shape = MethodShape(m.declaration, true),
                         .targetFirst = true,
                         .parameters = m.declaration.parameters,
                         .assignedType = {},
                         .usable = {}});
        },
        [](const ReceivedProperty &) {});
    if (!out.empty()) break;  // the nearest class that declares any
  }
  return WithStructures(members, std::move(out));
}

std::optional<FoundProperty> FindInstanceProperty(const ReceivedMembers &members,
                                                  const ReceivedClass &type,
                                                  std::string_view name) {
  const MemberQuery query{.name = name, .hasArguments = false, .use = MemberUse::Read};
  for (const ReceivedClass *c : members.Lineage(type)) {
    std::optional<FoundProperty> found;
    ForEachNamed(
        c->names, c->methods, c->properties, query, [](const ReceivedMethod &) {},
        [&](const ReceivedProperty &p) {
          if (!found) found = FoundProperty{.property = &p, .owner = c};
        });
    if (found) return found;
  }
  return std::nullopt;
}

std::vector<const ReceivedMethod *> InstanceMethodsNamed(const ReceivedMembers &members,
                                                         const ReceivedClass &type,
                                                         std::string_view name) {
  std::vector<const ReceivedMethod *> out;
  const MemberQuery query{.name = name, .hasArguments = true, .use = MemberUse::Call};
  for (const ReceivedClass *c : members.Lineage(type)) {
    ForEachNamed(
        c->names, c->methods, c->properties, query,
        [&](const ReceivedMethod &m) { out.push_back(&m); }, [](const ReceivedProperty &) {});
  }
  return out;
}

Result<const Candidate *> ChooseCandidate(const std::vector<Candidate> &candidates,
                                          const GivenValues &given, MemberUse use,
                                          const std::string &what) {
  const Candidate *best = nullptr;
  int bestFit = 0;
  bool ambiguous = false;
  for (const Candidate &c : candidates) {
    int fit = FitAll(given, c.parameters);
    if (fit > 0 && c.assignedType && given.assigned) {
      const int assignedFit = given.fit(given.count, *c.assignedType);
      fit = assignedFit == 0 ? 0 : fit + assignedFit;
    }
    if (fit > bestFit) {
      best = &c;
      bestFit = fit;
      ambiguous = false;
    } else if (fit > 0 && fit == bestFit) {
      ambiguous = true;
    }
  }
  if (best == nullptr) {
    std::string declared;
    for (const Candidate &c : candidates) {
      declared += (declared.empty() ? "" : "; ") + c.description;
    }
    return Failure("the values fit no declaration of " + what + ": " + declared);
  }
  if (ambiguous) return Failure("the values fit more than one declaration of " + what);
  const std::string cannot = "cannot " + std::string(MemberUseName(use)) + " " + best->description;
  if (!best->usable) return Failure(cannot + ": " + best->usable.Error());
  if (!CanCall(best->shape)) {
    return Failure(cannot + ": its function takes " + std::to_string(best->shape.arguments.size()) +
                   " arguments, more than the " + std::to_string(kMaxRegisterArguments) +
                   " the emulator can pass");
  }
  return best;
}

}  // namespace zrk::host
