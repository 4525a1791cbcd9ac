#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "host/lib/platform/timed_child.h"

namespace zrk::host {

namespace {

// How often a waiting parent looks at its child.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// How long a child that timed out has to end on SIGTERM (its fault report
// then removes a package's private copy) before SIGKILL ends it.
constexpr auto kTermGrace = std::chrono::seconds(1);

std::string ReadAll(std::FILE *file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

}  // namespace

Result<ChildOutcome> RunChildProcess(const std::string &program,
                                     const std::vector<std::string> &arguments,
                                     double timeoutSeconds) {
  // A file rather than a pipe: a child that writes much never blocks,
  // and the parent need not read while it waits.
  std::FILE *errors = std::tmpfile();
  if (errors == nullptr) return Failure("cannot make a temporary file for a child's output");
  std::vector<std::string> owned = arguments;
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (std::string &argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  (void)std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    (void)std::fclose(errors);
    return Failure(std::string("cannot start a child process: ") + std::strerror(errno));
  }
  if (child == 0) {
    const int nowhere = open("/dev/null", O_RDWR);
    if (nowhere >= 0) {
      (void)dup2(nowhere, STDIN_FILENO);
      (void)dup2(nowhere, STDOUT_FILENO);
    }
    (void)dup2(fileno(errors), STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(timeoutSeconds));
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      (void)kill(child, SIGTERM);
      const auto grace = std::chrono::steady_clock::now() + kTermGrace;
      while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= grace) {
          (void)kill(child, SIGKILL);
          (void)waitpid(child, &status, 0);
          break;
        }
        std::this_thread::sleep_for(kPollInterval);
      }
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  if (!outcome.timedOut) {
    outcome.signalled = WIFSIGNALED(status);
    outcome.status = outcome.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  }
  outcome.errors = ReadAll(errors);
  (void)std::fclose(errors);
  return outcome;
}

}  // namespace zrk::host
