// `plugin-host run`: drives the members of a loaded plug-in.
#pragma once

#include <string>

namespace zrk::host {

struct RunArguments {
  std::string library;
  std::string script;
  bool rawPointers = false;
  std::string part;
};

// Prints the transcript on stdout as the run goes; throws
// std::runtime_error with one line ("SCRIPT:line N: ...") when a line
// cannot be carried out.
void RunScript(const RunArguments &arguments);

}  // namespace zrk::host
