#include "host/lib/validation/child_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/lib/platform/child_process.h"

namespace zrk::host {

namespace {

// The last line the child wrote, without the program's own prefix.
std::string LastLine(const std::string &errors) {
  std::size_t end = errors.size();
  while (end > 0 && (errors[end - 1] == '\n' || errors[end - 1] == '\r')) --end;
  const std::size_t start = errors.rfind('\n', end == 0 ? 0 : end - 1);
  std::string line = errors.substr(start == std::string::npos ? 0 : start + 1,
                                   end - (start == std::string::npos ? 0 : start + 1));
  const std::string prefix = "plugin-host: ";
  if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
  return line;
}

std::string Seconds(double seconds) {
  char text[32];
  (void)std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

const char *const kAskedPrefix = "plugin-host: entries asked:";

// The entries of the child's asked line, if it wrote one.
void ReadAsked(const std::string &errors, std::vector<std::string> &asked) {
  const std::size_t at = errors.find(kAskedPrefix);
  if (at == std::string::npos) return;
  const std::size_t end = std::min(errors.find('\n', at), errors.size());
  std::string names =
      errors.substr(at + std::strlen(kAskedPrefix), end - at - std::strlen(kAskedPrefix));
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t space = names.find(' ', start);
    if (space == std::string::npos) space = names.size();
    std::string name = names.substr(start, space - start);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) asked.push_back(std::move(name));
    start = space + 1;
  }
}

}  // namespace

std::string AskedLine(const std::vector<std::string> &asked) {
  std::string line = kAskedPrefix;
  for (const std::string &name : asked) line += " " + name;
  return line;
}

Result<void> RunCaseInChild(const ChildCaseRequest &request, std::vector<std::string> *asked) {
  const Result<std::string> program = OwnExecutable();
  if (!program) return program.Error();
  std::vector<std::string> arguments{"validate"};
  arguments.insert(arguments.end(), request.input.begin(), request.input.end());
  arguments.insert(arguments.end(), {"--strictness", std::to_string(request.settings.strictness),
                                     "--seed", std::to_string(request.settings.seed), "--case",
                                     std::to_string(request.index)});
  if (request.settings.application != Application::Desktop) {
    arguments.insert(arguments.end(),
                     {"--application", std::string(ApplicationName(request.settings.application))});
  }
  if (!request.withheld.empty()) arguments.insert(arguments.end(), {"--without", request.withheld});
  // Its standard error holds the fault line; its standard output goes
  // nowhere.
  const Result<ChildOutput> errors = ChildOutput::Make();
  if (!errors) return errors.Error();
  const Result<ChildProcess> child = StartChild(*program, arguments, nullptr, &*errors);
  if (!child) return child.Error();
  const ChildExit exit = WaitForChild(*child, request.timeoutSeconds);
  if (exit.timedOut) {
    return Failure("timed out after " + Seconds(request.timeoutSeconds) + " s, and was ended");
  }
  const std::string written = errors->Read();
  if (asked != nullptr) ReadAsked(written, *asked);
  if (!exit.signalled && exit.status == 0) return {};
  const std::string line = LastLine(written);
  if (!line.empty()) return Failure(line);
  return Failure(exit.signalled ? "ended by signal " + std::to_string(exit.status)
                                : "ended with status " + std::to_string(exit.status));
}

}  // namespace zrk::host
