// The life of an instance: its memory, its references, its constructors
// at creation and its destructors at the last release.
#include <algorithm>
#include <cstring>
#include <thread>

#include "host/lib/database/database_close.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace internal {

namespace {

// The header's first word, so that a dump of an instance shows whose it is.
constexpr std::uint64_t kHeaderMagic = 0x5453'4E49'4B52'5A00;  // "\0ZRKINST"

}  // namespace

// The entry's destroyed flag, and not the reference count, makes teardown happen once: a second
// call for the same id finds it set and returns nothing. The caller needs the lock here but must
// let go of it before RunTeardown, so the lineage is copied into the result.
std::optional<Teardown> BeginTeardown(State &state, const HandleInfo &info, void *object) {
  const auto found = state.instances.memory.find(info.id);
  if (found == state.instances.memory.end() || found->second.destroyed) return std::nullopt;
  // Set before any destructor runs, so that LiveInstance, HolderOf and StoredReferences already
  // pass over the instance while its destructors work. The entry and its memory stay in the map.
  found->second.destroyed = true;
  Teardown teardown{.object = object, .lineage = {}};
  DestroyedInstance destroyed{.handleId = info.id, .className = info.className, .destructors = {}};
  for (const InstanceClass *c = found->second.type; c != nullptr; c = c->super) {
    teardown.lineage.push_back(c);
    // The teardown takes the whole lineage, the record only classes that have a destructor: for C
    // over B over A with none on B, the lineage is C, B, A and the record names C, A.
    if (c->destructor != nullptr) destroyed.destructors.push_back(c->name);
  }
  // In the order destruction begins: a holder before what it holds.
  state.instances.destroyed.push_back(std::move(destroyed));
  return teardown;
}

// The stored strings and objects stay as they are: the host locked them
// when it stored them, and the destructor is the one to unlock them (as
// the SDK's examples do), so unlocking them here as well would release
// each twice.
void RunTeardown(const Teardown &teardown) {
  for (const InstanceClass *c : teardown.lineage) {
    if (c->destructor == nullptr) continue;
    // An exception is noted and then passed on, which ends the walk: destructors of classes
    // further out do not run.
    try {
      c->destructor(teardown.object);
    } catch (...) {
      NoteEscapedException();
      throw;
    }
  }
}

// Works in two steps because UnlockObject takes the same non-recursive mutex: handles are
// collected under the lock and released after it. Each release may be the last one and run a full
// teardown of its own.
void GiveBackHeldObjects(const void *object) {
  std::vector<void *> held;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    HandleInfo *info = Lookup(state, object);
    if (info == nullptr) return;
    for (auto &[name, value] : info->properties) {
      HeldObject *kept = std::get_if<HeldObject>(&value);
      if (kept == nullptr || kept->handle == nullptr) continue;
      held.push_back(kept->handle);
      // Cleared while still locked, so a second call for this object finds nothing left to give
      // back and no reference is dropped twice.
      kept->handle = nullptr;
    }
  }
  for (void *h : held) UnlockObject(h, "the host's release of a property's object");
}

// An object held by two properties is listed twice, which StoredReferences relies on to count
// references and not objects.
std::vector<const HandleInfo *> ObjectsHeldByProperties(State &state, const HandleInfo &info) {
  std::vector<const HandleInfo *> held;
  for (const auto &[name, value] : info.properties) {
    const HeldObject *object = std::get_if<HeldObject>(&value);
    const HandleInfo *target = object != nullptr ? Lookup(state, object->handle) : nullptr;
    if (target != nullptr && target->references > 0) held.push_back(target);
  }
  return held;
}

// Looks only at the destroyed flag; DestroyOutermostLiveInstance tests the reference count
// separately. The pointer goes into the map's own entry, which stays in place when other instances
// are added.
InstanceMemory *LiveInstance(State &state, unsigned id) {
  const auto found = state.instances.memory.find(id);
  if (found == state.instances.memory.end() || found->second.destroyed) return nullptr;
  return &found->second;
}

