// Objects: class references by name, instances the plug-in makes (of the
// exception classes, and of the classes the host received, their
// constructors run), their references, whether one is of a class, and
// raising one as the outcome of the running call.
#include "host/lib/declarations/declaration.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/interface_support.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/instances/instance_memory.h"

namespace zrk::host::internal {

namespace {

// A class reference as the call log shows it: "class Name", or "null".
std::string ClassRefInCallLog(ClassRef type) {
  return type != nullptr ? "class " + ClassName(type) : "null";
}

// A new instance of a class the host received, its constructors run (not
// under the lock: they are the plug-in's code).
Handle NewReceivedInstance(ClassRef type, const std::string &call) {
  State &state = TheState();
  bool starved = false;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    starved = state.scenario.outOfMemory;
  }
  void *object = IsReceivedClass(type) && !starved ? NewInstance(type) : nullptr;
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back(call + " -> " + Describe(state, object));
  return object;
}

}  // namespace

// By name: the exception classes the scenario lets the plug-in make, and
// every class the host received.
Handle PluginNewInstance(const char *className) {
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (className != nullptr && Contains(state.scenario.instantiableClasses, className)) {
      void *object = nullptr;
      if (!Contains(state.scenario.refusedClasses, className) && !state.scenario.outOfMemory) {
        HandleInfo info;
        info.kind = HandleKind::Object;
        info.className = className;
        object = AddHandle(state, std::move(info));
      }
      state.calls.push_back("PluginNewInstance(" + Quoted(className) + ") -> " +
                            Describe(state, object));
      return object;
    }
  }
  const ClassRef type = className != nullptr ? FindInstanceClass(className) : nullptr;
  return NewReceivedInstance(type, "PluginNewInstance(" + Quoted(className) + ")");
}

void *pluginObjectType(const char *className) {
  const ClassRef type = className != nullptr ? FindInstanceClass(className) : nullptr;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (type == nullptr && className != nullptr) {
    if (const ReceivedInterface *found = InterfaceNamed(state, className)) {
      state.calls.push_back("pluginObjectType(" + Quoted(className) + ") -> interface " +
                            found->decoded.name.value_or(""));
      return const_cast<ReceivedInterface *>(found);
    }
  }
  state.calls.push_back("pluginObjectType(" + Quoted(className) + ") -> " +
                        ClassRefInCallLog(type));
  return const_cast<InstanceClass *>(type);
}

// The class reference is one pluginObjectType gave; anything else is not
// looked into.
Handle CreateInstance(void *classRef) {
  ClassRef type = nullptr;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    for (const auto &c : state.instances.classes) {
      if (c.get() == classRef) type = c.get();
    }
    if (type == nullptr && classRef != nullptr) {
      state.faults.push_back("CreateInstance of a value that is no class reference");
    }
  }
  return NewReceivedInstance(type, "CreateInstance(" + ClassRefInCallLog(type) + ")");
}

Handle PluginNewInstanceOfClass(ClassRecord record) {
  const ClassRef type = InstanceClassOfRecord(record);
  if (type == nullptr) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.faults.push_back("PluginNewInstanceOfClass of a record the host never received");
  }
  return NewReceivedInstance(type, "PluginNewInstanceOfClass(" + ClassRefInCallLog(type) + ")");
}

Boolean RuntimeObjectIsa(Handle object, void *classRef) {
  const ClassRef type = ClassOfInstance(object);
  Boolean answer = 0;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  ClassRef ancestor = nullptr;
  for (const auto &c : state.instances.classes) {
    if (c.get() == classRef) ancestor = c.get();
  }
  const HandleInfo *info = Lookup(state, object);
  if (const ReceivedInterface *wanted = InterfaceOfRef(state, classRef)) {
    answer = type != nullptr && Implements(type, wanted->decoded.name.value_or("")) ? 1 : 0;
    state.calls.push_back("RuntimeObjectIsa(" + Describe(state, object) + ", interface " +
                          wanted->decoded.name.value_or("") + ") -> " + std::to_string(answer));
    return answer;
  }
  if (type != nullptr && ancestor != nullptr) {
    for (const InstanceClass *c = type; c != nullptr; c = c->super) {
      if (c == ancestor) answer = 1;
    }
  } else if (info != nullptr && ancestor != nullptr) {
    // An object without instance memory (an exception): by its class name.
    answer = SameName(info->className, ClassName(ancestor)) ? 1 : 0;
  }
  state.calls.push_back("RuntimeObjectIsa(" + Describe(state, object) + ", " +
                        ClassRefInCallLog(ancestor) + ") -> " + std::to_string(answer));
  return answer;
}

void RuntimeRaiseException(Handle exception) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("RuntimeRaiseException(" + Describe(state, exception) + ")");
  const HandleInfo *info = LiveObject(state, exception, "RuntimeRaiseException");
  if (info == nullptr) return;
  const std::thread::id thread = std::this_thread::get_id();
  if (const auto earlier = state.pending.find(thread); earlier != state.pending.end()) {
    state.faults.push_back("RuntimeRaiseException of #" + std::to_string(info->id) + " while #" +
                           std::to_string(earlier->second.handleId) + " is pending");
  }
  state.pending[thread] = RaisedException{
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
