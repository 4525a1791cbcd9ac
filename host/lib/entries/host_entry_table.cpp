// The resolver's table: one row per entry of the two lists, with the
// name asked, the C shape and the emulator's function: the working
// entries first, then the neutral ones.
#include <iterator>
#include <span>

#include "host/lib/emulator.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/neutral_entries.h"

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

constexpr bool SameName(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// A name in both lists would be answered by whichever comes first.
constexpr bool ListsShareAName() {
  for (const char *neutral : kNeutralEntryNames) {
    for (const char *working : kHostEntryNames) {
      if (SameName(neutral, working)) return true;
    }
  }
  return false;
}
static_assert(!ListsShareAName(), "a host entry is in both host_entry_list.h and the neutral list");

std::span<const HostEntryRow> Rows() {
#define ZRK_HOST_ENTRY_ROW(entry, ...) \
  {.name = #entry, .shape = #__VA_ARGS__, .address = Address(entry)},
#define ZRK_NEUTRAL_ENTRY_ROW(entry, ...) \
  {.name = #entry,                        \
   .shape = #__VA_ARGS__,                 \
   .address = Address(&NeutralEntry<NeutralId::entry, __VA_ARGS__>::Answer)},
  static const HostEntryRow rows[] = {ZRK_HOST_ENTRY_LIST(ZRK_HOST_ENTRY_ROW)
                                          ZRK_NEUTRAL_ENTRY_LIST(ZRK_NEUTRAL_ENTRY_ROW)};
#undef ZRK_NEUTRAL_ENTRY_ROW
#undef ZRK_HOST_ENTRY_ROW
  static_assert(std::size(rows) == std::size(kHostEntryNames) + std::size(kNeutralEntryNames));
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
