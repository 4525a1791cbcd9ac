/*
 * Merges the inspections of a plug-in into one HelpModel. BuildHelpModel passes each inspection to
 * a ModelBuilder, whose Take converts the records by kind, and Finish adds the global methods once
 * all have been seen. Of two classes, modules or interfaces with the same name the first received
 * stays, and later ones are not merged into it. A record or member that cannot be read adds a line
 * to the model's problems and is skipped, so the rest still gets its pages.
 */
#include "host/lib/help/help_model.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/lib/reports/type_records_report.h"

namespace zrk::host {

namespace {

// The attribute's presence is enough, its value is not looked at; attributes without a name are
// passed over.
bool IsHidden(const DecodedList<DecodedAttribute> &attributes) {
  return std::any_of(
      attributes.items.begin(), attributes.items.end(),
      [](const DecodedAttribute &a) { return a.name && SameName(*a.name, "Hidden"); });
}

// The part of a key that tells overloads apart, such as "(Integer, String)", or "()" for none. The
// extends parameter is left out, since it is the object and not an argument.
std::string ParameterTypes(const Declaration &d) {
  std::string text;
  for (const Parameter &p : d.parameters) {
    if (p.extends) continue;
    if (!text.empty()) text += ", ";
    text += TypeText(p.type);
  }
  return "(" + text + ")";
}

// Keys are names, and an overloaded name carries its parameter types; two
// members that still share a key cannot be told apart by a description.
void AssignKeys(const std::string &owner, const char *kind, std::vector<HelpMember> &members,
                std::vector<std::string> &problems) {
  for (HelpMember &m : members) {
    // The count includes the member itself, so more than one means an overload. Two methods named
    // label become "label(Integer)" and "label(String)", while a label that stands alone keeps its
    // plain name. This needs the complete list, so members must not be added after their keys are
    // assigned.
    const auto same = std::count_if(members.begin(), members.end(),
                                    [&](const HelpMember &o) { return SameName(o.name, m.name); });
    m.key = same > 1 ? m.name + ParameterTypes(m.declaration) : m.name;
  }
  // Each member is compared with those before it and stops at the first match, so three equal keys
  // give two problem lines. The members stay in the list.
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (SameName(members[i].key, members[j].key)) {
        problems.push_back(owner + ": two " + kind + "s " + members[i].key);
        break;
      }
    }
  }
}

// Call Take once per inspection and then Finish once. Finish moves the model out, so the builder
// is spent afterwards.
class ModelBuilder {
 public:
  void Take(const Inspection &inspection) {
    for (const Registration &r : inspection.registrations) {
      switch (r.kind) {
        case RecordKind::Class:
          TakeClass(r.decodedClass);
          break;
        case RecordKind::ClassExtension:
          TakeClassExtension(r.decodedClass);
          break;
        case RecordKind::Module:
          TakeModule(r.decodedModule);
          break;
      }
    }
    for (const ReceivedInterface &i : inspection.interfaces) TakeInterface(i.decoded);
    // Only gathered here; they are converted in Finish.
    TakeGlobalMethods(inspection.globalMethods);
  }

  // Global methods wait until now because their keys depend on all overloads from all inspections.
  // The list was filled by hand, so its count and its present flag have to be set by hand too.
  HelpModel Finish() {
    globals_.count = globals_.items.size();
    globals_.present = true;
    model_.globalMethods = Methods("global methods", "method", globals_);
    // The move has to be written out: `model_` is a field, and returning a field would copy it.
    return std::move(model_);
  }

 private:
  std::vector<HelpMember> Constants(const std::string &owner,
                                    const DecodedList<DecodedConstant> &list) {
    std::vector<HelpMember> out;
    for (const DecodedConstant &c : list.items) {
      // A missing declaration is parsed as empty text. A constant that fails costs only itself:
      // its text and the parser's error go to the problems.
      const Result<Constant> parsed = ParseConstant(c.declaration.value_or(""));
      if (!parsed) {
        Problem(owner + " constant \"" + c.declaration.value_or("") + "\": " + parsed.Error());
        continue;
      }
      HelpMember m;
      m.name = parsed->name;
      m.value = parsed->value;
      m.hidden = IsHidden(c.attributes);
      out.push_back(std::move(m));
    }
    AssignKeys(owner, "constant", out, model_.problems);
    return out;
  }

