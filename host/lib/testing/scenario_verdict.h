// Whether a scenario passed: what `plugin-host run` printed for the
// file's script, in a process of its own, against the file.  The two must
// be the same line for line (a line end "\r\n" reads as "\n"), and the
// run must have ended well.  A package's summary line, which names the
// package's path as given, is left out on both sides.
#pragma once

#include <string>
#include <string_view>

#include "host/lib/result.h"

namespace zrk::host {

struct ScenarioRunOutput {
  std::string output;  // the run's stdout
  std::string errors;  // its stderr: the line that names a failure or a crash
  int status = 0;      // its exit status
};

struct ScenarioVerdict {
  bool passed = false;
  // For a failure: stderr's lines, a line naming an unusual status, and
  // the unified diff of the file (expected) against the run (got).
  std::string failure;
};

ScenarioVerdict JudgeScenario(const std::string &name, std::string_view fileText,
                              const ScenarioRunOutput &run);

// The file's new text from a run that ended well, as `run --update`
// writes it (scenario_file.h's RewriteScenario), keeping the file's own
// summary line if it has one; a failure names the line that a scenario
// file cannot hold.
Result<std::string> UpdatedScenario(std::string_view fileText, const ScenarioRunOutput &run);

}  // namespace zrk::host
