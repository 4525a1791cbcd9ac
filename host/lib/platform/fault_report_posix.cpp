// The fault line on POSIX: handlers for the signals that end a process,
// on an alternate stack (the main thread's from the start, each other
// thread's from its first entry into the host) so that an overflowed
// stack is reported too, and named so when the fault lies at the stack's
// end; exit handlers for a plug-in that ends the process in the middle
// of a call; and the quiet end of an interrupt or of a reader that went
// away, which removes a package's private copy and ends the process as
// the signal would have.  Only write, unlink, rmdir,
// signal, raise, pause and _exit are called in the signal handlers.
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

struct FaultSignal {
  int number;
  const char *name;
};
// Every signal whose default ends the process, but for the quiet ones
// below: raised by the plug-in's fault, by its own call, or by a limit
// it ran into, each ends the run with the line.
constexpr FaultSignal kFaultSignals[] = {
    {.number = SIGSEGV, .name = "SIGSEGV (invalid memory access)"},
    {.number = SIGBUS, .name = "SIGBUS (bus error)"},
    {.number = SIGILL, .name = "SIGILL (illegal instruction)"},
    {.number = SIGFPE, .name = "SIGFPE (arithmetic fault)"},
    {.number = SIGABRT, .name = "SIGABRT (abort)"},
    {.number = SIGTRAP, .name = "SIGTRAP (trace trap)"},
    {.number = SIGSYS, .name = "SIGSYS (bad system call)"},
    {.number = SIGQUIT, .name = "SIGQUIT (quit)"},
    {.number = SIGUSR1, .name = "SIGUSR1 (user signal 1)"},
    {.number = SIGUSR2, .name = "SIGUSR2 (user signal 2)"},
    {.number = SIGALRM, .name = "SIGALRM (timer expired)"},
    {.number = SIGVTALRM, .name = "SIGVTALRM (virtual timer expired)"},
    {.number = SIGPROF, .name = "SIGPROF (profiling timer expired)"},
    {.number = SIGXCPU, .name = "SIGXCPU (CPU time limit exceeded)"},
    {.number = SIGXFSZ, .name = "SIGXFSZ (file size limit exceeded)"},
    {.number = SIGIO, .name = "SIGIO (I/O possible)"},
#ifdef SIGPWR
    {.number = SIGPWR, .name = "SIGPWR (power failure)"},
#endif
#ifdef SIGSTKFLT
    {.number = SIGSTKFLT, .name = "SIGSTKFLT (stack fault)"},
#endif
};

// A person's or the shell's request to stop, and a closed pipe: the
// process ends quietly as the signal ends it (exit status 128 + n to a
// shell: 130, 143, 129, 141).
constexpr int kQuietSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

constexpr std::size_t kAlternateStackSize = std::size_t{64} * 1024;
alignas(16) constinit char mainAlternateStack[kAlternateStackSize] = {};
constinit std::atomic<bool> installed{false};
// The first fault writes the line; one in another thread meanwhile waits
// for the end.
constinit std::atomic<bool> ending{false};
constinit char line[4096] = {};

// Per thread: whether it has been given an alternate stack (or had one),
// and the lowest address of its stack, so that a fault just below it
// reads as the overflow it is.
thread_local constinit bool threadPrepared = false;
thread_local constinit std::uintptr_t stackLow = 0;
constinit pthread_once_t stackKeyOnce = PTHREAD_ONCE_INIT;
constinit pthread_key_t stackKey = {};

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

// Writes the line for `fault`, removes the copy and ends the process.
[[noreturn]] void EndWithLine(const char *fault) {
  if (ending.exchange(true)) {
    for (;;) (void)pause();
  }
  const std::size_t length = ComposeFaultLine(fault, line, sizeof line);
  WriteAll(STDERR_FILENO, line, length);
  RemoveCopy();
  _exit(kFaultExitStatus);
}

void OnQuiet(int number) {
  RemoveCopy();
  (void)signal(number, SIG_DFL);
  (void)raise(number);
}