  // Serves plain and shared properties, with `kind` naming them in the problem lines.
  std::vector<HelpMember> Properties(const std::string &owner, const char *kind,
                                     const DecodedList<DecodedProperty> &list) {
    std::vector<HelpMember> out;
    for (const DecodedProperty &p : list.items) {
      if (!p.name || !p.type) {
        Problem(owner + ": a " + kind + " without a name or a type");
        continue;
      }
      HelpMember m;
      m.name = *p.name;
      m.type = TypeRef{.name = *p.type, .isArray = false};
      // A property without a setter can only be read.
      m.readOnly = p.setter == AccessorKind::None;
      m.hidden = IsHidden(p.attributes);
      out.push_back(std::move(m));
    }
    AssignKeys(owner, kind, out, model_.problems);
    return out;
  }

  std::vector<HelpMember> Methods(const std::string &owner, const char *kind,
                                  const DecodedList<DecodedMethod> &list) {
    std::vector<HelpMember> out;
    for (const DecodedMethod &d : list.items) {
      HelpMember m;
      // Parse has to come first, because it sets the name that the destructor test reads.
      if (!Parse(owner, kind, d.declaration, m)) continue;
      m.destructor = SameName(m.name, "Destructor");
      m.accessorPair = d.hasSetter;
      m.hidden = IsHidden(d.attributes);
      out.push_back(std::move(m));
    }
    AssignKeys(owner, kind, out, model_.problems);
    return out;
  }

  // Delegates come through here as well: their records have the same type as those of events, and
  // only `kind` differs.
  std::vector<HelpMember> Events(const std::string &owner, const char *kind,
                                 const DecodedList<DecodedEvent> &list) {
    std::vector<HelpMember> out;
    for (const DecodedEvent &e : list.items) {
      HelpMember m;
      if (!Parse(owner, kind, e.declaration, m)) continue;
      m.hidden = IsHidden(e.attributes);
      out.push_back(std::move(m));
    }
    AssignKeys(owner, kind, out, model_.problems);
    return out;
  }

  std::vector<HelpMember> Enumerations(const std::string &owner,
                                       const DecodedList<DecodedEnum> &list) {
    std::vector<HelpMember> out;
    for (const DecodedEnum &e : list.items) {
      if (!e.name) {
        Problem(owner + ": an enumeration without a name");
        continue;
      }
      HelpMember m;
      m.name = *e.name;
      // An enumeration that states no type gets an empty type name and is still listed.
      m.type = TypeRef{.name = e.type.value_or(""), .isArray = false};
      m.hidden = IsHidden(e.attributes);
      // The members are read side by side with `e.fields.items`: entry i of one belongs to entry i
      // of the other, which is how a value that was not understood finds its declared text.
      const std::vector<EnumMember> members = EnumMembers(e);
      for (std::size_t i = 0; i < members.size(); ++i) {
        // A value the host does not understand shows as declared.
        m.fields.push_back(
            members[i].value
                ? HelpField{.name = members[i].name, .text = std::to_string(*members[i].value)}
                : HelpField{.name = e.fields.items[i].value_or(""), .text = "not understood"});
      }
      out.push_back(std::move(m));
    }
    AssignKeys(owner, "enumeration", out, model_.problems);
    return out;
  }

  std::vector<HelpMember> Structures(const std::string &owner,
                                     const DecodedList<DecodedStructure> &list) {
    std::vector<HelpMember> out;
    for (const DecodedStructure &d : list.items) {
      if (!d.name) {
        Problem(owner + ": a structure without a name");
        continue;
      }
      HelpMember m;
      m.name = *d.name;
      m.hidden = IsHidden(d.attributes);
      for (const DecodedText &field : d.fields.items) {
        // A field splits into its name and its type. One that does not split keeps its whole text
        // as the name, so the page still shows it.
        const auto parts = SplitField(field.value_or(""));
        m.fields.push_back(parts ? HelpField{.name = parts->name, .text = parts->type}
                                 : HelpField{.name = field.value_or(""), .text = "not understood"});
      }
      out.push_back(std::move(m));
    }
    AssignKeys(owner, "structure", out, model_.problems);
    return out;
  }

  // Fills the declaration and the name of `m`. On failure it notes the problem, leaves `m` as it
  // was and returns false, and the caller must then drop the member.
  bool Parse(const std::string &owner, const char *kind, const DecodedText &text, HelpMember &m) {
    Result<Declaration> parsed = ParseDeclaration(text.value_or(""));
    if (!parsed) {
      Problem(owner + " " + kind + " \"" + text.value_or("") + "\": " + parsed.Error());
      return false;
    }
    // The declaration is moved out of the result, so the name below is taken from its new place
    // and not from `parsed`.
    m.declaration = *std::move(parsed);
    m.name = m.declaration.name;
    return true;
  }

