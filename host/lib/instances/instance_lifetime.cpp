// The life of an instance: its memory, its references, its constructors
// at creation and its destructors at the last release.
#include <algorithm>
#include <cstring>

#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_state.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace internal {

namespace {

// The header's first word, so that a dump of an instance shows whose it is.
constexpr std::uint64_t kHeaderMagic = 0x5453'4E49'4B52'5A00;  // "\0ZRKINST"

// What the host does once an instance's last reference went, gathered
// under the lock and carried out without it.
struct Teardown {
  void *object = nullptr;
  std::vector<const InstanceClass *> lineage;  // innermost first
};

std::optional<Teardown> BeginTeardown(State &state, const HandleInfo &info, void *object) {
  const auto found = state.instances.memory.find(info.id);
  if (found == state.instances.memory.end() || found->second.destroyed) return std::nullopt;
  found->second.destroyed = true;
  Teardown teardown{.object = object, .lineage = {}};
  DestroyedInstance destroyed{.handleId = info.id, .className = info.className, .destructors = {}};
  for (const InstanceClass *c = found->second.type; c != nullptr; c = c->super) {
    teardown.lineage.push_back(c);
    if (c->destructor != nullptr) destroyed.destructors.push_back(c->name);
  }
  // In the order destruction begins: a holder before what it holds.
  state.instances.destroyed.push_back(std::move(destroyed));
  return teardown;
}

struct HeldHandle {
  void *handle = nullptr;
  bool isString = false;
  std::string property;
};

void RunTeardown(const Teardown &teardown) {
  for (const InstanceClass *c : teardown.lineage) {
    if (c->destructor == nullptr) continue;
    try {
      c->destructor(teardown.object);
    } catch (...) {
      NoteEscapedException();
      throw;
    }
  }
  std::vector<HeldHandle> held;
  State &state = TheState();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    for (const InstanceClass *c : teardown.lineage) {
      for (const StoredHandleSlot &slot : c->handleSlots) {
        if (slot.param < 0 || slot.param + 8 > c->dataSize) continue;
        void *handle = nullptr;
        std::memcpy(&handle, static_cast<unsigned char *>(teardown.object) + c->offset + slot.param,
                    sizeof handle);
        if (handle != nullptr) held.push_back({handle, slot.isString, c->name});
      }
    }
  }
  for (const HeldHandle &h : held) {
    const std::string entry = "the release of a property of " + h.property + " at its destruction";
    if (h.isString) {
      const std::lock_guard<std::mutex> hold(state.lock);
      Release(state, h.handle, HandleKind::String, entry.c_str());
    } else {
      UnlockObject(h.handle, entry.c_str());
    }
  }
}

}  // namespace

void *NewInstanceMemory(State &state, const InstanceClass *type, unsigned id) {
  InstanceMemory memory;
  memory.type = type;
  memory.size = static_cast<std::size_t>(std::max<std::int64_t>(type->instanceSize, 16));
  const std::size_t words = (memory.size + 7) / 8;
  memory.words = std::make_unique<std::uint64_t[]>(words);  // zero-filled
  memory.words[0] = kHeaderMagic;
  memory.words[1] = id;
  void *address = memory.words.get();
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
    internal::EndRegistration(state);
    HandleInfo info;
    info.kind = HandleKind::Object;
    info.className = type->name;
    instance = internal::AddHandle(state, std::move(info), type);
    for (const InstanceClass *c = type; c != nullptr; c = c->super) {
      if (c->constructor != nullptr) constructors.push_back(c);
    }
  }
  for (auto c = constructors.rbegin(); c != constructors.rend(); ++c) {
    try {
      (*c)->constructor(instance);
    } catch (...) {
      NoteEscapedException();
      throw;
    }
    const std::lock_guard<std::mutex> hold(state.lock);
    if (state.pending) break;
  }
  return instance;
}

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
    state.faults.push_back(what + "#" + std::to_string(info->id) + ", already released");
  } else {
    ++info->references;
  }
}

void UnlockObject(void *object, const char *entry) {
  if (object == nullptr) return;
  State &state = TheState();
  std::optional<internal::Teardown> teardown;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    internal::Release(state, object, HandleKind::Object, entry);
    const HandleInfo *info = internal::Lookup(state, object);
    if (info != nullptr && info->kind == HandleKind::Object && info->references == 0) {
      teardown = internal::BeginTeardown(state, *info, object);
    }
  }
  if (teardown) internal::RunTeardown(*teardown);
}

bool DestroyNewestLiveInstance() {
  State &state = TheState();
  std::optional<internal::Teardown> teardown;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    internal::InstanceState &instances = state.instances;
    std::size_t i = state.handles.size();
    while (i > 0 && !teardown) {
      if (i == instances.deadTo && instances.deadFrom < instances.deadTo) {
        i = instances.deadFrom;
        continue;
      }
      HandleInfo &info = *state.handles[--i];
      if (info.kind != HandleKind::Object || info.references <= 0) continue;
      const auto memory = instances.memory.find(info.id);
      if (memory == instances.memory.end()) continue;
      info.references = 0;
      teardown = internal::BeginTeardown(state, info, memory->second.words.get());
    }
    // Every handle from i on is dead now, the one just destroyed too.
    instances.deadFrom = i;
    instances.deadTo = state.handles.size();
  }
  if (!teardown) return false;
  internal::RunTeardown(*teardown);
  return true;
}

void DestroyLiveInstances() {
  while (DestroyNewestLiveInstance()) {
  }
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
  if (first >= destroyed.size()) return {};
  return {destroyed.begin() + static_cast<std::ptrdiff_t>(first), destroyed.end()};
}

int StoredReferences(unsigned handleId) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  int count = 0;
  for (const auto &[id, memory] : state.instances.memory) {
    if (memory.destroyed) continue;
    const auto *base = reinterpret_cast<const unsigned char *>(memory.words.get());
    for (const InstanceClass *c = memory.type; c != nullptr; c = c->super) {
      for (const StoredHandleSlot &slot : c->handleSlots) {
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
