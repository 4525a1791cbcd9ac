// Child processes of plugin-host itself.  The emulator's state is the
// process's, so `plugin-host test` runs each scenario, and `validate`
// each case, in a process of its own: a crash or a hang ends the child
// and not the run.  A child's stdout and stderr go into files rather
// than pipes, so that any number may run at once, and write as much as
// they like, without the parent draining anything; the files have no
// lasting name (POSIX: removed once open; Windows: deleted when the last
// handle closes), so nothing is left behind however the parent ends.
//
//   ChildOutput errors = *ChildOutput::Make();
//   ChildProcess child = *StartChild(*OwnExecutable(), {"run", ...}, nullptr, &errors);
//   ChildExit exit = WaitForChild(child, 10.0);  // then errors.Read()
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

// The path of the running executable, to start it again.
Result<std::string> OwnExecutable();

// A file that a child writes and the parent reads back once it ended.
class ChildOutput {
 public:
  static Result<ChildOutput> Make();
  ChildOutput(ChildOutput &&other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  ChildOutput &operator=(ChildOutput &&) = delete;
  ChildOutput(const ChildOutput &) = delete;
  ChildOutput &operator=(const ChildOutput &) = delete;
  ~ChildOutput();

  // What the file holds from its start.
  std::string Read() const;
  std::intptr_t Handle() const { return handle_; }  // a descriptor, or a HANDLE

 private:
  static constexpr std::intptr_t kNone = -1;
  explicit ChildOutput(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

// A started child, until a wait below has let it go.
struct ChildProcess {
  std::intptr_t id = 0;  // the process id (POSIX) or handle (Windows)
};

// Starts `program` with `arguments` (not counting the program itself),
// stdin empty, stdout and stderr written to the outputs given (null:
// nowhere).  On Windows a start that fails for a moment is tried again;
// one that still fails is one line.
Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const ChildOutput *output, const ChildOutput *errors);

// How a child ended.
struct ChildExit {
  bool timedOut = false;   // ended by the parent at the timeout
  bool signalled = false;  // POSIX: a signal ended it (`status` is its number)
  int status = 0;          // the exit status, or the signal
  // The status as a shell reports it: 128 + the signal for a signal.
  int ShellStatus() const { return signalled ? 128 + status : status; }
};

struct ChildEnd {
  std::size_t index;  // into the `running` list given
  ChildExit exit;
};

// Waits until one of `running` (at least one, at most 64) has ended, and
// lets it go.  A child lost to the wait counts as status 128.
ChildEnd WaitForAnyChild(const std::vector<ChildProcess> &running);

// Waits for `child` at most `timeoutSeconds`, then ends it (timedOut);
// lets it go either way.
ChildExit WaitForChild(ChildProcess child, double timeoutSeconds);

// Whether the stream is a terminal, where a progress line can be redrawn.
bool IsTerminal(std::FILE *stream);

}  // namespace zrk::host
