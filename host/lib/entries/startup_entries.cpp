// Start-up: the host's version, the SDK version the plug-in announces,
// whether a built program runs, and the records the plug-in registers.
#include <vector>

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/entries/namespace_registration.h"

namespace zrk::host::internal {

namespace {

void Register(RecordKind kind, void *record, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.keptRecords.push_back(record);
  if (record == nullptr) {
    state.faults.push_back(std::string(entry) + " of a null record");
    state.calls.push_back(std::string(entry) + "(null)");
    return;
  }
  Registration registration{.kind = kind,
                            .record = record,
                            .decodedClass = {},
                            .decodedModule = {},
                            .decodedControl = {}};
  DecodedText name;
  if (kind == RecordKind::Module) {
    registration.decodedModule = DecodeModule(record);
    name = registration.decodedModule.name;
  } else {
    registration.decodedClass = DecodeClass(record);
    name = registration.decodedClass.name;
    if (kind == RecordKind::Class) NoteClassRecord(state, record, registration.decodedClass);
    if (kind == RecordKind::Class && registration.decodedClass.events.present) {
      IdentifyEvents(state, const_cast<void *>(record),
                     registration.decodedClass.events.items.size());
    }
  }
  state.registrations.push_back(std::move(registration));
  state.calls.push_back(std::string(entry) + "(" + name.value_or("null") + ")");
  // After the module itself, as the members of its namespace follow it.
  if (kind == RecordKind::Module) {
    const DecodedModule module = state.registrations.back().decodedModule;
    RegisterNamespace(state, record, module);
  }
}

}  // namespace

double REALGetRBVersion() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const double version = state.scenario.hostVersion.value_or(0.0);
  state.calls.push_back("REALGetRBVersion() -> " + Number(version));
  return version;
}

void RegisterPluginVersion(std::int32_t version) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.announced.push_back(version);
  state.calls.push_back("RegisterPluginVersion(" + std::to_string(version) + ")");
}

Boolean REALinRuntime() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Boolean answer = state.scenario.inRuntimeAnswer;
  state.calls.push_back("REALinRuntime() -> " + std::to_string(answer));
  return answer;
}

void PluginRegisterClass(ClassRecord record) {
  Register(RecordKind::Class, record, "PluginRegisterClass");
}
void PluginRegisterClassExtension(ClassRecord record) {
  Register(RecordKind::ClassExtension, record, "PluginRegisterClassExtension");
}
void PluginRegisterModule(ModuleRecord record) {
  Register(RecordKind::Module, record, "PluginRegisterModule");
}

}  // namespace zrk::host::internal
