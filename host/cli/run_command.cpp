// plugin-host run LIBRARY SCRIPT [--raw-pointers] [--part PART] [--update]:
// plays a scenario script against the plug-in (or a package's part, named
// on the first line) and prints its transcript.  A line that cannot be
// carried out ends the run after the transcript so far, with
// "plugin-host: SCRIPT:line N: ..." on stderr and exit status 1; in a
// scenario file N is the file's line.  The transcript is written as the
// run goes, so a crash in the plug-in leaves it on stdout up to and with
// the line that crashed.  --update writes what was printed over the
// scenario file (its expectations from this run) once the run has ended.
#include "host/cli/run_command.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/cli/plugin_input.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/scripts/scenario_file.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::host {

namespace {

void Print(const std::string &text) {
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

}  // namespace

void RunScript(const RunArguments &arguments) {
  const Result<ScriptFile> read = ReadScriptFile(arguments.script);
  if (!read) throw std::runtime_error(read.Error());
  const ScriptFile &file = *read;
  InstallFaultReport();
  const PluginInput input(arguments.library, arguments.part);
  const std::string summary = input.Package() ? input.Package()->Summary() + "\n" : "";
  // Without --update nothing is kept: the lines go out as they come.
  if (!arguments.update) Print(summary);
  const ScriptRun run = RunScenarioScript(
      input.Library(), file.script.script,
      ScriptOptions{
          .rawPointers = arguments.rawPointers,
          .scriptName = arguments.script,
          .fileLines = file.script.fileLines,
          .stream = arguments.update ? nullptr : stdout,
          .application = ParseApplication(arguments.application).value_or(Application::Desktop)});
  const std::string output = summary + run.transcript;
  if (arguments.update) Print(output);
  if (!run.outcome) {
    throw std::runtime_error(arguments.script + ":" + file.script.AtFileLine(run.outcome.Error()));
  }
  if (!arguments.update || output == file.text) return;
  const Result<std::string> rewritten = RewriteScenario(file.text, output);
  if (!rewritten) throw std::runtime_error(arguments.script + ": " + rewritten.Error());
  const Result<void> replaced = ReplaceFile(arguments.script, *rewritten);
  if (!replaced) throw std::runtime_error(replaced.Error());
}

}  // namespace zrk::host
