#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/lib/platform/child_process.h"

namespace zrk::host {

namespace {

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

HANDLE OpenForChild(const std::string &path, bool write) {
  SECURITY_ATTRIBUTES inherit{.nLength = sizeof(SECURITY_ATTRIBUTES),
                              .lpSecurityDescriptor = nullptr,
                              .bInheritHandle = TRUE};
  return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

Result<std::string> MakeChildOutputFolder() {
  char temporary[MAX_PATH + 1] = {};
  if (GetTempPathA(sizeof temporary, temporary) == 0) {
    return Failure("cannot find the temporary folder for the scenarios' output");
  }
  const std::string base =
      std::string(temporary) + "plugin-host-test-" + std::to_string(GetCurrentProcessId()) + "-";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string folder = base + std::to_string(attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
  }
  return Failure("cannot make a folder for the scenarios' output under " + std::string(temporary));
}

Result<ChildProcess> StartChild(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const std::string &outputPath, const std::string &errorPath) {
  std::string line;
  AppendQuoted(line, program);
  for (const std::string &argument : arguments) {
    line.push_back(' ');
    AppendQuoted(line, argument);
  }
  const HANDLE input = OpenForChild("NUL", false);
  const HANDLE output = OpenForChild(outputPath, true);
  const HANDLE error = OpenForChild(errorPath, true);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  const bool started = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                       error != INVALID_HANDLE_VALUE &&
                       CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  for (const HANDLE handle : {input, output, error}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  if (!started) return Failure("cannot start " + program);
  CloseHandle(process.hThread);
  return ChildProcess{.id = reinterpret_cast<std::intptr_t>(process.hProcess)};
}

ChildEnd WaitForAnyChild(const std::vector<ChildProcess> &running) {
  std::vector<HANDLE> handles;
  for (const ChildProcess &child : running) handles.push_back(reinterpret_cast<HANDLE>(child.id));
  const DWORD woke =
      WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
  const std::size_t index = woke < WAIT_OBJECT_0 + handles.size() ? woke - WAIT_OBJECT_0 : 0;
  DWORD code = 128;
  GetExitCodeProcess(handles[index], &code);
  CloseHandle(handles[index]);
  return ChildEnd{.index = index, .status = static_cast<int>(code)};
}

bool IsTerminal(std::FILE *stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace zrk::host
