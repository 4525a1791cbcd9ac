// The process environment as the plug-in reads it: set before the host
// calls REALPluginMain.
#pragma once

#include <optional>
#include <string>

namespace zrk::host {

// Sets `name` to `value`, or removes it when there is none.
void SetEnvironment(const std::string &name, const std::optional<std::string> &value);
std::optional<std::string> GetEnvironment(const std::string &name);

}  // namespace zrk::host
