// plugin-host test LIBRARY SCENARIO-OR-FOLDER... [--part PART] [--update]
//                  [--junit FILE] [--jobs N]
// Each scenario file runs as `plugin-host run LIBRARY FILE` in a child
// process (the emulator's state is the process's, and a crash ends only
// its own run), up to N at once, its output in files of no lasting name.
// The results come out in the order of the files, whatever order the
// runs end in: a unified diff for each failure, then "N passed, N failed".
// On a terminal a progress line stands below them while more than a few
// run.
#include "host/cli/test_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "host/cli/plugin_input.h"
#include "host/lib/platform/child_process.h"
#include "host/lib/reports/junit_xml.h"
#include "host/lib/scripts/scenario_file.h"
#include "host/lib/testing/scenario_verdict.h"

namespace zrk::host {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fewer than this many scenarios end before a progress line helps.
constexpr std::size_t kProgressFrom = 4;

struct TestedScenario {
  std::string path;
  std::optional<ScriptFile> file;     // none: it could not be read
  std::optional<ChildOutput> output;  // while it runs
  std::optional<ChildOutput> errors;
  Clock::time_point started;
  double seconds = 0;
  bool done = false;
  ScenarioVerdict verdict;
  bool updated = false;
};

void Print(const std::string &text) {
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

class Progress {
 public:
  explicit Progress(std::size_t total)
      : total_(total), shown_(total >= kProgressFrom && IsTerminal(stdout)) {}
  void Clear() {
    if (drawn_) Print("\r\x1b[K");
    drawn_ = false;
  }
  void Draw(std::size_t done, std::size_t failed, const std::string &running) {
    if (!shown_) return;
    Clear();
    Print("[" + std::to_string(done) + "/" + std::to_string(total_) + "] " +
          std::to_string(failed) + " failed" + (running.empty() ? "" : ", running " + running));
    drawn_ = true;
  }

 private:
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
};

// What the file's result says on stdout.
std::string Report(const TestedScenario &scenario) {
  if (scenario.verdict.passed) return scenario.updated ? "updated " + scenario.path + "\n" : "";
  return "FAIL " + scenario.path + "\n" + scenario.verdict.failure;
}

void Finish(TestedScenario &scenario, int status, bool update) {
  scenario.seconds = std::chrono::duration<double>(Clock::now() - scenario.started).count();
  scenario.done = true;
  const ScenarioRunOutput run{
      .output = scenario.output->Read(), .errors = scenario.errors->Read(), .status = status};
  scenario.output.reset();
  scenario.errors.reset();
  scenario.verdict = JudgeScenario(scenario.path, scenario.file->text, run);
  if (scenario.verdict.passed || !update || status != 0) return;
  // The run ended well: its output becomes the file's expectations.
  const Result<std::string> text = UpdatedScenario(scenario.file->text, run);
  const Result<void> replaced =
      text ? ReplaceFile(scenario.path, *text) : Result<void>(Failure(text.Error()));
  if (!replaced) {
    scenario.verdict.failure += scenario.path + ": " + replaced.Error() + "\n";
    return;
  }
  scenario.verdict = ScenarioVerdict{.passed = true, .failure = {}};
  scenario.updated = true;
}

// Starts the scenario's run, its output in files of its own.
ChildProcess StartRun(const std::string &self, const TestArguments &arguments,
                      TestedScenario &scenario) {
  std::vector<std::string> command{"run", arguments.library, scenario.path};
  if (!arguments.part.empty()) command.insert(command.end(), {"--part", arguments.part});
  Result<ChildOutput> output = ChildOutput::Make();
  if (!output) throw std::runtime_error(output.Error());
  Result<ChildOutput> errors = ChildOutput::Make();
  if (!errors) throw std::runtime_error(errors.Error());
  scenario.output.emplace(std::move(*output));
  scenario.errors.emplace(std::move(*errors));
  scenario.started = Clock::now();
  const Result<ChildProcess> child =
      StartChild(self, command, &*scenario.output, &*scenario.errors);
  if (!child) throw std::runtime_error(child.Error());
  return *child;
}

void WriteJunit(const std::string &path, const std::string &suite,
                const std::vector<TestedScenario> &scenarios) {
  std::vector<JunitCase> cases;
  cases.reserve(scenarios.size());
  for (const TestedScenario &s : scenarios) {
    cases.push_back(
        JunitCase{.name = s.path,
                  .seconds = s.seconds,
                  .failure = s.verdict.passed ? std::nullopt : std::optional(s.verdict.failure)});
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string xml = JunitXml(suite, cases);
  out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write the JUnit report " + path);
}

}  // namespace

int RunTests(const TestArguments &arguments, const std::vector<std::string> &files) {
  // A package that cannot be used is one line for all, before any run.
  { const PluginInput input(arguments.library, arguments.part); }
  if (!fs::exists(arguments.library)) {
    throw std::runtime_error("cannot load " + arguments.library + ": no such file");
  }
  const Result<std::string> self = OwnExecutable();
  if (!self) throw std::runtime_error(self.Error());
  std::vector<TestedScenario> scenarios;
  for (const std::string &path : files) {
    TestedScenario s{.path = path};
    if (Result<ScriptFile> read = ReadScriptFile(path)) {
      s.file = std::move(*read);
    } else {
      s.done = true;
      s.verdict.failure = read.Error() + "\n";
    }
    scenarios.push_back(std::move(s));
  }

  Progress progress(scenarios.size());
  std::vector<ChildProcess> running;
  std::vector<std::size_t> runningIndex;
  std::size_t next = 0;     // the next scenario to start
  std::size_t printed = 0;  // results printed so far, in order
  std::size_t ended = 0;
  std::size_t failed = 0;
  const auto printReady = [&] {
    for (; printed < scenarios.size() && scenarios[printed].done; ++printed) {
      const std::string report = Report(scenarios[printed]);
      if (!report.empty()) {
        progress.Clear();
        Print(report);
      }
    }
  };
  for (;;) {
    while (next < scenarios.size() && running.size() < static_cast<std::size_t>(arguments.jobs)) {
      TestedScenario &s = scenarios[next++];
      if (s.done) {
        ++ended;
        ++failed;
        continue;
      }
      running.push_back(StartRun(*self, arguments, s));
      runningIndex.push_back(next - 1);
    }
    printReady();
    if (running.empty()) break;
    progress.Draw(ended, failed,
                  fs::path(scenarios[runningIndex.front()].path).filename().string());
    const ChildEnd end = WaitForAnyChild(running);
    TestedScenario &s = scenarios[runningIndex[end.index]];
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(end.index));
    runningIndex.erase(runningIndex.begin() + static_cast<std::ptrdiff_t>(end.index));
    Finish(s, end.exit.ShellStatus(), arguments.update);
    ++ended;
    if (!s.verdict.passed) ++failed;
  }
  progress.Clear();
  if (!arguments.junit.empty()) {
    WriteJunit(arguments.junit, fs::path(arguments.library).filename().string(), scenarios);
  }
  Print(std::to_string(scenarios.size() - failed) + " passed, " + std::to_string(failed) +
        " failed\n");
  return failed == 0 ? 0 : 1;
}

}  // namespace zrk::host
