#include "host/lib/database/database_methods.h"

#include <algorithm>

#include "host/lib/database/database_close.h"
#include "host/lib/database/database_layout.h"
#include "host/lib/emulator_state.h"

namespace zrk::host {

namespace {

using internal::CallbackAt;
using internal::DatabaseLink;

// The link behind the object, if any.
std::optional<DatabaseLink> LinkOf(const void *database) {
  internal::State &state = internal::TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto found = state.database.databases.find(database);
  if (found == state.database.databases.end()) return std::nullopt;
  return found->second;
}

// The engine's RowSet (its reference passes to the caller), or Nil.
void *SelectSQL(void *database, void *statement) {
  const std::optional<DatabaseLink> link = LinkOf(database);
  if (!link) return nullptr;
  const auto select =
      CallbackAt<void *(*)(void *, void *)>(link->definition, internal::kEngineDirectSQLSelect);
  return select != nullptr ? select(link->data, statement) : nullptr;
}

void ExecuteSQL(void *database, void *statement) {
  const std::optional<DatabaseLink> link = LinkOf(database);
  if (!link) return;
  const auto execute =
      CallbackAt<void (*)(void *, void *)>(link->definition, internal::kEngineDirectSQLExecute);
  if (execute != nullptr) execute(link->data, statement);
}

template <std::size_t Slot>
void CallEngine(void *database) {
  const std::optional<DatabaseLink> link = LinkOf(database);
  if (!link) return;
  if (const auto call = CallbackAt<void (*)(void *)>(link->definition, Slot)) call(link->data);
}

// Closes the connection now; the object's end then closes nothing.
void Close(void *database) {
  std::optional<internal::DatabaseClose> closing;
  {
    internal::State &state = internal::TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    closing = internal::TakeDatabaseClose(state, database);
  }
  if (closing) internal::RunDatabaseClose(*closing);
}

struct HostMethod {
  const char *declaration;
  MemberFunction function;
};

template <typename F>
MemberFunction AsMember(F *f) {
  return reinterpret_cast<MemberFunction>(f);
}

// Both generations of the framework's names.
// clang-format off
const HostMethod kDatabaseMethods[] = {
    {.declaration = "SelectSQL(statement As String) As RowSet",    .function = AsMember(SelectSQL)},
    {.declaration = "SQLSelect(statement As String) As RecordSet", .function = AsMember(SelectSQL)},
    {.declaration = "ExecuteSQL(statement As String)",             .function = AsMember(ExecuteSQL)},
    {.declaration = "SQLExecute(statement As String)",             .function = AsMember(ExecuteSQL)},
    {.declaration = "CommitTransaction",                           .function = AsMember(CallEngine<internal::kEngineCommit>)},
    {.declaration = "Commit",                                      .function = AsMember(CallEngine<internal::kEngineCommit>)},
    {.declaration = "RollbackTransaction",                         .function = AsMember(CallEngine<internal::kEngineRollback>)},
    {.declaration = "Rollback",                                    .function = AsMember(CallEngine<internal::kEngineRollback>)},
    {.declaration = "Close",                                       .function = AsMember(Close)},
};
// clang-format on

}  // namespace

std::vector<Candidate> DatabaseMethodCandidates(const std::vector<std::string> &lineage,
                                                const MemberQuery &query) {
  std::vector<Candidate> out;
  const bool database = std::any_of(lineage.begin(), lineage.end(),
                                    [](const std::string &c) { return SameName(c, "Database"); });
  if (!database || query.use != MemberUse::Call) return out;
  for (const HostMethod &m : kDatabaseMethods) {
    const Result<Declaration> d = ParseDeclaration(m.declaration);
    if (!d || !SameName(d->name, query.name)) continue;
    out.push_back({.method = nullptr,
                   .description = m.declaration,
                   .function = m.function,
                   .shape = MethodShape(*d, true),
                   .targetFirst = true,
                   .parameters = d->parameters,
                   .assignedType = {},
                   .usable = {}});
  }
  return out;
}

}  // namespace zrk::host
