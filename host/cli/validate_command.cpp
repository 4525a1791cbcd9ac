// plugin-host validate LIBRARY [--part PART] [--strictness 1..10]
// [--seed N] [--timeout SECONDS] [--in-process] [--junit FILE]: makes the
// cases (host/lib/validation/case_generation.h) and plays each in a child
// process of its own, so that a crash or a hang is one failed case:
//
//   validating libProbe.so at strictness 5, seed 42
//   ok: loads at host version 2021.03
//   FAILED: ProbeZRK.Crash(): line 3 (call o.Crash): SIGSEGV (invalid memory access) in ...
//   41 passed, 1 failed
//
// A child is this program again with `--case N`: it makes the same list
// and plays case N in-process, ending 0 when it passed, 1 with its line on
// stderr when it failed, and as the fault report ends it on a crash.
#include "host/cli/validate_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "host/cli/plugin_input.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/reports/junit_xml.h"
#include "host/lib/validation/case_generation.h"
#include "host/lib/validation/case_run.h"
#include "host/lib/validation/child_case.h"
#include "host/lib/validation/package_checks.h"
#include "host/lib/validation/plugin_model.h"
#include "host/lib/validation/startup_cases.h"

namespace zrk::host {

namespace {

void Print(const std::string &text) {
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

std::uint64_t ChosenSeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) | device();
}

// The cases that need no members read: the files', then the start-ups.
std::vector<ValidationCase> CasesBefore(const PluginInput &input,
                                        const ValidationSettings &settings) {
  std::vector<ValidationCase> cases = FileCases(input.Library(), input.Package());
  for (ValidationCase &c : StartupCases(settings)) cases.push_back(std::move(c));
  return cases;
}

class Validation {
 public:
  Validation(const ValidateArguments &arguments, const PluginInput &input)
      : arguments_(arguments), input_(input) {
    settings_.strictness = arguments.strictness;
    settings_.seed = arguments.seed.value_or(0);
    settings_.part = input.Package() ? input.Package()->Part() : "";
    settings_.application = ParseApplication(arguments.application).value_or(Application::Desktop);
    cases_ = CasesBefore(input, settings_);
  }

  const std::vector<ValidationCase> &Cases() const { return cases_; }

  // Reads the members (in this process) and adds their cases.
  Result<void> AddMemberCases() {
    const Result<PluginModel> model = ReadPluginModel(input_.Library(), settings_.application);
    if (!model) return model.Error();
    startEntries_ = model->entriesGiven;
    for (ValidationCase &c : MemberCases(*model, settings_)) cases_.push_back(std::move(c));
    return {};
  }

  // Once the member cases from `first` have run: a case for each entry
  // they asked for that the start-up did not, which plays again, with the
  // entry withheld, the first case of each member that asked for it.
  void AddLazyEntryCases(std::size_t first) {
    if (settings_.strictness < kEventsAndEntriesLevel) return;
    std::vector<ValidationCase> lazy;
    for (std::size_t i = first; i < cases_.size() && i < asked_.size(); ++i) {
      if (cases_[i].stopAllowed) continue;  // a case that withheld one already
      for (const std::string &entry : asked_[i]) {
        if (std::find(startEntries_.begin(), startEntries_.end(), entry) != startEntries_.end()) {
          continue;
        }
        auto found = std::find_if(lazy.begin(), lazy.end(),
                                  [&](const ValidationCase &c) { return c.withheld == entry; });
        if (found == lazy.end()) {
          lazy.push_back(ValidationCase{.name = "", .withheld = entry});
          found = lazy.end() - 1;
        }
        // One case per member: its other values ask for the same entry.
        const bool seen =
            std::any_of(found->askedIn.begin(), found->askedIn.end(),
                        [&](std::size_t at) { return cases_[at].member == cases_[i].member; });
        if (!seen) found->askedIn.push_back(i);
      }
    }
    for (ValidationCase &c : lazy) {
      const std::size_t n = c.askedIn.size();
      c.name = "without " + c.withheld + ", in the " +
               (n == 1 ? "case" : std::to_string(n) + " cases") + " that asked for it";
      cases_.push_back(std::move(c));
    }
  }

  Result<void> PlayHere(std::size_t index) {
    std::vector<std::string> asked;
    const ValidationCase &c = cases_[index];
    Result<void> outcome =
        arguments_.without.empty()
            ? RunCaseHere(input_.Library(), c, &asked)
            : RunCaseHere(input_.Library(), Withholding(c, arguments_.without), &asked);
    (void)std::fprintf(stderr, "%s\n", AskedLine(asked).c_str());
    return outcome;
  }

  Result<void> Play(std::size_t index) {
    const ValidationCase &c = cases_[index];
    // A child plays its one case here and never starts another child.
    if (arguments_.only) return Failure("a case's child process may not start children");
    if (!c.withheld.empty()) return PlayWithheld(c);
    if (asked_.size() <= index) asked_.resize(index + 1);
    if (arguments_.inProcess || c.check) return RunCaseHere(input_.Library(), c, &asked_[index]);
    return RunCaseInChild(Request(index, ""), &asked_[index]);
  }

