// Child processes of plugin-host itself, for `plugin-host test`: the
// emulator's state is the process's, so each scenario runs in a process
// of its own.  A child's stdout and stderr go into files, so that any
// number may run at once without the parent draining pipes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

// The path of the running executable, to start it again.
Result<std::string> OwnExecutable();

// A new folder, readable by this user only, for the children's output.
Result<std::string> MakeChildOutputFolder();

struct ChildProcess {
  std::intptr_t id = 0;  // the process id (POSIX) or handle (Windows)
};

// Starts `program` with `arguments` (not counting the program itself),
// stdin empty, stdout and stderr written to the two files (made anew).
Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const std::string &outputPath, const std::string &errorPath);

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
