// The records a database plug-in hands over: its engine (what the host
// calls for a Database of that kind), its cursor type (what a RowSet
// calls) and its table type, each a version word and a list of
// callbacks, any of which may be null.  What the host read of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::host {

enum class DatabaseRecordKind { Engine, Cursor, Table };
const char *DatabaseRecordKindName(DatabaseRecordKind kind);  // "engine", "cursor", "table"

// The version a plug-in built with the SDK's defaults writes.
inline constexpr std::int32_t kCurrentDatabaseRecordVersion = 2;

struct DatabaseRecord {
  DatabaseRecordKind kind = DatabaseRecordKind::Engine;
  const void *record = nullptr;
  std::int32_t version = 0;
  std::uint8_t flags1 = 0;  // an engine's capabilities; 0 for the others
  // The callbacks set, in the record's order; the unused slots at the end
  // are listed as "unusedN" when a plug-in sets them.
  std::vector<std::string> callbacks;
  std::vector<std::string> nullCallbacks;  // the named ones left null
};

// Reads a record of that kind; the pointer must not be null.
DatabaseRecord DecodeDatabaseRecord(DatabaseRecordKind kind, const void *record);

// The records received since the last Reset, in order.
std::vector<DatabaseRecord> DatabaseRecords();

}  // namespace zrk::host
