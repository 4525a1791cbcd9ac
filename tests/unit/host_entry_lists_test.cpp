// The library's list of the host entries it asks for against the
// emulator's list of the entries it answers, checked when this file
// compiles: every entry the library asks for must be answered under the
// same name, with the same C shape.  A name the emulator lacks fails as
// an unknown member of `answered`; a shape that differs fails the assert
// that names the entry.  (The emulator never includes the library's
// headers, so the two lists meet only here.)
#include <type_traits>

#include "entries/host_entries.h"
#include "host/lib/entries/host_entry_list.h"

namespace zrk::host_entry_lists {
namespace {

// The emulator's shapes, one function type per name.
namespace answered {
using namespace zrk::host::entry_shape;
#define ZRK_ANSWERED_SHAPE(name, ...) using name = std::type_identity_t<__VA_ARGS__>;
ZRK_HOST_ENTRY_LIST(ZRK_ANSWERED_SHAPE)
#undef ZRK_ANSWERED_SHAPE
}  // namespace answered

// The library's, from the same rows that make its wrappers, and from
// those of the entries start-up asks for once.
namespace asked {
#define ZRK_ASKED_SHAPE(name, result, params, ...) using name = result params;
ZRK_HOST_ENTRIES(ZRK_ASKED_SHAPE)
ZRK_STARTUP_HOST_ENTRIES(ZRK_ASKED_SHAPE)
#undef ZRK_ASKED_SHAPE
}  // namespace asked

#define ZRK_SAME_SHAPE(name, ...)                                  \
  static_assert(std::is_same_v<asked::name, answered::name>, #name \
                ": the library asks for another shape than "       \
                "the emulator answers with");
ZRK_HOST_ENTRIES(ZRK_SAME_SHAPE)
ZRK_STARTUP_HOST_ENTRIES(ZRK_SAME_SHAPE)
#undef ZRK_SAME_SHAPE

}  // namespace
}  // namespace zrk::host_entry_lists
