// The host's services, found by name through the resolver that the host
// hands to REALPluginMain.  Each entry has one slot, filled on first use,
// and one wrapper under the entry's own name.  A missing entry gives the
// neutral result (null, false, nothing) and is asked for again next time.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "entries/host_types.h"

namespace zrk {

// The definition records (core/records.h), which the registration
// entries take by address only.
struct ClassDefinition;
struct ModuleDefinition;

// The resolver: entry name in, entry address (or null) out.
using HostResolverFunction = void *(*)(const char *name);

// name, result, parameters: the two entries REALPluginMain asks for once,
// straight from the resolver before any slot is used, and keeps nowhere.
#define ZRK_STARTUP_HOST_ENTRIES(X) \
  X(REALGetRBVersion, double, ())   \
  X(RegisterPluginVersion, void, (std::int32_t sdkVersion))

// startup_entry::REALGetRBVersion(resolver): the entry, or null.
namespace startup_entry {
#define ZRK_DEFINE_STARTUP_ENTRY(name, result, params)          \
  inline auto name(HostResolverFunction resolver) {             \
    return reinterpret_cast<result(*) params>(resolver(#name)); \
  }
ZRK_STARTUP_HOST_ENTRIES(ZRK_DEFINE_STARTUP_ENTRY)
#undef ZRK_DEFINE_STARTUP_ENTRY
}  // namespace startup_entry

// name, result, parameters, (fn, arguments): one row per entry, in the
// order of the slots.  The host's Boolean answers are read as a byte.
#define ZRK_HOST_ENTRIES(X)                                                                       \
  X(REALinRuntime, HostBoolean, (), (fn))                                                         \
  X(PluginRegisterClass, void, (ClassDefinition * definition), (fn, definition))                  \
  X(PluginRegisterClassExtension, void, (ClassDefinition * definition), (fn, definition))         \
  X(PluginRegisterModule, void, (ModuleDefinition * definition), (fn, definition))                \
  X(PluginNewInstance, HostObject, (const char *className), (fn, className))                      \
  X(REALSetPropValueString, HostBoolean,                                                          \
    (HostObject object, const char *property, HostString value), (fn, object, property, value))   \
  X(REALSetPropValueInteger, HostBoolean,                                                         \
    (HostObject object, const char *property, std::int64_t value), (fn, object, property, value)) \
  X(RuntimeRaiseException, void, (HostObject exception), (fn, exception))                         \
  X(REALUnlockObject, void, (HostObject object), (fn, object))                                    \
  X(REALUnlockString, void, (HostString string), (fn, string))                                    \
  X(REALBuildString, HostString, (const char *bytes, std::int32_t length), (fn, bytes, length))   \
  X(REALBuildStringWithEncoding, HostString,                                                      \
    (const char *bytes, std::int32_t length, TextEncodingCode encoding),                          \
    (fn, bytes, length, encoding))                                                                \
  X(REALSetStringEncoding, void, (HostString string, TextEncodingCode encoding),                  \
    (fn, string, encoding))                                                                       \
  X(REALConvertString, HostString, (HostString string, TextEncodingCode encoding),                \
    (fn, string, encoding))                                                                       \
  X(RuntimeArrayCreateSingleDimBoundedArray, HostObject,                                          \
    (std::int32_t elementKind, std::int64_t upperBound), (fn, elementKind, upperBound))

enum class HostEntry : unsigned {
#define ZRK_ENTRY_ENUM(name, result, params, args) name,
  ZRK_HOST_ENTRIES(ZRK_ENTRY_ENUM)
#undef ZRK_ENTRY_ENUM
};

#define ZRK_ENTRY_COUNT(name, result, params, args) +1
inline constexpr unsigned kHostEntryCount = 0 ZRK_HOST_ENTRIES(ZRK_ENTRY_COUNT);
#undef ZRK_ENTRY_COUNT
static_assert(kHostEntryCount == 15, "one slot per host entry the plug-in uses");

// The text handed to the resolver for an entry.
const char *HostEntryName(HostEntry entry);

// Stores the resolver; REALPluginMain calls this before anything else.
void SetHostResolver(HostResolverFunction resolver);

namespace detail {

// One word per entry, written whole; racing fills store the same answer.
extern constinit std::atomic<void *> hostEntrySlots[kHostEntryCount];

// Asks the resolver and fills the slot; the rare path, kept out of line.
void *FillHostEntrySlot(HostEntry entry);

// The slot as it stands: null when not yet resolved (or missing).
inline void *LoadHostEntrySlot(HostEntry entry) {
  return hostEntrySlots[static_cast<unsigned>(entry)].load(std::memory_order_relaxed);
}

// What a wrapper gives when the host lacks the entry.
template <typename Result>
inline Result Neutral() {
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// Calls a present entry.  The host's functions are foreign C code of the
// shape the entry promises; the sanitizer's check of the callee's C++
// type cannot apply to them.  A Boolean answer counts by its low byte.
template <typename Function, typename... Args>
__attribute__((no_sanitize("function"), always_inline)) inline auto Call(Function fn,
                                                                         Args... args) {
  using Result = decltype(fn(args...));
  if constexpr (std::is_same_v<Result, HostBoolean>) {
    return static_cast<HostBoolean>(fn(args...) != 0 ? 1 : 0);
  } else {
    return fn(args...);
  }
}

}  // namespace detail

// The wrappers, inline so that a resolved entry costs a call through a
// function pointer plus one relaxed load and a test of its slot.
#define ZRK_DEFINE_WRAPPER(name, result, params, args)          \
  inline result name params {                                   \
    using Function = result(*) params;                          \
    void *address = detail::LoadHostEntrySlot(HostEntry::name); \
    if (address == nullptr) [[unlikely]] {                      \
      address = detail::FillHostEntrySlot(HostEntry::name);     \
      if (address == nullptr) return detail::Neutral<result>(); \
    }                                                           \
    const auto fn = reinterpret_cast<Function>(address);        \
    return detail::Call args;                                   \
  }
ZRK_HOST_ENTRIES(ZRK_DEFINE_WRAPPER)
#undef ZRK_DEFINE_WRAPPER

#if defined(ZRK_TEST_SEAMS)
// Empties every slot and forgets the resolver, as at load.
void ResetHostEntriesForTesting();
#endif

}  // namespace zrk
