// `plugin-host test`: runs scenario files against a plug-in, each in a
// process of its own, and says which passed.
#pragma once

#include <string>
#include <vector>

namespace zrk::host {

struct TestArguments {
  std::string library;
  std::vector<std::string> scenarios;  // scenario files and folders of them
  std::string part;
  bool update = false;  // rewrite each file whose run differs with what it printed
  std::string junit;    // where to write a JUnit XML report, if anywhere
  int jobs = 1;         // how many scenarios run at once
};

// Runs `files` (host/lib/testing/scenario_list.h), prints a unified diff for each that fails and
// ends with "N passed, N failed"; gives the exit status (0: every one passed, 1: some failed).
// Throws std::runtime_error with one line when the input cannot be used at all.
int RunTests(const TestArguments &arguments, const std::vector<std::string> &files);

}  // namespace zrk::host
