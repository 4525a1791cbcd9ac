// `plugin-host inspect`: what a host receives when it loads a plug-in.
#pragma once

#include <string>
#include <vector>

namespace zrk::host {

struct InspectArguments {
  std::string library;
  double hostVersion = 2021.03;
  std::vector<std::string> missing;  // host entry names
  bool debug = false;
  bool json = false;
  std::string part;
  std::string application = "desktop";  // desktop, console or web
};

// Prints the report on stdout; throws std::runtime_error with one line
// when the plug-in cannot be loaded or the report cannot be written.
void RunInspect(const InspectArguments &arguments);

}  // namespace zrk::host
