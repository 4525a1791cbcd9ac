// Texts made at run time for the host: exact-length heap copies from the
// zero-filled blocks, never cut and never written past their end.
#pragma once

#include <initializer_list>
#include <string_view>

namespace zrk {

// The pieces joined into one new zero-terminated text (FreeBlock), or
// null when no memory is left.
char *JoinText(std::initializer_list<std::string_view> pieces);

}  // namespace zrk
