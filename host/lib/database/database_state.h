// Inside the emulator: what the host keeps of a database plug-in, behind
// the state's lock: the records received, and which engine or cursor
// type stands behind each Database and RowSet object.
#pragma once

#include <unordered_map>
#include <vector>

#include "host/lib/database/database_records.h"

namespace zrk::host::internal {

// The plug-in's own pointer (its dbDatabase or dbCursor) and the record
// whose callbacks the host calls with it.
struct DatabaseLink {
  void *data = nullptr;
  const void *definition = nullptr;
  bool hostMade = false;  // an object the host made around them, of no plug-in's class
};

struct DatabaseState {
  std::vector<DatabaseRecord> records;
  std::unordered_map<const void *, DatabaseLink> databases;  // by the object's handle
  std::unordered_map<const void *, DatabaseLink> cursors;    // by the RowSet's handle
};

}  // namespace zrk::host::internal
