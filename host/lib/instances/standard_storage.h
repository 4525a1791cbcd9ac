// Properties read and written by the host's standard accessor: no call,
// the value lies at instance + the declaring class's data offset + param,
// in the size of its type (stored_types.h).  Storing a string or object
// locks it and unlocks the value it replaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/lib/calls/member_call.h"
#include "host/lib/instances/instances.h"

namespace zrk::host {

// Where a stored property lives: its declaring class, its param and its
// declared type.
struct StoredProperty {
  ClassRef owner = nullptr;
  std::int64_t param = 0;
  std::string_view type;
};

// The value in the channel its type travels in (integers of every width
// as Integer, Single widened to Double); none, with `error` set, when the
// object is no live instance of the owner or the value would lie outside
// the owner's block.
std::optional<Value> ReadStoredProperty(const void *instance, const StoredProperty &property,
                                        std::string &error);
// Empty on success, else why nothing was stored.
std::string WriteStoredProperty(void *instance, const StoredProperty &property, const Value &value);

}  // namespace zrk::host