// A stack grows down into a guard gap below its lowest address (the
// kernel keeps 256 pages free under a growing stack; a thread's guard is
// smaller).  A fault in that gap, or in the stack's lowest pages, is the
// stack running out.
constexpr std::uintptr_t kGuardGap = std::uintptr_t{1} << 20;
constexpr std::uintptr_t kStackEdge = std::uintptr_t{64} * 1024;

bool IsStackOverflow(const siginfo_t *info) {
  if (info == nullptr || stackLow == 0) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  return address + kGuardGap >= stackLow && address < stackLow + kStackEdge;
}

void OnFault(int number, siginfo_t *info, void * /*context*/) {
  const char *name = "a fatal signal";
  for (const FaultSignal &s : kFaultSignals) {
    if (s.number == number) name = s.name;
  }
  if ((number == SIGSEGV || number == SIGBUS) && IsStackOverflow(info)) {
    name = "stack overflow (SIGSEGV)";
  }
  EndWithLine(name);
}

// The lowest address of the calling thread's stack; 0 when unknown.
std::uintptr_t StackLowOfThisThread() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void *low = nullptr;
  std::size_t size = 0;
  const int got = pthread_attr_getstack(&attributes, &low, &size);
  (void)pthread_attr_destroy(&attributes);
  return got == 0 ? reinterpret_cast<std::uintptr_t>(low) : 0;
}

// exit() or quick_exit() while a member runs is the plug-in ending the
// process: the line, and a fault's status.  At any other exit the copy
// goes and the exit goes on.
void EndOnExit(const char *how) {
  if (!InFaultMember()) {
    RemoveCopy();
    return;
  }
  (void)std::fflush(stdout);
  EndWithLine(how);
}
void OnExit() { EndOnExit("exit() called"); }
void OnQuickExit() { EndOnExit("quick_exit() called"); }

void DropThreadStack(void *memory) {
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  (void)sigaltstack(&off, nullptr);
  (void)munmap(memory, kAlternateStackSize);
}
void MakeStackKey() { (void)pthread_key_create(&stackKey, DropThreadStack); }

}  // namespace

void InstallFaultReport() {
  if (installed.exchange(true)) return;
  threadPrepared = true;
  stackLow = StackLowOfThisThread();
  stack_t stack{};
  stack.ss_sp = mainAlternateStack;
  stack.ss_size = sizeof mainAlternateStack;
  (void)sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_ONSTACK | SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (const FaultSignal &s : kFaultSignals) (void)sigaction(s.number, &action, nullptr);
  struct sigaction quiet {};
  quiet.sa_handler = OnQuiet;
  quiet.sa_flags = SA_ONSTACK;
  sigemptyset(&quiet.sa_mask);
  for (const int number : kQuietSignals) (void)sigaction(number, &quiet, nullptr);
  (void)std::atexit(OnExit);
  (void)std::at_quick_exit(OnQuickExit);
}

void PrepareThreadForFaults() {
  if (threadPrepared || !installed.load(std::memory_order_relaxed)) return;
  threadPrepared = true;
  stackLow = StackLowOfThisThread();
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  void *memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kAlternateStackSize;
  if (sigaltstack(&stack, nullptr) != 0 || pthread_once(&stackKeyOnce, MakeStackKey) != 0 ||
      pthread_setspecific(stackKey, memory) != 0) {
    DropThreadStack(memory);
  }
}

// Every thread's overflow raises a signal here, handled or fatal.
void CheckThreadsAfterMember() {}

void NoteEscapedException() {
  if (!installed.load()) return;
  const std::string text = EscapedExceptionText();
  (void)std::fflush(stdout);
  EndWithLine(text.c_str());
}

void LoadedFaultCleanupFile(std::string_view file) {
  // The same file, however each path was spelt (TMPDIR may be relative).
  struct stat loaded {};
  struct stat copy {};
  if (FaultCleanupFile()[0] == '\0' || stat(std::string(file).c_str(), &loaded) != 0 ||
      stat(FaultCleanupFile(), &copy) != 0 || loaded.st_dev != copy.st_dev ||
      loaded.st_ino != copy.st_ino) {
    return;
  }
  RemoveCopy();
  SetFaultCleanup("", "");
}

}  // namespace zrk::host
