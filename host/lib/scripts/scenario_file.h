// Scenario files: a scenario script (scenario_script.h) with what
// `plugin-host run` prints for it, each line's output indented under it,
// so that a case and its expectation stay together:
//
//   # Sum adds.
//   load
//     + SDK version 13
//     + class ProbeZRK
//   call ProbeZRK.Sum(1, 2)
//     = 3
//
// The file is exactly what the run prints.  Its script is the lines that
// are not indented (blank lines and comments among them), less the two
// the run adds itself: a package's summary as the first line, and a last
// line "end of run" with what the program's end caused under it (its
// closes and destructions).  A file whose name does not end in
// ".scenario" is a plain script and read whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

inline constexpr std::string_view kScenarioFileExtension = ".scenario";

bool IsScenarioFile(std::string_view path);

// The first line of a run on a package (OpenedPackage::Summary).
bool IsPackageSummary(std::string_view line);

struct ScenarioScript {
  std::string script;          // the script's lines, each ended by "\n"
  std::vector<int> fileLines;  // the file's line number of each script line

  // A run's "line N: ..." (N counting the script's lines) with N the
  // file's line; other texts as they are.
  std::string AtFileLine(const std::string &error) const;
};

// Splits a scenario file's text: the script, and where each of its lines
// stands in the file.  Windows line ends are read as "\n".
ScenarioScript ReadScenario(std::string_view file);

// The text that replaces a scenario file after a run that printed
// `output`: the output itself, once it reads back as the file's script
// (each line as the run reads it, without surrounding blanks); else the
// line that says which line of the output a scenario file cannot hold.
Result<std::string> RewriteScenario(std::string_view file, std::string_view output);

// The script a run is given as a file: a scenario file's script, or a
// plain script's whole text (its lines are the file's).
struct ScriptFile {
  std::string text;  // the file as read
  ScenarioScript script;
};
Result<ScriptFile> ReadScriptFile(const std::string &path);

// Replaces the file at `path` (through a link, its target) with `text`
// at once: written beside it under a temporary name, then renamed over
// it, keeping its permissions.  When it cannot, the file is as it was.
Result<void> ReplaceFile(const std::string &path, std::string_view text);

}  // namespace zrk::host
