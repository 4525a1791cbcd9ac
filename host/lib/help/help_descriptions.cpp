#include "host/lib/help/help_descriptions.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace zrk::host {

namespace {

using Json = nlohmann::json;

// The member groups of a class, in the order of its page.
struct ClassGroup {
  const char *group;
  const char *member;
  std::vector<HelpMember> HelpClass::*list;
};
// clang-format off
constexpr ClassGroup kClassGroups[] = {
    {.group = "constants",        .member = "constant",        .list = &HelpClass::constants},
    {.group = "properties",       .member = "property",        .list = &HelpClass::properties},
    {.group = "methods",          .member = "method",          .list = &HelpClass::methods},
    {.group = "events",           .member = "event",           .list = &HelpClass::events},
    {.group = "sharedProperties", .member = "shared property", .list = &HelpClass::sharedProperties},
    {.group = "sharedMethods",    .member = "shared method",   .list = &HelpClass::sharedMethods},
    {.group = "delegates",        .member = "delegate",        .list = &HelpClass::delegates},
    {.group = "enumerations",     .member = "enumeration",     .list = &HelpClass::enumerations},
};

// The member groups of a module that extends nothing.
struct ModuleGroup {
  const char *group;
  const char *member;
  std::vector<HelpMember> HelpModule::*list;
};
constexpr ModuleGroup kModuleGroups[] = {
    {.group = "constants",    .member = "constant",    .list = &HelpModule::constants},
    {.group = "properties",   .member = "property",    .list = &HelpModule::properties},
    {.group = "methods",      .member = "method",      .list = &HelpModule::methods},
    {.group = "delegates",    .member = "delegate",    .list = &HelpModule::delegates},
    {.group = "enumerations", .member = "enumeration", .list = &HelpModule::enumerations},
    {.group = "structures",   .member = "structure",   .list = &HelpModule::structures},
};
// clang-format on

// An extension's methods serve both forms; its properties are the module's.
struct ExtensionGroup {
  const char *group;
  const char *member;
  std::vector<std::vector<HelpMember> HelpExtension::*> lists;
};
const std::vector<ExtensionGroup> &ExtensionGroups() {
  static const std::vector<ExtensionGroup> groups = {
      {.group = "methods",
       .member = "method",
       .lists = {&HelpExtension::methods, &HelpExtension::moduleMethods}},
      {.group = "properties", .member = "property", .lists = {&HelpExtension::moduleProperties}},
  };
  return groups;
}

class Shape : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const Json &Object(const Json &value, const std::string &where) {
  if (!value.is_object()) throw Shape(where + ": expected an object");
  return value;
}

std::string Text(const Json &value, const std::string &where) {
  if (!value.is_string()) throw Shape(where + ": expected a text");
  std::string text = value.get<std::string>();
  if (text.empty()) throw Shape(where + ": empty text");
  return text;
}

std::string Dotted(const std::string &where, const std::string &key) {
  std::string path = where;
  path += '.';
  path += key;
  return path;
}

std::vector<std::string> Paragraphs(const Json &list, const std::string &where) {
  if (!list.is_array() || list.empty()) throw Shape(where + ": expected a list of paragraphs");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(Text(list[i], where + "[" + std::to_string(i) + "]"));
  }
  return out;
}

// An id the pages can link to: a letter, then letters, digits, '-' and
// '_'; none that a page gives a section of its own.
void CheckNoteId(const std::string &id, const std::string &where) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  bool good = letter(id.front());
  for (const char c : id) {
    good = good && (letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_');
  }
  if (!good) throw Shape(where + ": an id is a letter, then letters, digits, - and _");
  const auto &taken = PageSectionIds();
  if (std::find(taken.begin(), taken.end(), id) != taken.end()) {
    throw Shape(where + ": \"" + id + "\" is the id of a section of the pages");
  }
}

