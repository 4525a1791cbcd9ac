// `plugin-host inspect`: what a host receives when it loads a plug-in.
#pragma once

#include <CLI/CLI.hpp>

namespace zrk::host {

void AddInspectCommand(CLI::App &app);

}  // namespace zrk::host
