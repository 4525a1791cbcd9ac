// Properties read and written by the host's standard accessor: no call,
// the value lies at instance + the declaring class's data offset + param,
// in the width of its type (value_types.h).  Storing a string or object
// locks it and unlocks the value it replaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/lib/calls/member_call.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/result.h"

namespace zrk::host {

// Where a stored property lives: its declaring class, its param and its
// declared type.
struct StoredProperty {
  ClassRef owner = nullptr;
  std::int64_t param = 0;
  std::string_view type;
};

// The value as LoadValue gives it.  Fails when the object is no live
// instance of the owner or the value would lie outside the owner's block.
Result<Value> ReadStoredProperty(const void *instance, const StoredProperty &property);
// Stores the value at its type's width (StoreValue); fails, storing
// nothing, as a read does or for a value the type cannot hold.
Result<void> WriteStoredProperty(void *instance, const StoredProperty &property,
                                 const Value &value);

}  // namespace zrk::host
