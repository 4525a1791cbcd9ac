#include "host/lib/records/application_kind.h"

#include <array>

#include "host/lib/declarations/declaration.h"

namespace zrk::host {
namespace {

constexpr std::uint32_t kTargetAll = 1U << 2;  // also the older "console safe"
constexpr std::uint32_t kTargetConsole = 1U << 3;
constexpr std::uint32_t kTargetWeb = 1U << 8;
constexpr std::uint32_t kTargetDesktop = 1U << 9;
constexpr std::uint32_t kTargetIOS = 1U << 10;
constexpr std::uint32_t kTargetBits =
    kTargetAll | kTargetConsole | kTargetWeb | kTargetDesktop | kTargetIOS;

struct ApplicationRow {
  Application application;
  std::string_view name;
  std::uint32_t bit;
};

constexpr std::array kApplications{
    ApplicationRow{.application = Application::Desktop, .name = "desktop", .bit = kTargetDesktop},
    ApplicationRow{.application = Application::Console, .name = "console", .bit = kTargetConsole},
    ApplicationRow{.application = Application::Web, .name = "web", .bit = kTargetWeb},
};

const ApplicationRow &RowOf(Application application) {
  for (const ApplicationRow &row : kApplications) {
    if (row.application == application) return row;
  }
  return kApplications.front();
}

}  // namespace

std::string_view ApplicationName(Application application) { return RowOf(application).name; }

std::optional<Application> ParseApplication(std::string_view text) {
  for (const ApplicationRow &row : kApplications) {
    if (SameName(row.name, text)) return row.application;
  }
  return std::nullopt;
}

bool OwnerOffered(std::uint32_t ownerFlags, Application application) {
  const std::uint32_t bits = ownerFlags & kTargetBits;
  if (bits == 0) return application == Application::Desktop;
  return (bits & (kTargetAll | RowOf(application).bit)) != 0;
}

bool MemberOffered(std::uint32_t memberFlags, std::uint32_t ownerFlags, Application application) {
  return OwnerOffered((memberFlags & kTargetBits) != 0 ? memberFlags : ownerFlags, application);
}

}  // namespace zrk::host
