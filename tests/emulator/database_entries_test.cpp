// The database entries as a plug-in calls them: records read, objects
// tied to the plug-in's pointers and closed through its callbacks, the
// error properties answered from the engine, and misuse recorded.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/database/database_records.h"
#include "host/lib/emulator.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

using Register = void (*)(void *);
using Wrap = void *(*)(void *, void *);
using Unwrap = void *(*)(void *);
using Construct = void (*)(void *, void *, void *);
using GetText = void *(*)(void *);
using SetConnected = void (*)(void *, unsigned char);
using SetString = unsigned char (*)(void *, const char *, void *);
using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
using GetBool = unsigned char (*)(void *, const char *, unsigned char *);
using GetString = long (*)(void *, const char *, void **);
using BuildString = void *(*)(const char *, std::int32_t);
using Unlock = void (*)(void *);

// A record as the host lays it out: a version, four bytes, the slots.
struct Record {
  std::int32_t version = 2;
  std::uint8_t bytes[4] = {};
  std::array<void *, 26> slots = {};
};

std::vector<void *> closed;
void Close(void *data) { closed.push_back(data); }
long ErrorCode(void *) { return 42; }
void *ErrorText(void *) { return Entry<BuildString>("REALBuildString")("lost", 4); }

template <typename F>
void *Slot(F *f) {
  return reinterpret_cast<void *>(f);
}

std::string Text(void *string) {
  const auto bytes = Entry<void *(*)(void *)>("StringGetCString");
  std::string out = static_cast<const char *>(bytes(string));
  Entry<Unlock>("REALUnlockString")(string);
  return out;
}

class DatabaseEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    closed.clear();
  }
  void TearDown() override { Reset(); }
};

TEST_F(DatabaseEntriesTest, RecordsListTheCallbacksTheySetInTheirOrder) {
  struct Case {
    const char *entry;
    std::vector<std::size_t> set;  // slots given a function
    std::vector<std::string> callbacks;
    std::size_t nullCount;
  };
  const Case cases[] = {
      {"PluginRegisterDBEngine",
       {0, 11, 12},
       {"closeDatabase", "getLastErrorCode", "getLastErrorString"},
       14},
      // an unused slot the plug-in fills is shown, by its place
      {"PluginRegisterDBEngine", {17, 25}, {"unused1", "unused9"}, 17},
      {"PluginRegisterDBCursor",
       {0, 6, 15},
       {"closeCursor", "cursorNextRow", "cursorColumnType"},
       13},
      // a table has two slots; what follows is not its
      {"PluginRegisterDBTable", {1, 2}, {"tableCursor"}, 1},
  };
  std::vector<Record> records(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    records[i].bytes[1] = 0x21;
    for (const std::size_t slot : cases[i].set) records[i].slots[slot] = Slot(Close);
    Entry<Register>(cases[i].entry)(&records[i]);
  }
  const std::vector<DatabaseRecord> received = DatabaseRecords();
  ASSERT_EQ(received.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].entry);
    EXPECT_EQ(received[i].record, &records[i]);
    EXPECT_EQ(received[i].version, 2);
    EXPECT_EQ(received[i].callbacks, cases[i].callbacks);
    EXPECT_EQ(received[i].nullCallbacks.size(), cases[i].nullCount);
    EXPECT_EQ(received[i].flags1, received[i].kind == DatabaseRecordKind::Engine ? 0x21 : 0);
  }
  EXPECT_TRUE(Faults().empty());
}

