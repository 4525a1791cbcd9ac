// The part a host on this platform loads: the first row of the targets
// table (cmake/targets.tsv) built for this platform, which the Zig
// target names by its architecture and system.
#include "host/lib/platform/package_part.h"

#include <string_view>

#include "package_targets.h"

namespace zrk::host {

namespace {

// This build's architecture and system, as a Zig target begins.
#if defined(_WIN32) && (defined(__aarch64__) || defined(_M_ARM64))
constexpr std::string_view kOwnPlatform = "aarch64-windows-";
#elif defined(_WIN32)
constexpr std::string_view kOwnPlatform = "x86_64-windows-";
#elif defined(__APPLE__) && defined(__aarch64__)
constexpr std::string_view kOwnPlatform = "aarch64-macos-";
#elif defined(__APPLE__)
constexpr std::string_view kOwnPlatform = "x86_64-macos-";
#elif defined(__aarch64__)
constexpr std::string_view kOwnPlatform = "aarch64-linux-";
#else
constexpr std::string_view kOwnPlatform = "x86_64-linux-";
#endif

struct Target {
  const char *part;
  std::string_view zigTarget;
};

constexpr Target kTargets[] = {
#define ZRK_TARGET_ROW(folder, library, zig, preset, xojo) {.part = folder, .zigTarget = zig},
    ZRK_PACKAGE_TARGETS(ZRK_TARGET_ROW)
#undef ZRK_TARGET_ROW
};

constexpr const char *FirstPartFor(std::string_view platform) {
  for (const Target &target : kTargets) {
    if (target.zigTarget.starts_with(platform)) return target.part;
  }
  return nullptr;
}

constexpr const char *kOwnPart = FirstPartFor(kOwnPlatform);
static_assert(kOwnPart != nullptr, "cmake/targets.tsv has no part for this platform");

}  // namespace

const char *OwnPackagePart() { return kOwnPart; }

}  // namespace zrk::host
