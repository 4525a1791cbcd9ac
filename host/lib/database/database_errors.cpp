#include "host/lib/database/database_errors.h"

#include <string>

#include "host/lib/database/database_layout.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/host_classes.h"

namespace zrk::host::internal {

namespace {

// The engine's callbacks, as the host calls them.
using ErrorCodeCallback = long (*)(void *database);
using ErrorStringCallback = void *(*)(void *database);

bool IsErrorProperty(const char *property) {
  return SameName(property, "Error") || SameName(property, "ErrorCode") ||
         SameName(property, "ErrorMessage");
}

}  // namespace

void RefreshDatabaseErrors(void *object, const char *property) {
  if (property == nullptr || !IsErrorProperty(property)) return;
  DatabaseLink link;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const auto found = state.database.databases.find(object);
    if (found == state.database.databases.end()) return;
    link = found->second;
  }
  const auto code = CallbackAt<ErrorCodeCallback>(link.definition, kEngineGetLastErrorCode);
  const auto text = CallbackAt<ErrorStringCallback>(link.definition, kEngineGetLastErrorString);
  const long number = code != nullptr ? code(link.data) : 0;
  void *message = text != nullptr ? text(link.data) : nullptr;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo *info = Lookup(state, object);
  if (info == nullptr) return;
  StringValue kept{.bytes = "", .encoding = encoding::kUTF8};
  if (message != nullptr) {
    // The engine's string carries one reference, the host's to give back.
    if (const HandleInfo *string = Lookup(state, message);
        string != nullptr && string->kind == HandleKind::String) {
      kept = string->string;
    }
    Release(state, message, HandleKind::String, "getLastErrorString");
  }
  info->properties["ErrorCode"] = std::int64_t{number};
  info->properties["ErrorMessage"] = std::move(kept);
  info->properties["Error"] = number != 0;
}

}  // namespace zrk::host::internal
