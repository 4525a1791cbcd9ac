#include "host/lib/database/database_close.h"

#include <string>
#include <unordered_map>

#include "host/lib/database/database_layout.h"
#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

std::optional<DatabaseClose> TakeDatabaseClose(State &state, const void *object) {
  const auto take = [&](auto &links, std::size_t slot,
                        const char *name) -> std::optional<DatabaseClose> {
    const auto found = links.find(object);
    if (found == links.end()) return std::nullopt;
    const DatabaseLink link = found->second;
    links.erase(found);
    const auto close = CallbackAt<void (*)(void *)>(link.definition, slot);
    if (close == nullptr) return std::nullopt;
    state.calls.push_back(std::string(name) + " of " + Describe(state, object));
    return DatabaseClose{.close = close, .data = link.data, .callback = name};
  };
  if (auto closing = take(state.database.databases, kEngineCloseDatabase, "closeDatabase")) {
    return closing;
  }
  return take(state.database.cursors, kCursorCloseCursor, "closeCursor");
}

void RunDatabaseClose(const DatabaseClose &closing) { closing.close(closing.data); }

namespace {

// With the lock held: the newest of the links' objects that the host
// made and that is still alive, or null.
const void *NewestHostMade(State &state,
                           const std::unordered_map<const void *, DatabaseLink> &links) {
  const void *newest = nullptr;
  unsigned newestId = 0;
  for (const auto &[object, link] : links) {
    if (!link.hostMade) continue;  // a plug-in's subclass closes as its instance goes
    const HandleInfo *info = Lookup(state, object);
    if (info == nullptr || info->references <= 0 || info->id < newestId) continue;
    newest = object;
    newestId = info->id;
  }
  return newest;
}

}  // namespace

}  // namespace zrk::host::internal

namespace zrk::host {

bool CloseLastHostDatabaseObject() {
  internal::State &state = internal::TheState();
  std::optional<internal::DatabaseClose> closing;
  std::string object;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    while (!closing) {
      const void *next = internal::NewestHostMade(state, state.database.cursors);
      if (next == nullptr) next = internal::NewestHostMade(state, state.database.databases);
      if (next == nullptr) return false;
      // A null callback unties the object and closes nothing.
      closing = internal::TakeDatabaseClose(state, next);
      object = internal::Describe(state, next);
    }
  }
  internal::RunDatabaseClose(*closing);
  const std::lock_guard<std::mutex> hold(state.lock);
  state.notes.push_back({.mark = '>', .text = std::string(closing->callback) + "(" + object + ")"});
  return true;
}

}  // namespace zrk::host
