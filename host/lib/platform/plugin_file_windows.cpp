#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/lib/platform/plugin_file.h"

namespace zrk::host {

namespace {

std::string Reason(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
      return "no such file, or a library it needs is missing";
    case ERROR_BAD_EXE_FORMAT:
      return "not a library for this machine";
    default:
      return "error " + std::to_string(code);
  }
}

}  // namespace

void *OpenPluginMain(const std::string &file, std::string &reason) {
  // No dialog box for a file that is not a library.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryA(file.c_str());
  const DWORD code = GetLastError();
  SetErrorMode(previous);
  if (library == nullptr) {
    reason = Reason(code);
    return nullptr;
  }
  void *main = reinterpret_cast<void *>(GetProcAddress(library, "REALPluginMain"));
  if (main == nullptr) reason = "no REALPluginMain in it";
  return main;
}

}  // namespace zrk::host
