#include "host/lib/instances/standard_storage.h"

#include <cstring>

#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_state.h"
#include "host/lib/instances/stored_types.h"

namespace zrk::host {

namespace {

using internal::State;
using internal::TheState;

// The address of the property's value in a live instance, or null with
// `error` set.
unsigned char *Locate(State &state, const void *instance, const StoredProperty &property,
                      const StoredType &type, std::string &error) {
  const HandleInfo *info = internal::Lookup(state, instance);
  const auto memory =
      info != nullptr ? state.instances.memory.find(info->id) : state.instances.memory.end();
  const std::string owner = property.owner != nullptr ? property.owner->name : "(no class)";
  if (memory == state.instances.memory.end() || info->references <= 0) {
    error = "the target is no live instance";
    return nullptr;
  }
  if (property.owner == nullptr || !IsKindOf(memory->second.type, property.owner)) {
    error = "the target is no " + owner;
    return nullptr;
  }
  const auto size = static_cast<std::int64_t>(type.size);
  if (property.param < 0 || property.param + size > property.owner->dataSize) {
    error = "its param " + std::to_string(property.param) + " and size " + std::to_string(size) +
            " lie outside the " + std::to_string(property.owner->dataSize) + " bytes of " + owner +
            "'s data";
    return nullptr;
  }
  return reinterpret_cast<unsigned char *>(memory->second.words.get()) + property.owner->offset +
         property.param;
}

std::uint64_t Bits(const unsigned char *at, std::size_t size) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, at, size);  // little-endian, as every platform the host runs on
  return bits;
}

std::int64_t SignExtended(std::uint64_t bits, std::size_t size) {
  if (size >= 8) return static_cast<std::int64_t>(bits);
  const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
  return static_cast<std::int64_t>((bits ^ sign) - sign);
}

Channel ChannelOfStored(StoredKind kind) {
  switch (kind) {
    case StoredKind::Boolean:
      return Channel::Boolean;
    case StoredKind::Signed:
    case StoredKind::Unsigned:
      return Channel::Integer;
    case StoredKind::Single:
    case StoredKind::Double:
      return Channel::Double;
    default:
      break;
  }
  return Channel::Handle;
}

}  // namespace

std::optional<Value> ReadStoredProperty(const void *instance, const StoredProperty &property,
                                        std::string &error) {
  const StoredType type = StoredTypeOf(property.type);
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const unsigned char *at = Locate(state, instance, property, type, error);
  if (at == nullptr) return std::nullopt;
  const std::uint64_t bits = Bits(at, type.size);
  switch (type.kind) {
    case StoredKind::Boolean:
      return Value(std::in_place_index<0>, static_cast<unsigned char>(bits));
    case StoredKind::Signed:
      return Value(std::in_place_index<1>, SignExtended(bits, type.size));
    case StoredKind::Unsigned:
      return Value(std::in_place_index<1>, static_cast<std::int64_t>(bits));
    case StoredKind::Single: {
      float single = 0;
      std::memcpy(&single, at, sizeof single);
      return Value(std::in_place_index<2>, static_cast<double>(single));
    }
    case StoredKind::Double: {
      double real = 0;
      std::memcpy(&real, at, sizeof real);
      return Value(std::in_place_index<2>, real);
    }
    default:
      break;
  }
  void *handle = nullptr;
  std::memcpy(&handle, at, sizeof handle);
  return Value(std::in_place_index<3>, handle);
}

std::string WriteStoredProperty(void *instance, const StoredProperty &property,
                                const Value &value) {
  const StoredType type = StoredTypeOf(property.type);
  if (ChannelOfValue(value) != ChannelOfStored(type.kind)) {
    return std::string("the value is ") + ChannelName(ChannelOfValue(value)) + ", the type wants " +
           ChannelName(ChannelOfStored(type.kind));
  }
  State &state = TheState();
  void *replaced = nullptr;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    std::string error;
    unsigned char *at = Locate(state, instance, property, type, error);
    if (at == nullptr) return error;
    switch (type.kind) {
      case StoredKind::Boolean: {
        const unsigned char byte = std::get<0>(value);
        std::memcpy(at, &byte, 1);
        return {};
      }
      case StoredKind::Signed:
      case StoredKind::Unsigned: {
        const auto bits = static_cast<std::uint64_t>(std::get<1>(value));
        std::memcpy(at, &bits, type.size);  // the low bytes: truncated to the width
        return {};
      }
      case StoredKind::Single: {
        const auto single = static_cast<float>(std::get<2>(value));
        std::memcpy(at, &single, sizeof single);
        return {};
      }
      case StoredKind::Double: {
        const double real = std::get<2>(value);
        std::memcpy(at, &real, sizeof real);
        return {};
      }
      default:
        break;
    }
    void *handle = std::get<3>(value);
    if (type.HoldsHandle() && handle != nullptr) {
      HandleInfo *stored = internal::Lookup(state, handle);
      const bool isString = type.kind == StoredKind::String;
      if (stored == nullptr || stored->references <= 0 ||
          (stored->kind == HandleKind::String) != isString) {
        return std::string("the value is no live ") + (isString ? "string" : "object");
      }
      ++stored->references;  // the host locks what it stores
    }
    std::memcpy(&replaced, at, sizeof replaced);
    std::memcpy(at, &handle, sizeof handle);
    if (!type.HoldsHandle()) return {};
    if (type.kind == StoredKind::String) {
      internal::Release(state, replaced, HandleKind::String, "the release of a replaced property");
      return {};
    }
  }
  UnlockObject(replaced, "the release of a replaced property");
  return {};
}

}  // namespace zrk::host
