// The end of a Database or RowSet object the plug-in tied to its own
// pointer: when the last reference goes, after the lineage's destructors,
// the host calls the engine's closeDatabase (or the cursor's closeCursor)
// with that pointer, once; a null callback closes nothing.
//
// A Database or RowSet the host made for the plug-in (no instance of a
// class stands behind it) is closed so when the program ends, before any
// instance goes: its holders may keep it past their own destructors.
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

namespace zrk::host {

// As the program ends: the newest RowSet the host made that is still
// alive and tied, else the newest such Database, is closed through its
// callback (noted `> closeCursor(#2)`) and untied; false once none is left.
// RowSets go first, as a cursor needs its connection.
bool CloseLastHostDatabaseObject();

}  // namespace zrk::host
