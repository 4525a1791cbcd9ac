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
  std::string withheld;  // an entry the child withholds from the case's start
};

// Passes, or fails with the child's line: its failure, its fault line (a
// crash), or that it timed out or ended otherwise.  `asked`, when given,
// receives the entries the child reported it answered.
Result<void> RunCaseInChild(const ChildCaseRequest &request,
                            std::vector<std::string> *asked = nullptr);

// The line a child writes on stderr, before any failure line, naming the
// entries the host answered during its case ("entries asked: A B").
std::string AskedLine(const std::vector<std::string> &asked);

// The exit status of a child whose case failed without crashing; a
// crash ends it with the fault report's.
inline constexpr int kCaseFailedStatus = 1;

}  // namespace zrk::host
