// Child processes of plugin-host itself, for `plugin-host test`: the
// emulator's state is the process's, so each scenario runs in a process
// of its own.  A child's stdout and stderr go into files of their own,
// so that any number may run at once without the parent draining pipes;
// the files have no lasting name (POSIX: removed once open; Windows:
// deleted when the last handle closes), so nothing is left behind
// however the parent ends.
#pragma once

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

struct ChildProcess {
  std::intptr_t id = 0;  // the process id (POSIX) or handle (Windows)
};

// Starts `program` with `arguments` (not counting the program itself),
// stdin empty, stdout and stderr written to the two outputs.
Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const ChildOutput &output, const ChildOutput &errors);

struct ChildEnd {
  std::size_t index;  // into the `running` list given
  int status;         // the exit status; 128 + the signal for one a signal ended
};

// Waits until one of `running` (at least one, at most 64) has ended, and
// lets it go.
ChildEnd WaitForAnyChild(const std::vector<ChildProcess> &running);

// Whether the stream is a terminal, where a progress line can be redrawn.
bool IsTerminal(std::FILE *stream);

}  // namespace zrk::host
