#include "host/lib/scripts/scenario_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zrk::host {

namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The file's lines, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

// What the run wrote under a line; a line of blanks alone is a blank line
// of the script, which the run shows empty.
bool IsIndented(std::string_view line) {
  return !line.empty() && IsBlank(line.front()) && !Trim(line).empty();
}

// The script's lines by index into `lines`.
std::vector<std::size_t> ScriptLines(const std::vector<std::string_view> &lines) {
  std::size_t end = lines.size();
  while (end > 0 && IsIndented(lines[end - 1])) --end;
  // "end of run" is the run's own only with the program's end under it.
  if (end > 0 && end < lines.size() && lines[end - 1] == "end of run") --end;
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i >= end || IsIndented(lines[i]) || (i == 0 && IsPackageSummary(lines[i]))) continue;
    chosen.push_back(i);
  }
  return chosen;
}

}  // namespace

bool IsPackageSummary(std::string_view line) {
  return line.starts_with("package ") && line.find("; loading ") != std::string_view::npos &&
         (line.find(" (ZIP): parts ") != std::string_view::npos ||
          line.find(" (folder): parts ") != std::string_view::npos);
}

bool IsScenarioFile(std::string_view path) { return path.ends_with(kScenarioFileExtension); }

std::string ScenarioScript::AtFileLine(const std::string &error) const {
  constexpr std::string_view kLine = "line ";
  if (!error.starts_with(kLine)) return error;
  const std::size_t colon = error.find(':');
  if (colon == std::string::npos) return error;
  std::size_t number = 0;
  for (std::size_t i = kLine.size(); i < colon; ++i) {
    if (error[i] < '0' || error[i] > '9') return error;
    number = number * 10 + static_cast<std::size_t>(error[i] - '0');
  }
  if (number == 0 || number > fileLines.size()) return error;
  return std::string(kLine) + std::to_string(fileLines[number - 1]) + error.substr(colon);
}

ScenarioScript ReadScenario(std::string_view file) {
  const std::vector<std::string_view> lines = Lines(file);
  ScenarioScript out;
  for (const std::size_t i : ScriptLines(lines)) {
    out.script.append(lines[i]).push_back('\n');
    out.fileLines.push_back(static_cast<int>(i + 1));
  }
  return out;
}

Result<std::string> RewriteScenario(std::string_view file, std::string_view output) {
  const std::vector<std::string_view> before = Lines(file);
  const std::vector<std::string_view> after = Lines(output);
  const std::vector<std::size_t> want = ScriptLines(before);
  const std::vector<std::size_t> got = ScriptLines(after);
  for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
    if (i < want.size() && i < got.size() && Trim(before[want[i]]) == after[got[i]]) continue;
    if (i < got.size()) {
      return Failure("the run printed \"" + std::string(after[got[i]]) + "\" at line " +
                     std::to_string(got[i] + 1) +
                     ", not indented and no line of the script: a scenario file cannot hold it");
    }
    return Failure("the run did not print the script's line " + std::to_string(want[i] + 1) +
                   ", \"" + std::string(Trim(before[want[i]])) + "\"");
  }
  return std::string(output);
}

Result<ScriptFile> ReadScriptFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure("cannot read the script " + path);
  std::ostringstream text;
  text << file.rdbuf();
  ScriptFile out{.text = text.str(), .script = {}};
  out.script = IsScenarioFile(path) ? ReadScenario(out.text) : ScenarioScript{.script = out.text};
  return out;
}

Result<void> ReplaceFile(const std::string &path, std::string_view text) {
  std::error_code failure;
  fs::path target(path);
  if (fs::is_symlink(target, failure)) target = fs::canonical(target, failure);
  if (failure) return Failure("cannot follow " + path + ": " + failure.message());
  fs::path temporary = target;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, failure);
      return Failure("cannot write " + temporary.string());
    }
  }
  const fs::file_status status = fs::status(target, failure);
  if (!failure) fs::permissions(temporary, status.permissions(), failure);
  if (!failure) fs::rename(temporary, target, failure);
  if (failure) {
    const std::string why = failure.message();
    fs::remove(temporary, failure);
    return Failure("cannot replace " + path + ": " + why);
  }
  return {};
}

}  // namespace zrk::host
