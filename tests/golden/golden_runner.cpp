// Plays the script of one scenario file (host/lib/scripts/scenario_file.h)
// against a plug-in and compares what the run prints with the file, line
// for line: a missing, extra or different line (an unexpected channel
// line among them) fails.
//
//   zrk_golden LIBRARY SCENARIO
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/lib/scripts/scenario_file.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace {

// Without line ends: a file checked out with Windows line ends compares.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || !zrk::host::IsScenarioFile(argv[2])) {
    (void)std::fprintf(stderr, "usage: zrk_golden LIBRARY NAME.scenario\n");
    return 2;
  }
  const zrk::host::Result<zrk::host::ScriptFile> read = zrk::host::ReadScriptFile(argv[2]);
  if (!read) {
    (void)std::fprintf(stderr, "%s\n", read.Error().c_str());
    return 2;
  }
  const zrk::host::ScriptFile &file = *read;
  const zrk::host::ScriptRun run = zrk::host::RunScenarioScript(argv[1], file.script.script);
  const std::vector<std::string> want = Lines(file.text);
  const std::vector<std::string> got = Lines(run.transcript);
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  const bool same = first == want.size() && first == got.size();
  if (same && run.outcome) return 0;
  if (!run.outcome) {
    std::printf("%s:%s\n", argv[2], file.script.AtFileLine(run.outcome.Error()).c_str());
  }
  if (!same) {
    std::printf("%s:%zu: the run prints otherwise\n", argv[2], first + 1);
    std::printf("  expected: %s\n", first < want.size() ? want[first].c_str() : "(the end)");
    std::printf("  actual:   %s\n", first < got.size() ? got[first].c_str() : "(the end)");
  }
  std::printf(
      "---- what the run printed (plugin-host run LIBRARY SCENARIO --update keeps it) ----\n%s",
      run.transcript.c_str());
  return 1;
}
