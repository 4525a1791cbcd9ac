// Runs a scenario script (scenario_script.h) against a plug-in file and
// writes its transcript: each line of the script as written, followed by
// what it caused, indented:
//
//   call p.Echo(41)
//     | probe: Echo <#1> 41          a line on the debugger output channel
//     = 124                          the result, as its declared type shows it
//     & a = -32767                   a ByRef parameter's value after the call
//     ! RuntimeException, ...        the exception the action raised
//     + class ProbeZRK               (load) a record the host received
//     ~ #2 SquareZRK destroyed: ...  an instance whose destructors ran
//                                    (the last of the run under "end of run")
//     ? ...                          a handle the plug-in made and kept, a
//                                    misuse of the host's handles, a cycle
//                                    of instances left at the end, or a
//                                    member the emulator cannot use
//
// A string, object, array or Variant that a member returns carries a
// reference, which the host gives back once the line is done with it
// (instances/returned_values.h); what else the plug-in made in the
// action and did not give back, it kept.
//
// Each line is named to the fault report (platform/fault_report.h) before
// it runs, and each member before it is called, so that a crash in the
// plug-in ends the process with one line that says where it happened.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/records/application_kind.h"
#include "host/lib/result.h"

namespace zrk::host {

struct ScriptOptions {
  bool rawPointers = false;  // leave pointers in channel lines as printed
  std::string scriptName;    // names the script in the line a crash ends a run with
  // The line of the file that each script line stands on (a scenario
  // file's script skips its indented lines), for the line a crash names;
  // empty: the script's own numbers.
  std::vector<int> fileLines;
  // When set, the transcript is written here as the run goes, each
  // script line before it is carried out, so that a crash that ends the
  // process leaves what came before it; the returned transcript is then
  // empty.
  std::FILE *stream = nullptr;
  // The kind of application until a line "application ..." says otherwise.
  Application application = Application::Desktop;
};

struct ScriptRun {
  std::string transcript;  // up to the line that failed, if any
  Result<void> outcome;    // fails with "line N: ..." for the line that stopped the run
};

ScriptRun RunScenarioScript(const std::string &libraryPath, std::string_view script,
                            const ScriptOptions &options = {});

}  // namespace zrk::host
