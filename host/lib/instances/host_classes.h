// The host's own classes that plug-ins meet: the exceptions they raise
// and the controls and other classes they extend or inherit from, each
// with its super-class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

// Whether the host has a class of this name, in any letter case.
bool IsHostClassName(std::string_view name);
// The class's super-class in the host, as the table spells it; empty for
// a root class or a name the host does not know.
std::string HostSuperClassName(std::string_view name);
// The class and its host super-classes, the class itself first.
std::vector<std::string> HostClassLineage(std::string_view name);

}  // namespace zrk::host
