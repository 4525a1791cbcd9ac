// A case played by plugin-host itself in a child process of its own
// (`validate ... --case N`), so that a crash or a hang ends the child and
// is one failed case with its line, not the end of the run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/lib/result.h"
#include "host/lib/validation/validation_case.h"

namespace zrk::host {

struct ChildCaseRequest {
  std::vector<std::string> input;  // LIBRARY, and --part PART when one was given
  ValidationSettings settings;
  std::size_t index = 0;
  double timeoutSeconds = 0.0;
};

// Passes, or fails with the child's line: its failure, its fault line (a
// crash), or that it timed out or ended otherwise.
Result<void> RunCaseInChild(const ChildCaseRequest &request);

// The exit status of a child whose case failed without crashing; a
// crash ends it with the fault report's.
inline constexpr int kCaseFailedStatus = 1;

}  // namespace zrk::host
