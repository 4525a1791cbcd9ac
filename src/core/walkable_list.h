// Which member lists hand-over walks: the audits, the module defaults,
// the flag rule and the extension modules read no other.
#pragma once

#include "core/checks.h"
#include "core/records.h"

namespace zrk {

// A list that may be walked: its array is present and its count is 1 to
// kMemberCheckLimit (so positive as signed).  A longer list is taken as
// corrupt and left alone, as the member checks leave it: its count is all
// there is to say how long the array is.
template <typename Element>
bool WalkableList(const Element *array, Count count) {
  return array != nullptr && count != 0 && count <= kMemberCheckLimit;
}

}  // namespace zrk
