#include "host/lib/instances/returned_values.h"

#include <string>

#include "host/lib/emulator_state.h"
#include "host/lib/instances/instance_layer_state.h"

namespace zrk::host {

using internal::State;
using internal::TheState;

void GiveBackResult(void *handle, std::string_view member, bool programHolds) {
  if (handle == nullptr) return;
  State &state = TheState();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    const HandleInfo *info = internal::Lookup(state, handle);
    if (info == nullptr) return;
    const std::string id = "#" + std::to_string(info->id);
    if (info->references <= 0) {
      state.faults.push_back(std::string(member) + " returned " + id +
                             ", already released: a result must carry a reference of its own");
      return;
    }
    state.instances.returnedBy[info->id] = member;
    if (info->references == 1) {
      std::string holder;
      if (programHolds) {
        holder = "the program";
      } else if (const unsigned h = internal::HolderOf(state, handle); h != 0) {
        holder = "#" + std::to_string(h) + " " + state.handles[h - 1]->className;
      }
      if (!holder.empty()) {
        state.faults.push_back(std::string(member) + " returned " + id +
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
