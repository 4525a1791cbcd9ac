// Arrays: counted handles of an element kind and an upper bound; an
// array of objects made by the host holds its elements, which the
// plug-in reads through the getter PluginObjectArrayGetProc gives.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

// The element getter: the element is the array's, not a new reference.
Handle ObjectArrayElement(Handle array, std::int64_t index) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *element = nullptr;
  if (const HandleInfo *info = LiveObject(state, array, "the object array getter")) {
    if (info->kind != HandleKind::Array) {
      state.faults.push_back("the object array getter on #" + std::to_string(info->id) +
                             ", not an array");
    } else if (index < 0 || index > info->upperBound) {
      state.faults.push_back("the object array getter at " + std::to_string(index) + " of #" +
                             std::to_string(info->id) + ", whose upper bound is " +
                             std::to_string(info->upperBound));
    } else if (static_cast<std::size_t>(index) < info->elements.size()) {
      element = info->elements[static_cast<std::size_t>(index)];
    }
  }
  state.calls.push_back("ObjectArrayElement(" + Describe(state, array) + ", " +
                        std::to_string(index) + ") -> " + Describe(state, element));
  return element;
}

}  // namespace

Handle RuntimeArrayCreateSingleDimBoundedArray(std::int32_t elementKind, std::int64_t upperBound) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo info;
  info.kind = HandleKind::Array;
  info.elementKind = elementKind;
  info.upperBound = upperBound;
  void *array = state.scenario.outOfMemory ? nullptr : AddHandle(state, std::move(info));
  state.calls.push_back("RuntimeArrayCreateSingleDimBoundedArray(" + std::to_string(elementKind) +
                        ", " + std::to_string(upperBound) + ") -> " + Describe(state, array));
  return array;
}

std::int64_t RuntimeUBound(Handle array) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::int64_t bound = -1;
  if (const HandleInfo *info = LiveObject(state, array, "RuntimeUBound")) {
    if (info->kind == HandleKind::Array) {
      bound = info->upperBound;
    } else {
      state.faults.push_back("RuntimeUBound on #" + std::to_string(info->id) + ", not an array");
    }
  }
  state.calls.push_back("RuntimeUBound(" + Describe(state, array) + ") -> " +
                        std::to_string(bound));
  return bound;
}

void *PluginObjectArrayGetProc(Handle array) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("PluginObjectArrayGetProc(" + Describe(state, array) + ")");
  return reinterpret_cast<void *>(ObjectArrayElement);
}

}  // namespace zrk::host::internal
