// The resolver's table: one row per entry of the list, with the name
// asked, the C shape and the emulator's function.
#include <iterator>
#include <span>

#include "host/lib/emulator.h"
#include "host/lib/entries/entry_functions.h"

namespace zrk::host::internal {

namespace {

struct HostEntryRow {
  const char *name;
  const char *shape;
  void *address;
};

template <typename Function>
void *Address(Function *function) {
  return reinterpret_cast<void *>(function);
}

std::span<const HostEntryRow> Rows() {
#define ZRK_HOST_ENTRY_ROW(entry, ...) \
  {.name = #entry, .shape = #__VA_ARGS__, .address = Address(entry)},
  static const HostEntryRow rows[] = {ZRK_HOST_ENTRY_LIST(ZRK_HOST_ENTRY_ROW)};
#undef ZRK_HOST_ENTRY_ROW
  static_assert(std::size(rows) == std::size(kHostEntryNames));
  return rows;
}

}  // namespace

void *EntryAddress(std::string_view name) {
  for (const HostEntryRow &row : Rows()) {
    if (name == row.name) return row.address;
  }
  return nullptr;
}

}  // namespace zrk::host::internal
