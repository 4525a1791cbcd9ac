// The host's own classes that plug-ins meet: the exceptions they raise
// and the controls and other classes they extend or inherit from, each
// with its super-class, and the properties a plug-in reaches by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/lib/declarations/value_types.h"

namespace zrk::host {

// Whether the host has a class of this name, in any letter case.
bool IsHostClassName(std::string_view name);
// The class's super-class in the host, as the table spells it; empty for
// a root class or a name the host does not know.
std::string HostSuperClassName(std::string_view name);
// The class and its host super-classes, the class itself first.
std::vector<std::string> HostClassLineage(std::string_view name);

// A property of a host class: its type and the value a new object holds
// (as a script writes it: "True", "80", text).  A read-only one refuses
// an assignment by name.
struct HostProperty {
  const char *owner;
  const char *name;
  const char *initial;
  ValueType type;
  bool readOnly;
};
// The property of that name along the class's host lineage, in any
// letter case; null when none has it.
const HostProperty *FindHostProperty(std::string_view className, std::string_view name);
// The class an Object property's value must be of (its lineage holds
// it); empty for any object.
std::string_view HeldClassOf(const HostProperty &property);

}  // namespace zrk::host
