// Properties by name, as every REALGetPropValue... and REALSetPropValue...
// entry reaches them: one family per C type, one function for them all.
//
// A family reads and assigns the properties whose values travel as its
// own do: an integer family any integer type (cut or extended to the
// family's width as C converts), Single and Double each other, String
// and Text the strings, Ptr, CString and WString the pointers, Object the
// objects; Boolean alone.  A property of another kind, a name the class
// lacks or a dead object answers 0.
#pragma once

#include <string>

#include "host/lib/declarations/value_types.h"
#include "host/lib/entries/host_entry_list.h"
#include "host/lib/instances/host_classes.h"

namespace zrk::host::internal {

struct PropertyFamily {
  const char *entry;   // the name the plug-in asked for, for the call log
  ValueType type;      // what *out and the assigned value hold
  bool logged = true;  // false when the host itself reads (a script line)
};

// Writes the value, at the family's width, through `out`; 1 when the
// property exists and is of the family.
long GetPropertyByName(void *object, const char *name, const PropertyFamily &family, void *out);
// `value` points at the family's C value.
entry_shape::Boolean SetPropertyByName(void *object, const char *name, const PropertyFamily &family,
                                       const void *value);

// The host class's property that the name reaches on the object (a
// received class reaches its host root's); null when it reaches none.
const HostProperty *HostPropertyOf(void *object, const char *name);
// The host class the object is of or whose subclass it is; empty when
// none (a dead object, a received class of no host root).
std::string HostClassOf(const void *object);

}  // namespace zrk::host::internal
