#include <cstdlib>

#include "host/lib/platform/environment.h"

namespace zrk::host {

void SetEnvironment(const std::string &name, const std::optional<std::string> &value) {
  if (value.has_value()) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::optional<std::string> GetEnvironment(const std::string &name) {
  const char *value = std::getenv(name.c_str());  // NOLINT(concurrency-mt-unsafe)
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace zrk::host
