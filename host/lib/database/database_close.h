// The end of a Database or RowSet object the plug-in tied to its own
// pointer: when the last reference goes, after the lineage's destructors,
// the host calls the engine's closeDatabase (or the cursor's closeCursor)
// with that pointer, once; a null callback closes nothing.
#pragma once

#include <optional>

namespace zrk::host::internal {

struct State;

struct DatabaseClose {
  void (*close)(void *data) = nullptr;
  void *data = nullptr;
  const char *callback = "";  // as the call log names it
};

// With the state's lock held: unties the object, and what to call.
std::optional<DatabaseClose> TakeDatabaseClose(State &state, const void *object);
// Without the lock: the plug-in's code.
void RunDatabaseClose(const DatabaseClose &closing);

}  // namespace zrk::host::internal
