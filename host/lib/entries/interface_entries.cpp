// Interfaces, global methods and delegates: the records the plug-in
// registers for them, the method an object implements for an interface,
// and a delegate's invoker.
#include <string>

#include "host/lib/declarations/declaration.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/interface_support.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/records/received_members.h"
#include "host/lib/records/record_layout.h"

namespace zrk::host {

std::vector<ReceivedInterface> ReceivedInterfaces() {
  internal::State &state = internal::TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::vector<ReceivedInterface> out;
  out.reserve(state.interfaces.size());
  for (const auto &i : state.interfaces) out.push_back(*i);
  return out;
}

std::vector<ReceivedGlobalMethod> ReceivedGlobalMethods() {
  internal::State &state = internal::TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.globalMethods;
}

std::vector<std::string> InterfaceLoadLines() {
  std::vector<std::string> lines;
  for (const ReceivedInterface &i : ReceivedInterfaces()) {
    lines.push_back("interface " + i.decoded.name.value_or("(no name)"));
  }
  for (const ReceivedGlobalMethod &g : ReceivedGlobalMethods()) {
    lines.push_back("method " + g.decoded.declaration.value_or("(no declaration)"));
  }
  return lines;
}

}  // namespace zrk::host

namespace zrk::host::internal {

const ReceivedInterface *InterfaceNamed(State &state, std::string_view name) {
  for (const auto &i : state.interfaces) {
    if (i->decoded.name && SameName(*i->decoded.name, name)) return i.get();
  }
  return nullptr;
}

const ReceivedInterface *InterfaceOfRef(State &state, const void *classRef) {
  for (const auto &i : state.interfaces) {
    if (i.get() == classRef) return i.get();
  }
  return nullptr;
}

bool Implements(const InstanceClass *type, std::string_view interfaceName) {
  for (const InstanceClass *c = type; c != nullptr; c = c->super) {
    if (c->record == nullptr) continue;
    const DecodedText list = DecodeText(c->record, layout::class_record::kInterfaces);
    if (!list) continue;
    for (const std::string &name : InterfaceNames(*list)) {
      if (SameName(name, interfaceName)) return true;
    }
  }
  return false;
}

void PluginRegisterInterface(InterfaceRecord record) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.keptRecords.push_back(record);
  if (record == nullptr) {
    state.faults.push_back("PluginRegisterInterface of a null record");
    state.calls.push_back("PluginRegisterInterface(null)");
    return;
  }
  auto received = std::make_unique<ReceivedInterface>(
      ReceivedInterface{.record = record, .decoded = DecodeInterface(record)});
  state.calls.push_back("PluginRegisterInterface(" + received->decoded.name.value_or("null") + ")");
  state.interfaces.push_back(std::move(received));
}

void PluginRegisterMethod(MethodRecord record) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.keptRecords.push_back(record);
  if (record == nullptr) {
    state.faults.push_back("PluginRegisterMethod of a null record");
    state.calls.push_back("PluginRegisterMethod(null)");
    return;
  }
  ReceivedGlobalMethod received{.record = record, .decoded = DecodeMethod(record)};
  state.calls.push_back("PluginRegisterMethod(" + received.decoded.declaration.value_or("null") +
                        ")");
  state.globalMethods.push_back(std::move(received));
  state.members.reset();  // what a program can call grew
}

// The function of the object's own method of that name, found along its
// lineage, once its class (or a super-class) says it implements the
// interface; null otherwise, as the host answers a cast that fails.
void *GetInterfaceRoutine(Handle object, const char *interfaceName, const char *methodName) {
  const ClassRef type = ClassOfInstance(object);
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  MemberFunction function = nullptr;
  if (type != nullptr && interfaceName != nullptr && methodName != nullptr &&
      Implements(type, interfaceName)) {
    const std::shared_ptr<const ReceivedMembers> members = Members(state);
    for (const InstanceClass *c = type; c != nullptr && function == nullptr; c = c->super) {
      const ReceivedClass *received = members->FindClass(c->name);
      if (received == nullptr) continue;
      if (const NamedMembers *named = MembersNamed(received->names, methodName)) {
        if (!named->methods.empty()) function = received->methods[named->methods.front()].function;
      }
    }
  }
  state.calls.push_back("GetInterfaceRoutine(" + Describe(state, object) + ", " +
                        Quoted(interfaceName) + ", " + Quoted(methodName) + ") -> " +
                        (function != nullptr ? "function" : "null"));
  return reinterpret_cast<void *>(function);
}

// A script makes no delegates: a Nil one has no invoker, and any other
// value is no delegate the host made.
void *PluginGetDelegateInvoker(Handle delegate) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("PluginGetDelegateInvoker(" + Describe(state, delegate) + ") -> null");
  if (delegate != nullptr) {
    state.faults.push_back("PluginGetDelegateInvoker of a value that is no delegate");
  }
  return nullptr;
}

}  // namespace zrk::host::internal
