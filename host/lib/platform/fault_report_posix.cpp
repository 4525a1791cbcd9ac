// The fault line on POSIX: handlers for the signals a crashing plug-in
// raises, on their own stack so that an overflowed stack is reported
// too; and for an interrupt, which removes a package's private copy and
// ends the process as the signal would have.  Only write, unlink, rmdir,
// signal, raise and _exit are called in them.
#include <signal.h>
#include <unistd.h>

#include <cstddef>

#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

struct FaultSignal {
  int number;
  const char *name;
};
constexpr FaultSignal kFaultSignals[] = {
    {.number = SIGSEGV, .name = "SIGSEGV (invalid memory access)"},
    {.number = SIGBUS, .name = "SIGBUS (bus error)"},
    {.number = SIGILL, .name = "SIGILL (illegal instruction)"},
    {.number = SIGFPE, .name = "SIGFPE (arithmetic fault)"},
};

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

constexpr std::size_t kAlternateStackSize = std::size_t{64} * 1024;
alignas(16) constinit char alternateStack[kAlternateStackSize] = {};
constinit bool installed = false;

void WriteAll(int fd, const char *bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void RemoveCopy() {
  if (FaultCleanupFile()[0] != '\0') (void)unlink(FaultCleanupFile());
  if (FaultCleanupFolder()[0] != '\0') (void)rmdir(FaultCleanupFolder());
}

void OnInterrupt(int number) {
  RemoveCopy();
  (void)signal(number, SIG_DFL);
  (void)raise(number);
}

void OnFault(int number) {
  const char *name = "a fatal signal";
  for (const FaultSignal &s : kFaultSignals) {
    if (s.number == number) name = s.name;
  }
  char line[4096];
  const std::size_t length = ComposeFaultLine(name, line, sizeof line);
  WriteAll(STDERR_FILENO, line, length);
  RemoveCopy();
  _exit(kFaultExitStatus);
}

}  // namespace

void InstallFaultReport() {
  if (installed) return;
  installed = true;
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  (void)sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFault;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const FaultSignal &s : kFaultSignals) (void)sigaction(s.number, &action, nullptr);
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  for (const int number : kInterruptSignals) (void)sigaction(number, &interrupt, nullptr);
}

}  // namespace zrk::host
