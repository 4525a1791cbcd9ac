// The 64-bit layouts of the database records: a 32-bit version, four
// bytes (an engine's forSystemUse and flags; a cursor's or table's
// 32-bit forSystemUse), then one pointer per callback, any of them null.
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

namespace zrk::host::internal {

inline constexpr std::size_t kDatabaseCallbacksAt = 8;

// One name per pointer slot, in the record's order.
inline constexpr const char *kEngineCallbacks[] = {
    "closeDatabase",
    "getTableSchemaCursor",
    "getFieldSchemaCursor",
    "directSQLSelect",
    "directSQLExecute",
    "createTable",
    "addTableRecord",
    "getTableCursor",
    "updateFields",
    "addTableColumn",
    "getDatabaseIndexes",
    "getLastErrorCode",
    "getLastErrorString",
    "commit",
    "rollback",
    "getProperty",
    "getSupportedTypes",
};
inline constexpr std::size_t kEngineUnusedSlots = 9;

inline constexpr const char *kCursorCallbacks[] = {
    "closeCursor",       "cursorColumnCount",  "cursorColumnName", "cursorRowCount",
    "cursorColumnValue", "cursorReleaseValue", "cursorNextRow",    "cursorDelete",
    "cursorDeleteAll",   "cursorFieldKey",     "cursorUpdate",     "cursorEdit",
    "cursorPrevRow",     "cursorFirstRow",     "cursorLastRow",    "cursorColumnType",
};
inline constexpr std::size_t kCursorUnusedSlots = 3;

inline constexpr const char *kTableCallbacks[] = {"closeTable", "tableCursor"};
inline constexpr std::size_t kTableUnusedSlots = 0;

// Slot indices the host calls through.
inline constexpr std::size_t kEngineCloseDatabase = 0;
inline constexpr std::size_t kEngineDirectSQLSelect = 3;
inline constexpr std::size_t kEngineDirectSQLExecute = 4;
inline constexpr std::size_t kEngineGetLastErrorCode = 11;
inline constexpr std::size_t kEngineGetLastErrorString = 12;
inline constexpr std::size_t kEngineCommit = 13;
inline constexpr std::size_t kEngineRollback = 14;
inline constexpr std::size_t kCursorCloseCursor = 0;
static_assert(std::string_view(kEngineCallbacks[kEngineCloseDatabase]) == "closeDatabase");
static_assert(std::string_view(kEngineCallbacks[kEngineDirectSQLSelect]) == "directSQLSelect");
static_assert(std::string_view(kEngineCallbacks[kEngineDirectSQLExecute]) == "directSQLExecute");
static_assert(std::string_view(kEngineCallbacks[kEngineGetLastErrorCode]) == "getLastErrorCode");
static_assert(std::string_view(kEngineCallbacks[kEngineGetLastErrorString]) ==
              "getLastErrorString");
static_assert(std::string_view(kEngineCallbacks[kEngineCommit]) == "commit");
static_assert(std::string_view(kEngineCallbacks[kEngineRollback]) == "rollback");
static_assert(std::string_view(kCursorCallbacks[kCursorCloseCursor]) == "closeCursor");

// Whole sizes: a host reads no further.
inline constexpr std::size_t kEngineRecordSize =
    kDatabaseCallbacksAt + (std::size(kEngineCallbacks) + kEngineUnusedSlots) * sizeof(void *);
inline constexpr std::size_t kCursorRecordSize =
    kDatabaseCallbacksAt + (std::size(kCursorCallbacks) + kCursorUnusedSlots) * sizeof(void *);
static_assert(sizeof(void *) != 8 || kEngineRecordSize == 216);
static_assert(sizeof(void *) != 8 || kCursorRecordSize == 160);

// The callback in that slot, of the shape the host calls it with.
template <typename F>
F CallbackAt(const void *record, std::size_t slot) {
  F callback = nullptr;
  std::memcpy(
      &callback,
      static_cast<const unsigned char *>(record) + kDatabaseCallbacksAt + slot * sizeof(void *),
      sizeof callback);
  return callback;
}

}  // namespace zrk::host::internal