std::vector<HelpNote> Notes(const Json &list) {
  if (!list.is_array()) throw Shape("notes: expected a list of notes");
  std::vector<HelpNote> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "notes[" + std::to_string(i) + "]";
    const Json &entry = Object(list[i], where);
    for (const char *key : {"id", "heading", "paragraphs"}) {
      if (!entry.contains(key)) throw Shape(Dotted(where, key) + ": missing");
    }
    for (const auto &[key, value] : entry.items()) {
      if (key != "id" && key != "heading" && key != "paragraphs") {
        throw Shape(Dotted(where, key) + ": not id, heading or paragraphs");
      }
    }
    HelpNote note{.id = Text(entry.at("id"), where + ".id"),
                  .heading = Text(entry.at("heading"), where + ".heading"),
                  .paragraphs = Paragraphs(entry.at("paragraphs"), where + ".paragraphs")};
    CheckNoteId(note.id, where + ".id");
    for (const HelpNote &before : out) {
      if (before.id == note.id) throw Shape(where + ".id: \"" + note.id + "\" given twice");
    }
    out.push_back(std::move(note));
  }
  return out;
}

// A text, or {"summary": ..., "parameters": {...}, "returns": ...}.
MemberDescription Member(const Json &value, const std::string &where) {
  if (value.is_string()) return MemberDescription{.summary = Text(value, where)};
  if (!value.is_object()) throw Shape(where + ": expected a text or an object");
  MemberDescription out;
  for (const auto &[key, part] : value.items()) {
    const std::string at = Dotted(where, key);
    if (key == "summary") {
      out.summary = Text(part, at);
    } else if (key == "returns") {
      out.returns = Text(part, at);
    } else if (key == "parameters") {
      for (const auto &[parameter, text] : Object(part, at).items()) {
        out.parameters[parameter] = Text(text, Dotted(at, parameter));
      }
    } else {
      throw Shape(at + ": not summary, parameters or returns");
    }
  }
  if (out.summary.empty()) throw Shape(where + ".summary: missing");
  return out;
}

// Blocks of code, each a list of lines; a line may be empty.
std::vector<std::vector<std::string>> Samples(const Json &list, const std::string &where) {
  if (!list.is_array() || list.empty()) throw Shape(where + ": expected a list of code blocks");
  std::vector<std::vector<std::string>> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!list[i].is_array() || list[i].empty()) throw Shape(at + ": expected a list of lines");
    std::vector<std::string> lines;
    for (std::size_t j = 0; j < list[i].size(); ++j) {
      if (!list[i][j].is_string()) {
        throw Shape(at + "[" + std::to_string(j) + "]: expected a text");
      }
      lines.push_back(list[i][j].get<std::string>());
    }
    out.push_back(std::move(lines));
  }
  return out;
}

// {"summary": ..., "samples": [...], GROUP: {...}, ...}: a summary is required.
TypeDescription Type(const Json &entry, const std::string &where,
                     const std::set<std::string> &groups) {
  TypeDescription type;
  for (const auto &[key, value] : Object(entry, where).items()) {
    const std::string at = Dotted(where, key);
    if (key == "summary") {
      type.summary = Text(value, at);
    } else if (key == "samples") {
      type.samples = Samples(value, at);
    } else if (groups.count(key) != 0) {
      for (const auto &[member, text] : Object(value, at).items()) {
        type.groups[key][member] = Member(text, Dotted(at, member));
      }
    } else {
      throw Shape(at + ": not a summary, samples or a member group");
    }
  }
  if (type.summary.empty()) throw Shape(where + ".summary: missing");
  return type;
}

std::map<std::string, TypeDescription> Types(const Json &root, const char *name,
                                             const std::set<std::string> &groups) {
  std::map<std::string, TypeDescription> out;
  if (!root.contains(name)) return out;
  for (const auto &[typeName, entry] : Object(root.at(name), name).items()) {
    out.emplace(typeName, Type(entry, std::string(name) + "." + typeName, groups));
  }
  return out;
}

const MemberDescription *Described(const MemberDescriptions &described, const std::string &key) {
  const auto found = described.find(key);
  return found == described.end() ? nullptr : &found->second;
}