  void TakeClass(const DecodedClass &c) {
    if (!c.name) return Problem("a class without a name");
    // A class received again, for instance from a second inspection, is left before its members
    // are read, so that their problems are not reported twice.
    if (model_.FindClass(*c.name) != nullptr) return;
    const std::string &owner = *c.name;
    HelpClass out;
    out.name = owner;
    out.superName = c.superName;
    out.constants = Constants(owner, c.constants);
    out.properties = Properties(owner, "property", c.properties);
    out.methods = Methods(owner, "method", c.methods);
    out.events = Events(owner, "event", c.events);
    out.sharedProperties = Properties(owner, "shared property", c.sharedProperties);
    out.sharedMethods = Methods(owner, "shared method", c.sharedMethods);
    // Delegates and enumerations are optional parts of a class record; without them the lists stay
    // empty.
    if (c.delegates) out.delegates = Events(owner, "delegate", *c.delegates);
    if (c.enums) out.enumerations = Enumerations(owner, *c.enums);
    out.interfaces = InterfaceNames(c.interfaces.value_or(""));
    Unlisted(out.unlisted, c.eventInstances.count, "event instance");
    model_.classes.push_back(std::move(out));
  }

  void TakeClassExtension(const DecodedClass &c) {
    if (!c.name) return Problem("a class extension without a name");
    // The entry may exist already, made by a module that extends the same class. Each form fills
    // its own half, and `asClassExtension` says that this half is taken.
    HelpExtension &extension = Extension(*c.name);
    if (extension.asClassExtension) return;
    const std::string owner = "class extension " + *c.name;
    extension.asClassExtension = true;
    extension.methods = Methods(owner, "method", c.methods);
    // A class extension adds methods; whatever else its record lists, the
    // host does not take from it.
    Unlisted(extension.unlisted, c.properties.count, "property", "properties");
    Unlisted(extension.unlisted, c.constants.count, "constant");
    Unlisted(extension.unlisted, c.events.count, "event");
    Unlisted(extension.unlisted, c.sharedProperties.count, "shared property", "shared properties");
    Unlisted(extension.unlisted, c.sharedMethods.count, "shared method");
  }

  void TakeModule(const DecodedModule &m) {
    if (!m.name) return Problem("a module without a name");
    const std::string owner = "module " + *m.name;
    // Methods are parsed before anything else because they decide what the module is: one method
    // with an extends parameter makes it an extension, and otherwise it gets a page as a plain
    // module.
    std::vector<HelpMember> methods = Methods(owner, "method", m.methods);
    const auto extends = std::find_if(methods.begin(), methods.end(),
                                      [](const HelpMember &h) { return h.declaration.Extends(); });
    std::vector<std::string> unlisted;
    if (extends == methods.end()) {
      // Its namespace's classes, interfaces and modules have pages of
      // their own, which its page links; its controls do not.
      if (m.namespaceMembers) {
        Unlisted(unlisted, m.namespaceMembers->controls.count, "control in its namespace",
                 "controls in its namespace");
      }
      return TakePlainModule(m, std::move(methods), unlisted);
    }
    if (m.namespaceMembers) {
      const DecodedNamespace &n = *m.namespaceMembers;
      // For an extension all four kinds of namespace members are added up into a single line.
      Unlisted(unlisted, n.classes.count + n.interfaces.count + n.modules.count + n.controls.count,
               "namespace member");
    }
    // The extended class is the type of the first parameter of the first method that extends. It
    // has to be read before `methods` is moved away below.
    HelpExtension &extension = Extension(extends->declaration.parameters.front().type.name);
    // The module's half of an extension is filled once; a later module for the same class is
    // dropped.
    if (extension.moduleName) return;
    extension.moduleName = *m.name;
    extension.moduleMethods = std::move(methods);
    extension.moduleProperties = Properties(owner, "property", m.properties);
    Unlisted(extension.unlisted, m.constants.count, "constant");
    if (m.delegates) Unlisted(extension.unlisted, m.delegates->count, "delegate");
    // The extension's page shows the conversion; the module's own types
    // are counted.
    Unlisted(extension.unlisted, m.structures.count, "structure");
    Unlisted(extension.unlisted, m.enums.count, "enumeration");
    // The namespace line was prepared before the entry was known, so it is added after the other
    // counts.
    extension.unlisted.insert(extension.unlisted.end(), unlisted.begin(), unlisted.end());
  }

