// What a module record of version 13 or later holds in its namespace:
// classes, interfaces, modules (each with a namespace of its own, walked
// in turn) and controls.  Each member comes with its name in the
// namespace, "OuterIF.InnerIF.Widget", and the record it was read from.
//
//   Module OuterIF
//     Class Widget       ->  OuterIF.Widget
//     Module InnerIF     ->  OuterIF.InnerIF
//       Class Gadget     ->  OuterIF.InnerIF.Gadget
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::host {

struct NamespaceMember {
  std::string qualifiedName;  // empty when the record has no name
  const void *record = nullptr;
};

struct NamespaceWalk {
  std::vector<NamespaceMember> classes;
  std::vector<NamespaceMember> interfaces;
  std::vector<NamespaceMember> modules;  // outermost first
  // The controls' records, not decoded here: the control record's
  // decoder takes them (see RegisterNamespace).
  std::vector<NamespaceMember> controls;
  std::vector<std::string> problems;  // one line each: a null entry, a cycle, too deep
};

// Modules nest at most this deep below the registered one; a record that
// holds itself, directly or not, is walked once.
inline constexpr int kMaxNamespaceDepth = 16;

// The namespace of the module record, as far as each module's version
// goes; nothing for a record before version 13.  `name` is the module's
// own, the first part of every qualified name.
NamespaceWalk WalkNamespace(const void *moduleRecord, const std::string &name);

}  // namespace zrk::host
