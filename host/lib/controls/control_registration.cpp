// PluginRegisterControl and PluginRegisterMobileControl.  The host makes a
// class record of each control record, whose super-class is the host's
// RectControl (DesktopUIControl when the control says it is one, and
// MobileUIControl for a mobile control), and takes it as a received class:
// its instances, members and events then work as any class's do.  The
// offset of the control's data block goes into both records.
#include "host/lib/controls/control_registration.h"

#include <cstring>
#include <memory>
#include <string>

#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/instances/instance_layer_state.h"

namespace zrk::host::internal {

namespace {

constexpr const char *kRectControl = "RectControl";
constexpr const char *kDesktopUIControl = "DesktopUIControl";
constexpr const char *kMobileUIControl = "MobileUIControl";

const char *SuperClassOf(const DecodedControl &control) {
  if (control.mobile) return kMobileUIControl;
  return (control.flags & control_flag::kDesktop) != 0 ? kDesktopUIControl : kRectControl;
}

}  // namespace

void ReceiveControl(State &state, void *record, bool mobile, const char *entry,
                    const std::string &qualifiedName) {
  state.keptRecords.push_back(record);
  if (record == nullptr) {
    state.faults.push_back(std::string(entry) + " of a null record");
    state.calls.push_back(std::string(entry) + "(null)");
    return;
  }
  auto made = std::make_unique<ControlClass>();
  made->controlRecord = record;
  made->decoded = DecodeControl(record, mobile);
  made->classRecord = ClassRecordOf(record, made->decoded, SuperClassOf(made->decoded));
  unsigned char *classRecord = made->classRecord.data();
  Registration registration{.kind = RecordKind::Class,
                            .record = classRecord,
                            .decodedClass = DecodeClass(classRecord),
                            .decodedModule = {},
                            .decodedControl = made->decoded};
  if (!qualifiedName.empty()) registration.decodedClass.name = qualifiedName;
  const DecodedText name = registration.decodedClass.name;
  NoteClassRecord(state, classRecord, registration.decodedClass);
  for (const auto &c : state.instances.classes) {
    if (c->record != classRecord) continue;
    c->controlRecord = static_cast<unsigned char *>(record);
    if (c->laidOut) {
      std::memcpy(c->controlRecord + layout::control_record::kForSystemUse, &c->offset,
                  sizeof c->offset);
    }
  }
  if (registration.decodedClass.events.present) {
    IdentifyEvents(state, classRecord, registration.decodedClass.events.items.size());
  }
  state.controls.classes.push_back(std::move(made));
  state.registrations.push_back(std::move(registration));
  state.calls.push_back(std::string(entry) + "(" + name.value_or("null") + ")");
}

namespace {

void RegisterControl(void *record, bool mobile, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  ReceiveControl(state, record, mobile, entry, "");
}

}  // namespace

void PluginRegisterControl(ControlRecord record) {
  RegisterControl(record, false, "PluginRegisterControl");
}

void PluginRegisterMobileControl(MobileControlRecord record) {
  RegisterControl(record, true, "PluginRegisterMobileControl");
}

}  // namespace zrk::host::internal
