// A test plug-in written as a database plug-in's author writes one: an
// engine that reaches no server, a cursor type and a table type, and a
// Database subclass tied to the engine when it is made.
//
//   Var db As New ZRKDatabase
//   db.Host = "db.invalid"
//   If Not db.Connect Then Print db.ErrorCode, db.ErrorMessage  ' 2003, cannot reach db.invalid
//   Var p As PreparedSQLStatement = db.Prepare("SELECT 1")      ' Nil: not connected
//   Var rs As RowSet = db.EmptyRowSet                           ' a cursor with no rows
//   db.DatabaseFile = f: Print db.FileName                      ' f's Name, read by name
//
// Its own declarations of the records, with types of its own.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/export.h"

// The host's debug channel, as a plug-in writes to it.
extern "C" void OutputDebugStringA(const char *text);

namespace {

using Function = void (*)();
using Handle = void *;
using Resolver = void *(*)(const char *name);

Resolver resolver = nullptr;

template <typename Shape>
Shape Entry(const char *name) {
  return reinterpret_cast<Shape>(resolver(name));
}

template <typename F>
Function AsFunction(F *f) {
  return reinterpret_cast<Function>(f);
}

// ---- the plug-in's own connection and cursor ----

struct dbDatabase {
  long errorCode;
  std::string errorText;
  bool connected;
};

struct dbCursor {
  int row;  // -1 before the first
};

// ---- the records, as the host lays them out ----

struct EngineDefinition {
  std::int32_t version;
  std::uint8_t forSystemUse, flags1, flags2, flags3;
  void (*closeDatabase)(dbDatabase *);
  Handle (*getTableSchemaCursor)(dbDatabase *);
  Handle (*getFieldSchemaCursor)(dbDatabase *, Handle);
  Handle (*directSQLSelect)(dbDatabase *, Handle);
  void (*directSQLExecute)(dbDatabase *, Handle);
  Function createTable, addTableRecord, getTableCursor, updateFields, addTableColumn;
  Handle (*getDatabaseIndexes)(dbDatabase *, Handle);
  long (*getLastErrorCode)(dbDatabase *);
  Handle (*getLastErrorString)(dbDatabase *);
  void (*commit)(dbDatabase *);
  void (*rollback)(dbDatabase *);
  Handle (*getProperty)(dbDatabase *, Handle);
  Function getSupportedTypes;
  Function unused[9];
};
static_assert(sizeof(EngineDefinition) == 216);

struct CursorDefinition {
  std::int32_t version;
  std::int32_t forSystemUse;
  void (*closeCursor)(dbCursor *);
  int (*cursorColumnCount)(dbCursor *);
  Handle (*cursorColumnName)(dbCursor *, int);
  int (*cursorRowCount)(dbCursor *);
  Function cursorColumnValue, cursorReleaseValue;
  unsigned char (*cursorNextRow)(dbCursor *);
  Function cursorDelete, cursorDeleteAll, cursorFieldKey, cursorUpdate, cursorEdit;
  Function cursorPrevRow, cursorFirstRow, cursorLastRow, cursorColumnType;
  void *dummy[3];
};
static_assert(sizeof(CursorDefinition) == 160);

struct TableDefinition {
  std::int32_t version;
  std::int32_t forSystemUse;
  Function closeTable, tableCursor;
};

constexpr std::int32_t kDatabaseVersion = 2;
constexpr long kCannotReach = 2003;

Handle Text(const std::string &text) {
  const auto build = Entry<Handle (*)(const char *, std::int32_t)>("REALBuildString");
  return build(text.data(), static_cast<std::int32_t>(text.size()));
}

std::string Bytes(Handle string) {
  const auto bytes = Entry<const char *(*)(Handle)>("StringGetCString");
  return string != nullptr ? bytes(string) : "";
}

// ---- the engine ----

void CloseDatabase(dbDatabase *db) {
  OutputDebugStringA(("db: closeDatabase, last error " + std::to_string(db->errorCode)).c_str());
  delete db;
}
long LastErrorCode(dbDatabase *db) { return db->errorCode; }
Handle LastErrorString(dbDatabase *db) { return Text(db->errorText); }

// Connected to nothing, a select finds nothing and says why.
Handle SelectNothing(dbDatabase *db, Handle) {
  db->errorCode = kCannotReach;
  db->errorText = "not connected";
  return nullptr;
}

// directSQLExecute and the table callbacks are left null: the host's to
// handle.
EngineDefinition engine = {
    .version = kDatabaseVersion,
    .forSystemUse = 0,
    .flags1 = 1,
    .flags2 = 0,
    .flags3 = 0,
    .closeDatabase = CloseDatabase,
    .getTableSchemaCursor = nullptr,
    .getFieldSchemaCursor = nullptr,
    .directSQLSelect = SelectNothing,
    .directSQLExecute = nullptr,
    .createTable = nullptr,
    .addTableRecord = nullptr,
    .getTableCursor = nullptr,
    .updateFields = nullptr,
    .addTableColumn = nullptr,
    .getDatabaseIndexes = nullptr,
    .getLastErrorCode = LastErrorCode,
    .getLastErrorString = LastErrorString,
    .commit = nullptr,
    .rollback = nullptr,
    .getProperty = nullptr,
    .getSupportedTypes = nullptr,
    .unused = {},
};

// ---- the cursor type: one column, no rows ----

void CloseCursor(dbCursor *c) {
  OutputDebugStringA(("db: closeCursor at row " + std::to_string(c->row)).c_str());
  delete c;
}
int ColumnCount(dbCursor *) { return 1; }
Handle ColumnName(dbCursor *, int) { return Text("id"); }
int RowCount(dbCursor *) { return 0; }
unsigned char NextRow(dbCursor *c) {
  ++c->row;
  return 0;
}

CursorDefinition cursorType = {
    .version = kDatabaseVersion,
    .forSystemUse = 0,
    .closeCursor = CloseCursor,
    .cursorColumnCount = ColumnCount,
    .cursorColumnName = ColumnName,
    .cursorRowCount = RowCount,
    .cursorColumnValue = nullptr,
    .cursorReleaseValue = nullptr,
    .cursorNextRow = NextRow,
    .cursorDelete = nullptr,
    .cursorDeleteAll = nullptr,
    .cursorFieldKey = nullptr,
    .cursorUpdate = nullptr,
    .cursorEdit = nullptr,
    .cursorPrevRow = nullptr,
    .cursorFirstRow = nullptr,
    .cursorLastRow = nullptr,
    .cursorColumnType = nullptr,
    .dummy = {},
};

TableDefinition tableType = {
    .version = kDatabaseVersion, .forSystemUse = 0, .closeTable = nullptr, .tableCursor = nullptr};

// ---- the Database subclass ----

dbDatabase *Of(Handle instance) {
  return Entry<dbDatabase *(*)(Handle)>("REALGetDBFromREALdbDatabase")(instance);
}

// Each new object gets its own connection; the host closes it through the
// engine when the object ends.
void Construct(Handle instance) {
  const auto tie =
      Entry<void (*)(Handle, dbDatabase *, EngineDefinition *)>("REALConstructDBDatabase");
  tie(instance, new dbDatabase{.errorCode = 0, .errorText = "", .connected = false}, &engine);
}

unsigned char Connect(Handle instance) {
  dbDatabase *db = Of(instance);
  if (db == nullptr) return 0;
  const Handle host = Entry<Handle (*)(Handle)>("REALGetDBHost")(instance);
  db->errorCode = kCannotReach;
  db->errorText =
      "cannot reach " + (host != nullptr && !Bytes(host).empty() ? Bytes(host) : "a host");
  if (host != nullptr) Entry<void (*)(Handle)>("REALUnlockString")(host);
  Entry<void (*)(Handle, unsigned char)>("REALSetDBIsConnected")(instance, 0);
  return 0;
}

Handle Prepare(Handle instance, Handle) {
  const dbDatabase *db = Of(instance);
  if (db == nullptr || !db->connected) return nullptr;
  return nullptr;  // never connected: nothing to prepare on
}

Handle EmptyRowSet(Handle) {
  const auto wrap = Entry<Handle (*)(dbCursor *, CursorDefinition *)>("NewRowSetFromDBCursor");
  return wrap(new dbCursor{.row = -1}, &cursorType);
}

unsigned char OwnsRowSet(Handle, Handle rows) {
  const auto cursor = Entry<dbCursor *(*)(Handle)>("REALGetCursorFromREALdbCursor");
  return rows != nullptr && cursor(rows) != nullptr ? 1 : 0;
}

// A Database the host makes around a connection of the plug-in's.
Handle Detached() {
  const auto wrap =
      Entry<Handle (*)(dbDatabase *, EngineDefinition *)>("REALdbDatabaseFromDBDatabase");
  return wrap(new dbDatabase{.errorCode = 1, .errorText = "detached", .connected = false}, &engine);
}

// The file the host's DatabaseFile holds, read by name as a plug-in
// that opens a file database reads it: "Nil", or the FolderItem's Name.
Handle FileName(Handle instance) {
  const auto object = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueObject");
  const auto text = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject");
  Handle file = nullptr;
  if (object(instance, "DatabaseFile", &file) == 0) return Text("no DatabaseFile");
  if (file == nullptr) return Text("Nil");
  Handle name = nullptr;
  const std::string answer = text(file, "Name", &name) != 0 ? Bytes(name) : "no Name";
  if (name != nullptr) Entry<void (*)(Handle)>("REALUnlockString")(name);
  unlock(file);
  return Text(answer);
}

// Assigns DatabaseFile by name; the host's answer.
unsigned char UseFile(Handle instance, Handle file) {
  const auto assign =
      Entry<unsigned char (*)(Handle, const char *, Handle)>("REALSetPropValueObject");
  return assign(instance, "DatabaseFile", file);
}

struct Method {
  Function function;
  Function setterFunction;
  const char *declaration;
  std::uint32_t flags;
  std::uint32_t reserved;
  std::uint64_t attributeCount;
  void *attributes;
};

Method MethodRow(Function function, const char *declaration) {
  return {.function = function,
          .setterFunction = nullptr,
          .declaration = declaration,
          .flags = 0,
          .reserved = 0,
          .attributeCount = 0,
          .attributes = nullptr};
}

// clang-format off
Method methods[] = {
    MethodRow(AsFunction(Connect),     "Connect() As Boolean"),
    MethodRow(AsFunction(Prepare),     "Prepare(statement As String) As PreparedSQLStatement"),
    MethodRow(AsFunction(EmptyRowSet), "EmptyRowSet() As RowSet"),
    MethodRow(AsFunction(OwnsRowSet),  "OwnsRowSet(rows As RowSet) As Boolean"),
    MethodRow(AsFunction(FileName),    "FileName() As String"),
    MethodRow(AsFunction(UseFile),     "UseFile(file As Object) As Boolean"),
};
Method sharedMethods[] = {
    MethodRow(AsFunction(Detached),    "Detached() As Database"),
};
// clang-format on

// The class record of version 13, 232 bytes.
struct Class {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  const char *superName;
  std::int64_t dataSize;
  std::int64_t forSystemUse;
  void (*constructor)(Handle);
  void (*destructor)(Handle);
  void *properties;
  std::uint64_t propertyCount;
  Method *methods;
  std::uint64_t methodCount;
  void *events;
  std::uint64_t eventCount;
  void *eventInstances;
  std::uint64_t eventInstanceCount;
  void *reserved1;
  void *attributes;
  std::uint64_t attributeCount;
  void *constants;
  std::uint64_t constantCount;
  std::uint32_t flags;
  std::uint32_t reserved2;
  void *sharedProperties;
  std::uint64_t sharedPropertyCount;
  Method *sharedMethods;
  std::uint64_t sharedMethodCount;
  void *delegates;
  std::uint64_t delegateCount;
  void *enums;
  std::uint64_t enumCount;
};
static_assert(sizeof(Class) == 232);

Class databaseClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "ZRKDatabase",
    .superName = "Database",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = Construct,
    .destructor = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
    .methods = methods,
    .methodCount = std::size(methods),
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved1 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 0,
    .reserved2 = 0,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = sharedMethods,
    .sharedMethodCount = std::size(sharedMethods),
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

template <typename Record>
__attribute__((no_sanitize("function"))) void Register(const char *entry, Record *record) {
  if (const auto add = Entry<void (*)(Record *)>(entry)) add(record);
}

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(Resolver host) {
  resolver = host;
  if (const auto announce = Entry<void (*)(std::int32_t)>("RegisterPluginVersion")) announce(13);
  Register("PluginRegisterDBEngine", &engine);
  Register("PluginRegisterDBCursor", &cursorType);
  Register("PluginRegisterDBTable", &tableType);
  Register("PluginRegisterClass", &databaseClass);
}
