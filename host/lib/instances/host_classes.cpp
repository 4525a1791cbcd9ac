#include "host/lib/instances/host_classes.h"

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

struct HostClass {
  const char *name;
  const char *superName;  // null for a root class
};

// clang-format off
constexpr HostClass kHostClasses[] = {
    // exceptions
    {.name = "RuntimeException",              .superName = nullptr},
    {.name = "PlatformNotSupportedException", .superName = "RuntimeException"},
    {.name = "OutOfMemoryException",          .superName = "RuntimeException"},
    {.name = "OutOfBoundsException",          .superName = "RuntimeException"},
    {.name = "IllegalCastException",          .superName = "RuntimeException"},
    {.name = "NilObjectException",            .superName = "RuntimeException"},
    {.name = "UnsupportedOperationException", .superName = "RuntimeException"},
    {.name = "InvalidArgumentException",      .superName = "RuntimeException"},
    // controls, in both generations of the framework
    {.name = "Control",                       .superName = nullptr},
    {.name = "RectControl",                   .superName = "Control"},
    {.name = "SegmentedControl",              .superName = "RectControl"},
    {.name = "DesktopControl",                .superName = nullptr},
    {.name = "DesktopUIControl",              .superName = "DesktopControl"},
    {.name = "DesktopSegmentedButton",        .superName = "DesktopUIControl"},
    // others that plug-ins inherit from
    {.name = "Database",                      .superName = nullptr},
    {.name = "Window",                        .superName = nullptr},
    {.name = "DesktopWindow",                 .superName = nullptr},
};
// clang-format on

const HostClass *Find(std::string_view name) {
  for (const HostClass &c : kHostClasses) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace

bool IsHostClassName(std::string_view name) { return Find(name) != nullptr; }

std::string HostSuperClassName(std::string_view name) {
  const HostClass *found = Find(name);
  return found != nullptr && found->superName != nullptr ? found->superName : "";
}

std::vector<std::string> HostClassLineage(std::string_view name) {
  std::vector<std::string> lineage{std::string(name)};
  // The table has no cycles; the bound only keeps a bad edit from looping.
  for (std::size_t i = 0; i < std::size(kHostClasses); ++i) {
    std::string super = HostSuperClassName(lineage.back());
    if (super.empty()) break;
    lineage.push_back(std::move(super));
  }
  return lineage;
}

}  // namespace zrk::host
