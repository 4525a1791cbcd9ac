// The kind of application the host plays (desktop, console or web) and
// which records a plug-in offers there, by the target bits of their flags.
// A member whose flags carry no target bit follows its owner (class or
// module); an owner with none is a desktop one, as records older than the
// console and web targets are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zrk::host {

enum class Application { Desktop, Console, Web };

std::string_view ApplicationName(Application application);
// "desktop", "console" or "web", in any letter case.
std::optional<Application> ParseApplication(std::string_view text);

// The owner's flags decide alone.
bool OwnerOffered(std::uint32_t ownerFlags, Application application);
// A member's own target bits decide, else its owner's.
bool MemberOffered(std::uint32_t memberFlags, std::uint32_t ownerFlags, Application application);

}  // namespace zrk::host
