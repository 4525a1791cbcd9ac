#include "host/lib/entries/neutral_entries.h"

#include <algorithm>
#include <string>

#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

void NoteNotEmulated(NeutralId id) {
  const char *name = kNeutralEntryNames[static_cast<std::size_t>(id)];
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  auto &named = state.notEmulated;
  if (std::find(named.begin(), named.end(), name) != named.end()) return;
  named.push_back(name);
  state.notes.push_back({.mark = '?', .text = std::string("not emulated: ") + name});
}

unsigned char *EmptyPascalString() {
  // The host's own, never written by the host: calls on several threads
  // share it without a race.
  static unsigned char empty[1] = {0};
  return empty;
}

}  // namespace zrk::host::internal
