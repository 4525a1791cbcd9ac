// A script's variables: the names `new` and `control` bind to the
// instances and host controls they make, found in any letter case.  A
// name bound again holds the new value; `release` forgets it; a `load`
// forgets them all.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zrk::host {

struct Variable {
  void *handle = nullptr;
  bool control = false;   // one of the host's own controls
  std::string className;  // as the script or the record names it
  unsigned handleId = 0;  // the handle's id; 0 for none
};

class ScriptVariables {
 public:
  // Null for a name that holds nothing.
  const Variable *Find(std::string_view name) const;
  // Takes the handle's id from the emulator.
  void Bind(std::string_view name, void *handle, bool control, const std::string &className);
  void Forget(std::string_view name);
  void Clear();

  // Whether some variable holds the handle of this id: one lookup.
  bool Holds(unsigned handleId) const;

 private:
  static std::string Key(std::string_view name);
  void Drop(const Variable &variable);

  std::map<std::string, Variable> byName_;
  std::unordered_map<unsigned, int> holders_;  // handle id: how many variables hold it
};

}  // namespace zrk::host
