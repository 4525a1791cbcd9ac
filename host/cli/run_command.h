// `plugin-host run`: drives the members of a loaded plug-in.
#pragma once

#include <string>

namespace zrk::host {

struct RunArguments {
  std::string library;
  std::string script;  // a plain script, or a scenario file (scenario_file.h)
  bool rawPointers = false;
  std::string part;
  bool update = false;                  // rewrite the scenario file with what the run printed
  std::string application = "desktop";  // desktop, console or web
};

// Prints the transcript on stdout as the run goes; throws
// std::runtime_error with one line ("SCRIPT:line N: ...") when a line
// cannot be carried out.  With `update` the transcript is printed once
// the run has ended, and the scenario file is replaced by it; a run that
// fails leaves the file as it was.
void RunScript(const RunArguments &arguments);

}  // namespace zrk::host
