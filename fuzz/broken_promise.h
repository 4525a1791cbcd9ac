// How a fuzz target stops on a broken promise of the code under test:
// one line naming the promise (and, when given, what broke it) on
// stderr, then abort(), which libFuzzer reports as a crash with the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zrk::fuzz {

[[noreturn]] inline void Broken(const char *promise, std::string_view detail = {}) {
  (void)std::fprintf(stderr, "broken promise: %s\n", promise);
  if (!detail.empty()) {
    (void)std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

inline void Require(bool holds, const char *promise, std::string_view detail = {}) {
  if (!holds) Broken(promise, detail);
}

}  // namespace zrk::fuzz
