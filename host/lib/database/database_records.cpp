// Reading a database record: its version, an engine's flags, and which
// callbacks it sets.
#include "host/lib/database/database_records.h"

#include <cstring>
#include <iterator>
#include <span>

#include "host/lib/database/database_layout.h"
#include "host/lib/emulator_state.h"

namespace zrk::host {

namespace {

struct Layout {
  std::span<const char *const> named;
  std::size_t unused;
};

Layout LayoutOf(DatabaseRecordKind kind) {
  switch (kind) {
    case DatabaseRecordKind::Engine:
      return {internal::kEngineCallbacks, internal::kEngineUnusedSlots};
    case DatabaseRecordKind::Cursor:
      return {internal::kCursorCallbacks, internal::kCursorUnusedSlots};
    case DatabaseRecordKind::Table:
      return {internal::kTableCallbacks, internal::kTableUnusedSlots};
  }
  return {};
}

const void *SlotAt(const void *record, std::size_t index) {
  const void *slot = nullptr;
  std::memcpy(&slot,
              static_cast<const unsigned char *>(record) + internal::kDatabaseCallbacksAt +
                  index * sizeof(void *),
              sizeof slot);
  return slot;
}

}  // namespace

const char *DatabaseRecordKindName(DatabaseRecordKind kind) {
  switch (kind) {
    case DatabaseRecordKind::Engine:
      return "engine";
    case DatabaseRecordKind::Cursor:
      return "cursor";
    case DatabaseRecordKind::Table:
      return "table";
  }
  return "?";
}

DatabaseRecord DecodeDatabaseRecord(DatabaseRecordKind kind, const void *record) {
  DatabaseRecord out{.kind = kind, .record = record};
  const auto *bytes = static_cast<const unsigned char *>(record);
  std::memcpy(&out.version, bytes, sizeof out.version);
  if (kind == DatabaseRecordKind::Engine) out.flags1 = bytes[5];
  const Layout layout = LayoutOf(kind);
  for (std::size_t i = 0; i < layout.named.size(); ++i) {
    (SlotAt(record, i) != nullptr ? out.callbacks : out.nullCallbacks)
        .emplace_back(layout.named[i]);
  }
  for (std::size_t i = 0; i < layout.unused; ++i) {
    if (SlotAt(record, layout.named.size() + i) != nullptr) {
      out.callbacks.push_back("unused" + std::to_string(i + 1));
    }
  }
  return out;
}

std::vector<DatabaseRecord> DatabaseRecords() {
  internal::State &state = internal::TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.database.records;
}

}  // namespace zrk::host
