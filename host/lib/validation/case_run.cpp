#include "host/lib/validation/case_run.h"

#include <algorithm>

#include "host/lib/emulator.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/script_runner.h"
#include "host/lib/validation/case_actions.h"

namespace zrk::host {

namespace {

// The host's own checks, then the order: the IDE resolves a super-class
// when the class arrives, so a super-class of this plug-in's comes first.
Result<void> CheckRecords() {
  const std::shared_ptr<const ReceivedMembers> members = CurrentReceivedMembers();
  if (!members->problems.empty()) return Failure(members->problems.front());
  const std::vector<ReceivedClass> &classes = members->classes;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (!classes[i].superName) continue;
    for (std::size_t later = i + 1; later < classes.size(); ++later) {
      if (SameName(classes[later].name, *classes[i].superName)) {
        return Failure(classes[i].name + " Inherits " + classes[later].name +
                       ", which is registered after it");
      }
    }
  }
  return {};
}

Result<void> CheckEntries() {
  for (const ResolverQuery &query : ResolverQueries()) {
    if (!IsHostEntryName(query.name)) {
      return Failure("asked for \"" + query.name + "\", which no host has");
    }
  }
  return {};
}

// The value a transcript shows after `line` ("  = 7", "  = #2 \"x\"
// encoding 0x08000100") as a script would write it; none for a value no
// script can write (an object, a string with escapes).
std::optional<Literal> ShownValue(const std::string &transcript, const std::string &line) {
  const std::size_t at = transcript.rfind(line + "\n");
  if (at == std::string::npos) return std::nullopt;
  // The read's own outcome lines are the indented ones right after it.
  std::string value;
  for (std::size_t start = at + line.size() + 1; start < transcript.size();) {
    const std::size_t end = std::min(transcript.find('\n', start), transcript.size());
    const std::string next = transcript.substr(start, end - start);
    if (!next.starts_with("  ")) break;
    if (next.starts_with("  = ")) value = next.substr(4);
    start = end + 1;
  }
  // A string shows with its handle first and its encoding after.
  if (value.starts_with('#')) {
    const std::size_t quote = value.find(" \"");
    const std::size_t encoding = value.rfind("\" encoding");
    if (quote == std::string::npos || encoding == std::string::npos || encoding <= quote) {
      return std::nullopt;
    }
    value = value.substr(quote + 1, encoding - quote);
    if (value.find("\\x") != std::string::npos) return std::nullopt;
  }
  if (value.empty()) return std::nullopt;
  const Result<std::vector<Action>> parsed = ParseScenarioScript("assign o.p = " + value);
  if (!parsed || parsed->size() != 1 || !parsed->front().assigned) return std::nullopt;
  return parsed->front().assigned;
}

// The case with its write-back assignment given the value read first, in
// a run of its own up to the read.
ValidationCase WithValueRead(const std::string &library, const ValidationCase &validationCase) {
  ValidationCase patched = validationCase;
  const std::size_t at = *validationCase.writeBack;
  if (at == 0 || at >= patched.actions.size()) return patched;
  const std::vector<Action> upToRead(patched.actions.begin(),
                                     patched.actions.begin() + static_cast<std::ptrdiff_t>(at));
  ScriptRunner runner(library, ScriptOptions{});
  const ScriptRun run = runner.RunActions(upToRead);
  if (!run.outcome) return patched;
  const std::optional<Literal> value = ShownValue(run.transcript, upToRead.back().text);
  if (!value) return patched;
  Action &assign = patched.actions[at];
  assign = MemberAction(ActionKind::Assign, assign.target, assign.member, {}, *value);
  assign.line = static_cast<int>(at) + 1;
  return patched;
}

void AddAnswered(std::vector<std::string> &asked) {
  for (const ResolverQuery &query : ResolverQueries()) {
    if (query.answered && std::find(asked.begin(), asked.end(), query.name) == asked.end()) {
      asked.push_back(query.name);
    }
  }
}

}  // namespace

ValidationCase Withholding(const ValidationCase &validationCase, const std::string &entry) {
  ValidationCase withheld = validationCase;
  withheld.actions.clear();
  withheld.actions.push_back(MissingAction(entry));
  for (const Action &action : validationCase.actions) {
    withheld.actions.push_back(action);
    withheld.actions.back().line = static_cast<int>(withheld.actions.size());
  }
  if (withheld.writeBack) ++*withheld.writeBack;
  withheld.stopAllowed = true;
  withheld.countHandles = false;
  return withheld;
}

Result<void> RunCaseHere(const std::string &library, const ValidationCase &validationCase,
                         std::vector<std::string> *asked) {
  if (validationCase.check) return validationCase.check();
  if (validationCase.writeBack) {
    const ValidationCase patched = WithValueRead(library, validationCase);
    ValidationCase plain = patched;
    plain.writeBack.reset();
    return RunCaseHere(library, plain, asked);
  }
  ScriptRunner runner(library, ScriptOptions{});
  if (validationCase.maxStringBytes) {
    runner.Settings().maxStringBytes = *validationCase.maxStringBytes;
  }
  runner.Settings().outOfMemory = validationCase.outOfMemory;
  const ScriptRun run = runner.RunActions(validationCase.actions);
  if (asked != nullptr) AddAnswered(*asked);
  if (!run.outcome && !validationCase.stopAllowed) return run.outcome.Error();
  if (validationCase.checkRecords) {
    if (Result<void> checked = CheckRecords(); !checked) return checked;
  }
  if (validationCase.checkEntries) {
    if (Result<void> checked = CheckEntries(); !checked) return checked;
  }
  const std::vector<std::string> faults = Faults();
  if (!faults.empty()) return Failure(faults.front());
  // A run that stopped left its instances alive: nothing to count.
  if (const std::size_t live = LiveHandleCount();
      validationCase.countHandles && run.outcome && live != 0) {
    return Failure("the plug-in kept " + std::to_string(live) +
                   (live == 1 ? " handle" : " handles") + " once every instance had ended");
  }
  return {};
}

}  // namespace zrk::host
