// The database entries: the engine, cursor and table records a plug-in
// registers, and the objects behind them.  A Database object (an
// instance of the plug-in's subclass, or one the host makes) is tied to
// the plug-in's own dbDatabase and its engine; a RowSet to a dbCursor
// and its cursor record.  The host keeps both pointers and never reads
// through the plug-in's own.
#include <string>

#include "host/lib/database/database_records.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

void RegisterRecord(DatabaseRecordKind kind, void *record, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.keptRecords.push_back(record);
  if (record == nullptr) {
    state.faults.push_back(std::string(entry) + " of a null record");
    state.calls.push_back(std::string(entry) + "(null)");
    return;
  }
  DatabaseRecord decoded = DecodeDatabaseRecord(kind, record);
  state.calls.push_back(std::string(entry) + "(version " + std::to_string(decoded.version) + ")");
  state.database.records.push_back(std::move(decoded));
}

// A new host object of `className` tied to the plug-in's pointer; null
// for a null pointer, which ties nothing.
Handle NewLinked(const char *className, void *data, void *definition, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *object = nullptr;
  if (data != nullptr && definition == nullptr) {
    state.faults.push_back(std::string(entry) + " without its definition record");
  } else if (data != nullptr) {
    HandleInfo info;
    info.kind = HandleKind::Object;
    info.className = className;
    object = AddHandle(state, std::move(info));
    auto &links = std::string_view(className) == "Database" ? state.database.databases
                                                            : state.database.cursors;
    links[object] = {.data = data, .definition = definition, .hostMade = true};
  }
  state.calls.push_back(std::string(entry) + (data != nullptr ? "(data)" : "(null)") + " -> " +
                        Describe(state, object));
  return object;
}

// The plug-in's pointer behind the object, or null.
void *LinkedData(Handle object, bool database, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *data = nullptr;
  if (LiveObject(state, object, entry) != nullptr) {
    const auto &links = database ? state.database.databases : state.database.cursors;
    if (const auto found = links.find(object); found != links.end()) data = found->second.data;
  }
  state.calls.push_back(std::string(entry) + "(" + Describe(state, object) + ") -> " +
                        (data != nullptr ? "data" : "null"));
  return data;
}

// A connection property as a new string, the plug-in's reference; empty
// when never assigned.
Handle ConnectionText(Handle database, const char *property, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *text = nullptr;
  if (const HandleInfo *info = LiveObject(state, database, entry)) {
    HandleInfo made;
    made.kind = HandleKind::String;
    made.string = {.bytes = "", .encoding = encoding::kUTF8};
    const auto kept = info->properties.find(property);
    if (kept != info->properties.end()) {
      if (const StringValue *value = std::get_if<StringValue>(&kept->second)) made.string = *value;
    }
    text = AddHandle(state, std::move(made));
  }
  state.calls.push_back(std::string(entry) + "(" + Describe(state, database) + ") -> " +
                        Describe(state, text));
  return text;
}

}  // namespace

void PluginRegisterDBEngine(void *record) {
  RegisterRecord(DatabaseRecordKind::Engine, record, "PluginRegisterDBEngine");
}
void PluginRegisterDBCursor(void *record) {
  RegisterRecord(DatabaseRecordKind::Cursor, record, "PluginRegisterDBCursor");
}
void PluginRegisterDBTable(void *record) {
  RegisterRecord(DatabaseRecordKind::Table, record, "PluginRegisterDBTable");
}

// The connection dialog's description is the IDE's; a running program
// only keeps the record.
void RegisterDatabaseConnection(void *record) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.keptRecords.push_back(record);
  state.calls.push_back(std::string("RegisterDatabaseConnection") +
                        (record != nullptr ? "(record)" : "(null)"));
}

void REALConstructDBDatabase(Handle database, void *data, void *engine) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (LiveObject(state, database, "REALConstructDBDatabase") != nullptr) {
    if (engine == nullptr) {
      state.faults.push_back("REALConstructDBDatabase without an engine");
    } else {
      state.database.databases[database] = {.data = data, .definition = engine};
    }
  }
  state.calls.push_back("REALConstructDBDatabase(" + Describe(state, database) + ", " +
                        (data != nullptr ? "data" : "null") + ")");
}

void *REALGetDBFromREALdbDatabase(Handle database) {
  return LinkedData(database, true, "REALGetDBFromREALdbDatabase");
}

Handle REALdbDatabaseFromDBDatabase(void *data, void *engine) {
  return NewLinked("Database", data, engine, "REALdbDatabaseFromDBDatabase");
}

Handle REALdbCursorFromDBCursor(void *cursor, void *definition) {
  return NewLinked("RowSet", cursor, definition, "REALdbCursorFromDBCursor");
}

Handle NewRowSetFromDBCursor(void *cursor, void *definition) {
  return NewLinked("RowSet", cursor, definition, "NewRowSetFromDBCursor");
}

void *REALGetCursorFromREALdbCursor(Handle rowSet) {
  return LinkedData(rowSet, false, "REALGetCursorFromREALdbCursor");
}

Handle REALGetDBHost(Handle database) { return ConnectionText(database, "Host", "REALGetDBHost"); }
Handle REALGetDBUserName(Handle database) {
  return ConnectionText(database, "UserName", "REALGetDBUserName");
}
Handle REALGetDBPassword(Handle database) {
  return ConnectionText(database, "Password", "REALGetDBPassword");
}
Handle REALGetDBDatabaseName(Handle database) {
  return ConnectionText(database, "DatabaseName", "REALGetDBDatabaseName");
}

void REALSetDBIsConnected(Handle database, Boolean connected) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (HandleInfo *info = LiveObject(state, database, "REALSetDBIsConnected")) {
    info->properties["IsConnected"] = connected != 0;
  }
  state.calls.push_back("REALSetDBIsConnected(" + Describe(state, database) + ", " +
                        std::to_string(connected) + ")");
}

}  // namespace zrk::host::internal
