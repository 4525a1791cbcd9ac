// Comparing texts the host and the environment give, in ASCII letter case
// only: the locale of the host process must not change what matches.
#pragma once

namespace zrk {

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both texts zero-terminated and not null.
inline bool EqualsIgnoringCase(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace zrk