// The parameters and result a member's description names, against its
// declaration (an extends parameter is the object it is called on).
void CheckParts(const std::string &owner, const char *member, const HelpMember &m,
                const MemberDescription &described, std::vector<std::string> &problems) {
  const std::string where = owner + ": " + member + " " + m.key;
  for (const auto &entry : described.parameters) {
    const std::vector<Parameter> &list = m.declaration.parameters;
    const bool found = std::any_of(list.begin(), list.end(), [&](const Parameter &p) {
      return !p.extends && SameName(p.name, entry.first);
    });
    if (!found) problems.push_back(where + " has no parameter " + entry.first);
  }
  if (!described.returns.empty() && !m.declaration.result && !m.accessorPair) {
    problems.push_back(where + " returns nothing, and its description says what it returns");
  }
}

// Compares one received list with the descriptions filed for it.
void CheckGroup(const std::string &owner, const char *member,
                const std::vector<const std::vector<HelpMember> *> &lists,
                const MemberDescriptions *described, std::vector<std::string> &problems) {
  std::set<std::string> received;
  for (const std::vector<HelpMember> *list : lists) {
    for (const HelpMember &m : *list) {
      if (!received.insert(m.key).second) continue;
      const auto found = described == nullptr ? nullptr : Described(*described, m.key);
      if (found == nullptr) {
        if (m.destructor) continue;
        problems.push_back(owner + ": " + member + " " + m.key + " has no description");
      } else {
        CheckParts(owner, member, m, *found, problems);
      }
    }
  }
  if (described == nullptr) return;
  for (const auto &[key, text] : *described) {
    if (received.count(key) == 0) {
      std::string line = owner + ": the description of " + member;
      line += " " + key + " names no member the host received";
      problems.push_back(std::move(line));
    }
  }
}

const MemberDescriptions *Group(const TypeDescription *type, const char *group) {
  if (type == nullptr) return nullptr;
  const auto found = type->groups.find(group);
  return found == type->groups.end() ? nullptr : &found->second;
}

