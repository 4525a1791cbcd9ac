// The end of a program: its instances released from the outside in.
//
// An instance that another live instance's data (or a host property of
// it: a Database's DatabaseFile) holds is destroyed only once its holders
// are gone, so that no destructor meets a held instance
// already destroyed; among those held by none, the newest goes first.
// What is left once none is free holds one another: a cycle, which the
// host frees nothing of.
//
// The holds are found once, by a look at every live instance's data, and
// then kept up as instances go; only an instance made meanwhile (by a
// destructor) has them found again.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <queue>

#include "host/lib/database/database_close.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_layer_state.h"

namespace zrk::host {

namespace internal {

struct ProgramEnd {
  std::size_t instancesSeen = 0;              // instances made when the holds were found
  std::size_t destroyedSeen = 0;              // destructions whose holds are gone
  std::unordered_map<unsigned, int> holders;  // by id: live instances holding it
  std::unordered_map<unsigned, std::vector<unsigned>> holds;  // by id: the instances it holds
  std::priority_queue<unsigned> free;                         // held by none, the newest on top
};

namespace {

// Whether a standard-accessor property of the instance holds its own
// handle: a reference the host took.  (A plug-in may keep its own handle
// in its data without one.)
bool StoresItself(const InstanceMemory &memory) {
  const auto *base = reinterpret_cast<const unsigned char *>(memory.words.get());
  for (const InstanceClass *c = memory.type; c != nullptr; c = c->super) {
    for (const StoredHandleSlot &slot : c->handleSlots) {
      if (slot.isString || slot.param < 0 || slot.param + 8 > c->dataSize) continue;
      const void *word = nullptr;
      std::memcpy(&word, base + c->offset + slot.param, sizeof word);
      if (word == base) return true;
    }
  }
  return false;
}

// The live instances that each live instance's data holds, by id.
std::unordered_map<unsigned, std::vector<unsigned>> FindHolds(State &state) {
  std::unordered_map<unsigned, std::vector<unsigned>> holds;
  for (const auto &[id, memory] : state.instances.memory) {
    if (memory.destroyed || state.handles[id - 1]->references <= 0) continue;
    std::vector<unsigned> &held = holds[id];
    for (const HandleInfo *info : HandlesHeldBy(state, memory)) {
      if (info->id != id && LiveInstance(state, info->id) != nullptr) held.push_back(info->id);
    }
    for (const HandleInfo *info : ObjectsHeldByProperties(state, *state.handles[id - 1])) {
      if (LiveInstance(state, info->id) != nullptr) held.push_back(info->id);
    }
    if (StoresItself(memory)) held.push_back(id);
  }
  return holds;
}

std::shared_ptr<ProgramEnd> BeginEnd(State &state) {
  auto end = std::make_shared<ProgramEnd>();
  end->instancesSeen = state.instances.memory.size();
  end->destroyedSeen = state.instances.destroyed.size();
  end->holds = FindHolds(state);
  for (const auto &[id, held] : end->holds) {
    end->holders.try_emplace(id, 0);
    for (const unsigned h : held) ++end->holders[h];
  }
  for (const auto &[id, count] : end->holders) {
    if (count == 0) end->free.push(id);
  }
  return end;
}

// What the instances destroyed since the last look held is free of them.
void LetGoOfDestroyed(State &state, ProgramEnd &end) {
  const std::vector<DestroyedInstance> &destroyed = state.instances.destroyed;
  for (; end.destroyedSeen < destroyed.size(); ++end.destroyedSeen) {
    const auto found = end.holds.find(destroyed[end.destroyedSeen].handleId);
    if (found == end.holds.end()) continue;
    for (const unsigned h : found->second) {
      if (--end.holders[h] == 0) end.free.push(h);
    }
    end.holds.erase(found);
  }
}

unsigned Root(std::vector<unsigned> &parent, unsigned i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

}  // namespace internal

using internal::State;
using internal::TheState;

bool DestroyOutermostLiveInstance() {
  State &state = TheState();
  std::optional<internal::Teardown> teardown;
  std::optional<internal::DatabaseClose> closing;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    std::shared_ptr<internal::ProgramEnd> &end = state.instances.ending;
    if (!end || end->instancesSeen != state.instances.memory.size()) {
      end = internal::BeginEnd(state);
    } else {
      internal::LetGoOfDestroyed(state, *end);
    }
    while (!teardown && !end->free.empty()) {
      const unsigned id = end->free.top();
      end->free.pop();
      internal::InstanceMemory *memory = internal::LiveInstance(state, id);
      HandleInfo &info = *state.handles[id - 1];
      if (memory == nullptr || info.references <= 0 || end->holders[id] != 0) continue;
      info.references = 0;
      teardown = internal::BeginTeardown(state, info, memory->words.get());
      if (teardown) closing = internal::TakeDatabaseClose(state, teardown->object);
    }
    if (!teardown) end.reset();
  }
  if (!teardown) return false;
  internal::RunTeardown(*teardown);
  if (closing) internal::RunDatabaseClose(*closing);
  internal::GiveBackHeldObjects(teardown->object);
  return true;
}

void DestroyLiveInstances() {
  while (DestroyOutermostLiveInstance()) {
  }
}

std::vector<std::vector<unsigned>> LeakedInstances() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::unordered_map<unsigned, std::vector<unsigned>> holds = internal::FindHolds(state);
  if (holds.empty()) return {};
  // Those that hold one another, directly or not, make one group.
  std::vector<unsigned> ids;
  ids.reserve(holds.size());
  for (const auto &[id, held] : holds) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  std::unordered_map<unsigned, unsigned> index;
  for (unsigned i = 0; i < ids.size(); ++i) index[ids[i]] = i;
  std::vector<unsigned> parent(ids.size());
  std::iota(parent.begin(), parent.end(), 0U);
  for (const auto &[id, held] : holds) {
    for (const unsigned h : held)
      parent[internal::Root(parent, index[id])] = internal::Root(parent, index[h]);
  }
  std::vector<std::vector<unsigned>> groups;
  std::unordered_map<unsigned, std::size_t> groupOf;  // by root
  for (unsigned i = 0; i < ids.size(); ++i) {
    const auto [at, added] = groupOf.try_emplace(internal::Root(parent, i), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(ids[i]);
  }
  return groups;
}

}  // namespace zrk::host