  // Takes over the methods and the lines that TakeModule has already made, so nothing is parsed
  // twice. The caller has checked that the module has a name.
  void TakePlainModule(const DecodedModule &m, std::vector<HelpMember> methods,
                       std::vector<std::string> unlisted) {
    if (model_.FindModule(*m.name) != nullptr) return;
    const std::string owner = "module " + *m.name;
    HelpModule out;
    out.name = *m.name;
    out.constants = Constants(owner, m.constants);
    out.properties = Properties(owner, "property", m.properties);
    out.methods = std::move(methods);
    if (m.delegates) out.delegates = Events(owner, "delegate", *m.delegates);
    out.enumerations = Enumerations(owner, m.enums);
    out.structures = Structures(owner, m.structures);
    out.unlisted = std::move(unlisted);
    model_.modules.push_back(std::move(out));
  }

  void TakeInterface(const DecodedInterface &i) {
    if (!i.name) return Problem("an interface without a name");
    if (model_.FindInterface(*i.name) != nullptr) return;
    HelpInterface out;
    out.name = *i.name;
    // An interface record without attributes counts as visible.
    out.hidden = i.attributes && IsHidden(*i.attributes);
    out.methods = Methods("interface " + *i.name, "method", i.methods);
    model_.interfaces.push_back(std::move(out));
  }

  // Each host receives the same global methods: one not yet taken is
  // known by its declaration.
  void TakeGlobalMethods(const std::vector<ReceivedGlobalMethod> &globals) {
    for (const ReceivedGlobalMethod &g : globals) {
      const std::vector<DecodedMethod> &taken = globals_.items;
      // The declarations are compared as whole texts, so overloads, which differ in their
      // parameters, are all kept. Of two equal ones the first stays, with its own attributes and
      // setter.
      const bool seen = std::any_of(taken.begin(), taken.end(), [&](const DecodedMethod &t) {
        return t.declaration == g.decoded.declaration;
      });
      if (!seen) globals_.items.push_back(g.decoded);
    }
  }

  // "2 event instances", for a count the pages cannot list one by one.
  static void Unlisted(std::vector<std::string> &lines, std::uint64_t count, const char *one,
                       const char *many = nullptr) {
    // A count of zero leaves no line. One gives "1 property", and three give "3 properties" when
    // `many` is passed; without `many` an "s" is added to `one`.
    if (count == 0) return;
    std::string line = std::to_string(count) + " ";
    line += count == 1 ? one : (many != nullptr ? std::string(many) : std::string(one) + "s");
    lines.push_back(std::move(line));
  }

  // Finds the entry for a class or makes it. The reference holds only until another extension is
  // added, as the vector may then move its items.
  HelpExtension &Extension(const std::string &extendedClass) {
    for (HelpExtension &e : model_.extensions) {
      if (SameName(e.extendedClass, extendedClass)) return e;
    }
    model_.extensions.push_back(HelpExtension{.extendedClass = extendedClass});
    return model_.extensions.back();
  }

  void Problem(std::string line) { model_.problems.push_back(std::move(line)); }

  HelpModel model_;
  DecodedList<DecodedMethod> globals_;  // from every inspection, each once
};

}  // namespace

// The pointer leads into this model's own list and must not be kept once the list changes. Null
// means the plug-in declares no such class.
const HelpClass *HelpModel::FindClass(const std::string &name) const {
  for (const HelpClass &c : classes) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

const HelpModule *HelpModel::FindModule(const std::string &name) const {
  for (const HelpModule &m : modules) {
    if (SameName(m.name, name)) return &m;
  }
  return nullptr;
}

const HelpInterface *HelpModel::FindInterface(const std::string &name) const {
  for (const HelpInterface &i : interfaces) {
    if (SameName(i.name, name)) return &i;
  }
  return nullptr;
}

HelpModel BuildHelpModel(const std::vector<Inspection> &inspections) {
  ModelBuilder builder;
  for (const Inspection &inspection : inspections) builder.Take(inspection);
  HelpModel model = builder.Finish();
  // The library comes from the first inspection, so the inspections are expected to be of the same
  // plug-in. With none, the model is empty and its library keeps its default.
  if (!inspections.empty()) model.library = inspections.front().library;
  return model;
}

std::string TypeText(const TypeRef &type) {
  static constexpr std::array kHostTypes = {"Boolean", "Color",  "Currency", "Double", "FolderItem",
                                            "Int32",   "Int64",  "Integer",  "Object", "Ptr",
                                            "Single",  "String", "Variant"};
  std::string text = type.name;
  for (const char *name : kHostTypes) {
    // A name that SameName matches takes the table's spelling, so that pages and keys write a host
    // type in one way. Other names, the plug-in's own types among them, stay as declared.
    if (SameName(type.name, name)) text = name;
  }
  return type.isArray ? text + "()" : text;
}

}  // namespace zrk::host
