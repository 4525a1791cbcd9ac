// The host's services, found by name through the resolver that the host
// hands to REALPluginMain.  Each entry has one slot, filled on first use,
// and one wrapper under the entry's own name.  A missing entry gives the
// neutral result (null, false, nothing) and is asked for again next time.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zrk {

using TextEncodingCode = std::uint32_t;

// The resolver: entry name in, entry address (or null) out.
using HostResolverFunction = void *(*)(const char *name);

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
HostResolverFunction GetHostResolver();

// The slot's address, resolving it now when it is empty.  Null when the
// host lacks the entry or there is no resolver.
void *ResolveHostEntry(HostEntry entry);

#define ZRK_DECLARE_WRAPPER(name, result, params, args) result name params;
ZRK_HOST_ENTRIES(ZRK_DECLARE_WRAPPER)
#undef ZRK_DECLARE_WRAPPER

#if defined(ZRK_TEST_SEAMS)
// Empties every slot and forgets the resolver, as at load.
void ResetHostEntriesForTesting();
#endif

}  // namespace zrk
