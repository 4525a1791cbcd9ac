#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/lib/platform/child_process.h"

extern char **environ;

namespace zrk::host {

namespace {

// How often a parent waiting with a timeout looks at its child.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// How long a child that timed out has to end on SIGTERM (its fault report
// then removes a package's private copy) before SIGKILL ends it.
constexpr auto kTermGrace = std::chrono::seconds(1);

// What waitpid's status says.
ChildExit ExitFrom(int status) {
  const bool signalled = WIFSIGNALED(status);
  return ChildExit{.signalled = signalled,
                   .status = signalled ? WTERMSIG(status) : WEXITSTATUS(status)};
}

// A child whose wait failed (no child left to wait for).
constexpr ChildExit kLost{.status = 128};

enum class Wait { kEnded, kLost, kRunning };

// Waits for the child until `deadline` at the latest.
Wait WaitUntil(pid_t child, std::chrono::steady_clock::time_point deadline, int &status) {
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return Wait::kEnded;
    if (ended < 0 && errno != EINTR) return Wait::kLost;
    if (std::chrono::steady_clock::now() >= deadline) return Wait::kRunning;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

Result<std::string> OwnExecutable() {
  std::error_code failure;
  // Under qemu-user this is the emulated program's own file.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) return Failure("cannot find plugin-host's own file: " + failure.message());
  return self.string();
}

Result<ChildOutput> ChildOutput::Make() {
  std::error_code failure;
  std::string pattern =
      (std::filesystem::temp_directory_path(failure) / "plugin-host-child-XXXXXX").string();
  if (failure) pattern = "/tmp/plugin-host-child-XXXXXX";
  // Made with mode 0600, and nameless at once.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    return Failure("cannot make a file for a child's output: " + std::string(std::strerror(errno)));
  }
  unlink(pattern.c_str());
  // Another child must not hold it; the one it is for gets it by dup2.
  (void)fcntl(fd, F_SETFD, FD_CLOEXEC);
  return ChildOutput(fd);
}

ChildOutput::~ChildOutput() {
  if (handle_ != kNone) close(static_cast<int>(handle_));
}

std::string ChildOutput::Read() const {
  std::string text;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t got = pread(static_cast<int>(handle_), buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const ChildOutput *output, const ChildOutput *errors) {
  // A SIGCHLD ignored by whoever started plugin-host would have the
  // system reap the children itself, and their statuses would be lost.
  (void)signal(SIGCHLD, SIG_DFL);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const ChildOutput *const targets[] = {output, errors};
  for (int fd = 1; fd <= 2; ++fd) {
    const ChildOutput *target = targets[fd - 1];
    if (target != nullptr) {
      posix_spawn_file_actions_adddup2(&actions, static_cast<int>(target->Handle()), fd);
    } else {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
  }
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
      return ChildEnd{.index = 0, .exit = kLost};
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (running[i].id == pid) return ChildEnd{.index = i, .exit = ExitFrom(status)};
    }
  }
}

ChildExit WaitForChild(ChildProcess child, double timeoutSeconds) {
  const auto pid = static_cast<pid_t>(child.id);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(timeoutSeconds));
  int status = 0;
  switch (WaitUntil(pid, deadline, status)) {
    case Wait::kEnded:
      return ExitFrom(status);
    case Wait::kLost:
      return kLost;
    case Wait::kRunning:
      break;
  }
  (void)kill(pid, SIGTERM);
  if (WaitUntil(pid, std::chrono::steady_clock::now() + kTermGrace, status) == Wait::kRunning) {
    (void)kill(pid, SIGKILL);
    (void)waitpid(pid, &status, 0);
  }
  return ChildExit{.timedOut = true};
}

bool IsTerminal(std::FILE *stream) { return isatty(fileno(stream)) == 1; }

}  // namespace zrk::host
