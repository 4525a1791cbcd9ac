#include "host/lib/platform/package_part.h"

namespace zrk::host {

const char *OwnPackagePart() {
#if defined(_WIN32) && (defined(__aarch64__) || defined(_M_ARM64))
  return "Windows arm64";
#elif defined(_WIN32)
  return "Windows x86-64";
#elif defined(__APPLE__) && defined(__aarch64__)
  return "Mac arm64";
#elif defined(__APPLE__)
  return "Mac x86-64";
#elif defined(__aarch64__)
  return "Linux arm64";
#else
  return "Linux x86-64";
#endif
}

}  // namespace zrk::host
