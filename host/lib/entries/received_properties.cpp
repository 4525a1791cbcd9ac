// Properties by name on an instance of a received class: through the
// property's accessors, getter(instance, param) and setter(instance,
// param, value), or the host's standard storage.  A String or Object read
// is the plug-in's reference then: what storage holds is locked for it,
// and what a getter returns carries its own (instances/returned_values.h),
// which passes on.
#include <string>

#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/property_reach.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/standard_storage.h"

namespace zrk::host::internal {

namespace {

void LockForPlugin(const Value &value, PropertyKind kind, const char *entry) {
  void *handle = ChannelOfValue(value) == Channel::Handle ? std::get<3>(value) : nullptr;
  if (handle == nullptr) return;
  if (kind == PropertyKind::Object) LockObject(handle, entry);
  if (kind == PropertyKind::String) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (HandleInfo *info = LiveString(state, handle, entry)) ++info->references;
  }
}

StoredProperty StorageOf(const PropertyReach &reach) {
  return StoredProperty{.owner = InstanceClassOfRecord(reach.ownerRecord),
                        .param = reach.received.param,
                        .type = reach.received.type};
}

}  // namespace

std::optional<Value> ReadReceivedProperty(void *object, const PropertyReach &reach,
                                          const PropertyFamily &family) {
  const ReceivedProperty &p = reach.received;
  const PropertyKind kind = KindOf(family.type);
  if (KindOf(p.valueType) != kind) return std::nullopt;
  std::optional<Value> value;
  if (p.getter.standard) {
    const Result<Value> stored = ReadStoredProperty(object, StorageOf(reach));
    if (!stored) {
      NoteFault(std::string(family.entry) + " of \"" + p.name + "\": " + stored.Error());
      return std::nullopt;
    }
    value = *stored;
    LockForPlugin(*value, kind, family.entry);
  } else {
    if (p.getter.function == nullptr) return std::nullopt;
    const Value arguments[] = {Value(std::in_place_index<3>, object),
                               Value(std::in_place_index<1>, std::int64_t{p.param})};
    const Result<CallOutcome> called =
        CallMember(p.getter.function, PropertyGetterShape(p.valueType, true), arguments);
    if (!called || !called->value) {
      NoteFault(std::string(family.entry) + " of \"" + p.name + "\": " + called.Error());
      return std::nullopt;
    }
    value = called->value;
  }
  return value;
}

entry_shape::Boolean WriteReceivedProperty(void *object, const PropertyReach &reach,
                                           const PropertyFamily &family, const Value &value) {
  const ReceivedProperty &p = reach.received;
  if (KindOf(p.valueType) != KindOf(family.type)) return 0;
  if (p.setter.standard) {
    const Result<void> written =
        WriteStoredProperty(object, StorageOf(reach), AtWidth(value, p.valueType));
    if (written) return 1;
    NoteFault(std::string(family.entry) + " of \"" + p.name + "\": " + written.Error());
    return 0;
  }
  if (p.setter.function == nullptr) return 0;
  const Value arguments[] = {Value(std::in_place_index<3>, object),
                             Value(std::in_place_index<1>, std::int64_t{p.param}), value};
  const Result<CallOutcome> called =
      CallMember(p.setter.function, PropertySetterShape(p.valueType, true), arguments);
  if (called) return 1;
  NoteFault(std::string(family.entry) + " of \"" + p.name + "\": " + called.Error());
  return 0;
}

}  // namespace zrk::host::internal
