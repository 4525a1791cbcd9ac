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

namespace {

// A released handle that was a member's result: whose, for the reader.
std::string FreedNote(State &state, const HandleInfo *info) {
  return info != nullptr && info->references <= 0 ? ReturnedByNote(state, info->id) : "";
}

}  // namespace

HandleInfo *LiveObject(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind == HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live object" + FreedNote(state, info));
    return nullptr;
  }
  return info;
}

HandleInfo *LiveString(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind != HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live string" + FreedNote(state, info));
    return nullptr;
  }
  return info;
}

}  // namespace zrk::host::internal
