// `plugin-host help`: the plug-in's help pages, made from what hosts
// receive from it and from the descriptions kept in the source tree.
#pragma once

#include <string>
#include <vector>

namespace zrk::host {

struct HelpArguments {
  std::string library;
  std::string descriptions;
  std::string out;
  std::vector<double> hostVersions = {2021.03, 3000.0};
};

// Writes the pages into `out`; throws std::runtime_error with one line
// (after one stderr line per problem) when they cannot be made.
void RunHelp(const HelpArguments &arguments);

}  // namespace zrk::host
