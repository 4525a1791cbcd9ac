// `plugin-host help`: the plug-in's help pages, made from what hosts
// receive from it and, where one is given, from its description file.
#pragma once

#include <string>
#include <vector>

namespace zrk::host {

struct HelpArguments {
  std::string library;               // a plug-in file or a package
  std::string part;                  // of a package; empty: this platform's
  std::string descriptions;          // empty: none, the pages describe what is received
  std::vector<std::string> targets;  // empty: the package's parts, or this platform's
  std::string out;
  std::vector<double> hostVersions = {2021.03, 3000.0};
};

// Writes the pages into `out`; throws std::runtime_error with one line
// (after one stderr line per problem) when they cannot be made.
void RunHelp(const HelpArguments &arguments);

}  // namespace zrk::host
