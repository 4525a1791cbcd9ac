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
void InstallFaultReport();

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

// ---- for the platform's handler ----

// The line for `fault` ("SIGSEGV (invalid memory access)"), with its
// newline, written into `out`; returns its length (cut at `capacity`).
// Async-signal-safe.
std::size_t ComposeFaultLine(const char *fault, char *out, std::size_t capacity);
// The cleanup paths, empty when none.
const char *FaultCleanupFile();
const char *FaultCleanupFolder();

// The exit status of a run that a fault ended.
inline constexpr int kFaultExitStatus = 3;

}  // namespace zrk::host
