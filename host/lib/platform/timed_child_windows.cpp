#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "host/lib/platform/timed_child.h"
#include "host/lib/text/wide.h"

namespace zrk::host {

namespace {

// One argument as the C runtime's parser reads it back: in quotes, a
// quote escaped, and the backslashes before a quote (or the closing
// one) doubled.
void AppendQuoted(std::wstring &line, const std::wstring &argument) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::string ReadAll(HANDLE file) {
  std::string text;
  (void)SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

}  // namespace

Result<ChildOutcome> RunChildProcess(const std::string &program,
                                     const std::vector<std::string> &arguments,
                                     double timeoutSeconds) {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t name[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"zrk", 0, name) == 0) {
    return Failure("cannot make a temporary file for a child's output");
  }
  SECURITY_ATTRIBUTES inherit{.nLength = sizeof(SECURITY_ATTRIBUTES),
                              .lpSecurityDescriptor = nullptr,
                              .bInheritHandle = TRUE};
  // Deleted when the last handle goes: the child's at its end, ours after
  // reading.
  HANDLE errors = CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (errors == INVALID_HANDLE_VALUE) {
    return Failure("cannot make a temporary file for a child's output");
  }
  HANDLE nowhere =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  std::wstring line;
  AppendQuoted(line, WideFromUtf8(program));
  for (const std::string &argument : arguments) {
    line += L' ';
    AppendQuoted(line, WideFromUtf8(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nowhere;
  startup.hStdOutput = nowhere;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const std::wstring path = WideFromUtf8(program);
  // A start can fail for a moment when the system is busy (wine under
  // load answers ERROR_INTERNAL_ERROR now and then): a few tries, a
  // moment apart, before the case is failed for it.
  constexpr int kStartTries = 5;
  constexpr DWORD kStartPauseMilliseconds = 200;
  BOOL started = FALSE;
  for (int attempt = 0; attempt < kStartTries && started == FALSE; ++attempt) {
    if (attempt > 0) Sleep(kStartPauseMilliseconds);
    started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &process);
  }
  if (started == FALSE) {
    const DWORD code = GetLastError();
    if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
    CloseHandle(errors);
    return Failure("cannot start a child process: error " + std::to_string(code));
  }
  CloseHandle(process.hThread);
  if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
  ChildOutcome outcome;
  const double milliseconds = timeoutSeconds * 1000.0;
  const DWORD wait = milliseconds >= 4.0e9 ? INFINITE : static_cast<DWORD>(milliseconds);
  if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
    (void)TerminateProcess(process.hProcess, 1);
    (void)WaitForSingleObject(process.hProcess, INFINITE);
    outcome.timedOut = true;
  }
  DWORD status = 0;
  (void)GetExitCodeProcess(process.hProcess, &status);
  outcome.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  outcome.errors = ReadAll(errors);
  CloseHandle(errors);
  return outcome;
}

}  // namespace zrk::host
