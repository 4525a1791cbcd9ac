#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/lib/platform/child_process.h"

extern char **environ;

namespace zrk::host {

Result<std::string> OwnExecutable() {
  std::error_code failure;
  // Under qemu-user this is the emulated program's own file.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) return Failure("cannot find plugin-host's own file: " + failure.message());
  return self.string();
}

Result<std::string> MakeChildOutputFolder() {
  std::error_code failure;
  std::string pattern =
      (std::filesystem::temp_directory_path(failure) / "plugin-host-test-XXXXXX").string();
  if (failure) pattern = "/tmp/plugin-host-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    return Failure("cannot make a folder for the scenarios' output: " +
                   std::string(std::strerror(errno)));
  }
  return pattern;
}

Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const std::string &outputPath, const std::string &errorPath) {
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), kWrite, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), kWrite, 0600);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return Failure("cannot start " + program + ": " + std::strerror(failed));
  return ChildProcess{.id = pid};
}

ChildEnd WaitForAnyChild(const std::vector<ChildProcess> &running) {
  for (;;) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      // No child left to wait for: count the first as lost.
      return ChildEnd{.index = 0, .status = 128};
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (running[i].id != pid) continue;
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return ChildEnd{.index = i, .status = code};
    }
  }
}

bool IsTerminal(std::FILE *stream) { return isatty(fileno(stream)) == 1; }

}  // namespace zrk::host
