// Properties by name: what the plug-in assigns to an object's properties.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

Boolean SetProperty(State &state, void *object, const char *property, PropertyValue value,
                    const std::string &shown, const char *entry) {
  HandleInfo *info = LiveObject(state, object, entry);
  Boolean answer = 0;
  if (info != nullptr && property != nullptr) {
    info->properties[property] = std::move(value);
    answer = state.scenario.setPropertyAnswer;
  } else if (property == nullptr) {
    state.faults.push_back(std::string(entry) + " with a null property name");
  }
  state.calls.push_back(std::string(entry) + "(" + Describe(state, object) + ", " +
                        Quoted(property) + ", " + shown + ") -> " + std::to_string(answer));
  return answer;
}

}  // namespace

Boolean REALSetPropValueString(Handle object, const char *property, Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  PropertyValue value;
  if (string != nullptr) {
    if (const HandleInfo *text = LiveString(state, string, "REALSetPropValueString")) {
      value = text->string;
    }
  }
  return SetProperty(state, object, property, std::move(value), Describe(state, string),
                     "REALSetPropValueString");
}

Boolean REALSetPropValueInteger(Handle object, const char *property, std::int64_t number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return SetProperty(state, object, property, number, std::to_string(number),
                     "REALSetPropValueInteger");
}

}  // namespace zrk::host::internal
