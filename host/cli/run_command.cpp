// plugin-host run LIBRARY SCRIPT [--raw-pointers] [--part PART]: plays a
// scenario script against the plug-in (or a package's part, named on the
// first line) and prints its transcript.  A line that cannot be
// carried out ends the run after the transcript so far, with
// "plugin-host: SCRIPT:line N: ..." on stderr and exit status 1.  The
// transcript is written as the run goes, so a crash in the plug-in leaves
// it on stdout up to and with the line that crashed.
#include "host/cli/run_command.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/cli/plugin_input.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::host {

void RunScript(const RunArguments &arguments) {
  std::ifstream file(arguments.script, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the script " + arguments.script);
  std::ostringstream text;
  text << file.rdbuf();
  InstallFaultReport();
  const PluginInput input(arguments.library, arguments.part);
  if (input.Package()) {
    (void)std::printf("%s\n", input.Package()->Summary().c_str());
    (void)std::fflush(stdout);
  }
  const ScriptRun run = RunScenarioScript(
      input.Library(), text.str(),
      ScriptOptions{
          .rawPointers = arguments.rawPointers, .scriptName = arguments.script, .stream = stdout});
  if (!run.error.empty()) throw std::runtime_error(arguments.script + ":" + run.error);
}

}  // namespace zrk::host
