// One neutral function per row of neutral_entry_list.h, made from its
// shape: NeutralEntry<id, R(Args...)>::Answer takes exactly Args, names
// the entry once a run, clears the one out-parameter whose size the
// shape tells (a Pascal string's length byte) and returns R's zero: 0,
// false, nil, a null pointer, an empty Pascal string.  A record the
// plug-in hands in is never written to.
#pragma once

#include <cstddef>
#include <type_traits>

#include "host/lib/entries/neutral_entry_list.h"

namespace zrk::host::internal {

using namespace entry_shape;

#define ZRK_NEUTRAL_ENTRY_ID(name, ...) name,
enum class NeutralId : std::size_t { ZRK_NEUTRAL_ENTRY_LIST(ZRK_NEUTRAL_ENTRY_ID) };
#undef ZRK_NEUTRAL_ENTRY_ID

// Names the entry in the transcript at its first call since Reset.
void NoteNotEmulated(NeutralId id);

// What the host leaves in an out-parameter: nothing but for these.
template <typename T>
void ClearOut(T /*argument*/) {}
inline void ClearOut(unsigned char *pascal) {
  if (pascal != nullptr) pascal[0] = 0;
}

// The empty Pascal string a neutral StringGetPString gives.
unsigned char *EmptyPascalString();

template <typename R>
R NeutralResult() {
  if constexpr (std::is_same_v<R, unsigned char *>) {
    return EmptyPascalString();
  } else {
    return R();
  }
}

template <NeutralId kId, typename Shape>
struct NeutralEntry;

template <NeutralId kId, typename R, typename... Args>
struct NeutralEntry<kId, R(Args...)> {
  static R Answer(Args... args) {
    NoteNotEmulated(kId);
    (ClearOut(args), ...);
    return NeutralResult<R>();
  }
};

}  // namespace zrk::host::internal
