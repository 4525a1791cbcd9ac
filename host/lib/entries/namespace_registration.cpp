#include "host/lib/entries/namespace_registration.h"

#include "host/lib/controls/control_registration.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/records/module_namespace.h"

namespace zrk::host::internal {

void RegisterNamespace(State &state, const void *moduleRecord, const DecodedModule &decoded) {
  if (!decoded.namespaceMembers || !decoded.name) return;
  NamespaceWalk walk = WalkNamespace(moduleRecord, *decoded.name);
  for (const NamespaceMember &c : walk.classes) {
    Registration registration{.kind = RecordKind::Class,
                              .record = c.record,
                              .decodedClass = DecodeClass(c.record),
                              .decodedModule = {}};
    if (!c.qualifiedName.empty()) registration.decodedClass.name = c.qualifiedName;
    state.keptRecords.push_back(c.record);
    void *record = const_cast<void *>(c.record);
    NoteClassRecord(state, record, registration.decodedClass);
    if (registration.decodedClass.events.present) {
      IdentifyEvents(state, record, registration.decodedClass.events.items.size());
    }
    state.registrations.push_back(std::move(registration));
  }
  for (const NamespaceMember &i : walk.interfaces) {
    auto received = std::make_unique<ReceivedInterface>(
        ReceivedInterface{.record = i.record, .decoded = DecodeInterface(i.record)});
    if (!i.qualifiedName.empty()) received->decoded.name = i.qualifiedName;
    state.interfaces.push_back(std::move(received));
  }
  for (const NamespaceMember &m : walk.modules) {
    Registration registration{.kind = RecordKind::Module,
                              .record = m.record,
                              .decodedClass = {},
                              .decodedModule = DecodeModule(m.record)};
    if (!m.qualifiedName.empty()) registration.decodedModule.name = m.qualifiedName;
    state.keptRecords.push_back(m.record);
    state.registrations.push_back(std::move(registration));
  }
  // Controls nested in a module, received as any control is, under their
  // name in the module's namespace.
  for (const NamespaceMember &control : walk.controls) {
    ReceiveControl(state, const_cast<void *>(control.record), false, "a module's namespace",
                   control.qualifiedName);
  }
  for (std::string &problem : walk.problems) state.faults.push_back(std::move(problem));
}

}  // namespace zrk::host::internal
