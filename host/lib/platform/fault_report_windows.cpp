// The fault line on Windows: the filter for exceptions that nobody
// handled (an exception the plug-in catches itself never reaches it),
// the C runtime's abort and an exit during a call.  It writes through
// the stderr handle and ends the process at once.
//
// A stack overflow may leave no room for any filter: wine then ends the
// overflowing thread on the spot, with none of the clean-ups of a
// thread's end.  A watcher thread waits on each thread that entered the
// host (the main thread from the start); one that ends without its
// fiber-local clean-up running did not end of its own accord, and the
// watcher writes the line.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

struct FaultCode {
  DWORD code;
  const char *name;
};
constexpr FaultCode kFaultCodes[] = {
    {.code = EXCEPTION_ACCESS_VIOLATION, .name = "access violation (0xC0000005)"},
    {.code = EXCEPTION_IN_PAGE_ERROR, .name = "in-page error (0xC0000006)"},
    {.code = EXCEPTION_ILLEGAL_INSTRUCTION, .name = "illegal instruction (0xC000001D)"},
    {.code = EXCEPTION_PRIV_INSTRUCTION, .name = "privileged instruction (0xC0000096)"},
    {.code = EXCEPTION_INT_DIVIDE_BY_ZERO, .name = "integer division by zero (0xC0000094)"},
    {.code = EXCEPTION_STACK_OVERFLOW, .name = "stack overflow (0xC00000FD)"},
    {.code = EXCEPTION_DATATYPE_MISALIGNMENT, .name = "misaligned data (0x80000002)"},
};

constinit bool installed = false;

// The threads the watcher waits on: the main thread and each that entered
// the host, as many as one wait takes.  A thread's own end (ExitThread,
// or returning) runs its fiber-local clean-up, which marks it.
struct WatchedThread {
  HANDLE handle = nullptr;
  volatile LONG endedNormally = 0;
};
constexpr DWORD kMaxWatched = MAXIMUM_WAIT_OBJECTS - 1;  // and the wake-up event
constinit WatchedThread watched[kMaxWatched] = {};
constinit volatile LONG watchedCount = 0;
constinit HANDLE wakeWatcher = nullptr;
constinit DWORD threadSlot = FLS_OUT_OF_INDEXES;

// "unhandled exception 0x12345678", without a formatting routine.
void NameUnknown(DWORD code, char *out, std::size_t capacity) {
  const char prefix[] = "unhandled exception 0x";
  std::size_t at = 0;
  for (const char c : prefix) {
    if (c != '\0' && at + 1 < capacity) out[at++] = c;
  }
  for (int shift = 28; shift >= 0 && at + 1 < capacity; shift -= 4) {
    out[at++] = "0123456789ABCDEF"[(code >> shift) & 0xF];
  }
  out[at] = '\0';
}

// The one line, the copy removed, and the end: one thread at a time.
[[noreturn]] void EndWithLine(const char *fault) {
  static volatile LONG ending = 0;
  if (InterlockedExchange(&ending, 1) != 0) {
    for (;;) Sleep(INFINITE);
  }
  static char line[4096];
  const std::size_t length = ComposeFaultLine(fault, line, sizeof line);
  DWORD written = 0;
  (void)WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(length), &written,
                  nullptr);
  if (FaultCleanupFile()[0] != '\0') (void)DeleteFileA(FaultCleanupFile());
  if (FaultCleanupFolder()[0] != '\0') (void)RemoveDirectoryA(FaultCleanupFolder());
  TerminateProcess(GetCurrentProcess(), kFaultExitStatus);
  for (;;) Sleep(INFINITE);
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS *pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  static char unknown[64];
  const char *name = nullptr;
  for (const FaultCode &f : kFaultCodes) {
    if (f.code == code) name = f.name;
  }
  if (name == nullptr) {
    NameUnknown(code, unknown, sizeof unknown);
    name = unknown;
  }
  EndWithLine(name);
}

void WINAPI OnThreadEnd(void *data) {
  if (data != nullptr) InterlockedExchange(&static_cast<WatchedThread *>(data)->endedNormally, 1);
}

