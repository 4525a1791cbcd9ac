// A child process run to its end or to a timeout, for `plugin-host
// validate`: plugin-host again (OwnExecutable, child_process.h), so that
// a case that crashes or hangs ends the child and not the run.  The child's
// standard error is kept (it holds the fault line); its standard output
// goes nowhere.
#pragma once

#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

struct ChildOutcome {
  bool timedOut = false;   // ended by the parent after the timeout
  bool signalled = false;  // POSIX: ended by a signal (`status` is its number)
  int status = 0;          // the exit status, or the signal
  std::string errors;      // what it wrote on standard error
};

// Runs `program` with `arguments` and waits for it, at most
// `timeoutSeconds` (then it is killed: timedOut).  Fails with one line
// when the child cannot be started.
Result<ChildOutcome> RunChildProcess(const std::string &program,
                                     const std::vector<std::string> &arguments,
                                     double timeoutSeconds);

}  // namespace zrk::host
