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
#include "host/lib/instances/instance_memory.h"
#include "host/lib/records/record_decoder.h"

namespace zrk::host {

struct HandleInfo;  // emulator.h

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
  // A control's own record, whose forSystemUse the host writes too.
  unsigned char *controlRecord = nullptr;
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
struct ProgramEnd;  // program_end.cpp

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
  bool registrationOver = false;      // a super-class not received by now is the host's
  std::vector<const void *> refused;  // received class records that make no instances
  // By handle id: the member whose result's reference the host last gave
  // back, for the misuse of a value freed too early.
  std::unordered_map<unsigned, std::string> returnedBy;
  // The end of a program under way (program_end.cpp); null otherwise.
  std::shared_ptr<ProgramEnd> ending;
};

// What the host does once an instance's last reference went, gathered
// under the lock and carried out without it.
struct Teardown {
  void *object = nullptr;
  std::vector<const InstanceClass *> lineage;  // innermost first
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

// The instance of this id, live (its references not gone, its destructors
// not begun); null otherwise.
InstanceMemory *LiveInstance(State &state, unsigned id);
// Every live handle whose address a live instance's own data holds, once
// a word: what its plug-in keeps there, through the host's storage or
// its own.  The host's opaque blocks are not looked at.
std::vector<const HandleInfo *> HandlesHeldBy(State &state, const InstanceMemory &memory);
// The live instance, other than the handle itself, whose data holds the
// handle; 0 for none.  A look at every live instance.
unsigned HolderOf(State &state, const void *handle);

// For the misuse of a released handle: "; the host gave back the
// reference of X's result" when the handle was a member's result, else
// empty.  A result that lacked its reference is freed a release early.
std::string ReturnedByNote(State &state, unsigned id);

// Marks the instance destroyed and notes its destruction; none when it
// was already.  Run the teardown without the lock.
std::optional<Teardown> BeginTeardown(State &state, const HandleInfo &info, void *object);
// The destructors of the lineage, innermost first.  What the instance's
// standard-accessor properties hold is the destructors' to unlock: the
// host does not.
void RunTeardown(const Teardown &teardown);
// Once an object is gone, after its destructors and its close: the host
// gives back the reference it took for each object that the object's
// host properties hold (a Database's DatabaseFile).  Without the lock.
void GiveBackHeldObjects(const void *object);
// The live objects the handle's host properties hold.
std::vector<const HandleInfo *> ObjectsHeldByProperties(State &state, const HandleInfo &info);

}  // namespace internal
}  // namespace zrk::host
