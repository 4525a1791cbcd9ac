// What the benchmarks use in place of a host: a resolver whose entries
// cost nothing, so that the figures show the library's own cost, and a
// debug channel that drops every message.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zrk::bench {

// The resolver of a 2021.03 host whose entries do nothing: registration
// sinks, REALinRuntime false, "REALSetStringEncoding" answered with
// SetStringEncodingSink; null for everything else.
void *Resolve(const char *name);

// An entry that does nothing, not inlined into its callers.
void SetStringEncodingSink(void *string, std::uint32_t encoding);

// A getter of a String property that does nothing, for the floor.
void *EmptyStringGetter(void *instance, std::int32_t param);

// The getter of the named instance property of a class record.
AnyFunction PropertyGetter(const ClassDefinition &record, const char *name);

// Members of the record (and its lists), walked as start-up walks them.
std::uint64_t CountMembers(const ClassDefinition &record);

// Messages the channel dropped.
std::uint64_t DroppedMessages();

}  // namespace zrk::bench
