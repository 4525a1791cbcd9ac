// `plugin-host run`: drives the members of a loaded plug-in.
#pragma once

#include <CLI/CLI.hpp>

namespace zrk::host {

void AddRunCommand(CLI::App &app);

}  // namespace zrk::host