template <typename T>
const TypeDescription *Find(const std::map<std::string, TypeDescription> &map, const T &name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

std::string HelpTitle(const HelpModel &model, const HelpDescriptions &descriptions) {
  if (descriptions.title) return *descriptions.title;
  std::string name = model.library.substr(model.library.find_last_of("/\\") + 1);
  const auto endsWith = [&name](std::string_view end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  const bool posix = endsWith(".so") || endsWith(".dylib");
  name = name.substr(0, name.find('.'));
  if (posix && name.size() > 3 && name.compare(0, 3, "lib") == 0) name.erase(0, 3);
  return name.empty() ? "Plug-in" : name;
}

const std::vector<std::string> &PageSectionIds() {
  static const std::vector<std::string> ids = {
      "description",       "classes",        "extensions",   "modules",        "delegates",
      "constants",         "properties",     "constructors", "methods",        "events",
      "shared-properties", "shared-methods", "conversion",   "forms",          "sample-code",
      "compatibility",     "see-also",       "interfaces",   "implemented-by", "enumerations",
      "structures",        "global-methods"};
  return ids;
}

const MemberDescription *TypeDescription::Member(const std::string &group,
                                                 const std::string &key) const {
  const auto list = groups.find(group);
  if (list == groups.end()) return nullptr;
  const auto found = list->second.find(key);
  return found == list->second.end() ? nullptr : &found->second;
}

Result<HelpDescriptions> ParseDescriptions(std::string_view json) {
  std::set<std::string> classGroups;
  for (const ClassGroup &g : kClassGroups) classGroups.insert(g.group);
  std::set<std::string> extensionGroups;
  for (const ExtensionGroup &g : ExtensionGroups()) extensionGroups.insert(g.group);
  std::set<std::string> moduleGroups;
  for (const ModuleGroup &g : kModuleGroups) moduleGroups.insert(g.group);

  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) return Failure("not valid JSON");
  try {
    Object(root, "the file");
    for (const auto &[key, value] : root.items()) {
      if (key != "title" && key != "overview" && key != "notes" && key != "classes" &&
          key != "extensions" && key != "modules" && key != "interfaces" &&
          key != "globalMethods") {
        throw Shape(key +
                    ": not title, overview, notes, classes, extensions, modules, interfaces or "
                    "globalMethods");
      }
    }
    HelpDescriptions out;
    if (root.contains("title")) out.title = Text(root.at("title"), "title");
    if (root.contains("overview")) out.overview = Paragraphs(root.at("overview"), "overview");
    if (root.contains("notes")) out.notes = Notes(root.at("notes"));
    out.classes = Types(root, "classes", classGroups);
    out.extensions = Types(root, "extensions", extensionGroups);
    out.modules = Types(root, "modules", moduleGroups);
    out.interfaces = Types(root, "interfaces", {"methods"});
    if (root.contains("globalMethods")) {
      out.globalMethods = Type(root.at("globalMethods"), "globalMethods", {"methods"});
    }
    return out;
  } catch (const Shape &e) {
    return Failure(e.what());
  }
}

std::vector<std::string> CheckDescriptions(const HelpModel &model,
                                           const HelpDescriptions &descriptions) {
  std::vector<std::string> problems;
  for (const HelpClass &c : model.classes) {
    const TypeDescription *type = Find(descriptions.classes, c.name);
    if (type == nullptr) problems.push_back("class " + c.name + " has no description");
    for (const ClassGroup &g : kClassGroups) {
      CheckGroup(c.name, g.member, {&(c.*g.list)}, Group(type, g.group), problems);
    }
  }
  for (const HelpExtension &e : model.extensions) {
    const std::string owner = "extension of " + e.extendedClass;
    const TypeDescription *type = Find(descriptions.extensions, e.extendedClass);
    if (type == nullptr) problems.push_back(owner + " has no description");
    for (const ExtensionGroup &g : ExtensionGroups()) {
      std::vector<const std::vector<HelpMember> *> lists;
      for (const auto list : g.lists) lists.push_back(&(e.*list));
      CheckGroup(owner, g.member, lists, Group(type, g.group), problems);
    }
  }
  for (const HelpModule &m : model.modules) {
    const std::string owner = "module " + m.name;
    const TypeDescription *type = Find(descriptions.modules, m.name);
    if (type == nullptr) problems.push_back(owner + " has no description");
    for (const ModuleGroup &g : kModuleGroups) {
      CheckGroup(owner, g.member, {&(m.*g.list)}, Group(type, g.group), problems);
    }
  }
  for (const HelpInterface &i : model.interfaces) {
    const std::string owner = "interface " + i.name;
    const TypeDescription *type = Find(descriptions.interfaces, i.name);
    if (type == nullptr) problems.push_back(owner + " has no description");
    CheckGroup(owner, "method", {&i.methods}, Group(type, "methods"), problems);
  }
  const TypeDescription *globals =
      descriptions.globalMethods ? &*descriptions.globalMethods : nullptr;
  if (!model.globalMethods.empty()) {
    if (globals == nullptr) problems.push_back("the global methods have no description");
    CheckGroup("global methods", "method", {&model.globalMethods}, Group(globals, "methods"),
               problems);
  } else if (globals != nullptr) {
    problems.push_back("the description of the global methods names none the host received");
  }
  for (const auto &[name, type] : descriptions.classes) {
    if (model.FindClass(name) == nullptr) {
      problems.push_back("the description of class " + name + " names no class the host received");
    }
  }
  for (const auto &entry : descriptions.extensions) {
    const std::string &name = entry.first;
    const bool received =
        std::any_of(model.extensions.begin(), model.extensions.end(),
                    [&](const HelpExtension &e) { return e.extendedClass == name; });
    if (!received) {
      problems.push_back("the description of the extension of " + name +
                         " names no extension the host received");
    }
  }
  for (const auto &entry : descriptions.modules) {
    if (model.FindModule(entry.first) == nullptr) {
      problems.push_back("the description of module " + entry.first +
                         " names no module the host received");
    }
  }
  for (const auto &entry : descriptions.interfaces) {
    if (model.FindInterface(entry.first) == nullptr) {
      problems.push_back("the description of interface " + entry.first +
                         " names no interface the host received");
    }
  }
  return problems;
}

}  // namespace zrk::host
