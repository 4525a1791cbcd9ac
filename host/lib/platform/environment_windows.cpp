// The plug-in reads the environment with GetEnvironmentVariableA, which
// does not see the C runtime's copy: set it the same way.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "host/lib/platform/environment.h"

namespace zrk::host {

void SetEnvironment(const std::string &name, const std::optional<std::string> &value) {
  SetEnvironmentVariableA(name.c_str(), value.has_value() ? value->c_str() : nullptr);
}

std::optional<std::string> GetEnvironment(const std::string &name) {
  SetLastError(0);
  const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::vector<char> buffer(size);
  const DWORD got = GetEnvironmentVariableA(name.c_str(), buffer.data(), size);
  return std::string(buffer.data(), got);
}

}  // namespace zrk::host