std::vector<const HandleInfo *> HandlesHeldBy(State &state, const InstanceMemory &memory) {
  std::vector<const HandleInfo *> held;
  const auto *base = reinterpret_cast<const unsigned char *>(memory.words.get());
  for (const InstanceClass *c = memory.type; c != nullptr; c = c->super) {
    if (c->record == nullptr) continue;
    // Blocks start on multiples of 16: every word is aligned.
    for (std::int64_t at = 0; at + 8 <= c->dataSize; at += 8) {
      void *word = nullptr;
      std::memcpy(&word, base + c->offset + at, sizeof word);
      if (word == nullptr) continue;
      // The word may be any plug-in data, a number for instance; Lookup decides whether it is a
      // handle, and it is never dereferenced here.
      const HandleInfo *info = Lookup(state, word);
      if (info != nullptr && info->references > 0) held.push_back(info);
    }
  }
  return held;
}

unsigned HolderOf(State &state, const void *handle) {
  const HandleInfo *target = Lookup(state, handle);
  if (target == nullptr) return 0;
  unsigned holder = 0;  // the oldest, whatever order the map walks in
  for (const auto &[id, memory] : state.instances.memory) {
    // Once a holder is known, larger ids are skipped without scanning their data. If 7 is found
    // first, 9 is passed over, but 3 is still examined and replaces 7 if it holds the handle too.
    if (memory.destroyed || id == target->id || (holder != 0 && id > holder)) continue;
    for (const HandleInfo *held : HandlesHeldBy(state, memory)) {
      if (held == target) holder = id;
    }
  }
  return holder;
}

void *NewInstanceMemory(State &state, const InstanceClass *type, unsigned id) {
  InstanceMemory memory;
  memory.type = type;
  // At least 16 bytes, since two header words are written below whatever the class's size.
  memory.size = static_cast<std::size_t>(std::max<std::int64_t>(type->instanceSize, 16));
  // Rounds up to whole words: 20 bytes become 3 words, while size keeps the 20.
  const std::size_t words = (memory.size + 7) / 8;
  memory.words = std::make_unique<std::uint64_t[]>(words);  // zero-filled
  memory.words[0] = kHeaderMagic;
  memory.words[1] = id;
  void *address = memory.words.get();
  // Moving the entry moves only the pointer to the words, so the address taken above stays the
  // instance's handle. The id must be new to the map: emplace would not replace an existing entry.
  state.instances.memory.emplace(id, std::move(memory));
  return address;
}

}  // namespace internal

using internal::State;
using internal::TheState;

void *NewInstance(ClassRef type) {
  if (type == nullptr) return nullptr;
  State &state = TheState();
  void *instance = nullptr;
  std::vector<const InstanceClass *> constructors;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    // Must come before the walk below, as a class's super link is filled in only once it is laid
    // out.
    internal::EndRegistration(state);
    HandleInfo info;
    info.kind = HandleKind::Object;
    info.className = type->name;
    instance = internal::AddHandle(state, std::move(info), type);
    for (const InstanceClass *c = type; c != nullptr; c = c->super) {
      if (c->constructor != nullptr) constructors.push_back(c);
    }
  }
  // Collected from the class outwards, run in reverse, so a base class's block is set up before a
  // subclass's constructor uses it. The lock is not held, as constructors may call back into the
  // host.
  for (auto c = constructors.rbegin(); c != constructors.rend(); ++c) {
    try {
      (*c)->constructor(instance);
    } catch (...) {
      NoteEscapedException();
      throw;
    }
    const std::lock_guard<std::mutex> hold(state.lock);
    // A constructor can also return normally and leave an exception pending for this thread; the
    // subclasses' constructors are then skipped, but the instance is still returned.
    if (state.pending.contains(std::this_thread::get_id())) break;
  }
  return instance;
}

