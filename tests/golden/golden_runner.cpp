// Plays one scenario script against a plug-in and compares the transcript
// with the expected one beside it, line for line: a missing, extra or
// different line (an unexpected channel line among them) fails.
//
//   zrk_golden LIBRARY SCRIPT TRANSCRIPT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/lib/scripts/scenario_script_runner.h"

namespace {

bool ReadFile(const char *path, std::string &text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text.clear();
  for (const char c : content.str()) {
    if (c != '\r') text += c;  // a transcript checked out with Windows line ends
  }
  return true;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zrk_golden LIBRARY SCRIPT TRANSCRIPT\n");
    return 2;
  }
  std::string script;
  std::string expected;
  if (!ReadFile(argv[2], script) || !ReadFile(argv[3], expected)) {
    std::fprintf(stderr, "cannot read %s or %s\n", argv[2], argv[3]);
    return 2;
  }
  const zrk::host::ScriptRun run = zrk::host::RunScenarioScript(argv[1], script);
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(run.transcript);
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  const bool same = first == want.size() && first == got.size();
  if (same && run.error.empty()) return 0;
  if (!run.error.empty()) std::printf("%s:%s\n", argv[2], run.error.c_str());
  if (!same) {
    std::printf("%s:%zu: the transcript differs\n", argv[3], first + 1);
    std::printf("  expected: %s\n", first < want.size() ? want[first].c_str() : "(the end)");
    std::printf("  actual:   %s\n", first < got.size() ? got[first].c_str() : "(the end)");
  }
  std::printf("---- the whole transcript ----\n%s", run.transcript.c_str());
  return 1;
}
