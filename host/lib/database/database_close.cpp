#include "host/lib/database/database_close.h"

#include <string>

#include "host/lib/database/database_layout.h"
#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

std::optional<DatabaseClose> TakeDatabaseClose(State &state, const void *object) {
  const auto take = [&](auto &links, std::size_t slot,
                        const char *name) -> std::optional<DatabaseClose> {
    const auto found = links.find(object);
    if (found == links.end()) return std::nullopt;
    const DatabaseLink link = found->second;
    links.erase(found);
    const auto close = CallbackAt<void (*)(void *)>(link.definition, slot);
    if (close == nullptr) return std::nullopt;
    state.calls.push_back(std::string(name) + " of " + Describe(state, object));
    return DatabaseClose{.close = close, .data = link.data, .callback = name};
  };
  if (auto closing = take(state.database.databases, kEngineCloseDatabase, "closeDatabase")) {
    return closing;
  }
  return take(state.database.cursors, kCursorCloseCursor, "closeCursor");
}

void RunDatabaseClose(const DatabaseClose &closing) { closing.close(closing.data); }

}  // namespace zrk::host::internal
