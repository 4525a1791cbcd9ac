#include "host/lib/help/help_targets.h"

#include "host/lib/declarations/declaration.h"
#include "host/lib/platform/package_part.h"
#include "package_targets.h"

namespace zrk::host {

namespace {

struct TargetRow {
  const char *part;
  const char *xojo;
};

constexpr TargetRow kTargetRows[] = {
#define ZRK_TARGET_ROW(folder, library, zig, preset, first) {.part = folder, .xojo = first},
    ZRK_PACKAGE_TARGETS(ZRK_TARGET_ROW)
#undef ZRK_TARGET_ROW
};

}  // namespace

std::vector<HelpTarget> HelpTargetsOf(const std::vector<std::string> &parts) {
  std::vector<HelpTarget> out;
  for (const std::string &part : parts) {
    HelpTarget target{.part = part, .firstVersion = ""};
    for (const TargetRow &row : kTargetRows) {
      if (SameName(row.part, part)) target.firstVersion = row.xojo;
    }
    out.push_back(std::move(target));
  }
  return out;
}

std::vector<HelpTarget> OwnHelpTargets() { return HelpTargetsOf({OwnPackagePart()}); }

}  // namespace zrk::host
