// Objects: instances the plug-in makes (the exception classes), their
// references, and raising one as the outcome of the running call.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/instances/instances.h"

namespace zrk::host::internal {

Handle PluginNewInstance(const char *className) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *object = nullptr;
  if (className != nullptr && Contains(state.scenario.instantiableClasses, className) &&
      !Contains(state.scenario.refusedClasses, className)) {
    HandleInfo info;
    info.kind = HandleKind::Object;
    info.className = className;
    object = AddHandle(state, std::move(info));
  }
  state.calls.push_back("PluginNewInstance(" + Quoted(className) + ") -> " +
                        Describe(state, object));
  return object;
}

void RuntimeRaiseException(Handle exception) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("RuntimeRaiseException(" + Describe(state, exception) + ")");
  const HandleInfo *info = LiveObject(state, exception, "RuntimeRaiseException");
  if (info == nullptr) return;
  if (state.pending.has_value()) {
    state.faults.push_back("RuntimeRaiseException of #" + std::to_string(info->id) + " while #" +
                           std::to_string(state.pending->handleId) + " is pending");
  }
  state.pending = RaisedException{
      .handleId = info->id, .className = info->className, .properties = info->properties};
}

void REALLockObject(Handle object) {
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("REALLockObject(" + Describe(state, object) + ")");
  }
  LockObject(object, "REALLockObject");
}

// The last release runs the destructors, which may call the host: the
// instance layer takes the lock itself.
void REALUnlockObject(Handle object) {
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("REALUnlockObject(" + Describe(state, object) + ")");
  }
  UnlockObject(object, "REALUnlockObject");
}

}  // namespace zrk::host::internal
