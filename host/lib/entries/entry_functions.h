// The emulator's implementation of each host entry, declared from the one
// list with exactly its shape; each family file (start-up, strings,
// objects, properties, arrays) defines its own.  Every one takes the
// state's lock itself.
#pragma once

#include <type_traits>

#include "host/lib/entries/host_entry_list.h"

namespace zrk::host::internal {

using namespace entry_shape;

#define ZRK_DECLARE_HOST_ENTRY(name, ...) std::type_identity_t<__VA_ARGS__> name;
ZRK_HOST_ENTRY_LIST(ZRK_DECLARE_HOST_ENTRY)
#undef ZRK_DECLARE_HOST_ENTRY

}  // namespace zrk::host::internal
