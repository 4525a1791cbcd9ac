// Arrays: counted handles of an element kind and an upper bound.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

Handle RuntimeArrayCreateSingleDimBoundedArray(std::int32_t elementKind, std::int64_t upperBound) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo info;
  info.kind = HandleKind::Array;
  info.elementKind = elementKind;
  info.upperBound = upperBound;
  void *array = AddHandle(state, std::move(info));
  state.calls.push_back("RuntimeArrayCreateSingleDimBoundedArray(" + std::to_string(elementKind) +
                        ", " + std::to_string(upperBound) + ") -> " + Describe(state, array));
  return array;
}

}  // namespace zrk::host::internal
