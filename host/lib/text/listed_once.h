// Names listed once each, in the order first seen: the entries a report
// names as asked for and not given, however often the plug-in asked.
// Names are compared whole, so "REALBuildString" is listed after
// "REALBuildStringWithEncoding" too.
//
//   ListedOnce names;
//   names.Add("B"); names.Add("A"); names.Add("B");
//   names.Joined(", ")  ->  "B, A"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

class ListedOnce {
 public:
  // Lists `name` unless it is listed already; true when it was not.
  bool Add(std::string_view name);
  bool Contains(std::string_view name) const;
  bool Empty() const { return names_.empty(); }
  const std::vector<std::string> &Names() const { return names_; }
  std::string Joined(std::string_view separator) const;
  void Clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace zrk::host
