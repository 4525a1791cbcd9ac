#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/lib/platform/child_process.h"

// The ANSI calls throughout: plugin-host's own arguments and path come
// in the ANSI code page (main's argv, GetModuleFileNameA), and so pass on
// to a child unchanged.

namespace zrk::host {

namespace {

// A start can fail for a moment when the system is busy (wine under load
// answers ERROR_INTERNAL_ERROR now and then): a few tries, a moment
// apart, before the start is failed.
constexpr int kStartTries = 5;
constexpr DWORD kStartPauseMilliseconds = 200;

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled before a quote.
void AppendQuoted(std::string &line, const std::string &argument) {
  line.push_back('"');
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line.push_back(c);
  }
  line.append(backslashes * 2, '\\');
  line.push_back('"');
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Handles are made uninheritable and lent to one child while it starts,
// so that no child holds another's files.
void Lend(HANDLE handle, bool lent) {
  (void)SetHandleInformation(handle, HANDLE_FLAG_INHERIT, lent ? HANDLE_FLAG_INHERIT : 0);
}

ChildExit ExitOf(HANDLE process) {
  DWORD code = 128;  // lost, when the system cannot say
  (void)GetExitCodeProcess(process, &code);
  return ChildExit{.status = static_cast<int>(code)};
}

}  // namespace

Result<std::string> OwnExecutable() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return Failure("cannot find plugin-host's own file");
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

Result<ChildOutput> ChildOutput::Make() {
  char folder[MAX_PATH + 1] = {};
  char name[MAX_PATH + 1] = {};
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "phC", 0, name) == 0) {
    return Failure("cannot make a file for a child's output");
  }
  // Deleted when the last handle to it closes, the child's included.
  const HANDLE file = CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    (void)DeleteFileA(name);
    return Failure("cannot make a file for a child's output in " + std::string(folder));
  }
  return ChildOutput(reinterpret_cast<std::intptr_t>(file));
}

ChildOutput::~ChildOutput() {
  if (handle_ != kNone) CloseHandle(AsHandle(handle_));
}

std::string ChildOutput::Read() const {
  std::string text;
  char buffer[65536];
  OVERLAPPED at{};
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), buffer, sizeof buffer, &got, &at) || got == 0) return text;
    text.append(buffer, got);
    const ULONGLONG next = (static_cast<ULONGLONG>(at.OffsetHigh) << 32 | at.Offset) + got;
    at.Offset = static_cast<DWORD>(next);
    at.OffsetHigh = static_cast<DWORD>(next >> 32);
  }
}

Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const ChildOutput *output, const ChildOutput *errors) {
  std::string line;
  AppendQuoted(line, program);
  for (const std::string &argument : arguments) {
    line.push_back(' ');
    AppendQuoted(line, argument);
  }
  SECURITY_ATTRIBUTES inherit{.nLength = sizeof(SECURITY_ATTRIBUTES),
                              .lpSecurityDescriptor = nullptr,
                              .bInheritHandle = TRUE};
  // Standard input, and an output that goes nowhere.
  const HANDLE nowhere =
      CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (nowhere == INVALID_HANDLE_VALUE) {
    return Failure("cannot start " + program + ": error " + std::to_string(GetLastError()));
  }
  const HANDLE out = output != nullptr ? AsHandle(output->Handle()) : nowhere;
  const HANDLE err = errors != nullptr ? AsHandle(errors->Handle()) : nowhere;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nowhere;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const ChildOutput *const files[] = {output, errors};
  for (const ChildOutput *file : files) {
    if (file != nullptr) Lend(AsHandle(file->Handle()), true);
  }
  bool started = false;
  DWORD failure = 0;
  for (int attempt = 0; attempt < kStartTries && !started; ++attempt) {
    if (attempt > 0) Sleep(kStartPauseMilliseconds);
    started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process) != 0;
    if (!started) failure = GetLastError();
  }
  for (const ChildOutput *file : files) {
    if (file != nullptr) Lend(AsHandle(file->Handle()), false);
  }
  CloseHandle(nowhere);
  if (!started) return Failure("cannot start " + program + ": error " + std::to_string(failure));
  CloseHandle(process.hThread);
  return ChildProcess{.id = reinterpret_cast<std::intptr_t>(process.hProcess)};
}

ChildEnd WaitForAnyChild(const std::vector<ChildProcess> &running) {
  std::vector<HANDLE> handles;
  handles.reserve(running.size());
  for (const ChildProcess &child : running) handles.push_back(AsHandle(child.id));
  const DWORD woke =
      WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
  const std::size_t index = woke < WAIT_OBJECT_0 + handles.size() ? woke - WAIT_OBJECT_0 : 0;
  const ChildExit exit = ExitOf(handles[index]);
  CloseHandle(handles[index]);
  return ChildEnd{.index = index, .exit = exit};
}

ChildExit WaitForChild(ChildProcess child, double timeoutSeconds) {
  const HANDLE process = AsHandle(child.id);
  const double milliseconds = timeoutSeconds * 1000.0;
  const DWORD wait = milliseconds >= 4.0e9 ? INFINITE : static_cast<DWORD>(milliseconds);
  ChildExit exit;
  if (WaitForSingleObject(process, wait) == WAIT_TIMEOUT) {
    (void)TerminateProcess(process, 1);
    (void)WaitForSingleObject(process, INFINITE);
    exit.timedOut = true;
  } else {
    exit = ExitOf(process);
  }
  CloseHandle(process);
  return exit;
}

bool IsTerminal(std::FILE *stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace zrk::host
