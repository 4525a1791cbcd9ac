#include "host/lib/testing/scenario_verdict.h"

#include <vector>

#include "host/lib/scripts/scenario_file.h"
#include "host/lib/testing/line_diff.h"

namespace zrk::host {

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

// Without a package's summary as the first line.
std::string_view WithoutSummary(std::string_view text) {
  const std::size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  if (first.ends_with('\r')) first.remove_suffix(1);
  if (end == std::string_view::npos || !IsPackageSummary(first)) return text;
  return text.substr(end + 1);
}

std::string_view Summary(std::string_view text) {
  return text.substr(0, text.size() - WithoutSummary(text).size());
}

// The exit statuses `plugin-host run` ends with: 0, 1 for a line that
// cannot be carried out (or an input it cannot use), 3 for a crash; each
// failure with its line on stderr.
bool Explained(int status) { return status == 0 || status == 1 || status == 3; }

}  // namespace

ScenarioVerdict JudgeScenario(const std::string &name, std::string_view fileText,
                              const ScenarioRunOutput &run) {
  const std::string diff = UnifiedDiff(name + " (expected)", Lines(WithoutSummary(fileText)),
                                       name + " (got)", Lines(WithoutSummary(run.output)));
  ScenarioVerdict verdict{.passed = run.status == 0 && diff.empty(), .failure = {}};
  if (verdict.passed) return verdict;
  // The Windows C runtime ends stderr's lines with "\r\n".
  for (const std::string &line : Lines(run.errors)) verdict.failure += line + "\n";
  if (!Explained(run.status) || (run.status != 0 && run.errors.empty())) {
    verdict.failure += "the run ended with status " + std::to_string(run.status) + "\n";
  }
  verdict.failure += diff;
  return verdict;
}

Result<std::string> UpdatedScenario(std::string_view fileText, const ScenarioRunOutput &run) {
  const std::string output =
      std::string(Summary(fileText)) + std::string(WithoutSummary(run.output));
  return RewriteScenario(fileText, output);
}

}  // namespace zrk::host
