#include "core/host_entries.h"

#include <atomic>
#include <iterator>
#include <type_traits>

namespace zrk {

namespace {

constexpr const char *kEntryNames[] = {
#define ZRK_ENTRY_NAME(name, result, params, args) #name,
    ZRK_HOST_ENTRIES(ZRK_ENTRY_NAME)
#undef ZRK_ENTRY_NAME
};
static_assert(std::size(kEntryNames) == kHostEntryCount);

// One word each, written whole; racing fills store the same answer.
constinit std::atomic<HostResolverFunction> hostResolver{nullptr};
constinit std::atomic<void *> hostEntrySlots[kHostEntryCount] = {};

// Calls the entry, or gives the neutral result when it is missing.  The
// host's functions are foreign C code of the shape the entry promises;
// the sanitizer's check of the callee's C++ type cannot apply to them.
template <typename Function, typename... Args>
__attribute__((no_sanitize("function"))) auto Invoke(Function fn, Args... args) {
  using Result = decltype(fn(args...));
  if constexpr (std::is_void_v<Result>) {
    if (fn != nullptr) fn(args...);
  } else if constexpr (std::is_same_v<Result, HostBoolean>) {
    if (fn == nullptr) return HostBoolean{0};
    return static_cast<HostBoolean>(fn(args...) != 0 ? 1 : 0);
  } else {
    if (fn == nullptr) return Result{};
    return fn(args...);
  }
}

}  // namespace

const char *HostEntryName(HostEntry entry) { return kEntryNames[static_cast<unsigned>(entry)]; }

void SetHostResolver(HostResolverFunction resolver) {
  hostResolver.store(resolver, std::memory_order_relaxed);
}

HostResolverFunction GetHostResolver() { return hostResolver.load(std::memory_order_relaxed); }

void *ResolveHostEntry(HostEntry entry) {
  std::atomic<void *> &slot = hostEntrySlots[static_cast<unsigned>(entry)];
  void *address = slot.load(std::memory_order_relaxed);
  if (address != nullptr) return address;
  const HostResolverFunction resolver = hostResolver.load(std::memory_order_relaxed);
  if (resolver == nullptr) return nullptr;
  address = resolver(HostEntryName(entry));
  slot.store(address, std::memory_order_relaxed);
  return address;
}

#define ZRK_DEFINE_WRAPPER(name, result, params, args)                             \
  result name params {                                                             \
    using Function = result(*) params;                                             \
    const auto fn = reinterpret_cast<Function>(ResolveHostEntry(HostEntry::name)); \
    return Invoke args;                                                            \
  }
ZRK_HOST_ENTRIES(ZRK_DEFINE_WRAPPER)
#undef ZRK_DEFINE_WRAPPER

#if defined(ZRK_TEST_SEAMS)
void ResetHostEntriesForTesting() {
  hostResolver.store(nullptr, std::memory_order_relaxed);
  for (auto &slot : hostEntrySlots) slot.store(nullptr, std::memory_order_relaxed);
}
#endif

}  // namespace zrk
