// Variants from values: each a new object of class "Variant" that the
// plug-in owns until it unlocks it (or hands it to the host as a result).
// A Variant of a string holds a copy of its text; a nil string is the
// empty text.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

Handle MakeVariant(State &state, PropertyValue value, const std::string &call) {
  HandleInfo info;
  info.kind = HandleKind::Object;
  info.className = "Variant";
  info.value = std::move(value);
  void *variant = AddHandle(state, std::move(info));
  state.calls.push_back(call + " -> " + Describe(state, variant));
  return variant;
}

}  // namespace

Handle StringToVariant(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  StringValue text;
  if (string != nullptr) {
    const HandleInfo *info = LiveString(state, string, "StringToVariant");
    if (info == nullptr) {
      state.calls.push_back("StringToVariant(" + Describe(state, string) + ") -> nil");
      return nullptr;
    }
    text = info->string;
  }
  return MakeVariant(state, text, "StringToVariant(" + Describe(state, string) + ")");
}

Handle IntegerToVariant(std::int64_t number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, number, "IntegerToVariant(" + std::to_string(number) + ")");
}

Handle DoubleToVariant(double number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, number, "DoubleToVariant(" + Number(number) + ")");
}

Handle BooleanToVariant(Boolean value) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, value != 0, "BooleanToVariant(" + std::to_string(value) + ")");
}

}  // namespace zrk::host::internal
