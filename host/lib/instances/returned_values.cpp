#include "host/lib/instances/returned_values.h"

#include <string>

#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_layer_state.h"

namespace zrk::host {

using internal::State;
using internal::TheState;

namespace {

// The live instance that keeps the handle in its data; 0 for none.
unsigned Holder(State &state, const void *handle, const ResultSource &source) {
  if (!source.madeInCall) return internal::HolderOf(state, handle);
  const HandleInfo *target = internal::Lookup(state, source.target);
  const internal::InstanceMemory *memory =
      target != nullptr ? internal::LiveInstance(state, target->id) : nullptr;
  if (memory == nullptr || target->references <= 0) return 0;
  const HandleInfo *value = internal::Lookup(state, handle);
  for (const HandleInfo *held : internal::HandlesHeldBy(state, *memory)) {
    if (held == value && held != target) return target->id;
  }
  return 0;
}

}  // namespace

void GiveBackResult(void *handle, const ResultSource &source) {
  const std::string member(source.member);
  if (handle == nullptr) return;
  State &state = TheState();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    const HandleInfo *info = internal::Lookup(state, handle);
    if (info == nullptr) return;
    const std::string id = "#" + std::to_string(info->id);
    if (info->references <= 0) {
      const std::string note = internal::ReturnedByNote(state, info->id);
      state.faults.push_back(
          member + " returned " + id + ", already released" +
          (note.empty() ? ": a result must carry a reference of its own" : note));
      return;
    }
    state.instances.returnedBy[info->id] = member;
    if (info->references == 1) {
      std::string holder;
      if (source.programHolds) {
        holder = "the program";
      } else if (const unsigned h = Holder(state, handle, source); h != 0) {
        holder = "#" + std::to_string(h) + " " + state.handles[h - 1]->className;
      }
      if (!holder.empty()) {
        state.faults.push_back(member + " returned " + id +
                               " without the reference it owes: the host's release of the "
                               "result freed it while " +
                               holder + " still holds it");
      }
    }
    if (info->kind != HandleKind::Object) {
      internal::Release(state, handle, info->kind, "the release of a result");
      return;
    }
  }
  UnlockObject(handle, "the release of a result");
}

namespace internal {

std::string ReturnedByNote(State &state, unsigned id) {
  const auto found = state.instances.returnedBy.find(id);
  if (found == state.instances.returnedBy.end()) return {};
  return "; the host gave back the reference of " + found->second + "'s result";
}

}  // namespace internal

}  // namespace zrk::host
