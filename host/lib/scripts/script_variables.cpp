#include "host/lib/scripts/script_variables.h"

#include <optional>

#include "host/lib/emulator.h"

namespace zrk::host {

const Variable *ScriptVariables::Find(std::string_view name) const {
  const auto found = byName_.find(Key(name));
  return found != byName_.end() ? &found->second : nullptr;
}

void ScriptVariables::Bind(std::string_view name, void *handle, bool control,
                           const std::string &className) {
  const std::optional<HandleInfo> info = FindHandle(handle);
  Variable &variable = byName_[Key(name)];
  Drop(variable);
  variable = {.handle = handle,
              .control = control,
              .className = className,
              .handleId = info ? info->id : 0};
  if (variable.handleId != 0) ++holders_[variable.handleId];
}

void ScriptVariables::Forget(std::string_view name) {
  const auto found = byName_.find(Key(name));
  if (found == byName_.end()) return;
  Drop(found->second);
  byName_.erase(found);
}

void ScriptVariables::Clear() {
  byName_.clear();
  holders_.clear();
}

bool ScriptVariables::Holds(unsigned handleId) const { return holders_.contains(handleId); }

void ScriptVariables::Drop(const Variable &variable) {
  const auto held = holders_.find(variable.handleId);
  if (held != holders_.end() && --held->second == 0) holders_.erase(held);
}

std::string ScriptVariables::Key(std::string_view name) {
  std::string key(name);
  for (char &c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

}  // namespace zrk::host
