// Inside the by-name property entries: what a name reached on an object,
// and the readers and writers of each kind of object.  Each takes the
// state's lock itself; none is called with it held.
#pragma once

#include <optional>
#include <string>

#include "host/lib/calls/member_call.h"
#include "host/lib/entries/property_by_name.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/records/received_members.h"

namespace zrk::host::internal {

// How a value travels, which decides the families that reach it.
enum class PropertyKind { Boolean, Integer, Real, String, Pointer, Object };
PropertyKind KindOf(ValueType type);

struct PropertyReach {
  enum class Where {
    Nothing,   // no such property, or a dead object
    Received,  // a property of a class the host received
    Host,      // a property of one of the host's own classes
    Kept,      // an object of no class the host knows: values kept by name
    Variant,   // a Variant: its own properties (variant_entries.h)
  };
  Where where = Where::Nothing;
  ReceivedProperty received;  // Received
  const void *ownerRecord = nullptr;
  const HostProperty *host = nullptr;  // Host
};

// The value, in the property's own width, or none when it cannot be read
// as the family (a fault recorded where the plug-in is to blame).  A
// String or Object read is the plug-in's reference.
std::optional<Value> ReadReceivedProperty(void *object, const PropertyReach &reach,
                                          const PropertyFamily &family);
std::optional<Value> ReadHostObjectProperty(void *object, const char *name,
                                            const PropertyReach &reach,
                                            const PropertyFamily &family);
// The entry's answer.
entry_shape::Boolean WriteReceivedProperty(void *object, const PropertyReach &reach,
                                           const PropertyFamily &family, const Value &value);
entry_shape::Boolean WriteHostObjectProperty(void *object, const char *name,
                                             const PropertyReach &reach,
                                             const PropertyFamily &family, const Value &value);

void NoteFault(std::string line);

}  // namespace zrk::host::internal
