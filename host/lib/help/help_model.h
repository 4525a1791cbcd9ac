// The plug-in's classes, extensions, modules, interfaces and global
// methods as Xojo code sees them, made from what hosts received (one or
// more inspections): each member parsed, with the key its description is
// filed under.
//
// A key is the member's name; where a list holds the name more than once
// (overloads), each carries its parameter types: "Constructor()",
// "Constructor(Integer)", "Constructor(Double, Double, Double, Double)".
// An extends parameter is not part of the key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/help/help_targets.h"
#include "host/lib/reports/host_report.h"

namespace zrk::host {

// A member of an enumeration with its value, or a field of a structure
// with its type.
struct HelpField {
  std::string name;
  std::string text;
};

struct HelpMember {
  std::string key;
  std::string name;
  bool hidden = false;  // carries the Hidden attribute
  // Constants: the value as written.
  std::string value;
  // Properties: the type and whether it may be assigned.
  TypeRef type;
  bool readOnly = false;
  // Methods and events: the parsed declaration.  An accessor pair is read
  // like a call and written by assigning to that call.
  Declaration declaration;
  bool accessorPair = false;
  // A class's destructor: the host calls it, Xojo code never does, so the
  // pages leave it out and a description of it is neither asked for nor
  // refused.
  bool destructor = false;
  // Enumerations: their members ("Pear", "12"), the type of their values
  // in `type` (empty: Integer).  Structures: their fields ("Title",
  // "String * 12").
  std::vector<HelpField> fields;
};

struct HelpClass {
  std::string name;
  std::optional<std::string> superName;
  std::vector<HelpMember> constants;
  std::vector<HelpMember> properties;
  std::vector<HelpMember> methods;  // constructors and the destructor among them
  std::vector<HelpMember> events;
  std::vector<HelpMember> sharedProperties;
  std::vector<HelpMember> sharedMethods;
  std::vector<HelpMember> delegates;
  std::vector<HelpMember> enumerations;
  std::vector<std::string> interfaces;  // the names its record lists, as listed
  // What the record lists that the pages cannot spell out ("2 event
  // instances"): the records give no names for them.
  std::vector<std::string> unlisted;
};

// A module that extends no class: its members are called through its
// name (or without it, as Xojo's global modules are).
struct HelpModule {
  std::string name;
  std::vector<HelpMember> constants;
  std::vector<HelpMember> properties;
  std::vector<HelpMember> methods;
  std::vector<HelpMember> delegates;
  std::vector<HelpMember> enumerations;
  std::vector<HelpMember> structures;
  std::vector<std::string> unlisted;
};

// An interface (PluginRegisterInterface, or one of a module's namespace
// under its dotted name): the methods a class must have to implement it.
struct HelpInterface {
  std::string name;
  bool hidden = false;
  std::vector<HelpMember> methods;
};

// What one extension adds to a host class, in each form a host received:
// the class extension's methods, and the module's extends methods and
// properties.
struct HelpExtension {
  std::string extendedClass;
  bool asClassExtension = false;
  std::vector<HelpMember> methods;
  std::optional<std::string> moduleName;
  std::vector<HelpMember> moduleMethods;
  std::vector<HelpMember> moduleProperties;
  std::vector<std::string> unlisted;
};

struct HelpModel {
  std::string library;              // the file of the first inspection
  std::vector<HelpTarget> targets;  // what the caller read the library from
  std::vector<HelpClass> classes;   // in the order first received
  std::vector<HelpExtension> extensions;
  std::vector<HelpModule> modules;
  std::vector<HelpInterface> interfaces;
  // PluginRegisterMethod's methods, called by their names alone: one page.
  std::vector<HelpMember> globalMethods;
  // Records or members that cannot be shown (no name, a declaration that
  // does not parse, two members under one key), one line each.
  std::vector<std::string> problems;

  const HelpClass *FindClass(const std::string &name) const;
  const HelpModule *FindModule(const std::string &name) const;
  const HelpInterface *FindInterface(const std::string &name) const;
};

// The inspections in order: a record already taken from an earlier one
// (a class, a module or an interface by name, an extension form by
// extended class, a global method by its declaration) is not taken again.  A module with an extends
// method is an extension's form; any other is a module of its own.
HelpModel BuildHelpModel(const std::vector<Inspection> &inspections);

// A type as Xojo code writes it: the host's own type names in their
// usual letter case ("integer" reads "Integer"), others as received.
std::string TypeText(const TypeRef &type);

}  // namespace zrk::host
