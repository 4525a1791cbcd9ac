#include "host/lib/scripts/scenario_script_format.h"

#include <cstdio>

namespace zrk::host {

namespace {

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string PrintedPointer(const void *pointer) {
  char text[64];
  (void)std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// The handle whose %p is exactly `token`, if the emulator made one.
std::optional<HandleInfo> HandlePrintedAs(const std::string &token) {
  void *pointer = nullptr;
  int consumed = 0;
  if (std::sscanf(token.c_str(), "%p%n", &pointer, &consumed) != 1) return std::nullopt;
  if (static_cast<std::size_t>(consumed) != token.size() || pointer == nullptr) return std::nullopt;
  if (PrintedPointer(pointer) != token) return std::nullopt;
  return FindHandle(pointer);
}

}  // namespace

std::string ShowHandlesIn(const std::string &line) {
  const std::string null = PrintedPointer(nullptr);
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    const bool boundary = i == 0 || !IsAlnum(line[i - 1]);
    if (boundary && line.compare(i, null.size(), null) == 0 &&
        (i + null.size() == line.size() || !IsAlnum(line[i + null.size()]))) {
      out += "<nil>";
      i += null.size();
      continue;
    }
    if (boundary && IsAlnum(line[i])) {
      std::size_t end = i;
      while (end < line.size() && IsAlnum(line[end])) ++end;
      const std::string token = line.substr(i, end - i);
      const std::optional<HandleInfo> handle = HandlePrintedAs(token);
      out += handle ? "<#" + std::to_string(handle->id) + ">" : token;
      i = end;
      continue;
    }
    out += line[i++];
  }
  return out;
}

}  // namespace zrk::host