TEST_F(DatabaseEntriesTest, MisuseIsRecordedAndTiesNothing) {
  Record cursor;
  int data = 0;
  Entry<Register>("PluginRegisterDBCursor")(nullptr);
  EXPECT_EQ(Entry<Wrap>("NewRowSetFromDBCursor")(&data, nullptr), nullptr);
  // A null cursor is a RowSet of nothing: Nil, as the host gives it.
  EXPECT_EQ(Entry<Wrap>("REALdbCursorFromDBCursor")(nullptr, &cursor), nullptr);
  Entry<Construct>("REALConstructDBDatabase")(&data, &data, &cursor);
  void *database = NewObject("Database");
  Entry<Construct>("REALConstructDBDatabase")(database, &data, nullptr);
  EXPECT_EQ(Entry<Unwrap>("REALGetDBFromREALdbDatabase")(database), nullptr);
  const std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 4U);
  EXPECT_EQ(faults[0], "PluginRegisterDBCursor of a null record");
  EXPECT_EQ(faults[1], "NewRowSetFromDBCursor without its definition record");
  EXPECT_NE(faults[2].find("REALConstructDBDatabase"), std::string::npos);
  EXPECT_EQ(faults[3], "REALConstructDBDatabase without an engine");
  ReleaseHandle(database);
}

TEST_F(DatabaseEntriesTest, LastReferenceClosesThroughTheRecordOnce) {
  Record engine;
  Record cursor;
  engine.slots[0] = Slot(Close);
  cursor.slots[0] = Slot(Close);
  int connection = 0;
  int rows = 0;
  void *database = Entry<Wrap>("REALdbDatabaseFromDBDatabase")(&connection, &engine);
  void *rowSet = Entry<Wrap>("NewRowSetFromDBCursor")(&rows, &cursor);
  EXPECT_EQ(Entry<Unwrap>("REALGetDBFromREALdbDatabase")(database), &connection);
  EXPECT_EQ(Entry<Unwrap>("REALGetCursorFromREALdbCursor")(rowSet), &rows);
  // Each kind is found only as its own.
  EXPECT_EQ(Entry<Unwrap>("REALGetCursorFromREALdbCursor")(database), nullptr);

  Entry<void (*)(void *)>("REALLockObject")(rowSet);
  ReleaseHandle(rowSet);
  EXPECT_TRUE(closed.empty());
  ReleaseHandle(rowSet);
  ReleaseHandle(database);
  EXPECT_EQ(closed, (std::vector<void *>{&rows, &connection}));
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(DatabaseEntriesTest, ConnectionPropertiesAndErrorsAsThePlugInReadsThem) {
  Record engine;
  engine.slots[11] = Slot(ErrorCode);
  engine.slots[12] = Slot(ErrorText);
  Record silent;  // no error callbacks: no error
  int connection = 0;
  void *database = Entry<Wrap>("REALdbDatabaseFromDBDatabase")(&connection, &engine);
  void *quiet = Entry<Wrap>("REALdbDatabaseFromDBDatabase")(&connection, &silent);

  EXPECT_EQ(Text(Entry<GetText>("REALGetDBHost")(database)), "");
  void *host = Entry<BuildString>("REALBuildString")("db.invalid", 10);
  EXPECT_EQ(Entry<SetString>("REALSetPropValueString")(database, "host", host), 1);
  Entry<Unlock>("REALUnlockString")(host);
  EXPECT_EQ(Text(Entry<GetText>("REALGetDBHost")(database)), "db.invalid");
  EXPECT_EQ(Text(Entry<GetText>("REALGetDBPassword")(database)), "");

  unsigned char connected = 1;
  EXPECT_EQ(Entry<GetBool>("REALGetPropValueBool")(database, "IsConnected", &connected), 1);
  EXPECT_EQ(connected, 0);
  Entry<SetConnected>("REALSetDBIsConnected")(database, 1);
  EXPECT_EQ(Entry<GetBool>("REALGetPropValueBool")(database, "IsConnected", &connected), 1);
  EXPECT_EQ(connected, 1);

  std::int64_t code = 0;
  void *message = nullptr;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(database, "ErrorCode", &code), 1);
  EXPECT_EQ(code, 42);
  EXPECT_EQ(Entry<GetString>("REALGetPropValueString")(database, "ErrorMessage", &message), 1);
  EXPECT_EQ(Text(message), "lost");
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(quiet, "ErrorCode", &code), 1);
  EXPECT_EQ(code, 0);

  ReleaseHandle(database);
  ReleaseHandle(quiet);
  EXPECT_TRUE(HandlesBalanced()) << "the engine's error strings are given back";
}

}  // namespace
}  // namespace zrk::host