// Only a live object gains a reference; other non-null values add a fault and change no count.
// Handle 4, a string, passed with the entry "REALLockObject" gives "REALLockObject of #4, a
// string".
void LockObject(void *object, const char *entry) {
  if (object == nullptr) return;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo *info = internal::Lookup(state, object);
  const std::string what = std::string(entry) + " of ";
  if (info == nullptr) {
    state.faults.push_back(what + "a value that is no handle");
  } else if (info->kind == HandleKind::String) {
    state.faults.push_back(what + "#" + std::to_string(info->id) + ", a string");
  } else if (info->references <= 0) {
    state.faults.push_back(what + "#" + std::to_string(info->id) + ", already released" +
                           internal::ReturnedByNote(state, info->id));
  } else {
    ++info->references;
  }
}

void UnlockObject(void *object, const char *entry) {
  if (object == nullptr) return;
  State &state = TheState();
  std::optional<internal::Teardown> teardown;
  std::optional<internal::DatabaseClose> closing;
  bool ended = false;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    internal::Release(state, object, HandleKind::Object, entry);
    const HandleInfo *info = internal::Lookup(state, object);
    // Looked up again after Release, which may have left another kind of handle or references
    // still remaining; only an object at zero goes on to its end.
    if (info != nullptr && info->kind == HandleKind::Object && info->references == 0) {
      teardown = internal::BeginTeardown(state, *info, object);
      closing = internal::TakeDatabaseClose(state, object);
      // Kept apart from teardown, which is empty when the handle has no instance memory or was
      // torn down before.
      ended = true;
    }
  }
  // The order matters: destructors run first, while the database and the objects in host
  // properties are still there for them, then the close, and the held objects are given back last.
  if (teardown) internal::RunTeardown(*teardown);
  if (closing) internal::RunDatabaseClose(*closing);
  if (ended) internal::GiveBackHeldObjects(object);
}

std::vector<DestroyedInstance> Destructions() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.instances.destroyed;
}

std::vector<DestroyedInstance> DestructionsSince(std::size_t first) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::vector<DestroyedInstance> &destroyed = state.instances.destroyed;
  // Also covers a reader that is up to date. With 5 destructions and first = 3, the entries at 3
  // and 4 are returned.
  if (first >= destroyed.size()) return {};
  return {destroyed.begin() + static_cast<std::ptrdiff_t>(first), destroyed.end()};
}

// Counts references, not holders: an object stored in two slots of one instance adds 2. Destroyed
// instances are left out, even though their memory still contains the old handles.
int StoredReferences(unsigned handleId) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  int count = 0;
  // The headless window is the host's own, held for its controls.
  if (const HandleInfo *window = internal::Lookup(state, state.controls.window.window)) {
    if (window->id == handleId) ++count;
  }
  // So are the window's references to the controls it placed.
  for (const void *control : state.controls.window.placed) {
    const HandleInfo *info = internal::Lookup(state, control);
    if (info != nullptr && info->id == handleId) ++count;
  }
  // And the host's own properties that hold an object.
  for (const auto &[id, memory] : state.instances.memory) {
    if (memory.destroyed) continue;
    for (const HandleInfo *held :
         internal::ObjectsHeldByProperties(state, *state.handles[id - 1])) {
      if (held->id == handleId) ++count;
    }
  }
  for (const auto &[id, memory] : state.instances.memory) {
    if (memory.destroyed) continue;
    const auto *base = reinterpret_cast<const unsigned char *>(memory.words.get());
    for (const InstanceClass *c = memory.type; c != nullptr; c = c->super) {
      for (const StoredHandleSlot &slot : c->handleSlots) {
        // A slot must lie wholly inside its class's block: with a dataSize of 24, param 16 is read
        // and param 20 is skipped.
        if (slot.param < 0 || slot.param + 8 > c->dataSize) continue;
        void *handle = nullptr;
        std::memcpy(&handle, base + c->offset + slot.param, sizeof handle);
        const HandleInfo *held = internal::Lookup(state, handle);
        if (held != nullptr && held->id == handleId) ++count;
      }
    }
  }
  return count;
}

}  // namespace zrk::host