DWORD WINAPI Watch(void * /*unused*/) {
  HANDLE waits[MAXIMUM_WAIT_OBJECTS];
  WatchedThread *owners[MAXIMUM_WAIT_OBJECTS];
  for (;;) {
    DWORD count = 0;
    waits[count++] = wakeWatcher;
    const LONG known = InterlockedCompareExchange(&watchedCount, 0, 0);
    for (LONG i = 0; i < known; ++i) {
      if (watched[i].handle == nullptr) continue;
      owners[count] = &watched[i];
      waits[count++] = watched[i].handle;
    }
    const DWORD which = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
    if (which <= WAIT_OBJECT_0 || which >= WAIT_OBJECT_0 + count) continue;
    WatchedThread *ended = owners[which - WAIT_OBJECT_0];
    if (InterlockedCompareExchange(&ended->endedNormally, 0, 0) == 0) {
      EndWithLine("stack overflow (0xC00000FD)");
    }
    (void)CloseHandle(ended->handle);
    ended->handle = nullptr;
  }
}

// Adds the calling thread to the watcher's; false when there is no room.
bool WatchThisThread() {
  const LONG at = InterlockedIncrement(&watchedCount) - 1;
  if (at >= static_cast<LONG>(kMaxWatched)) {
    InterlockedDecrement(&watchedCount);
    return false;
  }
  HANDLE self = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                      SYNCHRONIZE, FALSE, 0) == 0) {
    return false;
  }
  (void)FlsSetValue(threadSlot, &watched[at]);
  watched[at].handle = self;
  (void)SetEvent(wakeWatcher);
  return true;
}

// abort() raises SIGABRT through the C runtime, which would otherwise
// write its own message and end with status 3 and no line.
void OnAbort(int /*number*/) { EndWithLine("abort() called"); }

// exit() while a member runs is the plug-in ending the process.
void OnExit() {
  if (!InFaultMember()) return;
  (void)std::fflush(stdout);
  EndWithLine("exit() called");
}

}  // namespace

void InstallFaultReport() {
  if (installed) return;
  installed = true;
  // No dialog box and no debugger prompt: the line is the report.
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  SetUnhandledExceptionFilter(OnUnhandled);
  // Room on this thread's stack for the filter after an overflow.
  ULONG guarantee = 64 * 1024;
  (void)SetThreadStackGuarantee(&guarantee);
  (void)std::signal(SIGABRT, OnAbort);
  (void)std::atexit(OnExit);
  threadSlot = FlsAlloc(OnThreadEnd);
  wakeWatcher = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (threadSlot == FLS_OUT_OF_INDEXES || wakeWatcher == nullptr) return;
  HANDLE watcher = CreateThread(nullptr, 64 * 1024, Watch, nullptr, 0, nullptr);
  if (watcher == nullptr) return;
  (void)CloseHandle(watcher);
  (void)WatchThisThread();
}

// Windows gives an overflowing thread the room its exception needs, and
// the line is composed in static memory, not on it; where it gives none
// (wine), the watcher sees the thread end.  Cheap after a thread's first
// call: one fiber-local read.
void PrepareThreadForFaults() {
  if (!installed || threadSlot == FLS_OUT_OF_INDEXES || FlsGetValue(threadSlot) != nullptr) return;
  (void)WatchThisThread();
}

// The watcher may not get to a thread that ended during the call before
// the caller, which its end let go on, reaches the end of the run.
void CheckThreadsAfterMember() {
  if (!installed) return;
  const LONG known = InterlockedCompareExchange(&watchedCount, 0, 0);
  for (LONG i = 0; i < known && i < static_cast<LONG>(kMaxWatched); ++i) {
    WatchedThread &thread = watched[i];
    if (InterlockedCompareExchange(&thread.endedNormally, 0, 0) != 0) continue;
    HANDLE handle = thread.handle;
    if (handle == nullptr || GetThreadId(handle) == GetCurrentThreadId()) continue;
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) EndWithLine("stack overflow (0xC00000FD)");
  }
}

void NoteEscapedException() {
  if (!installed) return;
  const std::string text = EscapedExceptionText();
  (void)std::fflush(stdout);
  EndWithLine(text.c_str());
}

// The Windows builds load a package where it lies: there is no copy.
void LoadedFaultCleanupFile(std::string_view /*file*/) {}

}  // namespace zrk::host
