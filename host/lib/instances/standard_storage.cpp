#include "host/lib/instances/standard_storage.h"

#include <cstring>

#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_layer_state.h"

namespace zrk::host {

namespace {

using internal::State;
using internal::TheState;

// The address of the property's value in a live instance.
Result<unsigned char *> Locate(State &state, const void *instance, const StoredProperty &property,
                               ValueType type) {
  const HandleInfo *info = internal::Lookup(state, instance);
  const auto memory =
      info != nullptr ? state.instances.memory.find(info->id) : state.instances.memory.end();
  const std::string owner = property.owner != nullptr ? property.owner->name : "(no class)";
  if (memory == state.instances.memory.end() || info->references <= 0) {
    return Failure("the target is no live instance");
  }
  if (property.owner == nullptr || !IsKindOf(memory->second.type, property.owner)) {
    return Failure("the target is no " + owner);
  }
  const auto size = static_cast<std::int64_t>(InfoOf(type).width);
  if (property.param < 0 || property.param + size > property.owner->dataSize) {
    return Failure("its param " + std::to_string(property.param) + " and size " +
                   std::to_string(size) + " lie outside the " +
                   std::to_string(property.owner->dataSize) + " bytes of " + owner + "'s data");
  }
  return reinterpret_cast<unsigned char *>(memory->second.words.get()) + property.owner->offset +
         property.param;
}

}  // namespace

Result<Value> ReadStoredProperty(const void *instance, const StoredProperty &property) {
  const ValueType type = TypeNamed(property.type);
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Result<unsigned char *> at = Locate(state, instance, property, type);
  if (!at) return at.Error();
  return LoadValue(*at, type);
}

Result<void> WriteStoredProperty(void *instance, const StoredProperty &property,
                                 const Value &value) {
  const ValueType type = TypeNamed(property.type);
  if (ChannelOfValue(value) != ChannelOfType(type)) {
    return Failure(std::string("the value is ") + ChannelName(ChannelOfValue(value)) +
                   ", the type wants " + ChannelName(ChannelOfType(type)));
  }
  State &state = TheState();
  void *replaced = nullptr;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    const Result<unsigned char *> located = Locate(state, instance, property, type);
    if (!located) return located.Error();
    unsigned char *at = *located;
    if (!IsHandleType(type)) {
      StoreValue(at, value, type);
      return {};
    }
    void *handle = std::get<3>(value);
    const bool isString = IsStringType(type);
    if (handle != nullptr) {
      HandleInfo *stored = internal::Lookup(state, handle);
      if (stored == nullptr || stored->references <= 0 ||
          (stored->kind == HandleKind::String) != isString) {
        return Failure(std::string("the value is no live ") + (isString ? "string" : "object"));
      }
      ++stored->references;  // the host locks what it stores
    }
    std::memcpy(&replaced, at, sizeof replaced);
    std::memcpy(at, &handle, sizeof handle);
    if (isString) {
      internal::Release(state, replaced, HandleKind::String, "the release of a replaced property");
      return {};
    }
  }
  UnlockObject(replaced, "the release of a replaced property");
  return {};
}

}  // namespace zrk::host
