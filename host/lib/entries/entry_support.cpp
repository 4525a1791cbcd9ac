#include "host/lib/entries/entry_support.h"

#include <algorithm>

#include "host/lib/text/number_format.h"

namespace zrk::host::internal {

std::string Quoted(const char *text) {
  return text != nullptr ? "\"" + std::string(text) + "\"" : "null";
}

std::string Number(double value) { return FormatSignificant(value, 10); }

bool Contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

HandleInfo *LiveObject(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind == HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live object");
    return nullptr;
  }
  return info;
}

HandleInfo *LiveString(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind != HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live string");
    return nullptr;
  }
  return info;
}

}  // namespace zrk::host::internal
