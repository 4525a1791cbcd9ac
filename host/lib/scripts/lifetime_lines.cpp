#include "host/lib/scripts/lifetime_lines.h"

#include "host/lib/emulator.h"
#include "host/lib/scripts/scenario_script_format.h"

namespace zrk::host {

std::string DescribeDestruction(const DestroyedInstance &destroyed) {
  std::string out = "#" + std::to_string(destroyed.handleId) + " " + destroyed.className +
                    " destroyed: destructor" + (destroyed.destructors.size() == 1 ? "" : "s") +
                    " of ";
  for (std::size_t i = 0; i < destroyed.destructors.size(); ++i) {
    out += (i == 0 ? "" : ", ") + destroyed.destructors[i];
  }
  return out;
}

std::string DescribeLeak(const std::vector<unsigned> &cycle) {
  std::string out = "leak: a cycle of references keeps ";
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    const std::optional<HandleInfo> info = FindHandleById(cycle[i]);
    out += (i == 0 ? "#" : ", #") + std::to_string(cycle[i]) + " " + (info ? info->className : "?");
  }
  return out + " alive; the host never destroys them";
}

std::string DescribeLiveHandles() {
  std::string out;
  for (const HandleInfo &info : AllHandles()) {
    if (info.references <= 0) continue;
    out += out.empty() ? "live: " : ", ";
    std::string shown = "#" + std::to_string(info.id);
    switch (info.kind) {
      case HandleKind::String:
        shown += " " + DescribeString(info.string);
        break;
      case HandleKind::Object:
        shown += " " + info.className;
        break;
      case HandleKind::Array:
        shown += " array";
        break;
    }
    out += shown + " (" + std::to_string(info.references) +
           (info.references == 1 ? " reference)" : " references)");
  }
  return out.empty() ? "no live handles" : out;
}

}  // namespace zrk::host
