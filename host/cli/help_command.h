// `plugin-host help`: the plug-in's help pages, made from what hosts
// receive from it and from the descriptions kept in the source tree.
#pragma once

#include <CLI/CLI.hpp>

namespace zrk::host {

void AddHelpCommand(CLI::App &app);

}  // namespace zrk::host
