/*
 * Holds the resolver, the table of names and the slots behind the inline wrappers. A wrapper that
 * finds its slot null calls FillHostEntrySlot, which looks up the entry's name, asks the resolver
 * and stores the answer. SetHostResolver has to run before the first wrapper call.
 */
#include "entries/host_entries.h"

#include <atomic>
#include <iterator>
#include <type_traits>

#include "entries/host_version.h"

namespace zrk {

constinit double HostVersion = 0.0;

namespace {

// Built from the same list as HostEntry, so an entry's value indexes its own name.
constexpr const char *kEntryNames[] = {
#define ZRK_ENTRY_NAME(name, result, params, args) #name,
    ZRK_HOST_ENTRIES(ZRK_ENTRY_NAME)
#undef ZRK_ENTRY_NAME
};
static_assert(std::size(kEntryNames) == kHostEntryCount);

constinit std::atomic<HostResolverFunction> hostResolver{nullptr};

}  // namespace

const char *HostEntryName(HostEntry entry) { return kEntryNames[static_cast<unsigned>(entry)]; }

void SetHostResolver(HostResolverFunction resolver) {
  hostResolver.store(resolver, std::memory_order_relaxed);
}

namespace detail {

constinit std::atomic<void *> hostEntrySlots[kHostEntryCount] = {};

void *FillHostEntrySlot(HostEntry entry) {
  const HostResolverFunction resolver = hostResolver.load(std::memory_order_relaxed);
  // The slot stays null here, so a later call can still resolve.
  if (resolver == nullptr) return nullptr;
  void *const address = resolver(HostEntryName(entry));
  hostEntrySlots[static_cast<unsigned>(entry)].store(address, std::memory_order_relaxed);
  return address;
}

}  // namespace detail

#if defined(ZRK_TEST_SEAMS)
void ResetHostEntriesForTesting() {
  hostResolver.store(nullptr, std::memory_order_relaxed);
  for (auto &slot : detail::hostEntrySlots) slot.store(nullptr, std::memory_order_relaxed);
}
#endif

}  // namespace zrk
