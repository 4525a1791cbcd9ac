// Inside the emulator: what the instance layer keeps in the one state,
// and its functions for callers that already hold the state's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/lib/declarations/value_types.h"
#include "host/lib/instances/instances.h"
#include "host/lib/records/record_decoder.h"

namespace zrk::host {

// The stored handles the host locks as strings; the others as objects.
inline bool IsStringType(ValueType type) {
  return type == ValueType::String || type == ValueType::Text;
}

// A standard-accessor property whose value is a handle the host locks.
struct StoredHandleSlot {
  std::int64_t param = 0;  // the byte offset in the class's block
  bool isString = false;   // a string; an object otherwise
};

struct InstanceClass {
  std::string name;
  std::optional<std::string> superName;
  unsigned char *record = nullptr;  // the received record; null for a host class
  std::int64_t dataSize = 0;
  void (*constructor)(void *instance) = nullptr;
  void (*destructor)(void *instance) = nullptr;
  std::vector<StoredHandleSlot> handleSlots;

  bool laidOut = false;
  const InstanceClass *super = nullptr;  // once laid out
  std::int64_t offset = 0;               // of its block
  std::int64_t instanceSize = 0;         // header and every block of the lineage
};

namespace internal {

struct State;

struct InstanceMemory {
  std::unique_ptr<std::uint64_t[]> words;
  std::size_t size = 0;
  const InstanceClass *type = nullptr;
  bool destroyed = false;
};

struct InstanceState {
  std::vector<std::unique_ptr<InstanceClass>> classes;  // received and host, as met
  std::unordered_map<unsigned, InstanceMemory> memory;  // by handle id
  std::vector<DestroyedInstance> destroyed;
  bool registrationOver = false;  // a super-class not received by now is the host's
  // The handles from deadFrom to deadTo hold no instance left to destroy:
  // a handle that is none, or whose references are gone, never becomes
  // one again, so the end of a program need not look at them again.
  std::size_t deadFrom = 0;
  std::size_t deadTo = 0;
  std::vector<const void *> refused;  // received class records that make no instances
};

// With the state's lock held:

// Takes a class record the host just received, and lays out every class
// whose lineage is known.  A record whose super-classes lead back to it
// is refused: no class of instances, and a fault that names the cycle.
void NoteClassRecord(State &state, void *record, const DecodedClass &decoded);
// The start-up is over: lays out every class still waiting.
void EndRegistration(State &state);
// A received class by name, else a host class; null for neither.
const InstanceClass *FindClass(State &state, std::string_view name);
// The class an object of this name belongs to, made as a host class when
// it is none the host knows.
const InstanceClass *ObjectClass(State &state, const std::string &name);
// The memory of a new object of `type`, zero-filled, with its header;
// `id` is its handle's.
void *NewInstanceMemory(State &state, const InstanceClass *type, unsigned id);
// Forgets every class and instance.
void ResetInstances(State &state);

}  // namespace internal
}  // namespace zrk::host
