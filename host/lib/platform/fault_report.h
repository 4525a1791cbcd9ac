// A crash inside the plug-in ends plugin-host with one line on stderr and
// exit status 3:
//
//   plugin-host: crash.script:line 7 (call M.NullWrite): SIGSEGV (invalid
//   memory access) in M "NullWrite()"; asked for and not given: REALFoo
//
// (one line), naming the step that was running, the fault, the member
// called and the host entries the plug-in asked for and did not get.
// The line is put together in the signal handler (the exception filter
// on Windows) from fixed buffers that the steps fill in beforehand, with
// async-signal-safe calls only: nothing there allocates or locks.
//
// Steps and members may be set from one thread at a time; the entries
// not given are noted under the emulator's lock.
#pragma once

#include <string>
#include <string_view>

namespace zrk::host {

// Installs the handlers for the rest of the process (again: no effect).
// After it every way the process ends removes a package's private copy,
// and every way that a plug-in's fault or call ends it writes the line:
// a fatal signal (on POSIX also abort, a stack overflow on the main
// thread or on one that entered the host, and the signals whose default
// is to end the process, such as SIGUSR1, SIGALRM and SIGXCPU), exit()
// or quick_exit() during a call, and a C++ exception that escapes the
// plug-in.  SIGINT, SIGTERM, SIGHUP and SIGPIPE end it quietly, as the
// signal would have.
void InstallFaultReport();

// Gives the calling thread an alternate signal stack, once, when the
// report is installed and the thread has none, so that an overflow of
// its stack is reported too.  Called on every entry into the host (a
// plug-in's own thread gets one when it first calls the host); cheap
// after the first call on a thread.  A thread that never enters the host
// has none: an overflow there ends the process before any handler can
// run (no line), but the private copy is gone already (below).
void PrepareThreadForFaults();

// In a catch block around a call into the plug-in: with the report
// installed, the exception that escaped the plug-in ends the process as
// a crash does, its line naming the exception (its type, and what() for
// a std::exception).  Without it, returns, for the caller to rethrow.
void NoteEscapedException();

// Where the run is: "start-up", or "crash.script:line 7 (call M.NullWrite)".
void SetFaultStep(std::string_view step);

// The member being called, for as long as the scope lives; the one before
// it is shown again afterwards.
class FaultMemberScope {
 public:
  explicit FaultMemberScope(std::string_view member);
  ~FaultMemberScope();
  FaultMemberScope(const FaultMemberScope &) = delete;
  FaultMemberScope &operator=(const FaultMemberScope &) = delete;

 private:
  std::string previous_;
};

// A name the resolver answered with null; each shown once.  Forgotten by
// ForgetEntriesNotGiven (a new start-up).
void NoteEntryNotGiven(std::string_view name);
void ForgetEntriesNotGiven();

// A file and then a folder to remove before exiting on a fault (a
// package's private copy); empty texts for none.
void SetFaultCleanup(std::string_view file, std::string_view folder);
// The loader has mapped `file`: when it is the private copy, the copy is
// removed at once (its pages stay mapped), so that nothing is left behind
// even where no handler runs (SIGKILL, _exit, an overflow on a thread
// without an alternate stack).
void LoadedFaultCleanupFile(std::string_view file);

// ---- for the platform's handler ----

// The line for `fault` ("SIGSEGV (invalid memory access)"), with its
// newline, written into `out`; returns its length (cut at `capacity`).
// Async-signal-safe.
std::size_t ComposeFaultLine(const char *fault, char *out, std::size_t capacity);
// The cleanup paths, empty when none.
const char *FaultCleanupFile();
const char *FaultCleanupFolder();
// Whether a member is being called (a FaultMemberScope is alive).
bool InFaultMember();
// At the end of each member call, before the member is forgotten: on a
// platform where a thread's overflow ends it silently (wine), a thread
// that so ended during the call ends the process with the line now.
void CheckThreadsAfterMember();
// "a C++ exception (std::runtime_error: what)" for the exception being
// handled, on one line.  Call only in a catch block.
std::string EscapedExceptionText();

// The exit status of a run that a fault ended.
inline constexpr int kFaultExitStatus = 3;

}  // namespace zrk::host