  void Record(const std::string &name, const Result<void> &outcome, double seconds) {
    Print(outcome ? "ok: " + name + "\n" : "FAILED: " + name + ": " + outcome.Error() + "\n");
    results_.push_back(
        JunitCase{.name = name,
                  .seconds = seconds,
                  .failure = outcome ? std::nullopt : std::optional<std::string>(outcome.Error())});
  }

  std::size_t Failed() const {
    std::size_t failed = 0;
    for (const JunitCase &r : results_) failed += r.failure ? 1 : 0;
    return failed;
  }
  const std::vector<JunitCase> &Results() const { return results_; }
  bool StartUpFailed() const {
    for (std::size_t i = 0; i < results_.size() && i < cases_.size(); ++i) {
      if (results_[i].failure && cases_[i].startUp) return true;
    }
    return false;
  }

 private:
  ChildCaseRequest Request(std::size_t index, const std::string &withheld) const {
    std::vector<std::string> given{arguments_.library};
    if (!arguments_.part.empty()) given.insert(given.end(), {"--part", arguments_.part});
    return ChildCaseRequest{.input = given,
                            .settings = settings_,
                            .index = index,
                            .timeoutSeconds = arguments_.timeoutSeconds,
                            .withheld = withheld};
  }

  // Each case that asked for the entry, again without it; the first that
  // fails is named with its number, for `--case N --without ENTRY`.
  Result<void> PlayWithheld(const ValidationCase &c) {
    for (const std::size_t i : c.askedIn) {
      const Result<void> outcome =
          arguments_.inProcess ? RunCaseHere(input_.Library(), Withholding(cases_[i], c.withheld))
                               : RunCaseInChild(Request(i, c.withheld));
      if (!outcome) {
        return Failure("in case " + std::to_string(i) + " (" + cases_[i].name +
                       "): " + outcome.Error());
      }
    }
    return {};
  }

  const ValidateArguments &arguments_;
  const PluginInput &input_;
  ValidationSettings settings_;
  std::vector<ValidationCase> cases_;
  std::vector<JunitCase> results_;
  std::vector<std::string> startEntries_;        // the entries the start-up asked for
  std::vector<std::vector<std::string>> asked_;  // by case: the entries it asked for
};

// A child: the one case, its line on stderr when it fails.
int PlayOne(Validation &validation, std::size_t index) {
  if (index >= validation.Cases().size()) {
    if (const Result<void> added = validation.AddMemberCases(); !added) {
      throw std::runtime_error(added.Error());
    }
  }
  if (index >= validation.Cases().size()) {
    throw std::runtime_error("no case " + std::to_string(index) + ": there are " +
                             std::to_string(validation.Cases().size()));
  }
  const Result<void> outcome = validation.PlayHere(index);
  if (outcome) return 0;
  (void)std::fprintf(stderr, "plugin-host: %s\n", outcome.Error().c_str());
  return kCaseFailedStatus;
}

void PlayFrom(Validation &validation, std::size_t first) {
  for (std::size_t i = first; i < validation.Cases().size(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    const Result<void> outcome = validation.Play(i);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    validation.Record(validation.Cases()[i].name, outcome, took.count());
  }
}

}  // namespace

int RunValidate(const ValidateArguments &arguments) {
  InstallFaultReport();
  ValidateArguments given = arguments;
  if (!given.seed) given.seed = ChosenSeed();
  const PluginInput input(given.library, given.part);
  Validation validation(given, input);
  if (given.only) return PlayOne(validation, *given.only);

  Print("validating " + given.library + " at strictness " + std::to_string(given.strictness) +
        ", seed " + std::to_string(*given.seed) + "\n");
  if (input.Package()) Print(input.Package()->Summary() + "\n");
  PlayFrom(validation, 0);
  // The members are read here only once a start-up has passed in a child:
  // a plug-in that crashes at start-up has failed already, and must not
  // end the run.
  const std::size_t before = validation.Cases().size();
  if (!validation.StartUpFailed() || given.inProcess) {
    const auto start = std::chrono::steady_clock::now();
    const Result<void> added = validation.AddMemberCases();
    if (!added) {
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      validation.Record("its members can be read", added, took.count());
    }
    PlayFrom(validation, before);
    const std::size_t lazy = validation.Cases().size();
    validation.AddLazyEntryCases(before);
    PlayFrom(validation, lazy);
  }
  const std::size_t failed = validation.Failed();
  Print(std::to_string(validation.Results().size() - failed) + " passed, " +
        std::to_string(failed) + " failed\n");
  if (!given.junit.empty()) {
    std::ofstream out(given.junit, std::ios::binary | std::ios::trunc);
    out << JunitXml("plugin-host validate " + given.library, validation.Results());
    if (!out) throw std::runtime_error(given.junit + ": cannot write the JUnit report");
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace zrk::host
